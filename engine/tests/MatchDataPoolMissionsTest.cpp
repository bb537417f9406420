/*
 * Checks the parts of MatchDataPool that follow a running level: the step and time budget, what
 * falls due on a move, and whether the missions are done, still possible or out of budget. Tests
 * write limits, targets and progress straight into pool_, then call consumeStep,
 * decreaseRemainTime or one of the check methods and compare fields or results. Levels that spend
 * moves or time are first started with initGameStart, after the limit has been set. A receiver
 * registered with the context's dispatcher records what a move posts.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/MsgDispatchDelegate.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace m3 {
namespace match_data_pool_missions_test {

using MT = MissionTypeEnum;
using Limit = MissionLimitTypeEnum;

// Keeps a copy of every step message posted.
class StepReceiver : public MsgDispatchDelegate {
public:
    struct Step {
        std::int32_t consumeStep, totalConsumeStep, remainStep;
    };
    // Counts every message but copies only the step ones. The cast is valid only because the type
    // was compared first, and the values are copied because the message is just a reference for
    // the length of the call.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        ++posts;
        if (msgType == MsgDispatchType::Msg_StepConsume) {
            const auto& msg = static_cast<const MsgStepConsume&>(msgData);
            steps.push_back({msg.consumeStep, msg.totalConsumeStep, msg.remainStep});
        }
    }
    std::vector<Step> steps;
    int posts = 0;
};

class MatchDataPoolMissionsTest : public MatchDataPoolFixture {
public:
    MatchDataPoolMissionsTest() { context_.msgDispatch().registMsgReceive(receiver_); }
    // The dispatcher must let go of receiver_ here: the member is destroyed right after this body,
    // while the inherited context_ lives on until the base class is torn down.
    ~MatchDataPoolMissionsTest() override { context_.msgDispatch().removeMsgReceive(receiver_); }

    void startStepLevel(std::int32_t steps) {
        // The limit must be set first, because starting the game derives RemainStep from it; with
        // 20 the first move leaves 19.
        pool_.StepLimit = steps;
        ASSERT_TRUE(pool_.initGameStart().ok());
    }
    void startTimeLevel(std::int32_t seconds) {
        pool_.TimeLimit = seconds;
        ASSERT_TRUE(pool_.initGameStart().ok());
    }
    void mission(MT kind, std::int32_t target, std::int32_t progress) {
        pool_.missionTargetList[kind] = target;
        pool_.missionProgressList[kind] = progress;
    }

    StepReceiver receiver_;
};

TEST_F(MatchDataPoolMissionsTest, StepLevelMoveUsesAStepAndReportsIt) {
    startStepLevel(20);
    pool_.consumeStep();
    EXPECT_EQ(pool_.MoveStep, 1);
    EXPECT_EQ(pool_.RemainStep, 19);
    ASSERT_EQ(receiver_.steps.size(), 1u);
    EXPECT_EQ(receiver_.steps[0].consumeStep, 1);
    EXPECT_EQ(receiver_.steps[0].totalConsumeStep, 1);
    EXPECT_EQ(receiver_.steps[0].remainStep, 19);
    pool_.consumeStep();
    ASSERT_EQ(receiver_.steps.size(), 2u);
    EXPECT_EQ(receiver_.steps[1].totalConsumeStep, 2);
    EXPECT_EQ(receiver_.steps[1].remainStep, 18);
}

TEST_F(MatchDataPoolMissionsTest, TimeLevelCountsMovesSilentlyAndTimeStopsAtZero) {
    startTimeLevel(1);
    pool_.consumeStep();
    EXPECT_EQ(pool_.MoveStep, 1);
    EXPECT_EQ(receiver_.posts, 0);

    // Taking 0.5 from 0.3 must stop at exactly 0 and not reach -0.2, since 0 is the value that
    // means the time is spent.
    pool_.RemainTime = 0.3f;
    pool_.decreaseRemainTime(0.5f);
    EXPECT_EQ(pool_.RemainTime, 0.0f);
    pool_.RemainTime = 0.0f;
    pool_.decreaseRemainTime(0.5f);
    EXPECT_EQ(pool_.RemainTime, 0.0f);

    pool_.RemainTime = 2.0f;
    pool_.decreaseRemainTime(0.5f);
    EXPECT_FLOAT_EQ(pool_.RemainTime, 1.5f);
}

TEST_F(MatchDataPoolMissionsTest, TimeIsNotCountedDownOnAStepLevel) {
    startStepLevel(5);
    pool_.RemainTime = 3.0f;
    pool_.decreaseRemainTime(1.0f);
    EXPECT_EQ(pool_.RemainTime, 3.0f);
}

TEST_F(MatchDataPoolMissionsTest, CollectablesFallDueOnTheirScheduledMove) {
    startStepLevel(30);
    mission(MT::Mission_CollectA, 2, 0);
    // Each entry pairs a running number with a move: the first collectable is due on move 3, the
    // second on move 6.
    pool_.collectExpectList = {{1, 3}, {2, 6}};
    // NeedCreateCollectNum adds up and is not lowered when a collectable is noted as present: it
    // is 1 from move 3 on and becomes 2 on move 6, where the check below adds the extra 1.
    const std::int32_t expectedAfterMove[] = {0, 0, 1, 1, 1, 1};  // nothing on the board yet
    for (std::int32_t move = 1; move <= 6; ++move) {
        SCOPED_TRACE(move);
        if (move == 4) {
            pool_.collectCurrentList[MT::Mission_CollectA] = 1;  // the first one has arrived
        }
        pool_.consumeStep();
        EXPECT_EQ(pool_.NeedCreateCollectNum, expectedAfterMove[move - 1] + (move == 6 ? 1 : 0));
    }
    // All due ones are out: no more, whatever the schedule says.
    pool_.collectCurrentList[MT::Mission_CollectA] = 2;
    // Move 7 is scheduled for a third one, but the target of 2 is already covered, so the count
    // stays at 2.
    pool_.collectExpectList[3] = 7;
    pool_.consumeStep();
    EXPECT_EQ(pool_.NeedCreateCollectNum, 2);
}

TEST_F(MatchDataPoolMissionsTest, ChameleonsAreDueEveryStepCount) {
    startStepLevel(30);
    pool_.ChameleonStep = 4;
    pool_.ChameleonNum = 2;
    // With a step of 4 the number is due on moves 4 and 8 and goes back to 0 on the moves between.
    const std::int32_t expected[] = {0, 0, 0, 2, 0, 0, 0, 2};
    for (std::int32_t move = 1; move <= 8; ++move) {
        SCOPED_TRACE(move);
        pool_.NeedCreateChameleonNum = 9;  // whatever the refill left: recomputed each move
        pool_.consumeStep();
        EXPECT_EQ(pool_.NeedCreateChameleonNum, expected[move - 1]);
    }
    pool_.ChameleonNum = 0;  // no schedule: the count is left alone
    pool_.NeedCreateChameleonNum = 5;
    pool_.consumeStep();
    EXPECT_EQ(pool_.NeedCreateChameleonNum, 5);
}

TEST_F(MatchDataPoolMissionsTest, ScoreOnlyLevelsAreCompleteWhenTheBudgetIsSpentWithAStar) {
    struct Case {
        const char* name;
        Limit limit;
        std::int32_t remainStep;
        float remainTime;
        std::int32_t score;
        bool complete;
    };
    // With no mission filed, completion needs both a spent budget and at least OneStarScore, so
    // 999 fails and 1000 passes. Only the budget of the chosen limit counts: the time row succeeds
    // with 3 steps left. Without a limit the level does not complete this way, even at 5000.
    const Case cases[] = {
        {"steps spent, one star", Limit::MissionLimit_Step, 0, 0.0f, 1000, true},
        {"steps spent, a point short", Limit::MissionLimit_Step, 0, 0.0f, 999, false},
        {"steps left", Limit::MissionLimit_Step, 1, 0.0f, 5000, false},
        {"time spent, one star", Limit::MissionLimit_Time, 3, 0.0f, 1000, true},
        {"time left", Limit::MissionLimit_Time, 0, 0.5f, 1000, false},
        {"no limit", Limit::MissionLimit_None, 0, 0.0f, 5000, false},
    };
    pool_.OneStarScore = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_.MissionLimitType = c.limit;
        pool_.RemainStep = c.remainStep;
        pool_.RemainTime = c.remainTime;
        pool_.CurrentScore = c.score;
        EXPECT_EQ(pool_.checkMissionComplete(), c.complete);
    }
}

TEST_F(MatchDataPoolMissionsTest, MissionsAreCompleteWhenEveryTargetIsReached) {
    mission(MT::Mission_Ice, 5, 5);
    mission(MT::Mission_ColorA, 10, 12);
    EXPECT_TRUE(pool_.checkMissionComplete());
    pool_.missionProgressList[MT::Mission_ColorA] = 9;
    EXPECT_FALSE(pool_.checkMissionComplete());
    pool_.missionProgressList[MT::Mission_ColorA] = 10;
    pool_.missionTargetList[MT::Mission_Jam] = 2;  // a target the loader gave no progress entry
    EXPECT_FALSE(pool_.checkMissionComplete());

    // Progress filed in another order than the targets: each target still reads its own.
    pool_.missionTargetList.clear();
    pool_.missionProgressList.clear();
    pool_.missionTargetList[MT::Mission_Ice] = 5;
    pool_.missionTargetList[MT::Mission_ColorA] = 10;
    pool_.missionProgressList[MT::Mission_ColorA] = 4;
    pool_.missionProgressList[MT::Mission_Ice] = 10;
    EXPECT_FALSE(pool_.checkMissionComplete());
    pool_.missionProgressList[MT::Mission_ColorA] = 10;
    pool_.missionProgressList[MT::Mission_Ice] = 4;
    EXPECT_FALSE(pool_.checkMissionComplete());
    pool_.missionProgressList[MT::Mission_Ice] = 5;
    // By kind this is 5 of 5 and 10 of 10. Pairing the two lists by position would hold the 5
    // against ColorA's 10 and fail.
    EXPECT_TRUE(pool_.checkMissionComplete());
    // The first progress entry, another kind's, is below the first target: every target is met.
    pool_.missionTargetList[MT::Mission_Ice] = 12;
    pool_.missionProgressList[MT::Mission_Ice] = 12;
    EXPECT_TRUE(pool_.checkMissionComplete());
}

TEST_F(MatchDataPoolMissionsTest, ChocolateMissionIsImpossibleWithoutAnyChocolateSource) {
    struct Case {
        const char* name;
        MyElement source;  // Ele_None: nothing on the board
        std::int32_t progress;
        bool possible;
    };
    const Case cases[] = {
        {"nothing left", MyElement::Ele_None, 3, false},
        {"a chocolate machine", MyElement::Ele_ChocMachine, 3, true},
        {"a white chocolate", MyElement::Ele_WhiteChoc, 3, true},
        {"a chocolate", MyElement::Ele_Chocolate, 3, true},
        {"already reached", MyElement::Ele_None, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the source placed by the row before. Otherwise its chocolate would still be
        // there in the last row, which has to show that a reached target is enough on its own.
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        mission(MT::Mission_Chocolate, 5, c.progress);
        if (c.source != MyElement::Ele_None) {
            element(2, 2, c.source);
        }
        EXPECT_EQ(pool_.checkMissionPossible(), c.possible);
    }
    ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
    EXPECT_TRUE(pool_.checkMissionPossible());  // no chocolate mission at all
}

TEST_F(MatchDataPoolMissionsTest, LimitIsOverWhenTheBudgetIsSpent) {
    struct Case {
        Limit limit;
        std::int32_t remainStep;
        float remainTime;
        bool over;
    };
    // Without a limit the answer is true even with steps and time left, while checkMissionComplete
    // above says no for the same limit.
    const Case cases[] = {
        {Limit::MissionLimit_Step, 1, 0.0f, false}, {Limit::MissionLimit_Step, 0, 9.0f, true},
        {Limit::MissionLimit_Time, 0, 0.1f, false}, {Limit::MissionLimit_Time, 5, 0.0f, true},
        {Limit::MissionLimit_None, 5, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.limit) << " " << c.remainStep << " " << c.remainTime);
        pool_.MissionLimitType = c.limit;
        pool_.RemainStep = c.remainStep;
        pool_.RemainTime = c.remainTime;
        EXPECT_EQ(pool_.checkLimitOver(), c.over);
    }
}

TEST_F(MatchDataPoolMissionsTest, CollectCountsAndTargets) {
    mission(MT::Mission_CollectA, 4, 1);
    mission(MT::Mission_CollectB, 3, 2);
    mission(MT::Mission_Ice, 9, 0);
    pool_.collectCurrentList[MT::Mission_CollectA] = 2;
    pool_.collectCurrentList[MT::Mission_CollectB] = 1;
    // Only the collect kinds are summed, 4 + 3, 1 + 2 and 2 + 1; the Ice target of 9 stays out. A
    // kind without a target reads as -1.
    EXPECT_EQ(pool_.getCollectMissionTotalNeedNum(), 7);
    EXPECT_EQ(pool_.getCollectMissionCollectedNum(), 3);
    EXPECT_EQ(pool_.getCollectMissionCurrentNum(), 3);
    EXPECT_EQ(pool_.getFixedMissionTarget(MT::Mission_Ice), 9);
    EXPECT_EQ(pool_.getFixedMissionTarget(MT::Mission_Jam), -1);
}

TEST_F(MatchDataPoolMissionsTest, RandomCollectKindAmongThoseStillShort) {
    struct Case {
        const char* name;
        std::int32_t targetA, progressA, onBoardA;
        std::int32_t targetB, progressB, onBoardB;
        std::vector<MT> allowed;
        bool draws;
    };
    // A kind is still short while target - progress - on board is above 0: B has 3 - 1 - 2 = 0 in
    // the first row and 3 - 1 - 1 = 1 in the second.
    const Case cases[] = {
        {"both done or on their way", 4, 4, 0, 3, 1, 2, {MT::Mission_None}, false},
        {"only B short", 4, 4, 0, 3, 1, 1, {MT::Mission_CollectB}, true},
        {"both short", 4, 1, 0, 3, 0, 0, {MT::Mission_CollectA, MT::Mission_CollectB}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        mission(MT::Mission_Ice, 5, 0);  // other kinds are never candidates
        mission(MT::Mission_CollectA, c.targetA, c.progressA);
        mission(MT::Mission_CollectB, c.targetB, c.progressB);
        pool_.collectCurrentList[MT::Mission_CollectA] = c.onBoardA;
        pool_.collectCurrentList[MT::Mission_CollectB] = c.onBoardB;
        // The random state must move when a kind is picked, even from a single candidate, and stay
        // put otherwise, because an extra draw would shift the random results after it.
        const std::uint64_t before = globals().random_next;
        const MT kind = pool_.randomGetMissionCollectType();
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), kind), c.allowed.end());
        EXPECT_EQ(globals().random_next != before, c.draws);
    }
}

TEST(MatchDataPoolCollectTypeTest, CollectMissionsAndPiecesConvert) {
    const std::pair<MT, PiecesType> cases[] = {
        {MT::Mission_CollectA, PiecesType::PiecesType_CollectA},
        {MT::Mission_CollectB, PiecesType::PiecesType_CollectB},
    };
    for (const auto& [mission, type] : cases) {
        EXPECT_EQ(MatchDataPool::getPiecesTypeOfCollectMissionType(mission), type);
        EXPECT_EQ(MatchDataPool::getCollectMissionTypeOfPiecesType(type), mission);
    }
    // Kinds outside the collect pair map to the None value of the other side.
    EXPECT_EQ(MatchDataPool::getPiecesTypeOfCollectMissionType(MT::Mission_Ice), PiecesType::PiecesType_None);
    EXPECT_EQ(MatchDataPool::getCollectMissionTypeOfPiecesType(PiecesType::PiecesType_A), MT::Mission_None);
}

}  // namespace match_data_pool_missions_test
}  // namespace m3
