/*
 * Drives ADJustSDK against a fake environment and checks which attribution calls come out, in
 * which order, and what is logged. Start picks a channel, sets the clock and the account's age,
 * attaches and creates the tracker, then clears the recorder, so that a test sees just the calls
 * its own reports cause. Events reads those back as event tokens. Tests that need the startup
 * calls or an empty app token run SetChannel, Attach and OnCreate themselves, in that order. User
 * totals, server type and shop names live in the shared environment and must be set before the
 * report that depends on them.
 */
#include "sdk/hub/ADJustSDK.h"

#include "sdk/tests/SdkFixture.h"

#include "core/app/MessageDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace m3 {
namespace adjust_sdk_test {

using sdk_test::FakeEnvironment;
using sdk_test::FirstArgs;
using sdk_test::LogCapture;

class ADJustSDKTest : public ::testing::Test {
protected:
    void Start(EChannelType channel) {
        env->SetChannel(channel);
        // Rounding down to the day start and adding 4000 puts the creation time at second 1000 of
        // the same UTC day, whatever clock the environment began with. The day-one, 24-hour and
        // 2-hour level events depend on this.
        env->now = (env->now / 86400) * 86400 + 4000;  // the account is 50 minutes old, same UTC day
        env->user.UserCreateTime = env->now - 3000;
        adjust.Attach(env);
        adjust.OnCreate();
        // OnCreate has sent the app start event by now; left in the record, it would head the
        // lists the tests compare.
        env->Vendors().attribution.clear();
    }
    std::vector<std::string> Events() const { return FirstArgs(env->Vendors().attribution, "trackEvent"); }

