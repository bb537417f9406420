/*
 * Checks the battle pass rules of HttpWrapper by installing an activity list and then asking the
 * wrapper for levels, awards and states. The list element supplies the ladder, the key cost and
 * the gold limits, while the player record holds the key counts, the claimed levels and whether
 * the pass is bought. A test therefore installs first and sets the record afterwards, since a new
 * cycling value resets it. Event times are built from the fixture's now, and elapse moves past
 * their end.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_battle_pass_test {

using test::kDay;
using EState = EBattlePassActivityTimeState;

// Finds a row for every id and never returns nullopt, so an award such as Prop_1 cannot drop out
// of a test for want of a catalogue entry.
class ItemsOfAnyId final : public ItemCatalog {
public:
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        return ItemRowView{std::string(id), std::string(id), 0, 0};
    }
};

class HttpWrapperBattlePassTest : public test::ActivityTest {
protected:
    HttpWrapperBattlePassTest() { wrapper->SetItemCatalog(std::make_shared<ItemsOfAnyId>()); }
    // counts holds the keys each step needs, not running totals: {0, 10, 10} becomes totals 0, 10
    // and 20. The event ends six days after now, so a test that wants it over must elapse more
    // than that. fromServer false stands for a list taken from the stored copy.
    void pass(std::vector<int> counts, int costKey, int getGold, int maxGold, int cycling = 1,
              bool fromServer = true) {
        install(Json::array({test::battlePassElement(cycling, now - kDay, now + 6 * kDay, std::move(counts),
                                                     costKey, getGold, maxGold)}),
                fromServer);
    }
    UserActivityInfo_BattlePass& record() {
        UserActivityInfo_BattlePass* info = player->GetBattlePassActivityData();
        EXPECT_NE(info, nullptr);
        return *info;
    }
    void keys(std::int32_t cur, std::int32_t last) {
        record().CurCount = cur;
        record().LastCount = last;
    }
};

// Past the last free step the ladder goes on in gold rounds of cost_key keys. Here 20 / 5 gives 4
// rounds of 5 keys, so the stretch runs from 20 to 40. At 39 keys, the 19 past the ladder are 3
// full rounds and 4 keys: level 3 + 3 = 6, 4 of 5. A count equal to a total already belongs to the
// next level, as 20 shows.
TEST_F(HttpWrapperBattlePassTest, AKeyCountFallsInItsStepOfTheLadder) {
    pass({0, 10, 10}, 5, 5, 20);  // max_time 4
    const auto& free = wrapper->BattlePassAward_Client.battlepass_award_free;
    ASSERT_EQ(free.size(), 3U);
    EXPECT_EQ(free[0].count_total, 0);
    EXPECT_EQ(free[1].count_total, 10);
    EXPECT_EQ(free[2].count_total, 20);
    EXPECT_EQ(wrapper->BattlePassAward_Client.battlepass_award_battlepass[2].count_total, 20);
    EXPECT_EQ(wrapper->BattlePassAward_Client.final_award.max_time, 4);
    EXPECT_EQ(wrapper->BattlePassAward_Client.final_award.FinalAwardStartLevel, 3);
    struct Case {
        std::int32_t count, level, end, total;
        const char* awardType;
    };
    const Case cases[] = {
        {0, 1, 0, 10, ""},   // the first step of 0 keys is already passed
        {15, 2, 5, 10, ""},  // the third step, 5 of 10
        {20, 3, 0, 5, "BattlePassGoldProgress"},
        {25, 4, 0, 5, "BattlePassGoldProgress"},  // 3 free steps + 5 / 5
        {39, 6, 4, 5, "BattlePassGoldProgress"},
        {40, 7, 0, 5, "BattlePassGoldProgress"},
        {46, 8, 5, 5, "BattlePassGoldProgress"},  // past the stretch: full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const BattlePassAwardClaimDataAniItem item = wrapper->GetLevelDataByCount(c.count);
        EXPECT_EQ(item.AwardData.level, c.level);
        EXPECT_EQ(item.EndCount, c.end);
        EXPECT_EQ(item.TotalCount, c.total);
        EXPECT_EQ(item.AwardData.award_type, c.awardType);
    }
    EXPECT_EQ(wrapper->GetLevelDataByCount(25).AwardData.award, "Gold=5");
}

// The range is cut at the level borders, and each item has its start and end inside its own level.
// From 18 to 27, 18 is 8 of 10 in level 2, which fills; keys 20 to 25 fill level 3; 2 keys remain
// for level 4. Keys past 40 add nothing, so 45 to 60 gives no item.
TEST_F(HttpWrapperBattlePassTest, TheStepsCrossedBetweenTwoCountsFeedTheProgressBar) {
    pass({0, 10, 10}, 5, 5, 20);
    struct Item {
        std::int32_t level, start, end, total;
    };
    struct Case {
        std::int32_t from, to;
        std::vector<Item> items;
    };
    const Case cases[] = {
        {3, 15, {{1, 3, 10, 10}, {2, 0, 5, 10}}},
        // The bar starts where the keys were, not at the step's start.
        {12, 18, {{2, 2, 8, 10}}},
        {18, 27, {{2, 8, 10, 10}, {3, 0, 5, 5}, {4, 0, 2, 5}}},
        {22, 60, {{3, 2, 5, 5}, {4, 0, 5, 5}, {5, 0, 5, 5}, {6, 0, 5, 5}}},
        {45, 60, {}},
        // The widest counts stay inside the ladder: the rest of the stretch, no more.
        {-2147483647 - 1,
         2147483647,
         {{2, 0, 10, 10}, {3, 0, 5, 5}, {4, 0, 5, 5}, {5, 0, 5, 5}, {6, 0, 5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const auto items = wrapper->GetBattlePassAwardDataAniItems(c.from, c.to);
        // This is an ASSERT because the loop below indexes both lists by the same position and
        // must not run past the shorter one.
        ASSERT_EQ(items.size(), c.items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].AwardData.level, c.items[i].level) << i;
            EXPECT_EQ(items[i].StartCount, c.items[i].start) << i;
            EXPECT_EQ(items[i].EndCount, c.items[i].end) << i;
            EXPECT_EQ(items[i].TotalCount, c.items[i].total) << i;
        }
    }
}

// Gold grows by whole rounds: 14 keys are 4 past the ladder of 10, short of a round of 5, and pay
// 0, while 25 are 15 past and pay 3 x 30 = 90. The limit of 100 is no multiple of 30, so the last
// 10 gold come after the 3 full rounds, at 30 keys, and 200 keys pay no more.
TEST_F(HttpWrapperBattlePassTest, TheFinalTotalPaysTheGoldStretchUpToTheSafe) {
    pass({0, 10}, 5, 30, 100);  // max_time 3
    EXPECT_EQ(wrapper->BattlePassAward_Client.final_award.max_time, 3);
    player->SetBattlePassActivityPassState(true);
    struct Case {
        std::int32_t cur;
        std::int32_t gold;
    };
    const Case cases[] = {{10, 0}, {14, 0}, {15, 30}, {25, 90}, {30, 100}, {200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cur);
        keys(c.cur, 0);
        const BattlePassFinalAwardTotal total = wrapper->GetBattlePassFinalAwardTotal(false);
        EXPECT_EQ(total.GoldCount, c.gold);
    }
    // Steps by the earned keys: both free steps (Gold=1, Gold=2 merged) and paid level 1 (level 0 never).
    keys(10, 10);
    const BattlePassFinalAwardTotal total = wrapper->GetBattlePassFinalAwardTotal(true);
    ASSERT_EQ(total.Awards.size(), 2U);
    EXPECT_EQ(total.Awards[0].Id, "Gold");
    EXPECT_FLOAT_EQ(total.Awards[0].Count, 3.0F);
    EXPECT_EQ(total.Awards[1].Id, "Prop_1");
    EXPECT_FLOAT_EQ(total.Awards[1].Count, 2.0F);
    // Unbought: no gold, no paid awards.
    player->SetBattlePassActivityPassState(false);
    keys(30, 30);
    EXPECT_EQ(wrapper->GetBattlePassFinalAwardTotal(true).GoldCount, 0);
    EXPECT_EQ(wrapper->GetBattlePassFinalAwardTotal(true).Awards.size(), 1U);
}

// At 20 keys the free track has 3 levels to claim and the paid track 2, as paid level 0 does not
// count. The second and third cases both give 5: when level 0 is already in the claimed list it
// must not be taken off a second time, which would give 4.
TEST_F(HttpWrapperBattlePassTest, TheClaimableCountTakesOffThePaidLevelZeroOnlyWhenItIsCounted) {
    pass({0, 10, 10}, 5, 30, 100);  // levels 0..2 on both tracks
    struct Case {
        const char* name;
        bool bought;
        std::int32_t cur;
        std::vector<std::int32_t> claimedFree, claimedPaid;
        std::int32_t count;
    };
    const Case cases[] = {
        {"unbought", false, 20, {}, {}, 3},
        {"bought, nothing claimed", true, 20, {}, {}, 3 + 2},
        {"bought, level 0 claimed", true, 20, {}, {0}, 3 + 2},
        {"bought, all paid claimed", true, 20, {0, 1, 2}, {0, 1, 2}, 0},
        {"bought, only the first step reached", true, 0, {0}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetBattlePassActivityPassState(c.bought);
        keys(c.cur, c.cur);
        record().ClaimedFreeAward = c.claimedFree;
        record().ClaimedBattlePassAward = c.claimedPaid;
        EXPECT_EQ(wrapper->GetBattlePassFinalAwardTotalCount(true), c.count);
    }
}

TEST_F(HttpWrapperBattlePassTest, KeysComeFromCountingWinsInTheJoinedStatesOnly) {
    pass({0, 10, 10}, 5, 30, 100);
    // FirstJoin: the pass was never opened.
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::FirstJoin);
    wrapper->OnActivityLevelStart(true, 3);
    wrapper->OnActivityVictory(true, 3);
    EXPECT_EQ(record().CurCount, 0);

    player->JoinBattlePassActivity();
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::Join);
    struct Case {
        const char* name;
        bool counts;
        std::int32_t add;
        std::int32_t test;
        std::int32_t gained;
    };
    // The third case asks for 25 keys and gets 10. The record holds 3 at that point, and 3 + 25 =
    // 28 is below the ladder's end of 35, so the test count itself is cut, not the total. It also
    // replaces the level's own count of 1, while a test count of 0 leaves that count in force.
    const Case cases[] = {{"a counting win", true, 3, 0, 3},
                          {"a replayed level", false, 5, 0, 0},
                          {"the developer panel's count", true, 1, 25, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wrapper->ChangeBattlePassAddCount(c.test);
        const std::int32_t before = record().CurCount;
        wrapper->OnActivityLevelStart(c.counts, c.add);
        wrapper->OnActivityVictory(c.counts, c.add);
        wrapper->CheckBattlePassAcitvityWinBattle();  // a second win hook pays nothing
        EXPECT_EQ(record().CurCount - before, c.gained);
    }
    wrapper->ChangeBattlePassAddCount(-3);
    EXPECT_EQ(wrapper->TestBattlePassAddCount(), 0);

    // This is the end of the gold stretch: 20 keys of ladder plus 3 rounds (100 / 30, rounded
    // down) of 5 keys, 35 in all.
    keys(20 + 5 * 3, 20 + 5 * 3);
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::GetMax);
    player->ClaimBattlePassFinalAward();
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::Claimed);
}

TEST_F(HttpWrapperBattlePassTest, TheCountdownIsTheEventsClockAcrossACachedStart) {
    pass({0, 10}, 5, 30, 100);
    player->JoinBattlePassActivity();
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::Join);
    elapse(6 * kDay + 1);
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::CanClaim);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "CheckExpiredBattlePassGift"),
              host.calls.end());

    // Installed from the stored copy with no countdown left: ended at once.
    countdowns->RemoveTimer(HttpWrapper::kBattlePassCountdown, false);
    host.calls.clear();
    // The element built here again ends six days after now, so the CanClaim below cannot come from
    // its end time; the missing timer decides it.
    pass({0, 10}, 5, 30, 100, 1, false);
    frames(2);
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::CanClaim);
}

// The cycling value tells one run of the event from the next: installing the same value again
// keeps the 7 keys, while a different value starts the record at 0.
TEST_F(HttpWrapperBattlePassTest, ANewCycleResetsThePlayerRecordAndAListWithoutThePassClearsIt) {
    pass({0, 10}, 5, 30, 100, 1);
    keys(7, 7);
    pass({0, 10}, 5, 30, 100, 1);
    EXPECT_EQ(record().CurCount, 7);
    pass({0, 10}, 5, 30, 100, 2);
    EXPECT_EQ(record().CurCount, 0);
    EXPECT_EQ(record().cycling, 2);

    keys(4, 4);
    install(Json::array({{{"event_id", 11}}}), false);  // a cached list never clears it
    EXPECT_TRUE(wrapper->BattlePassActivityInfo);
    EXPECT_EQ(record().CurCount, 4);
    install(Json::array({{{"event_id", 11}}}), true);
    EXPECT_FALSE(wrapper->BattlePassActivityInfo);
    EXPECT_EQ(record().cycling, -1);
    EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::None);
}

// Both get_gold and cost_key act as divisors when gold rounds are counted, so neither can be 0.
// Such an element leaves BattlePassActivityInfo empty, and the queries then answer with zeros or
// empty lists.
TEST_F(HttpWrapperBattlePassTest, ARecordTheRulesCannotWorkWithIsIgnoredWithoutHarm) {
    struct Case {
        const char* name;
        Json element;
    };
    Json noSteps = test::battlePassElement(1, now - kDay, now + kDay, {}, 5, 30, 100);
    const Case cases[] = {
        {"get_gold 0", test::battlePassElement(1, now - kDay, now + kDay, {0, 10}, 5, 0, 100)},
        {"cost_key 0", test::battlePassElement(1, now - kDay, now + kDay, {0, 10}, 0, 30, 100)},
        {"an empty free track", noSteps}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wrapper->BattlePassActivityInfo.reset();
        wrapper->BattlePassAward_Client = {};
        install(Json::array({c.element}));
        EXPECT_FALSE(wrapper->BattlePassActivityInfo);
        EXPECT_EQ(wrapper->GetBattlePassActivityTimeState(), EState::None);
        EXPECT_EQ(wrapper->GetLevelDataByCount(25).TotalCount, 0);
        EXPECT_TRUE(wrapper->GetBattlePassAwardDataAniItems(0, 50).empty());
        EXPECT_EQ(wrapper->GetBattlePassFinalAwardTotal(true).GoldCount, 0);
        // It stays in the list and in the stored copy as it came.
        ASSERT_EQ(wrapper->ActivityList.size(), 1U);
        wrapper->SaveActivity();
        settle();
        EXPECT_EQ(Json::parse(stored())[0], c.element);
    }
}

TEST_F(HttpWrapperBattlePassTest, TheEndRecordMapsTheReachedStep) {
    struct Recorder : ActivityServices {
        std::vector<std::vector<std::int32_t>> records;
        void RecordSundry(std::int32_t reason, const std::vector<std::int32_t>& values) override {
            if (reason == 141) records.push_back(values);
        }
    };
    auto recorder = std::make_shared<Recorder>();
    wrapper->SetActivityServices(recorder);
    pass({0, 10, 10}, 5, 30, 100);
    keys(12, 12);  // level 2
    wrapper->ClaimBattlePassFinalAward();
    // With 12 keys the totals 0 and 10 are passed and the player is in level 2; the value recorded
    // is 1, one less than the level.
    EXPECT_EQ(recorder->records, std::vector<std::vector<std::int32_t>>{{1}});
    EXPECT_FALSE(wrapper->BattlePassActivityInfo);
    EXPECT_TRUE(player->GetClaimBattlePassFinalAwardState());
    EXPECT_FALSE(wrapper->IsBattlePassActivate());
}

TEST_F(HttpWrapperBattlePassTest, ThePassStateFeedsTheEnergyMaximumThroughThePlayerData) {
    wrapper->InitActivityPanel();
    pass({0, 10}, 5, 30, 100);
    EXPECT_FALSE(wrapper->IsBattlePassActivate());
    const std::int32_t plain = player->MaxEnergy();
    // The same cycle is installed again with is_pass set, so the purchase reaches the player data
    // through the list and not through SetBattlePassActivityPassState.
    install(Json::array({[&] {
        Json e = test::battlePassElement(1, now - kDay, now + 6 * kDay, {0, 10}, 5, 30, 100);
        e["is_pass"] = true;
        return e;
    }()}));
    EXPECT_TRUE(wrapper->IsBattlePassActivate());
    EXPECT_EQ(player->MaxEnergy(), UserDataManager::kBattlePassMaxEnergy);
    EXPECT_NE(plain, UserDataManager::kBattlePassMaxEnergy);
}

}  // namespace http_wrapper_battle_pass_test
}  // namespace m3
