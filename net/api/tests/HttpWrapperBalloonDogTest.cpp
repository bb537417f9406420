/*
 * Plays the balloon-dog event through activity lists and the level hooks, then reads the player's
 * record. A list starts or renews the record; a level start marks the battle, and the result that
 * follows uses the mark up. A win adds one to the progress and may reach a stage, while losses
 * between stages use up balloons until the progress falls back to the last stage. The stage
 * reached leaves a flag that moves the tier when the next cycle's list comes in. The time state is
 * worked out from the event, the countdown, the stages and the claims, and asking for it can also
 * repair the record.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_balloon_dog_test {

using test::kDay;
using EState = EBalloonDogActivityTimeState;
using Tiers = std::vector<std::vector<int>>;

// The outer index is the record's Rank, and the numbers are the wins at which stages are reached.
// The tiers begin with 3, 2 and 1, so the first key of a claim map tells which tier built it.
const Tiers kThreeTiers = {{3, 6, 10, 15, 21, 28, 36}, {2, 4, 6, 8, 10, 12, 14}, {1, 2, 3, 4, 5, 6, 7}};

// The award of a stage is Gold in the amount of its level, so a total shows which stages went into
// it.
Json dogElement(int cycling, std::int64_t start, std::int64_t end, const Tiers& tiers) {
    // Starting from an array keeps an empty tier table as an empty list, which the test of invalid
    // tables needs; a default value would be null.
    Json table = Json::array();
    for (const auto& tier : tiers) {
        Json stages = Json::array();
        for (int level : tier)
            stages.push_back({{"level", level}, {"reward", "Gold=" + std::to_string(level)}});
        table.push_back(stages);
    }
    Json element = test::eventElement(50, cycling, start, end);
    element["level_reward"] = table;
    element["max_claim_time"] = 3;
    element["version"] = "1";
    return element;
}

// Keeps the reports in the order they came, so a test can ask which was first.
struct RecordingActivityServices : ActivityServices {
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> sundry;
    void RecordSundry(std::int32_t reason, const std::vector<std::int32_t>& values) override {
        sundry.emplace_back(reason, values);
    }
};

// Finds an item for whatever id is asked, so award texts need no item table here.
class ItemsOfAnyId final : public ItemCatalog {
public:
    std::optional<ItemRowView> FindItem(std::string_view id) const override {
        return ItemRowView{std::string(id), std::string(id), 0, 0};
    }
};

class HttpWrapperBalloonDogTest : public test::ActivityTest {
protected:
    HttpWrapperBalloonDogTest() {
        wrapper->SetItemCatalog(std::make_shared<ItemsOfAnyId>());
        wrapper->UseBalloonDogModules();
        player->SetActivityServices(services);
        // The mark lives in the stored settings. Left on, it would let a result count for a level
        // that was never started.
        MemoryHelper::SetBalloonDogInBattleFlag(false);
    }
    // The event began a day ago and ends in six, so elapse(7 * kDay) takes a test past its end.
    void dog(int cycling = 1, const Tiers& tiers = kThreeTiers, bool fromServer = true) {
        install(Json::array({dogElement(cycling, now - kDay, now + 6 * kDay, tiers)}), fromServer);
    }
    // Looks the record up at each call because some tests replace it; a reference kept from before
    // would then dangle.
    UserActivityInfo_BalloonDog& record() {
        UserActivityInfo_BalloonDog* info = player->GetBalloonDogActivityData();
        EXPECT_NE(info, nullptr);
        return *info;
    }
    // Three balloons are the full count, the one a reset or a reached stage brings back.
    void at(int stage, int progress, int balloons = 3) {
        record().Stage = stage;
        record().Progress = progress;
        record().BalloonCount = balloons;
    }
    // One counting level from start to result, through the level hooks.
    void level(bool won) {
        // The start hook must come first: it sets the in-battle mark without which the result is
        // not counted.
        wrapper->OnActivityLevelStart(true, 1);
        if (won)
            wrapper->OnActivityVictory(true, 1);
        else
            wrapper->OnActivityLevelGivenUp();
    }
    auto snapshot() {
        const UserActivityInfo_BalloonDog& r = record();
        // The tuple holds copies, so a snapshot taken earlier is not changed by later writes to
        // the record.
        return std::tuple{r.cycling,         r.Rank,     r.Stage,        r.Progress, r.BalloonCount,
                          r.LevelChangeFlag, r.IsJoined, r.ClaimAwardDic};
    }
    std::shared_ptr<RecordingActivityServices> services = std::make_shared<RecordingActivityServices>();
};

TEST_F(HttpWrapperBalloonDogTest, AFirstListSetsTheRecordUpOnItsTierWithEveryStageUnclaimed) {
    dog(4);
    ASSERT_NE(wrapper->BalloonDogActivityInfo, nullptr);
    EXPECT_EQ(record().cycling, 4);
    EXPECT_EQ(record().Rank, 0);
    const std::map<std::int32_t, bool> expected{{3, false},  {6, false},  {10, false}, {15, false},
                                                {21, false}, {28, false}, {36, false}};
    EXPECT_EQ(record().ClaimAwardDic, expected);
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::Join);
    EXPECT_EQ(wrapper->BalloonDogRewardLevels(2), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    // The table has tiers 0 to 2; an index past the end gives no value instead of a read outside
    // it.
    EXPECT_EQ(wrapper->BalloonDogRewardLevels(3), std::nullopt);
}

TEST_F(HttpWrapperBalloonDogTest, StageHelpersWalkTheKeysOfTheTier) {
    dog();
    // The argument -1 stands for the record's own stage, here 6. Its neighbours are 10 and 3, and
    // the way to the next one is 10 - 6 = 4 levels.
    at(6, 8);
    EXPECT_EQ(wrapper->GetBalloonDogNextStage(-1), 10);
    EXPECT_EQ(wrapper->GetBalloonDogLastStage(-1), 3);
    EXPECT_EQ(wrapper->GetBalloonDogStageLevelCount(-1), 4);
    EXPECT_EQ(wrapper->GetBalloonDogNextStage(36), -1);
    // The first stage has no key before it, so 0 is the answer, the same value a record holds
    // before any stage is reached.
    EXPECT_EQ(wrapper->GetBalloonDogLastStage(3), 0);
    EXPECT_EQ(wrapper->GetBalloonDogStageLevelCount(36), 8);  // no next: 36 - 28
    // Counts steps between keys, not levels: from 3 to 15 the stages 6, 10 and 15 are passed. No
    // key lies between 0 and 2.
    EXPECT_EQ(wrapper->GetBalloonDogDiffentStage(3, 15), 3);
    EXPECT_EQ(wrapper->GetBalloonDogDiffentStage(0, 2), 0);
}

TEST_F(HttpWrapperBalloonDogTest, TheStageReachedSetsTheTierMove) {
    dog();
    struct Case {
        int stage, flag;
    };
    // The first three stages lead one tier down, the next three keep the tier and the last leads
    // up.
    const Case cases[] = {{3, -1}, {6, -1}, {10, -1}, {15, 0}, {21, 0}, {28, 0}, {36, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Places the record one win short of the stage: for 10 that is stage 6 with progress 9, so
        // a single win reaches it.
        at(wrapper->GetBalloonDogLastStage(c.stage), c.stage - 1);
        // A stage just reached holds the state at CanClaim until its rewards are seen, so they are
        // marked as seen before each win.
        record().IsViewRewards = true;
        level(true);
        EXPECT_EQ(record().Stage, c.stage);
        EXPECT_EQ(record().LevelChangeFlag, c.flag);
    }
}

TEST_F(HttpWrapperBalloonDogTest, TheNextCycleMovesTheTierWithinTheTable) {
    struct Case {
        int rank, flag;
        bool joined;
        int next;
    };
    const Case cases[] = {
        {0, -1, true, 0},                                                       // already at the bottom
        {2, 1, true, 2},                                                        // already at the top
        {1, 1, true, 2},  {1, -1, true, 0}, {1, 0, true, 1}, {1, 1, false, 1},  // not joined: the tier stays
        {1, 5, true, 2},  // any flag above 0 is one step
    };
    int cycling = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rank << " " << c.flag << " " << c.joined);
        dog(cycling);
        record().Rank = c.rank;
        record().LevelChangeFlag = c.flag;
        record().IsJoined = c.joined;
        // Only a list with a new cycle number moves the tier. The fields are therefore written
        // between the two lists, after the first has settled the current cycle.
        dog(++cycling);
        EXPECT_EQ(record().cycling, cycling);
        EXPECT_EQ(record().Rank, c.next);
        EXPECT_FALSE(record().IsJoined);
        EXPECT_EQ(record().ClaimAwardDic.size(), 7U);
        // Ranks 0, 1 and 2 must show 3, 2 and 1 here, which proves that the claim map was rebuilt
        // from the new tier and not kept from the old.
        EXPECT_EQ(record().ClaimAwardDic.begin()->first, kThreeTiers[static_cast<std::size_t>(c.next)][0]);
    }
}

TEST_F(HttpWrapperBalloonDogTest, ThreeLossesBetweenStagesSendTheProgressBackToTheStage) {
    dog();
    at(3, 5);
    level(false);
    EXPECT_EQ(record().BalloonCount, 2);
    level(false);
    EXPECT_EQ(record().BalloonCount, 1);
    EXPECT_FALSE(MemoryHelper::GetBalloonDogBalloonFailed());
    // The last balloon goes, so the progress falls from 5 to stage 3 and the balloons are
    // refilled. The stored change is 3 - 5 = -2, and the three failed flags go up together.
    level(false);
    EXPECT_EQ(record().Progress, 3);
    EXPECT_EQ(record().BalloonCount, 3);
    EXPECT_EQ(MemoryHelper::GetBalloonDogActivityProgress(), -2);
    EXPECT_TRUE(MemoryHelper::GetBalloonDogStageFailed());
    EXPECT_TRUE(MemoryHelper::GetBalloonDogProgressFailed());
    EXPECT_TRUE(MemoryHelper::GetBalloonDogBalloonFailed());
    // Back on the stage: a further loss costs nothing.
    level(false);
    EXPECT_EQ(record().BalloonCount, 3);
    EXPECT_EQ(record().Progress, 3);
}

TEST_F(HttpWrapperBalloonDogTest, ALossWithNoBalloonsLeftResetsAndNeverGoesNegative) {
    dog();
    // A stored count of 0 or below is treated like the loss of the last balloon: it resets to 3
    // and is not counted down further.
    for (int balloons : {0, -4}) {
        SCOPED_TRACE(balloons);
        at(3, 5, balloons);
        level(false);
        EXPECT_EQ(record().BalloonCount, 3);
        EXPECT_EQ(record().Progress, 3);
        EXPECT_EQ(MemoryHelper::GetBalloonDogActivityProgress(), -2);
    }
}

TEST_F(HttpWrapperBalloonDogTest, AWinReachingAStageIsCanClaimUntilTheRewardsAreSeen) {
    dog();
    // Two wins and a single balloon left: the win makes the progress 3, reaches the first stage
    // and brings the balloons back to 3.
    at(0, 2, 1);
    level(true);
    EXPECT_EQ(record().Stage, 3);
    EXPECT_EQ(record().Progress, 3);
    EXPECT_EQ(record().BalloonCount, 3);
    EXPECT_TRUE(record().IsJoined);
    EXPECT_EQ(MemoryHelper::GetBalloonDogActivityProgress(), 1);
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::CanClaim);
    ASSERT_FALSE(services->sundry.empty());
    // This win is also what joins the player to the event, and the join must be the first report
    // sent.
    EXPECT_EQ(services->sundry.front().first, UserDataManager::kBalloonDogJoinReason);
    record().IsViewRewards = true;
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::Join);
}

TEST_F(HttpWrapperBalloonDogTest, AProgressPastItsNextStageReachesItAtTheNextWin) {
    dog();
    at(3, 7);  // an older record: past stage 6 without reaching it
    // The progress goes from 7 to 8, and 8 is at or past the next key, 6. A test for equality
    // would miss the stage for good. The stage becomes the key 6, not the progress, so 10 stays
    // next.
    level(true);
    EXPECT_EQ(record().Stage, 6);
    EXPECT_EQ(record().Progress, 8);
    EXPECT_EQ(wrapper->GetBalloonDogNextStage(-1), 10);
}

TEST_F(HttpWrapperBalloonDogTest, AWinWithNoStageLeftCountsNothing) {
    dog();
    at(36, 36);
    for (auto& entry : record().ClaimAwardDic) entry.second = true;
    record().IsJoined = false;
    // The mark is set by hand and the update called directly, so the win arrives even though no
    // level was started. The mark must be used up although nothing is counted.
    MemoryHelper::SetBalloonDogInBattleFlag(true);
    wrapper->UpdateBalloonDogProgress(true);  // Complete: nothing counts
    EXPECT_EQ(record().Progress, 36);
    EXPECT_FALSE(record().IsJoined);
    EXPECT_FALSE(MemoryHelper::GetBalloonDogInBattleFlag());
}

TEST_F(HttpWrapperBalloonDogTest, AWinHookCalledAgainForTheSameLevelAddsNoSecondStep) {
    dog();
    wrapper->OnActivityLevelStart(true, 1);
    EXPECT_FALSE(wrapper->BalloonDogIsTwoConfirm());  // nothing at stake at progress 0
    wrapper->OnActivityVictory(true, 1);
    // The first call uses up the in-battle mark and the second finds none, so the progress stays
    // at 1.
    wrapper->OnActivityVictory(true, 1);
    EXPECT_EQ(record().Progress, 1);
    EXPECT_FALSE(MemoryHelper::GetBalloonDogInBattleFlag());
}

TEST_F(HttpWrapperBalloonDogTest, LeavingALevelNeedsAConfirmationOnlyWithProgressAtStake) {
    dog();
    struct Case {
        int stage, progress;
        bool inBattle, confirm;
    };
    // What is at stake is the progress above the last stage: 5 over 3 would be lost, 3 over 3
    // would not, and outside a battle there is nothing to leave.
    const Case cases[] = {{3, 5, true, true}, {3, 3, true, false}, {3, 5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << " " << c.progress << " " << c.inBattle);
        at(c.stage, c.progress);
        MemoryHelper::SetBalloonDogInBattleFlag(c.inBattle);
        EXPECT_EQ(wrapper->BalloonDogIsTwoConfirm(), c.confirm);
    }
}

TEST_F(HttpWrapperBalloonDogTest, TheTimeStateFollowsTheCountdownTheStagesAndTheClaims) {
    struct Case {
        const char* name;
        int stage, progress;
        bool viewed, claimLow, claimAll, ended;
        EState state;
    };
    // After the end, only an unclaimed stage that was reached keeps the event at TimeOver.
    // Progress between stages earns nothing, so 0 with 2 wins is Finish, like a stage already
    // claimed.
    const Case cases[] = {
        {"climbing", 3, 5, true, false, false, false, EState::Join},
        {"stage just reached", 3, 3, false, false, false, false, EState::CanClaim},
        {"top, awards left", 36, 36, true, false, false, false, EState::CanClaim},
        {"top, all claimed", 36, 36, true, false, true, false, EState::Complete},
        {"ended, reached unclaimed", 3, 5, true, false, false, true, EState::TimeOver},
        {"ended, reached claimed", 3, 5, true, true, false, true, EState::Finish},
        {"ended, nothing reached", 0, 2, true, false, false, true, EState::Finish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new record, since a case that ended or claimed everything would carry
        // over. The list is installed again after it and fills the claim map.
        player->SetBalloonDogActivityData(std::make_unique<UserActivityInfo_BalloonDog>());
        dog();
        at(c.stage, c.progress);
        record().IsViewRewards = c.viewed;
        // claimLow marks just the stages up to 3, the one reached in that case, and claimAll marks
        // the whole tier.
        for (auto& [stage, claimed] : record().ClaimAwardDic)
            claimed = c.claimAll || (c.claimLow && stage <= 3);
        if (c.ended) elapse(7 * kDay);
        EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), c.state);
    }
}

TEST_F(HttpWrapperBalloonDogTest, TheStateIsNoneWithoutTheEventOrBelowItsLevelOrSwitchedOff) {
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::None);
    dog();
    MemoryHelper::SetActivityOpenState(EActivityType::BalloonDog, false);
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::None);
    // The switch goes back on before the level limit is raised, so each None has a single cause.
    MemoryHelper::SetActivityOpenState(EActivityType::BalloonDog, true);
    wrapper->BalloonDogActivityInfo->limit_level = 1000;
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::None);
    // Not counting: the level starts without the in-battle mark.
    wrapper->OnActivityLevelStart(true, 1);
    EXPECT_FALSE(MemoryHelper::GetBalloonDogInBattleFlag());
}

TEST_F(HttpWrapperBalloonDogTest, AnInvalidTierTableMakesTheEventAbsentAndKeepsThePlayerRecord) {
    dog(1);
    at(3, 5, 2);
    record().LevelChangeFlag = 1;
    record().IsJoined = true;
    const auto before = snapshot();
    // The bad tables are one with no tier, one with an empty tier, levels of 0 and below, and a
    // repeated level. One bad tier is enough to refuse the whole table.
    const Tiers bad[] = {{}, {{3, 6}, {}}, {{3, 0}}, {{-1, 4}}, {{3, 3, 6}}};
    for (const Tiers& tiers : bad) {
        SCOPED_TRACE(testing::Message() << tiers.size());
        // The cycle number is new on purpose: had the list been taken, the record's cycle, tier
        // and claims would have moved, and the snapshot would differ.
        dog(2, tiers);
        EXPECT_EQ(wrapper->BalloonDogActivityInfo, nullptr);
        EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::None);
        EXPECT_EQ(snapshot(), before);
        level(true);
        EXPECT_EQ(snapshot(), before);
    }
    // A corrected list moves on from the kept record: one tier up.
    dog(2);
    EXPECT_EQ(record().Rank, 1);
}

TEST_F(HttpWrapperBalloonDogTest, AStoredTierOutsideTheTableIsLoggedAndLeftAsItWas) {
    dog(1);
    record().Rank = 9;
    record().IsJoined = false;
    dog(2);  // not joined: the tier stays 9, which the table lacks
    // With no tier 9 to build claims from, the record is not half moved: the cycle stays 1 as
    // well. The lookups below answer with nothing instead of reading past the table.
    EXPECT_EQ(record().cycling, 1);
    EXPECT_EQ(record().Rank, 9);
    EXPECT_EQ(wrapper->GetBalloonDogAwardConfig(), nullptr);
    EXPECT_EQ(wrapper->GetAwardForStage(3), std::nullopt);
    EXPECT_TRUE(wrapper->GetBalloonDogFinalAwardTotal().empty());
}

TEST_F(HttpWrapperBalloonDogTest, AnEmptyClaimMapIsRebuiltFromTheStoredClaimsOfTheSameCycle) {
    struct Case {
        int storedCycle;
        std::map<std::int32_t, bool> expected;
    };
    // The keys come from the table of tier 1, and the stored claims only fill in values, so keys
    // missing from the store start as unclaimed. Claims stored for cycle 4 say nothing about cycle
    // 5 and are ignored.
    const Case cases[] = {
        {5, {{2, true}, {4, false}, {6, true}, {8, false}, {10, false}, {12, false}, {14, false}}},
        {4, {{2, false}, {4, false}, {6, false}, {8, false}, {10, false}, {12, false}, {14, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCycle);
        player->SetBalloonDogActivityData(std::make_unique<UserActivityInfo_BalloonDog>());
        dog(5);
        MemoryHelper::SavetBalloonDogClaimAwardDic(c.storedCycle, {{2, true}, {4, false}, {6, true}});
        record().ClaimAwardDic.clear();
        record().Rank = 1;
        // Asking for the state is what rebuilds the empty map, so this call must come before the
        // map is read.
        EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::Join);
        EXPECT_EQ(record().ClaimAwardDic, c.expected);
    }
}

TEST_F(HttpWrapperBalloonDogTest, TheRepairClampsAStoredTierIntoTheTable) {
    dog(5);
    record().ClaimAwardDic.clear();
    record().Rank = 7;
    wrapper->GetBalloonDogActivityTimeState();
    // The table ends at tier 2, so 7 becomes 2, whose first stage is 1. This differs from a new
    // cycle, which leaves a tier outside the table as it is.
    EXPECT_EQ(record().Rank, 2);
    EXPECT_EQ(record().ClaimAwardDic.size(), 7U);
    EXPECT_EQ(record().ClaimAwardDic.begin()->first, 1);
}

TEST_F(HttpWrapperBalloonDogTest, TheFinalTotalMergesTheReachedUnclaimedAwards) {
    dog();
    // Stage 10 means that 3, 6 and 10 are reached, and the progress of 12 does not reach 15. With
    // 6 claimed, the 3 and the 10 are merged into one Gold award.
    at(10, 12);
    record().ClaimAwardDic[6] = true;
    EXPECT_EQ(wrapper->GetAwardForStage(6), "Gold=6");
    EXPECT_EQ(wrapper->GetAwardForStage(7), std::nullopt);
    const std::vector<Award> total = wrapper->GetBalloonDogFinalAwardTotal();
    ASSERT_EQ(total.size(), 1U);
    EXPECT_EQ(total[0].Id, "Gold");
    EXPECT_FLOAT_EQ(total[0].Count, 13.0F);  // 3 + 10
}

TEST_F(HttpWrapperBalloonDogTest, TheListRequestCarriesTheRecordWithAReachedUnclaimedAward) {
    struct Case {
        int cycling, stage, progress;
        bool claimed;
        bool sent;
    };
    // The record goes along only if all of these hold: its cycle is not 0, a stage is reached and
    // that stage is unclaimed. Each case after the first breaks one of them.
    const Case cases[] = {
        {3, 3, 5, false, true}, {3, 3, 5, true, false}, {3, 0, 2, false, false}, {0, 3, 5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycling << " " << c.stage << " " << c.claimed);
        // The list still needs a real cycle, so 3 is installed in the last case too, and the
        // record's own number is then overwritten with 0.
        dog(c.cycling == 0 ? 3 : c.cycling);
        record().cycling = c.cycling;
        at(c.stage, c.progress);
        record().ClaimAwardDic[3] = c.claimed;
        const auto req = wrapper->MakeActivityListReq();
        const auto found = std::find_if(req->user_data.begin(), req->user_data.end(),
                                        [](const auto& entry) { return entry.first == "50"; });
        EXPECT_EQ(found != req->user_data.end(), c.sent);
        if (c.sent) {
            EXPECT_EQ(found->second->cycling, c.cycling);
        }
    }
}

TEST_F(HttpWrapperBalloonDogTest, TheCountdownEndClearsTheFailedFlagsAndAListWithoutTheEventDropsIt) {
    auto& updates = listen("UPDATE_BALLOONDOG_DATA");
    dog(3);
    MemoryHelper::SetBalloonDogStageFailed(true);
    elapse(7 * kDay);
    // Listening began before the list came in, so exactly one update is heard for the list and the
    // end of the countdown together.
    EXPECT_EQ(updates.size(), 1U);
    EXPECT_FALSE(MemoryHelper::GetBalloonDogStageFailed());
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::Finish);
    // A cached list without it keeps the held record; a server's drops it.
    const Json other = Json::array({test::eventElement(99, 1, now - kDay, now + kDay)});
    install(other, false);
    EXPECT_NE(wrapper->BalloonDogActivityInfo, nullptr);
    install(other, true);
    EXPECT_EQ(wrapper->BalloonDogActivityInfo, nullptr);
    // Dropping the event removes only the event's data; the player's record stays for a later
    // list.
    EXPECT_EQ(record().cycling, 3);
}

TEST_F(HttpWrapperBalloonDogTest, AStoredListBringsTheEventAndItsCountdownBack) {
    dog(3);
    at(3, 5);
    elapse(kDay);
    // One day on, these offsets name the same start and end as the first list. With the cycle also
    // unchanged, the record keeps its progress of 5, and the next win makes 6 and reaches stage 6.
    install(Json::array({dogElement(3, now - 2 * kDay, now + 5 * kDay, kThreeTiers)}), false);
    EXPECT_EQ(record().Progress, 5);
    EXPECT_EQ(wrapper->GetBalloonDogActivityTimeState(), EState::Join);
    level(true);
    EXPECT_EQ(record().Progress, 6);
    EXPECT_EQ(record().Stage, 6);
}

}  // namespace http_wrapper_balloon_dog_test
}  // namespace m3