    // Declared before the tracker so that it outlives it: members are destroyed in reverse order.
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    LogCapture log;
    ADJustSDK adjust;
};

// Global because the listener is a plain function with no state of its own. A test must zero it
// before counting.
int adidMessages = 0;
void OnAdidSet(const IMessage&) {
    ++adidMessages;
}

LevelEndReport Won(std::int32_t level) {
    LevelEndReport r;
    r.endType = Reason(88);
    r.level_id = level;
    return r;
}

TEST_F(ADJustSDKTest, FirstWinOfLevelFiveWithinTwoHoursOnVRDA) {
    Start(EChannelType::VRDA);
    adjust.RecordLevelEnd(Won(5));
    EXPECT_EQ(Events(), (std::vector<std::string>{"tok_level_win", "tok_level_complete_5", "tok_day1_level_5",
                                                  "tok_first24h_level_5", "tok_first2h_level_5"}));
    env->Vendors().attribution.clear();
    // With lastIsNew false the repeated win sends nothing at all: even tok_level_win belongs to a
    // new pass and is no count of wins.
    env->lastIsNew = false;
    adjust.RecordLevelEnd(Won(5));
    EXPECT_TRUE(Events().empty());
}

// The same three reports run on each listed channel. One report can fan out, as the single advert
// end does into two tokens on China, and a report without a mark for the channel sends nothing, as
// the login does on Amazon.
TEST_F(ADJustSDKTest, ChannelMarksDecideWhatIsSent) {
    struct Case {
        EChannelType channel;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {EChannelType::AllSDK, {}},
        {EChannelType::Amazon, {"tok_interstitial_end", "tok_revive_gold", "tok_revive"}},
        {EChannelType::China, {"tok_interstitial_end_cn_a", "tok_interstitial_end_cn_b", "tok_new_user_cn"}},
        {EChannelType::WeChatMiniGame, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        // The environment must be replaced before Start, which attaches the one tracker to it;
        // otherwise user data from the previous channel would carry over.
        env = std::make_shared<FakeEnvironment>();
        Start(c.channel);
        adjust.RecordAdsShowEnd(Placement(15), true, "");
        adjust.RecordLevelReborn(Reason(81), 0, 3, 1);
        adjust.RecordLoginSuccess(true);
        EXPECT_EQ(Events(), c.expected);
    }
}

TEST_F(ADJustSDKTest, OnTheAllSDKChannelOnlyRevenueReachesTheSDK) {
    Start(EChannelType::AllSDK);
    adjust.RecordPurchase("p1", "", 1, true, 1.99, 12, false);
    adjust.RecordAdRevenuePaid({"max", "net", "unit", "REWARDED", 0.02, "wheel", "USD"});
    EXPECT_TRUE(Events().empty());
    // Revenue takes its own path past the channel marks: the purchase gives one trackRevenue and
    // the advert one trackAdRevenue, although neither produces an event here.
    EXPECT_EQ(FirstArgs(env->Vendors().attribution, "trackRevenue"),
              (std::vector<std::string>{"tok_purchase_revenue"}));
    EXPECT_EQ(env->Vendors().attribution.count("trackAdRevenue"), 1u);
}

TEST_F(ADJustSDKTest, EveryPurchaseRepeatsItsCountEventsAndNamesTheProduct) {
    Start(EChannelType::VRDA);
    env->shopNames["p1"] = "shop_jinbi_2";
    env->user.HasCharged = true;
    for (int purchase = 0; purchase < 2; ++purchase) {
        env->Vendors().attribution.clear();
        adjust.RecordPurchase("p1", "", 1, true, 1.99, 12, false);
        const std::vector<std::string> events = Events();
        // The repeats add up to 5 + 10 + 20 = 35 count events, and the product event follows as
        // the 36th. The second pass must give the same total, so the repeats are not reserved for
        // a first purchase.
        EXPECT_EQ(std::count(events.begin(), events.end(), "evTokPurc5x"), 5);
        EXPECT_EQ(std::count(events.begin(), events.end(), "tok_purchase_x10"), 10);
        EXPECT_EQ(std::count(events.begin(), events.end(), "tok_purchase_x20"), 20);
        EXPECT_EQ(events.back(), "tok_product_shop_jinbi_2");
        EXPECT_EQ(events.size(), 36u);
    }
}

TEST_F(ADJustSDKTest, TestOrdersCountOffReleaseOnly) {
    Start(EChannelType::VRDA);
    adjust.RecordPurchase("p1", "", 1, true, 1.99, 12, true);
    EXPECT_TRUE(Events().empty());
    env->server = EServerType::debug;
    adjust.RecordPurchase("p1", "", 1, true, 1.99, 12, true);
    // No shop name is set for p1 in this test, so the product event falls away and the 35 count
    // events remain.
    EXPECT_EQ(Events().size(), 35u);
    env->Vendors().attribution.clear();
    // A failed purchase sends nothing even on the server type where the test order above counted.
    adjust.RecordPurchase("p1", "", 1, false, 1.99, 12, false);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ADJustSDKTest, SeveralThresholdsCrossedAtOnceSendEachInOrder) {
    Start(EChannelType::VRDA);
    // The totals already include the spend being reported: 90 was last recorded, 230 is spent now,
    // 320 is the new total. The steps 100 and 300 lie between, so both go out after the plain
    // tok_gold_spent.
    env->user.ConsumeGold = 320;
    env->user.RecordConsumeGold = 90;
    adjust.RecordConsumeGold(Reason(79), 230, 0, "Prop_1", 1);
    env->user.ConsumePropTime = 12;
    env->user.RecordConsumePropTime = 0;
    adjust.RecordConsumeProp(Reason(64), "Prop_1", 0, 1);
    adjust.RecordConsumeProp(Reason(13), "Prop_1", 0, 1);  // not a booster use
    // The data are the new total and the previous one. Going from 595 to 1800 seconds passes both
    // 600 and 1800 in one report.
    adjust.RecordSundry(Reason(143), {1800, 595});
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"tok_gold_spent", "tok_gold_spent_100", "tok_gold_spent_300",
                                        "tok_booster_used_1", "tok_booster_used_5", "tok_booster_used_10",
                                        "tok_day1_online_600", "tok_day1_online_1800"}));
}

