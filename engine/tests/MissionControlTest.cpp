/*
 * Runs the mission bookkeeping against a data pool: matched pieces, chains, fired special pieces,
 * item hits and swap combinations are reported to the control, and the effects are read back. A
 * test usually opens a target, makes a call and then looks at progress, the recorded units, the
 * statistics and the delay that holds the turn. Credit needs a target that is still open and is
 * cut to what is missing from it, whereas pieces, items and swaps can move a statistic with no
 * target at all. Targets, progress, records and statistics live in the pool; the pending delay
 * belongs to the control.
 */
#include "engine/level/MissionControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchChain.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemFruitDish.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace m3 {
namespace mission_control_test {

using M = MissionTypeEnum;
using S = StatisticTypeEnum;
using P = PiecesType;
using I = ItemTypeEnum;

class MissionControlTest : public MatchDataPoolFixture {
protected:
    // Opens a mission by giving the kind an entry in both lists. A kind counts as targeted through
    // its entry in missionTargetList, so tests about untargeted kinds simply do not call this.
    void target(MissionTypeEnum kind, std::int32_t count, std::int32_t progress = 0) {
        pool_.missionTargetList[kind] = count;
        pool_.missionProgressList[kind] = progress;
    }
    std::int32_t progress(MissionTypeEnum kind) {
        const std::int32_t* value = pool_.missionProgressList.tryGet(kind);
        // -1 stands for a missing entry, so that it cannot be mistaken for a mission with progress
        // 0.
        return value != nullptr ? *value : -1;
    }
    std::int32_t statistic(StatisticTypeEnum type) {
        // Looks the type up with find so that asking adds no entry. Several tests go on to check
        // that the list is empty or has exactly one entry. A missing entry reads as 0.
        const auto found = pool_.statisticList.find(type);
        return found != pool_.statisticList.end() ? found->second : 0;
    }
    // A plain item of the kind, left at levelAfterHit by the hit being credited.
    ItemBase* item(ItemTypeEnum type, std::int32_t levelAfterHit) {
        // The pool takes over ownership, and the pointer returned is a plain view of the item for
        // the test to pass on.
        return pool_.adopt(std::make_unique<ItemBase>(pool_.uuidCreator(), type, levelAfterHit));
    }
    // Puts a special piece on the board. The level matters for dice: a chain skips one that has
    // levels left.
    Pieces* effectPiece(std::int32_t column, std::int32_t row, PiecesType type, PiecesEffectType effect,
                        std::int32_t level = 0) {
        return pool_.createPiecesAtColumnRow(column, row, type, effect, level);
    }
    // The only unit of the only record of this frame.
    const MissionUnit& onlyUnit() {
        EXPECT_EQ(pool_.missionRecordList.size(), 1u);
        EXPECT_EQ(pool_.missionRecordList.front()->missionUnitList.size(), 1u);
        return pool_.missionRecordList.front()->missionUnitList.front();
    }

