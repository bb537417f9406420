#include "engine/match/EffectRoundRecord.h"
#include "engine/match/FishMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchEffectDelay.h"
#include "engine/match/SingleMatchDelay.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {
namespace effect_delay_test {

using EffectDelayTest = EffectBlastFixture;
using PT = PiecesType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using Kind = MsgDispatchType;
using Cell = CoordinateInt;
using Strikes = std::vector<std::pair<Cell, std::int32_t>>;

TEST_F(EffectDelayTest, RecordTakesAtMostOneStepPerFrameHoweverLongTheFrame) {
    setBoard({"ABABABA"});
    control_.effectHorizontalPiecesMatch(3, 0, EffectSwapEnum::EffectSwap_None, MW::MatchWay_None);
    // Ten seconds a frame: longer than every wait, yet one cell per side per frame.
    std::int32_t frames = 0;
    while (!control_._effectMatchDelayList.empty() && frames < 50) {
        effectFrame(10.0f);
        ++frames;
    }
    const Strikes expected{{{2, 0}, 1}, {{4, 0}, 1}, {{1, 0}, 2}, {{5, 0}, 2}, {{0, 0}, 3}, {{6, 0}, 3}};
    EXPECT_EQ(piecesStarted(), expected);
    // Frame 4 finds both halves out of the zone; the origin is released in frame 5 and the
    // three cells of each half in frames 6, 7 and 8.
    EXPECT_EQ(frames, 8);
    for (std::int32_t c = 0; c < 7; ++c) {
        EXPECT_EQ(fillLocks(c, 0), 0) << "column " << c;
    }
}

TEST_F(EffectDelayTest, RecordStartedDuringThePassIsAdvancedInTheSamePass) {
    setBoard({"ABABA"});
    pool_.increaseStateAtColumnRow(2, 0, ChessBoardStateEnum::ChessBoardState_SingleMatch,
                                   1);  // the fish's aim
    auto made = std::make_unique<FishMatchDelay>(kFrame, pool_.uuidCreator());
    made->increaseFishFly(PT::PiecesType_A, FishMixType::FishMix_LineHorizontal, 0, 0, 2, 0, false);
    made->increaseFishFly(PT::PiecesType_A, FishMixType::FishMix_Bomb, 0, 0, -1, -1,
                          false);  // found no target
    control_.increaseDelayMatch(std::move(made));
    const std::uint64_t landingId = pool_.uuidCreator().currentUUID();  // drawn by the landing

    effectFrame();
    // The landing, then the line it started, whose first wait ends within the same frame.
    const Strikes expected{{{2, 0}, 1}, {{1, 0}, 1}, {{3, 0}, 1}};
    EXPECT_EQ(piecesStarted(), expected);
    const auto announced = postedOf(Kind::Msg_HorizontalMatch);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].cell, Cell(2, 0));
    EXPECT_TRUE(postedOf(Kind::Msg_BombMatch).empty());  // the fish without a target starts nothing
    EXPECT_EQ(stateCount(2, 0, ChessBoardStateEnum::ChessBoardState_SingleMatch), 0);
    ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);  // the flight has left; the line runs

    // Both halves of the line hit with the fish's match id.
    std::vector<std::uint64_t> lineHitIds;
    for (const EffectRoundRecord& hit : control_.effectRoundRecordList) {
        if (hit.matchType == MT::MatchType_Horizontal) {
            lineHitIds.push_back(hit.matchUUID);
        }
    }
    EXPECT_EQ(lineHitIds, (std::vector<std::uint64_t>{landingId, landingId}));
}

TEST_F(EffectDelayTest, RecordsEndingInTheSamePassAllLeaveAndTheOnesAfterThemStillRun) {
    setBoard({"ABAB"});
    for (std::int32_t c = 0; c < 4; ++c) {
        // The first two and the last end in the first frame; the third waits one more.
        const float wait = c == 2 ? 2 * kFrame : kFrame;
        control_.increaseDelayMatch(std::make_unique<SingleMatchDelay>(c, 0, wait, pool_.uuidCreator()));
    }
    effectFrame();
    const Strikes first{{{0, 0}, 1}, {{1, 0}, 1}, {{3, 0}, 1}};
    EXPECT_EQ(piecesStarted(), first);
    ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);
    EXPECT_EQ(control_._effectMatchDelayList.front()->OriginalColumn, 2);
    effectFrame();
    EXPECT_TRUE(control_._effectMatchDelayList.empty());
    EXPECT_EQ(piecesStarted().back(), std::make_pair(Cell(2, 0), 2));
}