TEST_F(ADJustSDKTest, IdsFillLazilyAndTheFirstGoogleIdIsEmpty) {
    Start(EChannelType::VRDA);
    env->Vendors().attribution.scriptAdid("adid-1");
    // The first read only starts the question and returns empty. The answer arrives by callback,
    // so a caller has to read again later.
    EXPECT_EQ(adjust.GPSADID(), "");
    EXPECT_EQ(adjust.GPSADID(), "");
    EXPECT_EQ(env->Vendors().attribution.count("googleAdId"), 1u);  // one question in flight
    env->Vendors().attribution.deliverGoogleAdId("gps-7");
    EXPECT_EQ(adjust.GPSADID(), "gps-7");
    adidMessages = 0;
    MessageDispatcher::AddListener("ADJUST_ADID_SET", OnAdidSet);
    EXPECT_EQ(adjust.ADID(), "adid-1");
    EXPECT_EQ(adjust.ADID(), "adid-1");  // cached: asked and posted once
    // The dispatcher is reached through static calls and is not owned by the fixture; a listener
    // left behind would go on counting in later tests.
    MessageDispatcher::RemoveListener("ADJUST_ADID_SET", OnAdidSet);
    EXPECT_EQ(adidMessages, 1);
    EXPECT_EQ(env->Vendors().attribution.count("adid"), 1u);
    EXPECT_EQ(adjust.IDFA(), "");  // Android
    EXPECT_EQ(adjust.Network(), "");
    // Network and campaign come from the attribution callback, the first and third of these
    // values, and stay empty until it fires.
    env->Vendors().attribution.changeAttribution({"ads-net", "group", "spring"});
    EXPECT_EQ(adjust.Network(), "ads-net");
    EXPECT_EQ(adjust.Campaign(), "spring");
}

TEST_F(ADJustSDKTest, WithoutAnAppTokenNothingStartsAndRevenueIsDroppedWithALine) {
    env->SetChannel(EChannelType::VRDA);
    // The token has to be emptied between SetChannel and Attach, a gap that Start does not offer.
    env->channel->Adjust.AppToken.clear();
    adjust.Attach(env);
    adjust.OnCreate();
    adjust.RecordPurchase("p1", "", 1, true, 1.99, 12, false);
    adjust.RecordAdRevenuePaid({"max", "net", "unit", "REWARDED", 0.02, "wheel", "USD"});
    EXPECT_TRUE(env->Vendors().attribution.calls().empty());
    EXPECT_TRUE(log.Contains("ADJustSDK--Init error,appToken is empty!"));
    EXPECT_TRUE(log.Contains("ADJustSDK-RecordRevenue dropped,the tracker is not started"));
    EXPECT_TRUE(log.Contains("ADJustSDK-RecordAdRevenuePaid dropped,the tracker is not started"));
}

TEST_F(ADJustSDKTest, LogsNameTheEventKeyNeverItsToken) {
    env->SetChannel(EChannelType::VRDA);
    adjust.Attach(env);
    adjust.OnCreate();
    // Start is not used here because it would clear this very event from the record.
    EXPECT_EQ(Events(), (std::vector<std::string>{"evTokAppSt1"}));
    EXPECT_TRUE(log.Contains("ADJustSDK -- doRecord! IsInitialized=True eventId=app_start"));
    EXPECT_FALSE(log.Contains("evTokAppSt1"));
    EXPECT_FALSE(log.Contains("adjAppTok9x"));
    EXPECT_EQ(env->Vendors().attribution.callsTo("start").at(0).args.at(0), "<set>");
}

// A long run's stand-in record keeps only the newest calls.
TEST_F(ADJustSDKTest, TheStandInsRecordStaysBounded) {
    Start(EChannelType::VRDA);
    auto& sdk = env->Vendors().attribution;
    // A purchase makes at least 35 calls, so the ten extra rounds push the total past kMaxCalls
    // even after the division rounds down.
    for (std::size_t i = 0; i < plat::sdk::SdkRecorder::kMaxCalls / 35 + 10; ++i)
        adjust.RecordPurchase("p1", "", 1, true, 1.99, 12, false);
    EXPECT_EQ(sdk.calls().size(), plat::sdk::SdkRecorder::kMaxCalls);
    EXPECT_GT(sdk.dropped(), 0u);
    // The revenue call ends each purchase, so finding it last shows that the newest calls were
    // kept and older ones dropped.
    EXPECT_EQ(sdk.calls().back().operation, "trackRevenue");
}

}  // namespace adjust_sdk_test
}  // namespace m3
