#include "tools/m3server/tests/ServicesClientKit.h"

#include "net/api/HttpWrapper.h"

#include "core/storage/MemoryHelper.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_daily_sign_test {

using test::kDayOneMs;
using test::ServicesClientTest;

constexpr std::int64_t kDayMs = 86'400'000;

class HttpWrapperDailySignTest : public ServicesClientTest {
protected:
    // The sign-in of the log-in itself, claimed.
    void signedInOnLogIn() {
        loggedIn();
        ASSERT_TRUE(waitFor([&] { return services.signIns.size() == 1; }));
    }
    // The hourly ask, answered through its claim.
    void hourly() {
        const std::uint64_t claims = mark();
        const std::size_t replies = logCount("收到获取每日签到奖励信息回复");
        wrapper->TriggerIntegralPoint();
        ASSERT_TRUE(waitFor([&] {
            return served("daily_award_claim", claims).size() == 1 &&
                   logCount("收到获取每日签到奖励信息回复") == replies + 1;
        }));
    }
    static std::string pending() { return MemoryHelper::GetDailySignLastAwardInfo().value_or(""); }
    static std::string dayAward(const std::string& id, float count) {
        return AwardsJson(Awards{{Award(id, count)}}).dump();
    }
};

TEST_F(HttpWrapperDailySignTest, TheLogInsClaimStoresTodaysAwardAndASecondClaimThatDayChangesNothing) {
    signedInOnLogIn();
    EXPECT_EQ(services.signIns, std::vector<std::int32_t>{1});
    EXPECT_EQ(MemoryHelper::GetDailySignContinueDays(), 1);
    EXPECT_TRUE(MemoryHelper::GetDailySignOpen());
    EXPECT_EQ(pending(), dayAward("Gold", 20));
    EXPECT_EQ(nlohmann::json::parse(MemoryHelper::GetDailySignInfo().value_or("null")).size(), 7U);
    ASSERT_EQ(wrapper->DailySignAwards().size(), 7U);
    EXPECT_EQ(wrapper->DailySignAwards()[6].awards.size(), 2U);  // day 7 holds two items

    // The page collects today's award; the hourly ask comes back the same day.
    MemoryHelper::SetDailySignInfo("");
    MemoryHelper::SetDailySignLastAwardInfo("");
    hourly();
    EXPECT_EQ(served("daily_award_claim").back().Status, std::optional<std::int32_t>(1));
    EXPECT_EQ(pending(), "");
    EXPECT_EQ(MemoryHelper::GetDailySignInfo().value_or(""), "");
    EXPECT_TRUE(wrapper->ClientAwardEmails.empty());
    EXPECT_EQ(services.signIns.size(), 1U);
}

// The game runs past midnight: no new-day clean-up has run.
TEST_F(HttpWrapperDailySignTest, TheNextDaysClaimMailsYesterdaysUncollectedAwardOnce) {
    signedInOnLogIn();
    ASSERT_EQ(pending(), dayAward("Gold", 20));
    setNow(kDayOneMs + kDayMs + 9 * 3600 * 1000);
    hourly();
    ASSERT_EQ(wrapper->ClientAwardEmails.size(), 1U);
    EXPECT_EQ(wrapper->ClientAwardEmails[0], (ClientAwardEmail{"dailyrewards_mail", "Gold=20"}));
    EXPECT_EQ(MemoryHelper::GetDailySignContinueDays(), 2);
    EXPECT_EQ(pending(), dayAward("Prop_1", 1));
    EXPECT_EQ(services.signIns, (std::vector<std::int32_t>{1, 2}));
    hourly();
    EXPECT_EQ(wrapper->ClientAwardEmails.size(), 1U);
    EXPECT_EQ(pending(), dayAward("Prop_1", 1));
}

TEST_F(HttpWrapperDailySignTest, AfterTheNewDayCleanUpYesterdaysAwardIsMailedOnceAndTodaysStaysForThePage) {
    signedInOnLogIn();
    setNow(kDayOneMs + kDayMs + 9 * 3600 * 1000);
    MemoryHelper::DeleteMomoryDataWhenNewDay();
    EXPECT_TRUE(MemoryHelper::GetHasDailySignLastAward());
    hourly();
    ASSERT_EQ(wrapper->ClientAwardEmails.size(), 1U);
    EXPECT_EQ(pending(), dayAward("Prop_1", 1));
    // A start later that day: today's award is still the page's, not a mail.
    wrapper->InitDailySignPanel();
    EXPECT_EQ(wrapper->ClientAwardEmails.size(), 1U);
    EXPECT_EQ(pending(), dayAward("Prop_1", 1));
}

TEST_F(HttpWrapperDailySignTest, WithTheServerStoppedTheSignInIsAskedAgainUntilItIsBack) {
    signedInOnLogIn();
    const int port = server->Port();
    server->Stop();
    setNow(kDayOneMs + kDayMs + 9 * 3600 * 1000);
    const std::uint64_t asked = mark();
    // The hourly trigger asks for the event list first, and a queued request that fails holds the
    // queue's head: with the list switched off the sign-in is the head.
    MemoryHelper::SetActivityState(false);
    wrapper->TriggerIntegralPoint();
    // Failed attempts come 2, 4 and 8 s apart on the game clock.
    ASSERT_TRUE(waitFor([&] { return logCount("收到每日签到信息回复:2147483647") >= 3; }, 0.25, 400));
    EXPECT_EQ(services.signIns.size(), 1U);
    ASSERT_TRUE(server->Start(port));
    ASSERT_TRUE(waitFor([&] { return services.signIns.size() == 2; }, 0.25, 400));
    EXPECT_EQ(served("daily_award_get_info", asked).size(), 1U);
    EXPECT_EQ(services.signIns, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(wrapper->ClientAwardEmails.size(), 1U);
}

}  // namespace http_wrapper_daily_sign_test
}  // namespace m3