TEST_F(EffectDelayTest, TurnStaysOpenWhileARecordOnlyWaitsToReleaseItsLocks) {
    setBoard({"...", "...", "..."});  // nothing to hit: the board itself is at rest
    control_.effectBombPiecesMatch(1, 1);
    EXPECT_FALSE(control_.handleComplete());
    effectFrame();  // the hit step
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(control_.handleComplete());
        EXPECT_EQ(fillLocks(1, 1), 1);
        effectFrame();
    }
    effectFrame();  // the release step
    EXPECT_TRUE(control_._effectMatchDelayList.empty());
    EXPECT_TRUE(control_.handleComplete());
}

TEST_F(EffectDelayTest, SkippedCellListedTwiceIsKeptTwiceAndSkippedOnce) {
    setBoard({"ABA"});
    HorizontalMatchDelay* line =
        control_.effectHorizontalPiecesMatch(0, 0, EffectSwapEnum::EffectSwap_None, MW::MatchWay_None);
    line->addNeedSkipPos({1, 0});
    line->addNeedSkipPos({1, 0});
    const auto& skip = line->getNeedSkipPosList();
    EXPECT_EQ(std::vector<Cell>(skip.begin(), skip.end()), (std::vector<Cell>{{1, 0}, {1, 0}}));
    effectFrame();
    EXPECT_EQ(fillLocks(1, 0), 1);  // locked once, like any cell on the way
    EXPECT_EQ(at(1, 0)->MatchState, MatchState::MatchState_None);
    effectFramesToEnd();
    EXPECT_EQ(piecesStarted(), (Strikes{{{2, 0}, 3}}));
    EXPECT_EQ(fillLocks(1, 0), 0);
}

TEST_F(EffectDelayTest, SingleStrikeSkipsTheHeldPieceWhenTheBoardHasDeletedIt) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "held piece deleted" : "held piece still there");
        setBoard({"AB"});
        Pieces* held = at(1, 0);
        held->increaseDropLock(1);  // what the magic box does when it picks the piece
        pool_.increaseStateAtColumnRow(0, 0, ChessBoardStateEnum::ChessBoardState_SingleMatch, 1);
        auto made = std::make_unique<SingleMatchDelay>(0, 0, kFrame, pool_.uuidCreator());
        made->matchInfo.matchType = MT::MatchType_MagicBox;
        made->TargetPiecesID = held->ObjUUID();
        control_.increaseDelayMatch(std::move(made));
        const PiecesRef ref(held);
        if (deleted) {
            pool_.deletePieces(held);
            pool_.releaseDeletedObjects();
            ASSERT_FALSE(ref);
        }
        effectFrame();
        EXPECT_TRUE(control_._effectMatchDelayList.empty());
        EXPECT_EQ(at(0, 0)->MatchState, MatchState::MatchState_Matching);  // the strike itself lands
        EXPECT_EQ(stateCount(0, 0, ChessBoardStateEnum::ChessBoardState_SingleMatch), 0);
        if (!deleted) {
            EXPECT_FALSE(ref->isMoveLocked());
        }
    }
}

// A record class that never got a step of its own.
class StepLessEffect : public MatchEffectDelay {
public:
    using MatchEffectDelay::MatchEffectDelay;
};

TEST_F(EffectDelayTest, RecordKindWithoutStepIsRefusedWhereItIsQueued) {
    setBoard({"AB"});
    std::vector<std::string> warnings;
    context_.setWarningSink([&warnings](std::string_view text) { warnings.emplace_back(text); });
    struct Case {
        const char* name;
        std::function<std::unique_ptr<MatchEffectDelay>()> make;
        const char* kind;  // as the warning names it
    };
    const Case cases[] = {
        {"a bare record of a kind that steps elsewhere",
         [&] {
             return std::make_unique<MatchEffectDelay>(
                 0, 0, kFrame, DelayMatchTypeEnum::DelayMatch_Horizontal, pool_.uuidCreator());
         },
         "kind 5 "},
        {"a record class without a step",
         [&] {
             return std::make_unique<StepLessEffect>(
                 0, 0, kFrame, DelayMatchTypeEnum::DelayMatch_JellyCakeBomb, pool_.uuidCreator());
         },
         "kind 16 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        EXPECT_EQ(control_.increaseDelayMatch(c.make()), nullptr);
        EXPECT_TRUE(control_._effectMatchDelayList.empty());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.kind), std::string::npos) << warnings[0];
        // Nothing holds the turn open.
        effectFrame();
        EXPECT_TRUE(posted.empty());
        EXPECT_TRUE(control_.handleComplete());
    }
    // A kind that steps is still queued, with no warning.
    warnings.clear();
    EXPECT_NE(
        control_.increaseDelayMatch(std::make_unique<SingleMatchDelay>(0, 0, kFrame, pool_.uuidCreator())),
        nullptr);
    EXPECT_EQ(control_._effectMatchDelayList.size(), 1u);
    EXPECT_TRUE(warnings.empty());
    context_.setWarningSink(nullptr);
}

}  // namespace effect_delay_test
}  // namespace m3
