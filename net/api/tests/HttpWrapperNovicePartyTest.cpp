/*
 * Checks the novice party event by feeding HttpWrapper hand-made event lists and a controlled
 * clock, then reading back the player record, the countdown and the answers to state, spin and
 * prize queries. A test usually installs a list with party(), sets counters on the record with
 * at() or record(), moves time with elapse() and queries again. Installing a list creates the
 * record but opens no window; the first time-state query does that, so tests that need a running
 * or ended window must query first. MemoryHelper and GameConfig are reached through static calls,
 * so values set there are shared beyond the fixture's own objects.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include "core/config/GameConfig.h"

#include <gtest/gtest.h>

#include <limits>

namespace m3 {
namespace http_wrapper_novice_party_test {

using test::kDay;
using EState = ENovicePartyActivityTimeState;
using NoviceParty = UserActivityInfo_NoviceParty;

// Ten days in seconds: 10 * 86400 = 864000. Timestamps and left times in these tests are in
// seconds too.
constexpr std::int64_t kWindow = 864000;

// One wheel step. time is the number of the spin, counted from 1, coins is the count the player
// must hold for that spin, and award is text in the form id=count.
struct Step {
    int time, coins;
    const char* award;
};

// Spins 1 to 5 needing 0, 1, 2, 3 and 4 coins.
const std::vector<Step> kFiveSteps = {
    {1, 0, "Gold=10"}, {2, 1, "Prop_1=1"}, {3, 2, "Gold=30"}, {4, 3, "Prop_1=2"}, {5, 4, "Gold=50"}};

// Builds the list element of event 58. An empty steps vector gives an element whose configs is an
// empty array, which the test of the None state relies on.
Json partyElement(int cycling, std::int64_t start, std::int64_t end, const std::vector<Step>& steps) {
    Json configs = Json::array();
    for (const Step& s : steps)
        configs.push_back(
            {{"time", s.time}, {"coins", s.coins}, {"award_type", "Normal"}, {"award", s.award}});
    Json element = test::eventElement(58, cycling, start, end);
    element["configs"] = configs;
    return element;
}

// Answers each id with a row made from the id itself, so award texts such as Prop_1=2 resolve
// without a loaded item table.
class ItemsOfAnyId final : public ItemCatalog {
public:
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        return ItemRowView{std::string(id), std::string(id), 0, 0};
    }
};

class HttpWrapperNovicePartyTest : public test::ActivityTest {
protected:
    HttpWrapperNovicePartyTest() {
        wrapper->SetItemCatalog(std::make_shared<ItemsOfAnyId>());
        wrapper->UseNovicePartyModules();
        // The lambda reads timeKnown at each call, so a test can flip the flag midway and the
        // wrapper sees the change without being set up again.
        wrapper->SetServerTimeKnown([this] { return timeKnown; });
    }
    // The current config is static. Without this reset, the debug server chosen by one test would
    // still be in force in the next.
    ~HttpWrapperNovicePartyTest() override { GameConfig::ResetCurrent(); }
    // Installs a list whose server window runs from a day ago to a day ahead. Calling it again
    // with the same cycling applies the list to the existing record; another cycling starts a
    // fresh one.
    void party(int cycling = 1, const std::vector<Step>& steps = kFiveSteps, bool fromServer = true) {
        install(Json::array({partyElement(cycling, now - kDay, now + kDay, steps)}), fromServer);
    }
    // Fetches the record anew on each call. Installing a list or setting new activity data can
    // replace the object, so don't keep the reference across such a step.
    NoviceParty& record() {
        NoviceParty* info = player->GetNovicePartyActivityData();
        EXPECT_NE(info, nullptr);
        return *info;
    }
    // Writes the counters straight into the record, past the wrapper, and leaves the window times
    // and page marks as they are.
    void at(int spins, int coins, bool purchased = false) {
        record().SpinCount = spins;
        record().Coin = coins;
        record().IsPurchased = purchased;
    }
    // Loads a config holding just the server type, for example {"ServerType": "debug"}. The ASSERT
    // macro needs a function returning void, and a failure leaves this helper, not the calling
    // test.
    void useServer(const std::string& name) {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(R"({"ServerType": ")" + name + R"("})", "test").ok());
    }
    bool timeKnown = true;
};

TEST_F(HttpWrapperNovicePartyTest, TheWindowIsTenDaysFromTheFirstQueryWhateverTheServersEnd) {
    party(2);
    EXPECT_EQ(record().cycling, 2);
    EXPECT_EQ(record().Start_Ts, 0);
    // An hour between list and query separates the two moments: the start must be the time of the
    // query, not that of the install.
    elapse(3600);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
    EXPECT_EQ(record().Start_Ts, now);
    EXPECT_EQ(record().End_Ts, now + kWindow);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNovicePartyCountdown), kWindow);
    EXPECT_EQ(wrapper->GetNovicePartyActivityLeftTime(), kWindow);
    // A later query keeps the window; past the server's end (a day) it is still open.
    elapse(2 * kDay);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
    // now has moved on by two days, so the first query's time is now - 2 * kDay, and the end is
    // still measured from there.
    EXPECT_EQ(record().End_Ts, now - 2 * kDay + kWindow);
    // Lands on the last second of the window: 172800 + (864000 - 172800 - 1) = 863999 seconds
    // after the first query. One second later now equals End_Ts and the state is TimeOver, so the
    // end itself is outside the window.
    elapse(kWindow - 2 * kDay - 1);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
    elapse(1);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::TimeOver);
    EXPECT_EQ(wrapper->GetNovicePartyActivityLeftTime(), 0);
}

TEST_F(HttpWrapperNovicePartyTest, NoWindowOpensBeforeTheServerTimeIsKnown) {
    timeKnown = false;
    party();
    // Repeated queries over three days must each leave the start at 0. Had one of them stored a
    // start, the window would be partly used up before the time became known.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::None);
        elapse(kDay);
    }
    EXPECT_EQ(record().Start_Ts, 0);
    EXPECT_EQ(record().End_Ts, 0);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNovicePartyCountdown), 0);
    // A win while the state is None earns no coin.
    wrapper->CheckNovicePartyActivityWinBattle();
    EXPECT_EQ(record().Coin, 0);
    timeKnown = true;
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
    EXPECT_EQ(record().Start_Ts, now);
    EXPECT_EQ(record().End_Ts, now + kWindow);
}

TEST_F(HttpWrapperNovicePartyTest, ThePanelsWindowCountsOnlyOnTheDebugServer) {
    struct Case {
        const char* server;
        int total;
        std::int64_t window;
    };
    // The panel's total replaces the ten days when the server is debug and the total is not 0. A
    // total of 0 on debug, or 600 on release, gives 864000.
    const Case cases[] = {{"debug", 600, 600}, {"debug", 0, kWindow}, {"release", 600, kWindow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.server << " " << c.total);
        useServer(c.server);
        MemoryHelper::SetNovicePartyTotal(c.total);
        // A fresh record has no start time, so the next query opens a new window. With the
        // previous case's record the old window would be kept and the new total would not show.
        player->SetNovicePartyActivityData(std::make_unique<NoviceParty>());
        party();
        EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
        EXPECT_EQ(record().End_Ts - record().Start_Ts, c.window);
        EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNovicePartyCountdown), c.window);
    }
}

TEST_F(HttpWrapperNovicePartyTest, TheTimeStateFollowsTheWindowTheSpinsAndTheClosingPage) {
    struct Case {
        const char* name;
        int spins;
        bool ended, closed;
        EState state;
    };
    // The list has five steps, so 5 spins mean all are done. Completion changes both the running
    // state (Join to Complete) and the ended one (TimeOver to Finish), and the closing page gives
    // None even with spins and time left.
    const Case cases[] = {
        {"spins left", 2, false, false, EState::Join},
        {"every step spun", 5, false, false, EState::Complete},
        {"over, spins left", 2, true, false, EState::TimeOver},
        {"over, every step spun", 5, true, false, EState::Finish},
        {"closing page shown", 2, false, true, EState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetNovicePartyActivityData(std::make_unique<NoviceParty>());
        party();
        // This query opens the window. Without it there would be no end for elapse(kWindow) to
        // reach.
        EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
        record().SpinCount = c.spins;
        record().IsOpenedEndUI = c.closed;
        if (c.ended) elapse(kWindow);
        EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), c.state);
    }
}

TEST_F(HttpWrapperNovicePartyTest, TheStateIsNoneWithoutTheEventItsStepsOrItsLevel) {
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::None);
    // The event is in the list but has no steps.
    party(1, {});
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::None);
    party(1);
    MemoryHelper::SetActivityOpenState(EActivityType::NoviceParty, false);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::None);
    // The switch is put back so that the level limit is the one thing left that can cause None
    // below.
    MemoryHelper::SetActivityOpenState(EActivityType::NoviceParty, true);
    wrapper->NovicePartyActivityInfo->limit_level = 1000;
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::None);
    // Not qualifying opens no window.
    EXPECT_EQ(record().Start_Ts, 0);
}

TEST_F(HttpWrapperNovicePartyTest, TheWheelAllowsThreeSpinsWithoutThePackAndEveryStepWithIt) {
    party();
    struct Case {
        int spins, coins;
        bool purchased, allowed;
    };
    // The step needed is the one whose time is SpinCount + 1, and Coin must reach its coins. With
    // 4 spins that is step 5, so 3 coins fail and 4 pass. Without the pack a count of 3 is refused
    // even with 100 coins. A count of -1 looks for step 0, which the list lacks.
    const Case cases[] = {
        {0, 0, false, true},                             // the first spin is always allowed
        {1, 1, false, true},    {1, 0, false, false},    // spin 2 needs a coin
        {2, 2, false, true},    {3, 100, false, false},  // no fourth without the pack
        {3, 3, true, true},     {4, 4, true, true},
        {4, 3, true, false},    {5, 100, true, false},  // every step spun
        {-1, 100, true, false},                         // a damaged count finds no step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spins << " " << c.coins << " " << c.purchased);
        at(c.spins, c.coins, c.purchased);
        EXPECT_EQ(wrapper->NovicePartyIsCanSpinWheel(), c.allowed);
    }
}

// After one spin the wheel needs step 2, which the list skips. Steps are found by their time, not
// their position: the second entry costs 0 and would otherwise allow the spin.
TEST_F(HttpWrapperNovicePartyTest, AStepMissingFromTheWheelStopsTheSpins) {
    party(1, {{1, 0, "Gold=1"}, {3, 0, "Gold=3"}});
    at(1, 50, true);
    EXPECT_FALSE(wrapper->NovicePartyIsCanSpinWheel());
}

// After 2 spins, steps 3 to 5 remain: 2 + 3 + 4 = 9 coins, and Gold 30 + 50 merges into one entry
// of 80 beside Prop_1 with 2. Merged prizes stand in the order in which their ids first appear.
TEST_F(HttpWrapperNovicePartyTest, TheRemainingStepsSumTheirCoinsAndMergeTheirPrizes) {
    party();
    at(2, 0);
    EXPECT_EQ(wrapper->GetResidualNeedCoinsNumber(), 9);
    const std::vector<Award> rest = wrapper->GetResidualRewards();
    ASSERT_EQ(rest.size(), 2U);
    EXPECT_EQ(rest[0].Id, "Gold");
    EXPECT_FLOAT_EQ(rest[0].Count, 80.0F);
    EXPECT_EQ(rest[1].Id, "Prop_1");
    EXPECT_FLOAT_EQ(rest[1].Count, 2.0F);
    at(5, 0);
    EXPECT_EQ(wrapper->GetResidualNeedCoinsNumber(), 0);
    EXPECT_TRUE(wrapper->GetResidualRewards().empty());
}

TEST_F(HttpWrapperNovicePartyTest, ANegativeCoinCountIsRepairedWhenTheListIsApplied) {
    struct Case {
        bool purchased;
        int spins;
    };
    // Besides setting the coins to 0, the repair lowers the 4 spins to 0 without the pack and to 2
    // with it.
    const Case cases[] = {{false, 0}, {true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purchased);
        party();
        at(4, -7, c.purchased);
        record().IsOpenedEndUI = true;
        // The same cycle is installed again, so the changes come from the repair and not from a
        // new cycle's fresh record.
        party();
        EXPECT_EQ(record().Coin, 0);
        EXPECT_EQ(record().SpinCount, c.spins);
        EXPECT_FALSE(record().IsOpenedEndUI);
    }
}

TEST_F(HttpWrapperNovicePartyTest, ACountingWinGivesOneCoinOnlyWhileJoined) {
    party();
    // No state query comes first, so these two calls must themselves open the window and bring the
    // event to Join.
    wrapper->OnActivityLevelStart(true, 3);
    wrapper->OnActivityVictory(true, 3);
    EXPECT_EQ(record().Coin, 1);
    // The gained coins are also kept in MemoryHelper, apart from the total in the record.
    EXPECT_EQ(MemoryHelper::GetNovicePartyActivityGetCoin(), 1);
    wrapper->OnActivityVictory(false, 3);  // not counting
    EXPECT_EQ(record().Coin, 1);
    record().SpinCount = 5;  // Complete
    wrapper->OnActivityVictory(true, 3);
    EXPECT_EQ(record().Coin, 1);
    // Back to one spin, so that the refusal after the window's end is due to time and not to
    // completion.
    record().SpinCount = 1;
    elapse(kWindow);  // TimeOver
    wrapper->OnActivityVictory(true, 3);
    EXPECT_EQ(record().Coin, 1);
}

TEST_F(HttpWrapperNovicePartyTest, ANewCycleStartsAFreshRecordThatKeepsTheAutoOpenMark) {
    party(1);
    // Opens cycle 1's window, so that the Start_Ts of 0 after the change shows a reset and not a
    // window that was never opened.
    wrapper->GetNovicePartyActivityTimeState();
    at(3, 4, true);
    record().IsAutoOpen = true;
    party(2);
    EXPECT_EQ(record().cycling, 2);
    EXPECT_TRUE(record().IsAutoOpen);
    EXPECT_EQ(record().Coin, 0);
    EXPECT_EQ(record().SpinCount, 0);
    EXPECT_FALSE(record().IsPurchased);
    EXPECT_EQ(record().Start_Ts, 0);
    // The window opens again at the next query.
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
    EXPECT_EQ(record().Start_Ts, now);
}

// A list from the device without event 58 proves nothing about the event, so record and coins
// stay. The same list from the server drops the wrapper's record and resets the player's, except
// for the auto-open mark.
TEST_F(HttpWrapperNovicePartyTest, OnlyAServerListWithoutTheEventResetsIt) {
    party(3);
    at(2, 6);
    record().IsAutoOpen = true;
    const Json other = Json::array({test::eventElement(99, 1, now - kDay, now + kDay)});
    install(other, false);
    EXPECT_NE(wrapper->NovicePartyActivityInfo, nullptr);
    EXPECT_EQ(record().Coin, 6);
    install(other, true);
    EXPECT_EQ(wrapper->NovicePartyActivityInfo, nullptr);
    EXPECT_EQ(record().Coin, 0);
    EXPECT_EQ(record().SpinCount, 0);
    EXPECT_TRUE(record().IsAutoOpen);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::None);
}

TEST_F(HttpWrapperNovicePartyTest, InvalidWheelStepsMakeTheEventAbsentAndKeepThePlayerRecord) {
    party(1);
    wrapper->GetNovicePartyActivityTimeState();
    at(2, 5, true);
    // A copy, because record() returns a reference to the live object and the comparison would
    // otherwise be with itself.
    const NoviceParty before = record();
    // Spin numbers start at 1 and coins can't be negative. One bad step spoils the whole event,
    // even when a valid one comes before it.
    const std::vector<Step> bad[] = {
        {{0, 0, "Gold=1"}}, {{1, 0, "Gold=1"}, {2, -3, "Gold=2"}}, {{-4, 1, "Gold=1"}}};
    for (const auto& steps : bad) {
        SCOPED_TRACE(steps.size());
        // The bad list claims cycle 2. Had it been accepted, the record would have been replaced,
        // so the unchanged cycling of 1 shows it was refused before touching the player's data.
        party(2, steps);
        EXPECT_EQ(wrapper->NovicePartyActivityInfo, nullptr);
        EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::None);
        EXPECT_FALSE(wrapper->NovicePartyIsCanSpinWheel());
        wrapper->CheckNovicePartyActivityWinBattle();
        EXPECT_EQ(record().cycling, before.cycling);
        EXPECT_EQ(record().Coin, before.Coin);
        EXPECT_EQ(record().SpinCount, before.SpinCount);
        EXPECT_EQ(record().Start_Ts, before.Start_Ts);
    }
    party(1);
    EXPECT_EQ(record().Coin, 5);
}

TEST_F(HttpWrapperNovicePartyTest, TheWindowsEndLightsTheRedDotAndTellsThePages) {
    // Bound by reference, so that messages sent later show up in updates; a copy would stay empty.
    auto& updates = listen("UPDATE_NOVICEPARTY_ACTIVITY_DATA");
    party();
    // The query starts the countdown whose end sends the message and sets the red dot.
    wrapper->GetNovicePartyActivityTimeState();
    EXPECT_FALSE(MemoryHelper::GetCityRedDot("NoviceParty"));
    elapse(kWindow);
    EXPECT_EQ(updates.size(), 1U);
    EXPECT_TRUE(MemoryHelper::GetCityRedDot("NoviceParty"));
}

TEST_F(HttpWrapperNovicePartyTest, ABoughtPartyPackIsMarkedAndOtherItemsAreNot) {
    auto& updates = listen("UPDATE_NOVICEPARTY_ACTIVITY_DATA");
    // The pack is recognised by the second value, party, and its identifier is then free to be
    // anything.
    wrapper->ShopInfos = {{"hammers", "Hidden_Treasure"}, {"party_pack", "party"}};
    party();
    ASSERT_TRUE(wrapper->GetNovicePartyShopInfo().has_value());
    EXPECT_EQ(wrapper->GetNovicePartyShopInfo()->identifier, "party_pack");
    wrapper->CheckBuyNovicePartyShopInfoSuccess({"hammers", "Hidden_Treasure"});
    EXPECT_FALSE(record().IsPurchased);
    EXPECT_TRUE(updates.empty());
    wrapper->CheckBuyNovicePartyShopInfoSuccess({"party_pack", "party"});
    EXPECT_TRUE(record().IsPurchased);
    EXPECT_EQ(updates.size(), 1U);
}

TEST_F(HttpWrapperNovicePartyTest, AStoredListBringsTheWindowBackFromThePlayerRecord) {
    party(3);
    wrapper->GetNovicePartyActivityTimeState();
    elapse(2 * kDay);
    countdowns->SetTimerListener(HttpWrapper::kNovicePartyCountdown, 0, {}, {});  // a lost countdown
    // The start is the moment party() used two days earlier. The end is moved ahead because the
    // first list's end has passed by now.
    install(Json::array({partyElement(3, now - 3 * kDay, now + kDay, kFiveSteps)}), false);
    // Ten days less the two that passed: 864000 - 172800 = 691200 seconds, taken from the record's
    // end time since the countdown was cleared.
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNovicePartyCountdown), kWindow - 2 * kDay);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::Join);
    wrapper->CheckNovicePartyActivityWinBattle();
    EXPECT_EQ(record().Coin, 1);
}

TEST_F(HttpWrapperNovicePartyTest, ADamagedEndTimeNeverKeepsTheWindowOpenLongerThanTenDays) {
    party(3);
    wrapper->GetNovicePartyActivityTimeState();
    record().End_Ts = now + 400 * kDay;
    // Applying the list again rebuilds the countdown from the stored end, which is 400 days away
    // and gets cut to ten.
    party(3);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNovicePartyCountdown), kWindow);
    // An end time far in the past ends the window.
    countdowns->SetTimerListener(HttpWrapper::kNovicePartyCountdown, 0, {}, {});
    // So close to the smallest 64-bit value that subtracting now would overflow. The left time
    // must still come out as 0.
    record().End_Ts = std::numeric_limits<std::int64_t>::min() + 1;
    party(3);
    EXPECT_EQ(wrapper->GetNovicePartyActivityLeftTime(), 0);
    EXPECT_EQ(wrapper->GetNovicePartyActivityTimeState(), EState::TimeOver);
}

}  // namespace http_wrapper_novice_party_test
}  // namespace m3
