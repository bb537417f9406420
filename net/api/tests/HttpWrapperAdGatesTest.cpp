/*
 * Checks when the wrapper lets an advert be shown and which award comes with it, using a fake host
 * whose answers are plain fields. The fixture starts from settings that let the level, spacing and
 * paid rules pass, so a test can change one condition and watch the answer turn. Asking is not
 * free of effects: the spaced gates move a stored counter and the wheel gate may rewrite the
 * player's wheel record, so the order of calls inside a test matters. Award tests set the reward
 * text or table first and then compare the parsed weights, the draw or the chosen entry.
 */
#include "net/api/tests/ActivityTestKit.h"
#include "net/api/tests/ServiceTablesKit.h"

#include "core/storage/AdvertKeys.h"

#include <algorithm>
#include <functional>

namespace m3 {
namespace http_wrapper_ad_gates_test {

// The host answers from fields read at each call, so a test can change a field after the wrapper
// has been given the host and the next ask sees it.
struct FakeGateHost : AdGateHost {
    bool IsAdsEnable() const override { return enable; }
    bool IsRewardedReady() const override { return rewarded; }
    bool IsInterstitialReady() const override { return interstitial; }
    bool HasBattle() const override { return battle; }
    bool HasPlayRebornRewardAds() const override { return playedReborn; }
    std::int32_t GoldRebornCount() const override { return goldRevives; }
    std::int32_t AdsRebornCount() const override { return adsRevives; }
    // By default adverts are enabled and both kinds are loaded, while no battle runs and no revive
    // has been used. The revive and battle rules therefore stay out of play until a test sets
    // these fields.
    bool enable = true, rewarded = true, interstitial = true, battle = false, playedReborn = false;
    std::int32_t goldRevives = 0, adsRevives = 0;
};

// Server time counts as known without any request, so the gates can be asked right after
// construction.
struct TimeKnown : PlayerServices {
    bool IsServerTimeAvailable() override { return true; }
};

// Builds one level row, valid from min to max, with its five triggers on. With cd 1 no ask is held
// back by spacing, with cd 3 two asks are refused between passes, and with cd 0 the row is off.
ActivityDetailInfo row(std::int32_t min, std::int32_t max, std::int32_t cd, std::int32_t maxCount) {
    ActivityDetailInfo r;
    r.min_level = min;
    r.max_level = max;
    r.cd_level = cd;
    r.max_count = maxCount;
    r.trigger_level_win = r.trigger_three_star = r.trigger_level_failed = r.trigger_quit_level =
        r.trigger_cancle_purchase = true;
    return r;
}

class AdGatesTest : public test::ActivityTest {
protected:
    AdGatesTest() {
        wrapper->SetAdGateHost(&gates);
        player->SetPlayerServices(std::make_shared<TimeKnown>());
        player->GetUserData().MaxPassLevelId = 20;  // level 21 unlocked
        // 5 lies below the paid_free of 100 given to the activities here, so the paid rule passes
        // until a test changes one side.
        player->GetUserData().Total_Paid = 5.0F;
        player->GetUserData().Gold = 100;
        // The counters are reached through static functions, not through the wrapper, so a new
        // wrapper does not by itself mean a zero count. The braced list compiles only while the
        // setters share one signature.
        for (auto set : {&AdvertKeys::SetPreLevelAdsPlayTimes, &AdvertKeys::SetPreLevelAdsDetectTimes,
                         &AdvertKeys::SetInterstitialAdsPlayTimes, &AdvertKeys::SetInterstitialAdsDetectTimes,
                         &AdvertKeys::SetRebornAdsPlayTimes, &AdvertKeys::SetRebornAdsDetectTimes,
                         &AdvertKeys::SetBattleInGiftAdsPlayTimes, &AdvertKeys::SetBattleAddStarAdsGiftIndex})
            set(0);
        // One row covers levels 1 to 100. Level 21 falls inside it, and level 500, used in the
        // extra-stars test, falls outside.
        const std::vector<ActivityDetailInfo> rows{row(1, 100, 1, 50)};
        wrapper->PreBattleAds = std::make_shared<Activity_PreBattleAds>();
        wrapper->PreBattleAds->data_split_by_level = rows;
        wrapper->PreBattleAds->paid_free = 100;
        wrapper->InterstitialAds = std::make_shared<Activity_InterstitialAds>();
        wrapper->InterstitialAds->data_split_by_level = rows;
        wrapper->InterstitialAds->paid_free = 100;
        wrapper->RebornAds = std::make_shared<Activity_RebornAds>();
        wrapper->RebornAds->data_split_by_level = rows;
        wrapper->RebornAds->paid_free = 100;
        wrapper->EnergyStoreAds = std::make_shared<Activity_EnergyStoreAds>();
        wrapper->EnergyStoreAds->paid_free = 100;
        wrapper->BattleAddStarAds = std::make_shared<Activity_BattleAddStarAds>();
        wrapper->BattleAddStarAds->data_split_by_level = rows;
        wrapper->BattleAddStarAds->paid_free = 100;
        wrapper->BattleInGiftAds = std::make_shared<Activity_BattleInGiftAds>();
        wrapper->BattleInGiftAds->data_split_by_level = rows;
        wrapper->BattleInGiftAds->paid_free = 100;
        // A pair holds the step to reach and the chance there. Step 0 with chance 1 is reached by
        // any count from 0 up and does not fail on the draw.
        wrapper->BattleInGiftAds->config = {{0, 1.0F}};
        wrapper->WheelAds = std::make_shared<Activity_Wheel>();
        wrapper->WheelAds->day_max_count = 3;
        wrapper->WheelAds->paid_free = 100;
        // Only the last of the three entries is named, so a test can tell that entry from the
        // other two by its award.
        wrapper->WheelAds->spin_config.resize(3);
        wrapper->WheelAds->spin_config[2].award = "third";
    }

