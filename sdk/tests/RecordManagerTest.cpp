/*
 * Checks that RecordManager holds reports back until the player answers the consent question, then
 * passes them on in order or drops them. It also counts online time in passes of five seconds, the
 * first of which runs while it is being constructed. Most tests use a hub with the single adapter
 * Counting, which notes what reaches it; one uses the real trackers and also looks at the records
 * for the own server. Environment settings that the first pass depends on must therefore be made
 * before the RecordManager exists.
 */
#include "sdk/hub/RecordManager.h"

#include "sdk/tests/SdkFixture.h"

#include <gtest/gtest.h>

namespace m3 {
namespace record_manager_test {

using sdk_test::FakeEnvironment;
using sdk_test::FirstArgs;
using sdk_test::LogCapture;

// Notes every reason-143 report and every sign-in day that reaches it.
class Counting : public SDKBase {
public:
    std::string_view ClassName() const override { return "Counting"; }
    void RecordSundry(ERecordSundryType type, const RecordDatas& datas) override {
        // The values are dereferenced unchecked, so a reason-143 report must carry two integers:
        // the new total and the total last reported.
        if (type == Reason(143)) reports.push_back({*DataInt(datas, 0), *DataInt(datas, 1)});
    }
    void RecordSignIn(std::int32_t day) override { days.push_back(day); }
    std::vector<std::pair<int, int>> reports;
    std::vector<int> days;
};

class RecordManagerTest : public ::testing::Test {
protected:
    // Member initialisers run first, so the hub already exists when this body sets the account's
    // age and the channel.
    RecordManagerTest() {
        env->user.UserCreateTime = env->now - 100;
        env->SetChannel(EChannelType::VRDA);
    }
    // The cast holds only because the hub is built with Counting as its sole adapter. The adapter
    // exists before consent too, which lets tests check that nothing has arrived.
    Counting& counter() { return static_cast<Counting&>(*hub->SDKList().front()); }
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    LogCapture log;
    std::unique_ptr<SDKManager> hub = std::make_unique<SDKManager>(
        env,
        std::vector<SDKManager::AdapterEntry>{{"Counting", [] { return std::make_unique<Counting>(); }}});
};

TEST_F(RecordManagerTest, CountsFiveSecondsAPassOnTheFirstDayOnly) {
    env->hasUser = false;  // the first pass runs before the player data exists
    RecordManager recorder(*hub);
    recorder.SetConsent(true);
    // Player data appears after the first pass, so that pass counted nothing and the total starts
    // at 5 with the first Advance.
    env->hasUser = true;
    env->Advance(5);
    env->Advance(5);
    EXPECT_EQ(counter().reports, (std::vector<std::pair<int, int>>{{5, 0}, {10, 5}}));
    EXPECT_EQ(env->user.FirstDayOnlineTime, 10);
    // The reported total catches up with the counted one after each report, which is why the
    // second pair begins its step at 5.
    EXPECT_EQ(env->user.RecordFirstDayOnlineTime, 10);
    EXPECT_GT(env->userChanges, 0);

    // The next UTC day: nothing is counted any more.
    env->now = (env->user.UserCreateTime / 86400 + 1) * 86400;
    env->Advance(5);
    env->Advance(5);
    EXPECT_EQ(counter().reports.size(), 2u);
    EXPECT_EQ(env->user.FirstDayOnlineTime, 10);
}

TEST_F(RecordManagerTest, ReportsWaitForConsentAndGoOutInOrderOnAGrant) {
    RecordManager recorder(*hub);
    recorder.RecordSignIn(1);
    recorder.RecordSignIn(2);
    EXPECT_TRUE(counter().days.empty());
    // The constructor's pass queued {5, 0} ahead of the two sign-ins, which makes three.
    EXPECT_EQ(recorder.QueuedCount(), 3u);  // with the first pass's report
    recorder.SetConsent(true);
    recorder.RecordSignIn(3);
    EXPECT_EQ(counter().days, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counter().reports, (std::vector<std::pair<int, int>>{{5, 0}}));
    EXPECT_EQ(recorder.QueuedCount(), 0u);
}

TEST_F(RecordManagerTest, ARefusalDropsTheQueueAndEveryLaterReport) {
    RecordManager recorder(*hub);
    recorder.RecordSignIn(1);
    recorder.SetConsent(false);
    recorder.SetConsent(true);  // the first answer counts
    // Sent after the refusal, this is neither delivered nor queued, and the later grant does not
    // bring it back.
    recorder.RecordSignIn(2);
    EXPECT_TRUE(counter().days.empty());
    EXPECT_EQ(recorder.QueuedCount(), 0u);
    EXPECT_FALSE(hub->ConsentedSDKsStarted());
}

TEST_F(RecordManagerTest, TheQueueKeepsTheNewestFiveHundred) {
    // Keeps the first pass from queuing a report of its own, which would make 621 and shift the
    // numbers below by one.
    env->hasUser = false;
    RecordManager recorder(*hub);
    for (int day = 1; day <= 620; ++day) recorder.RecordSignIn(day);
    EXPECT_EQ(recorder.QueuedCount(), RecordManager::kMaxQueued);
    // 620 reports less the 500 kept leave 120 dropped. They are the oldest, so the days delivered
    // run from 121 to 620.
    EXPECT_EQ(recorder.DroppedCount(), 120u);
    recorder.SetConsent(true);
    ASSERT_EQ(counter().days.size(), 500u);
    EXPECT_EQ(counter().days.front(), 121);
    EXPECT_EQ(counter().days.back(), 620);
}

// The real trackers: without an answer nothing reaches their stand-ins or the own server.
TEST_F(RecordManagerTest, TrackersStartAndSendOnlyAfterConsent) {
    env->lastIsNew = true;
    auto realEnv = env;
    SDKManager real(realEnv);
    RecordManager recorder(real);
    LevelEndReport won;
    won.endType = Reason(88);
    won.level_id = 5;
    recorder.RecordLevelEnd(won);
    recorder.RecordSignIn(2);
    // Waits for any worker first, so that a tracker started too early would show up in the checks
    // that follow.
    realEnv->Vendors().analytics.join();
    EXPECT_TRUE(realEnv->Vendors().attribution.calls().empty());
    EXPECT_TRUE(realEnv->Vendors().analytics.calls().empty());
    EXPECT_TRUE(realEnv->Vendors().gameAnalytics.calls().empty());
    EXPECT_TRUE(realEnv->records.empty());

    recorder.SetConsent(true);
    realEnv->Vendors().analytics.join();
    EXPECT_EQ(realEnv->Vendors().attribution.count("start"), 1u);
    EXPECT_EQ(realEnv->Vendors().gameAnalytics.count("initialize"), 1u);
    const auto events = FirstArgs(realEnv->Vendors().gameAnalytics, "designEvent");
    // The sign-in has no design event here, though it does become a record for the own server
    // below.
    EXPECT_EQ(events, (std::vector<std::string>{"level_5_victory"}));
    ASSERT_EQ(realEnv->RecordBodies().size(), 2u);  // the first-day count is no record of its own
    EXPECT_EQ(realEnv->RecordBodies()[0]["id"], "level_victory");
    EXPECT_EQ(realEnv->RecordBodies()[1]["id"], "checkin");
}

TEST_F(RecordManagerTest, PurchaseAndLogInReportsWriteTheirLineFirst) {
    RecordManager recorder(*hub);
    // Consent is never given in this test: the lines are written when the report is made, not when
    // it is delivered, and a failed purchase gets its line as well.
    recorder.RecordPurchase("gold_1", "", 1, false, 0.99, 6.0, false);
    recorder.RecordLoginSuccess(true);
    EXPECT_TRUE(
        log.Contains("RecordManager RecordPurchase productId=gold_1, count=1, isSuccess=False, price=0.99"));
    EXPECT_TRUE(log.Contains("===>>> isNewUser:True"));
}

}  // namespace record_manager_test
}  // namespace m3
