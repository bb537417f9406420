#include "tools/m3server/tests/ServicesClientKit.h"

#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/SignInGrant.h"

#include "net/api/HttpWrapper.h"

#include "core/files/PathTool.h"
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

// The page pays the server's accepted claim of this run once: again on a reopened page, after the
// same day's hourly ask is refused, and after a restart that reads the archive back (the grant and
// its server day were written before any animation, as a game killed mid-show leaves them).
TEST_F(HttpWrapperDailySignTest, TheServersClaimIsPaidOnceAcrossAReopenAReplayAndARestart) {
    signedInOnLogIn();
    const std::optional<DailySignClaim> claim = wrapper->DailySignClaimOfThisRun();
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->Day, 1);
    EXPECT_EQ(claim->ServerDay, kDayOneMs / kDayMs);
    ASSERT_EQ(claim->Days.size(), 7U);
    const std::int32_t before = player->GetUserData().Gold;
    EXPECT_TRUE(SignInGrant::PayToday(*claim, *player));
    EXPECT_EQ(player->GetUserData().Gold, before + 20);
    EXPECT_FALSE(SignInGrant::PayToday(*claim, *player));  // the page reopened

    hourly();  // refused the same day: the claim of this run stays what it was
    EXPECT_EQ(served("daily_award_claim").back().Status, std::optional<std::int32_t>(1));
    ASSERT_TRUE(wrapper->DailySignClaimOfThisRun().has_value());
    EXPECT_FALSE(SignInGrant::PayToday(*wrapper->DailySignClaimOfThisRun(), *player));
    EXPECT_EQ(player->GetUserData().Gold, before + 20);

    // Killed now: the archive on disk already holds the grant and its day.
    const ArchiveRead disk = UserDataManager::ReadArchive(PathTool::UserDataPath());
    ASSERT_EQ(disk.kind, ArchiveRead::Kind::Text);
    const UserData saved = UserData::FromJson(Json::parse(disk.text));
    EXPECT_EQ(saved.Gold, before + 20);
    EXPECT_EQ(saved.AwardGrants.SignInDay, kDayOneMs / kDayMs);
    // The restart: memory lost, the archive read back.
    player->GetUserData().AwardGrants.SignInDay = 0;
    player->GetUserData().Gold = 0;
    player->LoadUserData();
    EXPECT_EQ(player->GetUserData().Gold, before + 20);
    EXPECT_FALSE(SignInGrant::PayToday(*claim, *player));
    EXPECT_EQ(player->GetUserData().Gold, before + 20);
}

// The sign-in box's advert double of the server's claim: paid once for its server day, again neither
// by a reopened box nor after a restart that reads the archive back (written with the double, as a
// game killed while the copies fly leaves it); the next server day's claim doubles again.
TEST_F(HttpWrapperDailySignTest, TheBoxsDoubleOfTheClaimIsPaidOncePerServerDayAcrossAReopenAndARestart) {
    signedInOnLogIn();
    const std::optional<DailySignClaim> claim = wrapper->DailySignClaimOfThisRun();
    ASSERT_TRUE(claim.has_value());
    ASSERT_TRUE(SignInGrant::PayToday(*claim, *player));
    const Awards* today = SignInGrant::TodayOf(*claim);
    ASSERT_NE(today, nullptr);
    const std::int32_t paid = player->GetUserData().Gold;
    EXPECT_TRUE(Page_AwardBoxOpen::PayDouble(today->awards, claim->ServerDay, *player));
    EXPECT_EQ(player->GetUserData().Gold, paid + 20);
    EXPECT_FALSE(Page_AwardBoxOpen::PayDouble(today->awards, claim->ServerDay, *player));  // reopened

    const ArchiveRead disk = UserDataManager::ReadArchive(PathTool::UserDataPath());
    ASSERT_EQ(disk.kind, ArchiveRead::Kind::Text);
    const UserData saved = UserData::FromJson(Json::parse(disk.text));
    EXPECT_EQ(saved.Gold, paid + 20);
    EXPECT_EQ(saved.AwardGrants.SignInDoubleDay, claim->ServerDay);
    player->GetUserData().AwardGrants.SignInDoubleDay = 0;
    player->GetUserData().Gold = 0;
    player->LoadUserData();
    EXPECT_FALSE(Page_AwardBoxOpen::PayDouble(today->awards, claim->ServerDay, *player));
    EXPECT_EQ(player->GetUserData().Gold, paid + 20);

    setNow(kDayOneMs + kDayMs + 9 * 3600 * 1000);
    hourly();
    const std::optional<DailySignClaim> next = wrapper->DailySignClaimOfThisRun();
    ASSERT_TRUE(next.has_value());
    ASSERT_EQ(next->ServerDay, claim->ServerDay + 1);
    ASSERT_TRUE(SignInGrant::PayToday(*next, *player));
    ASSERT_NE(SignInGrant::TodayOf(*next), nullptr);
    EXPECT_TRUE(Page_AwardBoxOpen::PayDouble(SignInGrant::TodayOf(*next)->awards, next->ServerDay, *player));
}

// Without an accepted claim of this run nothing is paid, whatever the stored texts say.
TEST_F(HttpWrapperDailySignTest, NoClaimOfThisRunBeforeTheServerAcceptsOne) {
    EXPECT_FALSE(wrapper->DailySignClaimOfThisRun().has_value());
    MemoryHelper::SetDailySignInfo(
        AwardsListJson(std::vector<Awards>(7, Awards{{Award("Gold", 9999)}})).dump());
    SignInGrant::SetClaimSource({});
    EXPECT_FALSE(SignInGrant::CurrentClaim().has_value());
}

}  // namespace http_wrapper_daily_sign_test
}  // namespace m3