    // Whole days by integer division: 172799 gives 1 and 172800 gives 2. The wheel tests rely on
    // this being the same day number that the gate stores.
    std::int32_t today() const { return static_cast<std::int32_t>(now / 86400); }

    FakeGateHost gates;
};

// Ties a gate to its level rows and to its stored ask counter, so one sequence of asks can be run
// over several gates.
struct SpacedGate {
    const char* name;
    std::function<bool(HttpWrapper&)> ask;
    // The reference lets a test edit the wrapper's own row. The lambdas below spell out the return
    // type because a deduced one would be a copy, and the edit would be lost.
    std::function<std::vector<ActivityDetailInfo>&(HttpWrapper&)> rows;
    std::int32_t (*detected)();
};

std::vector<SpacedGate> spacedGates() {
    // The pre-level and revive gates take a level, here 21. The interstitial gate takes a
    // placement instead: 16 is the one that trigger_level_win opens.
    return {
        {"pre-level", [](HttpWrapper& w) { return w.IsShowPreLevelAds(21); },
         [](HttpWrapper& w) -> std::vector<ActivityDetailInfo>& {
             return w.PreBattleAds->data_split_by_level;
         },
         &AdvertKeys::GetPreLevelAdsDetectTimes},
        {"interstitial", [](HttpWrapper& w) { return w.IsShowInterstitialAds(16); },
         [](HttpWrapper& w) -> std::vector<ActivityDetailInfo>& {
             return w.InterstitialAds->data_split_by_level;
         },
         &AdvertKeys::GetInterstitialAdsDetectTimes},
        {"revive", [](HttpWrapper& w) { return w.IsShowRebornAds(21); },
         [](HttpWrapper& w) -> std::vector<ActivityDetailInfo>& { return w.RebornAds->data_split_by_level; },
         &AdvertKeys::GetRebornAdsDetectTimes}};
}

// With cd_level 3, the asks that find 0 and 3 earlier asks pass, and those that find 1 and 2 are
// refused. Refused asks must count too, or the fourth would never come round to yes.
TEST_F(AdGatesTest, SpacingPassesTheFirstAskThenEveryCdLevelthAndCountsEveryAsk) {
    for (const SpacedGate& gate : spacedGates()) {
        SCOPED_TRACE(gate.name);
        gate.rows(*wrapper).front().cd_level = 3;
        const std::int32_t before = gate.detected();
        std::vector<bool> answers;
        for (int i = 0; i < 4; ++i) answers.push_back(gate.ask(*wrapper));
        EXPECT_EQ(answers, (std::vector<bool>{true, false, false, true}));
        EXPECT_EQ(gate.detected() - before, 4);

        // A cd_level of 0 switches the row off; it does not mean an advert at every ask, which is
        // what 1 gives. The counter must stand still, so the difference remains 4.
        gate.rows(*wrapper).front().cd_level = 0;
        EXPECT_FALSE(gate.ask(*wrapper));
        EXPECT_FALSE(gate.ask(*wrapper));
        EXPECT_EQ(gate.detected() - before, 4) << "a switched-off row counts nothing";
    }
}

// The limit is exclusive in the six refusing cases: a total of 0 is not below a limit of 0. The
// extra-stars and in-level gift gates still say yes with the same two numbers, so a shared paid
// check must keep that difference.
TEST_F(AdGatesTest, APaidFreeOfZeroRefusesEveryPlayerExceptAtTheExtraStarsAndInLevelGiftGates) {
    player->GetUserData().Total_Paid = 0.0F;
    wrapper->PreBattleAds->paid_free = wrapper->InterstitialAds->paid_free = wrapper->RebornAds->paid_free =
        wrapper->EnergyStoreAds->paid_free = wrapper->WheelAds->paid_free =
            wrapper->BattleAddStarAds->paid_free = wrapper->BattleInGiftAds->paid_free = 0.0F;
    // With the stored day set to today, neither the refusal of a day ahead nor the reset of an
    // earlier day takes part in the wheel's answer.
    player->GetUserData().WheelData.Day = today();
    struct Case {
        const char* name;
        // The lambdas capture by reference and run in the loop, so each gate is asked under its
        // own trace and after the setup is complete.
        std::function<bool()> ask;
        bool answer;
    };
    const Case cases[] = {
        {"pre-level", [&] { return wrapper->IsShowPreLevelAds(21); }, false},
        {"interstitial", [&] { return wrapper->IsShowInterstitialAds(16); }, false},
        {"interstitials at all", [&] { return wrapper->IsHaveInterstitialAds(); }, false},
        {"revive", [&] { return wrapper->IsShowRebornAds(21); }, false},
        {"energy store", [&] { return wrapper->IsShowEnergyStoreAds(4); }, false},
        {"wheel", [&] { return wrapper->IsCanShowWheel(); }, false},
        {"extra stars", [&] { return wrapper->IsShowBattleAddStarAds(21, 2); }, true},
        {"in-level gift", [&] { return wrapper->IsShowBattleInGiftAds(21, 3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ask(), c.answer);
    }
    // A paid total below the limit passes the paid rule everywhere.
    wrapper->PreBattleAds->paid_free = 1.0F;
    EXPECT_TRUE(wrapper->IsShowPreLevelAds(21));
}

TEST_F(AdGatesTest, TheReviveAdvertIsRefusedToAPlayerWhoCanPayTheNextGoldReviveOrHasRevivedAlready) {
    test::ServiceTables tables;
    // The first gold revive costs 100 and the second 300.
    tables.put(
        "ConfigReborn_TableData",
        R"({"TableName":"ConfigReborn_TableData","Datas":[{"Id":1,"SpendGold":100,"AwardItem":"","AdAwardItem":""},)"
        R"({"Id":2,"SpendGold":300,"AwardItem":"","AdAwardItem":""}]})");
    wrapper->RebornAds->gold_enough_free = true;
    gates.battle = true;
    struct Case {
        const char* name;
        std::int32_t gold, goldRevives, adsRevives;
        bool answer;
    };
    // Gold equal to the price already counts as able to pay, so 100 refuses and 99 passes. In the
    // third case 150 is below the second price of 300 and the gold rule alone would allow the
    // advert; the earlier revive is what refuses it.
    const Case cases[] = {{"gold equal to the first price", 100, 0, 0, false},
                          {"gold below the first price", 99, 0, 0, true},
                          {"after a gold revive, gold below the second price", 150, 1, 0, false},
                          {"after an advert revive", 0, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are written for each case, so nothing carries over from the one before.
        // The row's cd_level of 1 keeps spacing from refusing the repeated asks.
        player->GetUserData().Gold = c.gold;
        gates.goldRevives = c.goldRevives;
        gates.adsRevives = c.adsRevives;
        EXPECT_EQ(wrapper->IsShowRebornAds(21), c.answer);
    }
}

TEST_F(AdGatesTest, InterstitialTriggersServeOnlyTheirPlacementsAndARevivedLevelSkipsTheFailureOnes) {
    // The row has its five triggers on, so 15 and 13 are refused for lack of a switch that serves
    // them, not because one is off.
    EXPECT_FALSE(wrapper->IsShowInterstitialAds(15)) << "no switch serves leaving a level";
    EXPECT_FALSE(wrapper->IsShowInterstitialAds(13));
    EXPECT_TRUE(wrapper->IsShowInterstitialAds(17));
    // A revive already used in the running battle closes 20 and 21, while 16 stays open under the
    // same row.
    gates.battle = gates.playedReborn = true;
    EXPECT_FALSE(wrapper->IsShowInterstitialAds(20));
    EXPECT_FALSE(wrapper->IsShowInterstitialAds(21));
    EXPECT_TRUE(wrapper->IsShowInterstitialAds(16));
    wrapper->InterstitialAds->data_split_by_level.front().trigger_level_win = false;
    EXPECT_FALSE(wrapper->IsShowInterstitialAds(16));
    // The VIP record closes 17, which was open at the start of the test, and also the general
    // question, which names no placement.
    wrapper->VIPInfo.emplace().is_vip = true;
    EXPECT_FALSE(wrapper->IsShowInterstitialAds(17));
    EXPECT_FALSE(wrapper->IsHaveInterstitialAds());
}

TEST_F(AdGatesTest, TheWheelRefusesAStoredDayAheadAndResetsAnEarlierOneBeforeItsDailyCap) {
    // A reference to the stored record, so the gate's own writes to it show up in the checks.
    WheelData& wheel = player->GetUserData().WheelData;
    // A day ahead must be refused and left alone: resetting it to today would hand out fresh turns
    // whenever the clock had stepped back.
    wheel = WheelData{today() + 1, 0, 0.0F, false};
    EXPECT_FALSE(wrapper->IsCanShowWheel());
    EXPECT_EQ(wheel.Day, today() + 1) << "no reset";

    // Five turns are over the cap of 3, so a yes is possible only if the reset to 0 comes before
    // the cap check. TotalPaid is refilled from the activity's total_paid, 2, and not from the
    // player's own total, 5.
    wheel = WheelData{today() - 1, 5, 0.0F, false};
    wrapper->WheelAds->total_paid = 2.0F;
    EXPECT_TRUE(wrapper->IsCanShowWheel());
    EXPECT_EQ(wheel.Day, today());
    EXPECT_EQ(wheel.TurnCount, 0);
    EXPECT_FLOAT_EQ(wheel.TotalPaid, 2.0F);

    // Three turns used equal day_max_count, which already refuses.
    wheel.TurnCount = 3;
    EXPECT_FALSE(wrapper->IsCanShowWheel());
    // The turn count may run past the three entries. It is held at the last one: 7 gives index 2,
    // where wrapping round would give 7 % 3 = 1, an unnamed entry.
    wheel.TurnCount = 7;
    const SpinConfig* entry = wrapper->GetCurrentTurnSpineItems();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->award, "third");
}

TEST_F(AdGatesTest, TheInLevelGiftTakesTheFirstGreatestStepReachedAndDrawsItsAwardByWeight) {
    // A count of 12 reaches all three steps. The greatest is 10, and of its two entries the first,
    // with chance 1, must win; taking the later one would refuse. A count of 4 reaches no step at
    // all.
    wrapper->BattleInGiftAds->config = {{5, 0.0F}, {10, 1.0F}, {10, 0.0F}};
    EXPECT_TRUE(wrapper->IsShowBattleInGiftAds(21, 12));
    EXPECT_FALSE(wrapper->IsShowBattleInGiftAds(21, 4));
    EXPECT_FALSE(wrapper->IsShowBattleInGiftAds(21, 7)) << "step 5 reached, its chance 0";

    // Entries are award:weight pairs, and one without a weight is dropped. The call is made for
    // its effect of filling reward_weight, so its random award is ignored. Weights become
    // percentages: 1 of 4 is 25 and 3 of 4 is 75.
    wrapper->BattleInGiftAds->reward = "Prop_1*1:1,broken,Prop_2*1:3";
    (void)wrapper->GetBattleInGiftAdsAward();
    const auto& weights = wrapper->BattleInGiftAds->reward_weight;
    ASSERT_EQ(weights.size(), 2U);
    EXPECT_FLOAT_EQ(weights[0].weight, 25.0F);
    EXPECT_FLOAT_EQ(weights[1].weight, 75.0F);
    // The draw is compared with the running sum, bound included: 25 still falls to the first
    // award, and 26 is the first draw to reach the second.
    for (const auto& [draw, award] : std::vector<std::pair<int, std::string>>{
             {0, "Prop_1*1"}, {25, "Prop_1*1"}, {26, "Prop_2*1"}, {99, "Prop_2*1"}}) {
        SCOPED_TRACE(draw);
        EXPECT_EQ(HttpWrapper::PickInGiftAward(weights, draw), award);
    }

    // A weight that is no number and weights that add up to 0 both leave nothing to share out, so
    // there is no award and no weight table.
    for (const char* bad : {"Prop_1*1:x", "Prop_1*1:0,Prop_2*1:0"}) {
        SCOPED_TRACE(bad);
        wrapper->BattleInGiftAds->reward = bad;
        // Empties the table left by the previous text, so the check below speaks of this one.
        wrapper->BattleInGiftAds->reward_weight.clear();
        EXPECT_EQ(wrapper->GetBattleInGiftAdsAward(), "");
        EXPECT_TRUE(wrapper->BattleInGiftAds->reward_weight.empty());
    }
}

TEST_F(AdGatesTest, TheExtraStarsAwardComesEveryGiftAdCountthAdvert) {
    wrapper->BattleAddStarAds->data_split_by_level.front().reward = "Gold=1,Gold=2,Gold=3";
    wrapper->BattleAddStarAds->gift_ad_count = 5;
    // The index must be a multiple of 5, and the quotient picks the award, starting over after the
    // third: 10 / 5 = 2 gives Gold=3, 15 / 5 = 3 wraps to Gold=1, and 11 gives none.
    for (const auto& [index, award] : std::vector<std::pair<int, std::string>>{
             {0, "Gold=1"}, {5, "Gold=2"}, {10, "Gold=3"}, {11, ""}, {15, "Gold=1"}}) {
        SCOPED_TRACE(index);
        AdvertKeys::SetBattleAddStarAdsGiftIndex(index);
        EXPECT_EQ(wrapper->GetBattleAddStarAdsAward(21), award);
    }
    // An interval of 0 cannot divide the index, so index 5, which gave Gold=2 above, now gives
    // nothing.
    wrapper->BattleAddStarAds->gift_ad_count = 0;
    AdvertKeys::SetBattleAddStarAdsGiftIndex(5);
    EXPECT_EQ(wrapper->GetBattleAddStarAdsAward(21), "");
    EXPECT_FALSE(wrapper->IsShowBattleAddStarAds(21, 3));
    EXPECT_EQ(wrapper->GetBattleAddStarAdsAward(500), "");
}

TEST_F(AdGatesTest, ThePreLevelAwardIsDrawnByWeightAndNeverAZeroWeightRow) {
    {
        // The inner block ends this table set before the next one is put in place.
        test::ServiceTables tables;
        tables.put("ConfigPreLevelAdsAward_TableData",
                   R"({"TableName":"ConfigPreLevelAdsAward_TableData","Datas":[{"Id":"Prop_1","Weight":3},)"
                   R"({"Id":"Prop_2","Weight":0},{"Id":"Prop_3","Weight":1}]})");
        // Seeds anew on each call, which is what makes two runs comparable. A missing award is
        // kept as the text none so that it can be counted.
        const auto draws = [this] {
            wrapper->SeedAdvertDraws(7);
            std::vector<std::string> out;
            for (int i = 0; i < 400; ++i) out.push_back(wrapper->GetPreAdsAward().value_or("none"));
            return out;
        };
        const std::vector<std::string> first = draws();
        EXPECT_EQ(draws(), first) << "a seed replays its draws";
        const auto count = [&](const char* id) { return std::count(first.begin(), first.end(), id); };
        EXPECT_EQ(count("Prop_2"), 0);
        EXPECT_EQ(count("none"), 0);
        // Weights 3 and 1 of 4 lead to about 300 and 100 of the 400 draws; the bounds leave wide
        // room below that.
        EXPECT_GT(count("Prop_1"), 250);
        EXPECT_GT(count("Prop_3"), 60);
    }
    // When every weight is 0 the result is no award, not the first row.
    test::ServiceTables zero;
    zero.put("ConfigPreLevelAdsAward_TableData",
             R"({"TableName":"ConfigPreLevelAdsAward_TableData","Datas":[{"Id":"Prop_2","Weight":0}]})");
    EXPECT_EQ(wrapper->GetPreAdsAward(), std::nullopt);
}

TEST_F(AdGatesTest, TheGatesThatNeedALoadedAdvertRefuseWithoutOne) {
    gates.rewarded = gates.interstitial = false;
    EXPECT_FALSE(wrapper->IsShowPreLevelAds(21));
    EXPECT_FALSE(wrapper->IsShowRebornAds(21));
    EXPECT_FALSE(wrapper->IsShowBattleAddStarAds(21, 1));
    EXPECT_FALSE(wrapper->IsShowBattleInGiftAds(21, 3));
    EXPECT_FALSE(wrapper->IsShowInterstitialAds(16));
    EXPECT_TRUE(wrapper->IsHaveInterstitialAds()) << "no loaded advert asked";
    // The missing advert is noticed before the counter moves, so such an ask uses up no step of
    // the spacing.
    EXPECT_EQ(AdvertKeys::GetPreLevelAdsDetectTimes(), 0);
}

}  // namespace http_wrapper_ad_gates_test
}  // namespace m3