    // Works on the pool of the base fixture, which is built before this member and destroyed after
    // it.
    MissionControl control_{pool_};
};

// ---- Mappings ----

TEST_F(MissionControlTest, PieceTypesMapToTheirMissionsAndStatistics) {
    // The way back is narrower than the way there. Colours A to F and the balloon return to their
    // own type, while missions such as Mission_Pearl or Mission_Coin give PiecesType_None although
    // a piece type leads to them. The two collect types have a mission but no statistic, and
    // PiecesType_Color has neither.
    struct Case {
        PiecesType type;
        MissionTypeEnum mission;
        StatisticTypeEnum statistic;
        PiecesType backFromMission;  // getPiecesTypeWithMissionType(mission)
    };
    const Case cases[] = {
        {P::PiecesType_None, M::Mission_None, S::Statistic_None, P::PiecesType_None},
        {P::PiecesType_A, M::Mission_ColorA, S::Statistic_PiecesA, P::PiecesType_A},
        {P::PiecesType_B, M::Mission_ColorB, S::Statistic_PiecesB, P::PiecesType_B},
        {P::PiecesType_C, M::Mission_ColorC, S::Statistic_PiecesC, P::PiecesType_C},
        {P::PiecesType_D, M::Mission_ColorD, S::Statistic_PiecesD, P::PiecesType_D},
        {P::PiecesType_E, M::Mission_ColorE, S::Statistic_PiecesE, P::PiecesType_E},
        {P::PiecesType_F, M::Mission_ColorF, S::Statistic_PiecesF, P::PiecesType_F},
        {P::PiecesType_Color, M::Mission_None, S::Statistic_None, P::PiecesType_None},
        {P::PiecesType_CollectA, M::Mission_CollectA, S::Statistic_None, P::PiecesType_None},
        {P::PiecesType_CollectB, M::Mission_CollectB, S::Statistic_None, P::PiecesType_None},
        {P::PiecesType_Liquorice, M::Mission_Liquorice, S::Statistic_PiecesObstacle, P::PiecesType_None},
        {P::PiecesType_Walnut, M::Mission_Walnut, S::Statistic_Walnut, P::PiecesType_None},
        {P::PiecesType_Balloon, M::Mission_Balloon, S::Statistic_Balloon, P::PiecesType_Balloon},
        {P::PiecesType_Shell, M::Mission_Pearl, S::Statistic_Shell, P::PiecesType_None},
        {P::PiecesType_Coin, M::Mission_Coin, S::Statistic_Coin, P::PiecesType_None},
        {P::PiecesType_JadeRock, M::Mission_JadeRock, S::Statistic_JadeRock, P::PiecesType_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(MissionControl::getMissionTypeWithPiecesType(c.type), c.mission);
        EXPECT_EQ(MissionControl::getStatisticTypeWithPiecesType(c.type), c.statistic);
        EXPECT_EQ(MissionControl::getPiecesTypeWithMissionType(c.mission), c.backFromMission);
    }
    EXPECT_EQ(MissionControl::getPiecesTypeWithMissionType(M::Mission_Ice), P::PiecesType_None);
    EXPECT_EQ(MissionControl::getPiecesTypeWithMissionType(M::Mission_JadeRock), P::PiecesType_None);
}

// ---- Crediting and the completion delay ----

TEST_F(MissionControlTest, CreditingStopsAtTheTargetAndIgnoresKindsWithoutTarget) {
    // The return value is the amount really credited. From 3 of 5, adding 1 gives 4 and returns 1;
    // adding 4 then finds room for 1, returns 1 and stops at 5; the next call returns 0.
    target(M::Mission_Ice, 5, 3);
    EXPECT_EQ(control_.tryCompleteMissionProgress(M::Mission_Ice, 1), 1);
    EXPECT_EQ(control_.tryCompleteMissionProgress(M::Mission_Ice, 4), 1);  // surplus dropped
    EXPECT_EQ(progress(M::Mission_Ice), 5);
    EXPECT_EQ(control_.tryCompleteMissionProgress(M::Mission_Ice, 1), 0);
    EXPECT_EQ(progress(M::Mission_Ice), 5);

    EXPECT_EQ(control_.tryCompleteMissionProgress(M::Mission_Snow, 3), 0);
    // The refused credit must not leave an entry behind either, since an entry would make the kind
    // look like one that is being tracked.
    EXPECT_FALSE(pool_.missionProgressList.contains(M::Mission_Snow));

    // A count below 1 would lower the progress.
    target(M::Mission_Cat, 5, 2);
    EXPECT_EQ(control_.tryCompleteMissionProgress(M::Mission_Cat, -3), 0);
    EXPECT_EQ(progress(M::Mission_Cat), 2);
}

TEST_F(MissionControlTest, InitialProgressIsSetOnlyForTargetedKinds) {
    target(M::Mission_Jam, 20);
    // What already exists when the level starts counts as done: the 6 becomes the jam progress, 6
    // of 20.
    pool_.ExistJamNum = 6;
    control_.readyBeforeInitChessBoard();
    EXPECT_EQ(progress(M::Mission_Jam), 6);

    // The same rule at the lower level: setting a starting progress for a kind without a target
    // leaves the progress list without an entry.
    control_.initMissionCompleteNum(M::Mission_Ice, 4);
    EXPECT_FALSE(pool_.missionProgressList.contains(M::Mission_Ice));
}

TEST_F(MissionControlTest, JamOnTheBoardWithoutJamTargetAddsNoEntry) {
    // The same count as in the test before. The missing target alone makes the difference.
    pool_.ExistJamNum = 6;
    control_.readyBeforeInitChessBoard();
    EXPECT_FALSE(pool_.missionProgressList.contains(M::Mission_Jam));
}

TEST_F(MissionControlTest, SeveralCreditsHoldTheTurnForTheLongestDelayNotTheSum) {
    // The configured delays are keyed by the numeric code of the mission, hence the casts.
    config().Cof_CompleteMissionDelayTimeInfo[static_cast<int>(M::Mission_Ice)] = 0.2f;
    config().Cof_CompleteMissionDelayTimeInfo[static_cast<int>(M::Mission_Snow)] = 0.5f;
    target(M::Mission_Ice, 9);
    target(M::Mission_Snow, 9);
    // With nothing credited yet there is no delay pending and the turn may go on.
    EXPECT_TRUE(control_.handleComplete());

    // The longer delay is raised first, so the 0.2 that follows must not shorten it. If delays
    // were added up, the result would be 0.7 and not 0.5.
    control_.completeFixedTypeMission(M::Mission_Snow, 1, 1);
    control_.completeFixedTypeMission(M::Mission_Ice, 2, 2);
    EXPECT_FLOAT_EQ(control_.getMissionDelayTime(), 0.5f);
    EXPECT_FALSE(control_.handleComplete());

    // 0.5 less 0.3 leaves 0.2, so the turn still waits. The second step of 0.3 goes past the end,
    // and the delay stops at 0 instead of becoming -0.1.
    control_.update(0.3f);
    EXPECT_FALSE(control_.handleComplete());
    control_.update(0.3f);
    EXPECT_TRUE(control_.handleComplete());
    EXPECT_FLOAT_EQ(control_.getMissionDelayTime(), 0.0f);  // clamped, never negative
}

TEST_F(MissionControlTest, KindWithoutConfiguredDelayUsesTheDefault) {
    config().Cof_CompleteMissionDefault = 0.25f;
    target(M::Mission_Cat, 3);
    // No delay is configured here for Mission_Cat, so the 0.25 set above has to take its place.
    control_.completeFixedTypeMission(M::Mission_Cat, 0, 0);
    EXPECT_FLOAT_EQ(control_.getMissionDelayTime(), 0.25f);

    // A credit that gives nothing (target met) raises no delay.
    MissionControl other(pool_);
    target(M::Mission_Ice, 1, 1);
    other.completeFixedTypeMission(M::Mission_Ice, 0, 0);
    EXPECT_TRUE(other.handleComplete());
}

// ---- Matched pieces and chains ----

TEST_F(MissionControlTest, ColourPieceOnDoubleBoxCreditsTwoAndCountsOneStatistic) {
    target(M::Mission_ColorA, 10);
    Pieces* p = piece(3, 4, P::PiecesType_A);
    // Puts a double box on the cell of the piece. The box doubles the credit, while the statistic
    // counts pieces and so goes up by one.
    ASSERT_NE(element(3, 4, MyElement::Ele_DoubleBox), nullptr);

    EXPECT_TRUE(control_.completeNormalPiecesCollectMission(*p, nullptr, 0));
    EXPECT_EQ(progress(M::Mission_ColorA), 2);
    EXPECT_EQ(statistic(S::Statistic_PiecesA), 1);
    const MissionUnit& unit = onlyUnit();
    EXPECT_EQ(unit.missionType, M::Mission_ColorA);
    EXPECT_EQ(unit.count, 2);
    EXPECT_EQ(unit.column, 3);
    EXPECT_EQ(unit.row, 4);
    // The mark is set on the piece when its mission was credited. Pieces without an open target
    // stay unmarked.
    EXPECT_TRUE(p->MatchCompleteMission);
}

TEST_F(MissionControlTest, DoubleBoxNearTheTargetCreditsWhatIsLeft) {
    target(M::Mission_ColorA, 5, 4);
    Pieces* p = piece(0, 0, P::PiecesType_A);
    element(0, 0, MyElement::Ele_DoubleBox);
    // The box asks for 2 but 4 of 5 are done, so 1 is credited. The unit carries that 1 and not
    // the 2 asked for, which keeps the sum of the units equal to the progress.
    EXPECT_TRUE(control_.completeNormalPiecesCollectMission(*p, nullptr, 7));
    EXPECT_EQ(progress(M::Mission_ColorA), 5);
    EXPECT_EQ(onlyUnit().count, 1);
    EXPECT_EQ(onlyUnit().option_1, 7);  // the caller's match way travels with the unit
}

TEST_F(MissionControlTest, PieceWithoutTargetCountsItsStatisticOnly) {
    Pieces* p = piece(1, 1, P::PiecesType_B);
    // False means that no mission was credited. It says nothing about the statistic, which is
    // counted all the same, and without a credit there is no record, no mark and no delay.
    EXPECT_FALSE(control_.completeNormalPiecesCollectMission(*p, nullptr, 0));
    EXPECT_EQ(statistic(S::Statistic_PiecesB), 1);
    EXPECT_TRUE(pool_.missionRecordList.empty());
    EXPECT_FALSE(p->MatchCompleteMission);
    EXPECT_TRUE(control_.handleComplete());
}

TEST_F(MissionControlTest, GiftPieceCreditsAndCountsNothing) {
    target(M::Mission_ColorA, 10);
    // Colour A has an open target, so a plain piece in this place would be credited. The gift
    // effect alone keeps the piece out of both the mission and the statistics.
    Pieces* p = effectPiece(1, 1, P::PiecesType_A, PiecesEffectType::PiecesEffect_Gift);
    EXPECT_FALSE(control_.completeNormalPiecesCollectMission(*p, nullptr, 0));
    EXPECT_EQ(progress(M::Mission_ColorA), 0);
    EXPECT_TRUE(pool_.statisticList.empty());
    EXPECT_TRUE(pool_.missionRecordList.empty());
}

TEST_F(MissionControlTest, DicePieceCreditsTheDiceMissionWithoutTheMissionMark) {
    target(M::Mission_Dice, 3);
    // The piece has colour C and that target is open too, but the dice effect takes precedence:
    // mission and statistic both go to the dice and the colour gets nothing.
    target(M::Mission_ColorC, 3);
    Pieces* p = effectPiece(2, 2, P::PiecesType_C, PiecesEffectType::PiecesEffect_Dice);
    EXPECT_TRUE(control_.completeNormalPiecesCollectMission(*p, nullptr, 0));
    EXPECT_EQ(progress(M::Mission_Dice), 1);
    EXPECT_EQ(progress(M::Mission_ColorC), 0);
    EXPECT_EQ(statistic(S::Statistic_Dice), 1);
    EXPECT_EQ(statistic(S::Statistic_PiecesC), 0);
    // The call returned true and the mark is still off, so the mark cannot serve as a test for
    // whether a piece credited something.
    EXPECT_FALSE(p->MatchCompleteMission);
}

TEST_F(MissionControlTest, MatchedSpecialPieceAlsoCreditsItsEffectMissionInItsOwnRecord) {
    target(M::Mission_ColorA, 5);
    target(M::Mission_EffectBomb, 2);
    config().Cof_EffectWithColor = 1;  // special pieces keep their colour
    Pieces* p = effectPiece(4, 4, P::PiecesType_A, PiecesEffectType::PiecesEffect_Bomb);
    EXPECT_TRUE(control_.completeNormalPiecesCollectMission(*p, nullptr, 0));
    // A failure stops the test here, since the lines below index both records. The order is part
    // of the check: the colour mission comes first, the effect mission second.
    ASSERT_EQ(pool_.missionRecordList.size(), 2u);
    EXPECT_EQ(pool_.missionRecordList[0]->missionUnitList.at(0).missionType, M::Mission_ColorA);
    EXPECT_EQ(pool_.missionRecordList[1]->missionUnitList.at(0).missionType, M::Mission_EffectBomb);
    EXPECT_EQ(progress(M::Mission_EffectBomb), 1);
}

TEST_F(MissionControlTest, ChainThatCombinesGivesOneRecordAtTheCombineCell) {
    target(M::Mission_ColorA, 4);  // runs out after four of the five
    MatchChain chain;
    for (std::int32_t column = 0; column < 5; ++column) {
        chain.addPieces(*piece(column, 2, P::PiecesType_A));
    }
    // Names the piece whose cell takes in the whole chain. The units then carry this cell, (2, 2),
    // in place of the columns 0 to 4 the pieces stand on, and the record is flagged as a
    // combination.
    chain.CombineEffectPieces = PiecesRef(pool_.getPiecesWithPos(2, 2));

    control_.completeNormalPiecesCollectMissionWithChain(chain);
    ASSERT_EQ(pool_.missionRecordList.size(), 1u);
    const RecordMission& record = *pool_.missionRecordList.front();
    EXPECT_TRUE(record.isPiecesCombine);
    // Five pieces meet a target of 4, so the fifth makes no unit. Its statistic still counts,
    // which is why 4 units stand against 5 pieces below.
    ASSERT_EQ(record.missionUnitList.size(), 4u);
    for (const MissionUnit& unit : record.missionUnitList) {
        EXPECT_EQ(unit.count, 1);
        EXPECT_EQ(unit.column, 2);
        EXPECT_EQ(unit.row, 2);
    }
    EXPECT_EQ(statistic(S::Statistic_PiecesA), 5);
}

TEST_F(MissionControlTest, ChainOfAnUntargetedColourHandsItsRecordBackToThePool) {
    // Colour B is targeted and the chain is of colour A, so the chain ends without a single unit
    // and its record is of no use to the pool's list.
    target(M::Mission_ColorB, 4);
    MatchChain chain;
    for (std::int32_t column = 0; column < 3; ++column) {
        chain.addPieces(*piece(column, 0, P::PiecesType_A));
    }
    ObjectCache& cache = context_.objectCache();
    // Spawning a record and handing it back leaves one known object in the cache. Its address is
    // kept to recognise it later, while ownership returns to the cache with the move.
    std::unique_ptr<RecordMission> warm = cache.recordMissionSpawn();
    RecordMission* const pooled = warm.get();
    cache.recordMissionDeSpawn(std::move(warm));

    control_.completeNormalPiecesCollectMissionWithChain(chain);
    EXPECT_TRUE(pool_.missionRecordList.empty());
    // The chain took the pooled record and gave it back, reset.
    const std::unique_ptr<RecordMission> again = cache.recordMissionSpawn();
    EXPECT_EQ(again.get(), pooled);
    EXPECT_TRUE(again->isEmpty());
    EXPECT_FALSE(again->isPiecesCombine);
}

TEST_F(MissionControlTest, ChainSkipsResistingPiecesAndDiceWithLevelsLeft) {
    target(M::Mission_ColorA, 9);
    target(M::Mission_Dice, 9);
    MatchChain chain;
    Pieces* resisting = piece(0, 0, P::PiecesType_A);
    // This mark makes the chain pass the piece over, although its colour has an open target.
    resisting->ChainMatchBeResist = true;
    Pieces* diceWithLevel = effectPiece(1, 0, P::PiecesType_A, PiecesEffectType::PiecesEffect_Dice, 2);
    Pieces* plain = piece(2, 0, P::PiecesType_A);
    Pieces* lastDice = effectPiece(3, 0, P::PiecesType_A, PiecesEffectType::PiecesEffect_Dice, 0);
    for (Pieces* p : {resisting, diceWithLevel, plain, lastDice}) {
        chain.addPieces(*p);
    }
    // Two of the four pieces count: the plain one for colour A and the dice at level 0 for the
    // dice mission. The resisting piece and the dice at level 2 give neither credit nor statistic.
    control_.completeNormalPiecesCollectMissionWithChain(chain);
    EXPECT_EQ(progress(M::Mission_ColorA), 1);
    EXPECT_EQ(progress(M::Mission_Dice), 1);
    EXPECT_EQ(statistic(S::Statistic_PiecesA), 1);  // skipped pieces count nothing either
    // Both credits share one record, even though they belong to different missions.
    // CombineEffectPieces was not set, so the record is not flagged as a combination.
    ASSERT_EQ(pool_.missionRecordList.size(), 1u);
    EXPECT_FALSE(pool_.missionRecordList.front()->isPiecesCombine);
    EXPECT_EQ(pool_.missionRecordList.front()->missionUnitList.size(), 2u);
}

// ---- Fired special pieces and single credits ----

TEST_F(MissionControlTest, FiredSpecialPiecesCreditTheirMissions) {
    struct Case {
        PiecesEffectType effect;
        MissionTypeEnum mission;  // Mission_None: credits nothing
    };
    // The two line effects share one mission. Fish and chameleon are special effects as well, but
    // firing them credits none of the missions opened here.
    const Case cases[] = {
        {PiecesEffectType::PiecesEffect_Vertical, M::Mission_EffectHorVer},
        {PiecesEffectType::PiecesEffect_Horizontal, M::Mission_EffectHorVer},
        {PiecesEffectType::PiecesEffect_Bomb, M::Mission_EffectBomb},
        {PiecesEffectType::PiecesEffect_Color, M::Mission_EffectColor},
        {PiecesEffectType::PiecesEffect_Fish, M::Mission_None},
        {PiecesEffectType::PiecesEffect_Chameleon, M::Mission_None},
        {PiecesEffectType::PiecesEffect_None, M::Mission_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        // Each case starts from empty lists, because onlyUnit expects a single record and a target
        // left from the case before would already have progress.
        pool_.missionTargetList.clear();
        pool_.missionProgressList.clear();
        pool_.missionRecordList.clear();
        // All three effect missions are open in every case, so a credit that went to the wrong one
        // would show up as a wrong mission type.
        target(M::Mission_EffectHorVer, 5);
        target(M::Mission_EffectBomb, 5);
        target(M::Mission_EffectColor, 5);
        control_.completeEffectPiecesCollectMission(c.effect, 6, 7);
        if (c.mission == M::Mission_None) {
            EXPECT_TRUE(pool_.missionRecordList.empty());
            continue;
        }
        EXPECT_EQ(progress(c.mission), 1);
        EXPECT_EQ(onlyUnit().missionType, c.mission);
        EXPECT_EQ(onlyUnit().column, 6);
        EXPECT_EQ(onlyUnit().row, 7);
    }
}

TEST_F(MissionControlTest, FiredBombWithoutBombMissionDoesNothing) {
    // Another effect mission is open, and the bomb must not fall back on it. Firing also leaves no
    // statistic and no delay behind.
    target(M::Mission_EffectColor, 5);
    control_.completeEffectPiecesCollectMission(PiecesEffectType::PiecesEffect_Bomb, 1, 1);
    EXPECT_TRUE(pool_.missionRecordList.empty());
    EXPECT_TRUE(pool_.statisticList.empty());
    EXPECT_TRUE(control_.handleComplete());
}

TEST_F(MissionControlTest, SwapCombinationMissionsCountTheirStatisticWithOrWithoutTarget) {
    struct Case {
        MissionTypeEnum mission;
        StatisticTypeEnum statistic;
    };
    // Each row has a mission and a statistic of its own, so targets left over from earlier rows
    // cannot influence a later one and need no clearing.
    const Case cases[] = {
        {M::Mission_SwapHorVer, S::Statistic_LineWithLine},
        {M::Mission_SwapBombHorVer, S::Statistic_WrapWithLine},
        {M::Mission_SwapBombBomb, S::Statistic_WrapWithWrap},
        {M::Mission_SwapColorHorVer, S::Statistic_ColorWithLine},
        {M::Mission_SwapColorBomb, S::Statistic_ColorWithWrap},
        {M::Mission_SwapColorColor, S::Statistic_ColorWithColor},
        {M::Mission_SwapFishHorVer, S::Statistic_FishWithLine},
        {M::Mission_SwapFishBomb, S::Statistic_FishWithWrap},
        {M::Mission_SwapFishFish, S::Statistic_FishWithFish},
        {M::Mission_SwapColorFish, S::Statistic_ColorWithFish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        pool_.statisticList.clear();
        pool_.missionRecordList.clear();
        // The same call is made twice, first without and then with a target. The statistic moves
        // both times and ends at 2, while progress and record come from the second call alone, so
        // progress is 1.
        control_.completeFixedTypeMission(c.mission, 2, 3);  // no target yet
        EXPECT_EQ(statistic(c.statistic), 1);
        EXPECT_TRUE(pool_.missionRecordList.empty());

        target(c.mission, 1);
        control_.completeFixedTypeMission(c.mission, 2, 3);
        EXPECT_EQ(statistic(c.statistic), 2);
        EXPECT_EQ(progress(c.mission), 1);
        EXPECT_EQ(onlyUnit().count, 1);
        EXPECT_EQ(pool_.statisticList.size(), 1u);  // no other statistic moved
    }
}

TEST_F(MissionControlTest, FixedCreditOfMissionNoneDoesNothing) {
    target(M::Mission_None, 3);  // even a bad level naming kind 0 gets no credit for it
    // The target exists and is open, so the refusal has to come from the kind itself and not from
    // a missing target.
    control_.completeFixedTypeMission(M::Mission_None, 0, 0);
    EXPECT_EQ(progress(M::Mission_None), 0);
    EXPECT_TRUE(pool_.missionRecordList.empty());
    EXPECT_TRUE(pool_.statisticList.empty());
    EXPECT_TRUE(control_.handleComplete());
}

TEST_F(MissionControlTest, PieceWithoutMissionNeverCreditsMissionNone) {
    target(M::Mission_None, 3);  // a bad level file naming kind 0
    // This type maps to Mission_None, as the mapping table above shows, so the piece leads
    // straight to the kind that must never be credited.
    Pieces* p = piece(2, 2, P::PiecesType_Color);
    EXPECT_FALSE(control_.completeNormalPiecesCollectMission(*p, nullptr, 0));
    // The calls further down refuse the kind too. Without that the starting count of 2 would
    // replace the progress of 0.
    EXPECT_EQ(control_.tryCompleteMissionProgress(M::Mission_None, 1), 0);
    control_.initMissionCompleteNum(M::Mission_None, 2);
    EXPECT_EQ(progress(M::Mission_None), 0);
    EXPECT_TRUE(pool_.missionRecordList.empty());
    EXPECT_FALSE(p->MatchCompleteMission);
}

TEST_F(MissionControlTest, JamCreditsOneUnitPerNewlyCoveredCell) {
    target(M::Mission_Jam, 2);
    // Three calls meet a target of 2. The third finds the target reached and leaves no record, so
    // there are 2 records in the end. Jam has no statistic, unlike the swap combinations credited
    // through the same method.
    control_.completeFixedTypeMission(M::Mission_Jam, 1, 1);
    control_.completeFixedTypeMission(M::Mission_Jam, 1, 2);
    control_.completeFixedTypeMission(M::Mission_Jam, 1, 3);
    EXPECT_EQ(progress(M::Mission_Jam), 2);
    EXPECT_EQ(pool_.missionRecordList.size(), 2u);
    EXPECT_TRUE(pool_.statisticList.empty());
}

// ---- Items hit ----

TEST_F(MissionControlTest, ItemHitsFollowTheItemTable) {
    // levelAfterHit is the level the item already has when the hit is credited, and decreaseLevel
    // is how much the hit took. The other three fields are the expected result.
    struct Case {
        ItemTypeEnum itemType;
        std::int32_t levelAfterHit;
        std::int32_t decreaseLevel;
        MissionTypeEnum mission;  // Mission_None: nothing is credited or counted
        std::int32_t units;
        StatisticTypeEnum statistic;  // Statistic_None: no statistic
    };
    // Three ways of counting meet here. Some kinds credit once they reach level 0, such as
    // ItemType_IceCake: level 0 credits, level 1 does not. Others credit what the hit took, as
    // ItemType_PoppingCandy gives 2 units for 2. Others give one unit per hit: ItemType_WoodBox
    // hit for 3 gives 1. ItemType_CupHolder mixes the first two, with 2 units but at level 0 only.
    // ItemType_Fly picks its mission by level: 2 goes to the second level mission, 1 and 0 to the
    // first.
    const Case cases[] = {
        {I::ItemType_IceCake, 0, 1, M::Mission_Ice, 1, S::Statistic_Ice},
        {I::ItemType_IceCake, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Snow, 0, 1, M::Mission_Snow, 1, S::Statistic_Snow},
        {I::ItemType_Snow, 2, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Chocolate, 1, 1, M::Mission_Chocolate, 1, S::Statistic_Chocolate},
        {I::ItemType_WhiteChoc, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_WhiteChoc, 0, 1, M::Mission_Chocolate, 1, S::Statistic_Chocolate},
        {I::ItemType_Fly, 2, 1, M::Mission_SecondLevelFly, 1, S::Statistic_None},
        {I::ItemType_Fly, 1, 1, M::Mission_FirstLevelFly, 1, S::Statistic_None},
        {I::ItemType_Fly, 0, 1, M::Mission_FirstLevelFly, 1, S::Statistic_None},
        {I::ItemType_ColourStone, 0, 1, M::Mission_ColourStone, 1, S::Statistic_ColorStone},
        {I::ItemType_ColourStone, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_BearBottomIce, 1, 1, M::Mission_BearBottomIce, 1, S::Statistic_CollectBear},
        {I::ItemType_Marshmallow_Lump, 0, 1, M::Mission_Marshmallow, 1, S::Statistic_Marshmallow},
        {I::ItemType_Marshmallow_Lump, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_PoppingCandy, 1, 2, M::Mission_PoppingCandy, 2, S::Statistic_None},
        {I::ItemType_BearInHoney, 1, 3, M::Mission_BearInHoney, 1, S::Statistic_None},
        {I::ItemType_HardStone, 0, 1, M::Mission_HardStone, 1, S::Statistic_None},
        {I::ItemType_HardStone, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Lamp, 0, 1, M::Mission_Lamp, 1, S::Statistic_None},
        {I::ItemType_Lamp, 2, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_FruitDish, 5, 3, M::Mission_FruitDish, 3, S::Statistic_None},
        {I::ItemType_Cat, 1, 1, M::Mission_Cat, 1, S::Statistic_None},
        {I::ItemType_MailBox, 2, 1, M::Mission_Mail, 1, S::Statistic_None},
        {I::ItemType_SafeBox, 0, 1, M::Mission_SafeBox, 1, S::Statistic_SafeBox},
        {I::ItemType_SafeBox, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Potion, 1, 2, M::Mission_Potion, 2, S::Statistic_Potion},
        {I::ItemType_WoodBox, 2, 3, M::Mission_WoodBox, 1, S::Statistic_WoodBox},
        {I::ItemType_CupHolder, 0, 2, M::Mission_Cup, 2, S::Statistic_Cup},
        {I::ItemType_CupHolder, 1, 2, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Bowling, 3, 2, M::Mission_Bowling, 2, S::Statistic_Bowling},
        {I::ItemType_Butter, 1, 2, M::Mission_Butter, 2, S::Statistic_Butter},
        {I::ItemType_CeramicTile, 0, 1, M::Mission_CeramicTile, 1, S::Statistic_CeramicTile},
        {I::ItemType_CeramicTile, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_DogFood, 1, 1, M::Mission_DogFood, 1, S::Statistic_None},
        {I::ItemType_IceCrusher, 0, 1, M::Mission_IceCrusher, 1, S::Statistic_IceCrusher},
        {I::ItemType_IceCrusher, 1, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Vine, 0, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Jam, 0, 1, M::Mission_None, 0, S::Statistic_None},
        {I::ItemType_Egg, 0, 1, M::Mission_None, 0, S::Statistic_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "item " << static_cast<int>(c.itemType) << " at level " << c.levelAfterHit);
        pool_.missionTargetList.clear();
        pool_.missionProgressList.clear();
        pool_.missionRecordList.clear();
        pool_.statisticList.clear();
        // Every kind the table may name is targeted, so a wrong mission shows as a wrong credit.
        for (std::int32_t kind = 1; kind < MissionTypeEnumCount; ++kind) {
            target(static_cast<MissionTypeEnum>(kind), 10);
        }
        // The item is not hit here. It was built with the level that a hit would have left, and
        // the decrease is passed separately because the item no longer shows it.
        control_.completeItemMatchMission(*item(c.itemType, c.levelAfterHit), 4, 5, c.decreaseLevel);

        if (c.mission == M::Mission_None) {
            EXPECT_TRUE(pool_.missionRecordList.empty());
            EXPECT_TRUE(pool_.statisticList.empty());
            continue;
        }
        const MissionUnit& unit = onlyUnit();
        EXPECT_EQ(unit.missionType, c.mission);
        EXPECT_EQ(unit.count, c.units);
        EXPECT_EQ(unit.column, 4);
        EXPECT_EQ(unit.row, 5);
        EXPECT_EQ(progress(c.mission), c.units);
        if (c.statistic == S::Statistic_None) {
            EXPECT_TRUE(pool_.statisticList.empty());
        } else {
            // A hit counts once in the statistics however many units it credits: ItemType_Bowling
            // gives 2 units and a statistic of 1.
            EXPECT_EQ(pool_.statisticList.size(), 1u);
            EXPECT_EQ(statistic(c.statistic), 1);
        }
    }
}

TEST_F(MissionControlTest, ItemStatisticIsCountedEvenWithoutTheMission) {
    // No target is open, so the hit for 2 leaves no record and no delay. The statistic still goes
    // up, and by one, not by 2.
    control_.completeItemMatchMission(*item(I::ItemType_Potion, 1), 0, 0, 2);
    EXPECT_EQ(statistic(S::Statistic_Potion), 1);
    EXPECT_TRUE(pool_.missionRecordList.empty());
    EXPECT_TRUE(control_.handleComplete());
}

TEST_F(MissionControlTest, ItemCreditsCarryTheirOptions) {
    target(M::Mission_ColourStone, 5);
    target(M::Mission_BearBottomIce, 5);
    target(M::Mission_FruitDish, 20);

    // Built as the concrete class because the option comes from the item itself: option_1 is the
    // number of the stone's piece type, and option_2 stays 0.
    auto* stone = pool_.adopt(std::make_unique<ItemColourStone>(pool_.uuidCreator(), 0, P::PiecesType_D));
    control_.completeItemMatchMission(*stone, 1, 1, 1);
    EXPECT_EQ(onlyUnit().option_1, static_cast<std::int32_t>(P::PiecesType_D));
    EXPECT_EQ(onlyUnit().option_2, 0);
    // Cleared between the items, since onlyUnit expects exactly one record.
    pool_.missionRecordList.clear();

    auto* bear = pool_.adopt(std::make_unique<ItemBearBottomIce>(pool_.uuidCreator(), 2));
    bear->Rotate = true;
    control_.completeItemMatchMission(*bear, 2, 2, 1);
    // option_1 repeats the 2 given to the constructor, and option_2 carries the Rotate flag as 1.
    EXPECT_EQ(onlyUnit().option_1, 2);
    EXPECT_EQ(onlyUnit().option_2, 1);
    pool_.missionRecordList.clear();

    auto* dish = pool_.adopt(std::make_unique<ItemFruitDish>(pool_.uuidCreator(), nullptr,
                                                             SquareCornerTypeEnum::SquareCorner_LeftTop));
    // The constructor is given no level, so the level left by the hit is set afterwards.
    dish->setItemLevel(6);
    control_.completeItemMatchMission(*dish, 3, 3, 2);
    EXPECT_EQ(onlyUnit().count, 2);
    // With level 6 left after a hit for 2, the count is 2 and option_1 is 7, one more than the
    // level that is left.
    EXPECT_EQ(onlyUnit().option_1, 7);
}

TEST_F(MissionControlTest, ItemCreditNearTheTargetCreditsWhatIsLeft) {
    target(M::Mission_Potion, 5, 4);
    // The hit took 3 but only 1 is missing from the target: 4 + 1 = 5. Item credits are cut in the
    // same way as piece credits, and the unit shows the 1.
    control_.completeItemMatchMission(*item(I::ItemType_Potion, 0), 0, 0, 3);
    EXPECT_EQ(onlyUnit().count, 1);
    EXPECT_EQ(progress(M::Mission_Potion), 5);
}

// ---- Queries ----

TEST_F(MissionControlTest, PieceTypeIsInMissionOnlyWhileItsTargetIsOpen) {
    // A is open with 2 of 3 done, the balloon is met with 2 of 2. Having a target is therefore not
    // enough; something must still be missing from it.
    target(M::Mission_ColorA, 3, 2);
    target(M::Mission_Balloon, 2, 2);
    EXPECT_TRUE(control_.checkPiecesTypeInMission(P::PiecesType_A));
    EXPECT_FALSE(control_.checkPiecesTypeInMission(P::PiecesType_Balloon));  // met
    EXPECT_FALSE(control_.checkPiecesTypeInMission(P::PiecesType_B));        // no target
    EXPECT_FALSE(control_.checkPiecesTypeInMission(P::PiecesType_Color));    // no mission
    // Fills the last place, 3 of 3. The same question asked again must now give the other answer,
    // so the result follows the current progress.
    control_.tryCompleteMissionProgress(M::Mission_ColorA, 1);
    EXPECT_FALSE(control_.checkPiecesTypeInMission(P::PiecesType_A));
}

// ---- Collectables on the board ----

TEST_F(MissionControlTest, CollectableIsCountedOnlyUnderATargetedCollectMission) {
    target(M::Mission_CollectA, 3);
    // A static call that works on the pool it is given and needs no control. True means the
    // collectable was counted, and the count goes into collectCurrentList, apart from the
    // mission's progress.
    EXPECT_TRUE(MissionControl::increaseCollectCurrentNum(pool_, P::PiecesType_CollectA));
    EXPECT_TRUE(MissionControl::increaseCollectCurrentNum(pool_, P::PiecesType_CollectA));
    EXPECT_EQ(pool_.collectCurrentList.at(M::Mission_CollectA), 2);

    // No collect B mission: nothing counted, no entry made.
    EXPECT_FALSE(MissionControl::increaseCollectCurrentNum(pool_, P::PiecesType_CollectB));
    EXPECT_FALSE(pool_.collectCurrentList.contains(M::Mission_CollectB));
    // A plain piece is no collectable: no entry under Mission_None.
    EXPECT_FALSE(MissionControl::increaseCollectCurrentNum(pool_, P::PiecesType_A));
    EXPECT_FALSE(MissionControl::increaseCollectCurrentNum(pool_, P::PiecesType_None));
    EXPECT_FALSE(pool_.collectCurrentList.contains(M::Mission_None));
    EXPECT_EQ(pool_.collectCurrentList.size(), 1u);
    // The total over the collect missions, here the 2 of collect A. The refused calls above must
    // not have added to it.
    EXPECT_EQ(pool_.getCollectMissionCurrentNum(), 2);
}

TEST_F(MissionControlTest, CollectCountNeverGoesBelowZero) {
    target(M::Mission_CollectA, 3);
    // Targeted here, unlike in the test before. The refusal for collect B further down is thus due
    // to nothing having been counted, not to a missing target.
    target(M::Mission_CollectB, 3);
    MissionControl::increaseCollectCurrentNum(pool_, P::PiecesType_CollectA);

    // The first call takes the count from 1 to 0 and returns true. The second finds 0, returns
    // false and leaves it there. The entry stays in the list with the value 0.
    EXPECT_TRUE(MissionControl::decreaseCollectCurrentNum(pool_, P::PiecesType_CollectA));
    EXPECT_FALSE(MissionControl::decreaseCollectCurrentNum(pool_, P::PiecesType_CollectA));
    EXPECT_EQ(pool_.collectCurrentList.at(M::Mission_CollectA), 0);

    // Taking one whose mission never counted anything creates no entry and no debt.
    EXPECT_FALSE(MissionControl::decreaseCollectCurrentNum(pool_, P::PiecesType_CollectB));
    EXPECT_FALSE(pool_.collectCurrentList.contains(M::Mission_CollectB));
    EXPECT_FALSE(MissionControl::decreaseCollectCurrentNum(pool_, P::PiecesType_B));
    EXPECT_FALSE(pool_.collectCurrentList.contains(M::Mission_None));
    // A debt of -1 under collect B would show up in this total, even if the entry for collect A
    // were right.
    EXPECT_EQ(pool_.getCollectMissionCurrentNum(), 0);
}

}  // namespace mission_control_test
}  // namespace m3
