// Custom marks: owed by chance per spent step (the context's injectable generator decides),
// placed on new plain pieces, and reported once when the marked piece is matched, set off or
// changed, through the firing, booster, colour-bomb, step-clearing and chain code.
#include "engine/board/MatchChain.h"
#include "engine/core/SystemRandom.h"
#include "engine/director/StepClearControl.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace custom_mark_test {

// Answers the same value for every draw, and counts the draws.
class FixedSystemRandom : public SystemRandom {
public:
    // The counter belongs to the caller, because the generator itself is handed over to the
    // context and the test keeps no pointer to it.
    FixedSystemRandom(std::int32_t value, std::int32_t* draws) : value_(value), draws_(draws) {}
    // The range is ignored, so the test must choose a value that the real draw could give.
    std::int32_t Next(std::int32_t /*minValue*/, std::int32_t /*maxValue*/) override {
        ++*draws_;
        return value_;
    }

private:
    std::int32_t value_;
    std::int32_t* draws_;
};

// A copy of one collect message. The pieces are kept as plain pointers, mainly to compare which
// piece was reported.
struct Report {
    CustomMarkCollectTypeEnum type;
    std::vector<const Pieces*> pieces;
    bool combine;
    CoordinateInt target;
};

// Collects the mark reports of a game on a plain board and offers ways to fix the draws and to
// mark pieces by hand.
class CustomMarkTest : public ElementLevelFixture {
protected:
    void receiveMsg(MsgDispatchType kind, const MsgBase& msg) override {
        ElementLevelFixture::receiveMsg(kind, msg);
        if (kind == MT::Msg_CustomMarkCollect) {
            const auto& m = static_cast<const MsgCustomMarkCollect&>(msg);
            // The list is copied in the message's order, which the comparisons of whole vectors
            // below rely on.
            reports_.push_back({m.collectType,
                                {m.collectMarkPiecesList.begin(), m.collectMarkPiecesList.end()},
                                m.isPiecesCombine,
                                m.piecesCombineTargetPos});
        }
    }

    // The colours A to E, shifted from row to row so that no three alike stand in line at the
    // start. The last string is row 0: it begins A A B, and the string above it has an A in column
    // 2, so swapping (2, 0) with (2, 1) makes exactly three.
    static ElementLevel plainLevel() {
        ElementLevel level;
        level.rows = {
            "ABCDEABCD", "BCDEABCDE", "CDEABCDEA", "DEABCDEAB", "EABCDEABC",
            "ABCDEABCD", "BCDEABCDE", "CDABCDEAB", "AABCDEABC",
        };
        level.spawners = true;
        return level;
    }
    // Needs an earlier setCustomMarkInfo, since loading this level makes no mark control.
    CustomMarkControl& marks() {
        CustomMarkControl* control = director().getCustomMarkControl();
        EXPECT_NE(control, nullptr);
        return *control;
    }
    void useDraw(std::int32_t value) {
        // Replaces the context's generator, so every later draw from it gives this value. The
        // fixture's counter is not reset here.
        context_.setSystemRandom(std::make_unique<FixedSystemRandom>(value, &draws_));
    }
    void markAll() {
        for (std::int32_t c = 0; c < 9; ++c) {
            for (std::int32_t r = 0; r < 9; ++r) {
                // A cell without a piece is skipped.
                if (Pieces* p = pool().getPiecesWithPos(c, r)) p->CustomMark = 1;
            }
        }
    }
    // One action can report marks of several kinds, so a test picks out the kind it is about. The
    // order of arrival is kept.
    static std::vector<Report> only(const std::vector<Report>& all, CustomMarkCollectTypeEnum type) {
        std::vector<Report> found;
        for (const Report& r : all) {
            if (r.type == type) found.push_back(r);
        }
        return found;
    }

    std::vector<Report> reports_;
    std::int32_t draws_ = 0;
};

using CT = CustomMarkCollectTypeEnum;

TEST_F(CustomMarkTest, ALevelWithoutMarksHasNoMarkControl) {
    load(plainLevel());
    EXPECT_EQ(director().getCustomMarkControl(), nullptr);
    director().setCustomMarkInfo(0.5f);
    director().setCustomMarkInfo(0.25f);  // made once, the rate replaced
    // The new control stands last in the director's list. The cast is there because the list holds
    // base pointers.
    EXPECT_EQ(director().getControlerList().back().get(),
              static_cast<BaseControl*>(director().getCustomMarkControl()));
    EXPECT_FLOAT_EQ(marks().getCustomMarkInfo().createProbability, 0.25f);
}

// Each spent step draws 0..9999 from the context's generator: a mark is owed when the rate
// times 10000 is above the draw.
TEST_F(CustomMarkTest, ASpentStepOwesAMarkWhenTheRateBeatsTheInjectedDraw) {
    struct Case {
        float probability;
        std::int32_t draw;
        std::int32_t owedAfterThreeSteps;
    };
    // A rate of 0.5 gives 5000: the draw 4999 is below it, so three steps owe three marks, while
    // 5000 is not below it and owes none. A rate of 1 beats even the highest draw, and a rate of 0
    // does not beat 0.
    const Case cases[] = {
        {0.0f, 0, 0},
        {1.0f, 9999, 3},
        {0.5f, 4999, 3},
        {0.5f, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.probability) + " vs " + std::to_string(c.draw));
        load(plainLevel());
        useDraw(c.draw);
        // The counter runs on across the cases, so it is cleared before the three steps that are
        // counted.
        draws_ = 0;
        director().setCustomMarkInfo(c.probability);
        for (int i = 0; i < 3; ++i) director().consumeStep();
        // One draw per step even at the rates 0 and 1, where the result is already certain;
        // skipping it would shift the draws that come after.
        EXPECT_EQ(draws_, 3);
        EXPECT_EQ(marks().getCustomMarkInfo().needCreateNum, c.owedAfterThreeSteps);
        director().exitGame();
    }
}

TEST_F(CustomMarkTest, AnOwedMarkGoesOnlyOnAPlainPieceWhileTheGoalIsOpen) {
    struct Case {
        const char* name;
        PiecesType type;
        PiecesEffectType effect;
        bool goalMet;
        bool marked;
    };
    const Case cases[] = {
        {"plain colour", PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_None, false, true},
        {"special piece", PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_Bomb, false, false},
        {"gift of a colour", PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_Gift, false, false},
        {"collectable", PiecesType::PiecesType_CollectA, PiecesEffectType::PiecesEffect_None, false, false},
        {"goal met", PiecesType::PiecesType_B, PiecesEffectType::PiecesEffect_None, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementLevel level = plainLevel();
        level.mission = "[2, 1]";
        load(level);
        // A draw of 0 against a rate of 1 makes the step below owe exactly one mark.
        useDraw(0);
        director().setCustomMarkInfo(1.0f);
        director().consumeStep();
        // The goal asks for one piece, so a progress of 1 meets it. It is set after the step, when
        // the mark is already owed, so this case tests the placing and not the draw.
        if (c.goalMet) pool().missionProgressList[MissionTypeEnum::Mission_ColorB] = 1;
        pool().deletePieces(pool().getPiecesWithPos(4, 4));
        Pieces* pieces = pool().createPiecesAtColumnRow(4, 4, c.type, c.effect, 0);
        ASSERT_NE(pieces, nullptr);
        marks().tryAddMarkOnPieces(pieces);
        EXPECT_EQ(pieces->CustomMark, c.marked ? 1 : 0);
        // A refused piece leaves the mark owed for a later one; only a placed mark is taken off
        // the count.
        EXPECT_EQ(marks().getCustomMarkInfo().needCreateNum, c.marked ? 0 : 1);
        marks().tryAddMarkOnPieces(nullptr);  // nothing to mark
        director().exitGame();
    }
}

// A refill after a spent step brings the owed mark onto the board.
TEST_F(CustomMarkTest, ARefilledPieceCarriesTheOwedMark) {
    start(plainLevel());
    useDraw(0);
    director().setCustomMarkInfo(1.0f);
    ASSERT_TRUE(director().trySwapPieces(2, 0, 2, 1));  // A down to (2, 0): A A A on row 0
    // Waiting for the match first makes sure that the next wait ends after it and not before.
    ASSERT_GT(tickUntil(GS::GameState_Matching), 0);
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    std::int32_t marked = 0;
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            if (const Pieces* p = pool().getPiecesWithPos(c, r)) marked += p->CustomMark;
        }
    }
    // The owed mark went onto the first new piece; a later match of the turn may have taken it.
    EXPECT_EQ(marks().getCustomMarkInfo().needCreateNum, 0);
    // The one mark is either still on a piece or already reported. A sum of 0 would mean it was
    // lost, a sum of 2 that it was counted twice.
    EXPECT_EQ(marked + static_cast<std::int32_t>(reports_.size()), 1);
}

TEST_F(CustomMarkTest, OnePieceIsReportedOnceAndOnlyWhenMarked) {
    load(plainLevel());
    // A rate of 0 makes the control without letting it owe marks, so the only marks are those the
    // test sets by hand. The tests below do the same.
    director().setCustomMarkInfo(0.0f);
    Pieces* pieces = pool().getPiecesWithPos(4, 4);
    // Neither an unmarked piece nor a null one may post a report.
    marks().tryCollectMarkWithFixedPieces(pieces, CT::CustomMarkCollect_StepChange);
    marks().tryCollectMarkWithFixedPieces(nullptr, CT::CustomMarkCollect_StepChange);
    EXPECT_TRUE(reports_.empty());

    pieces->CustomMark = 1;
    marks().tryCollectMarkWithFixedPieces(pieces, CT::CustomMarkCollect_StepChange);
    // The first call cleared the mark, so this one finds nothing to report.
    marks().tryCollectMarkWithFixedPieces(pieces, CT::CustomMarkCollect_StepChange);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].type, CT::CustomMarkCollect_StepChange);
    EXPECT_EQ(reports_[0].pieces, std::vector<const Pieces*>{pieces});
    EXPECT_FALSE(reports_[0].combine);
    EXPECT_EQ(pieces->CustomMark, 0);
}

// A piece that resisted the chain keeps its mark, unless it is the piece the chain's special
// piece goes to; a chain with no mark left to collect posts nothing.
TEST_F(CustomMarkTest, AChainReportsItsMarkedPiecesThatTheMatchReached) {
    struct Case {
        const char* name;
        bool firstMarked, secondResists, secondIsTarget;
        std::vector<std::int32_t> reported;  // indices of the chain's pieces
    };
    const Case cases[] = {
        {"both marked", true, false, false, {0, 1}},
        {"resisting one kept", true, true, false, {0}},
        {"only a resisting one", false, true, false, {}},
        {"resisting combine target", false, true, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(plainLevel());
        director().setCustomMarkInfo(0.0f);
        // The reports of the last case would otherwise be counted in this one.
        reports_.clear();
        Pieces* first = pool().getPiecesWithPos(1, 1);
        Pieces* second = pool().getPiecesWithPos(2, 1);
        first->CustomMark = c.firstMarked ? 1 : 0;
        second->CustomMark = 1;
        // Set directly, so the case needs no obstacle on the board to resist the match.
        second->ChainMatchBeResist = c.secondResists;
        MatchChain chain;
        chain.addPieces(*first);
        chain.addPieces(*second);
        // Being the target outweighs the resistance: in the last case second resists and is
        // reported all the same.
        if (c.secondIsTarget) chain.CombineEffectPieces = PiecesRef(second);
        marks().tryCollectMarkWithChainMatch(chain);
        // With nothing to collect there must be no message at all, not one with an empty list, and
        // the resisting piece keeps its mark for later.
        if (c.reported.empty()) {
            EXPECT_TRUE(reports_.empty());
            EXPECT_EQ(second->CustomMark, 1);
        } else {
            ASSERT_EQ(reports_.size(), 1u);
            std::vector<const Pieces*> expected;
            const Pieces* chainPieces[] = {first, second};
            for (const std::int32_t i : c.reported) expected.push_back(chainPieces[i]);
            // The pieces are reported in the order they joined the chain.
            EXPECT_EQ(reports_[0].pieces, expected);
            EXPECT_EQ(reports_[0].type, CT::CustomMarkCollect_ChainMatch);
            EXPECT_EQ(reports_[0].combine, c.secondIsTarget);
            // With a combine target the message carries that piece's cell, (2, 1) for second;
            // otherwise it carries the no-cell value.
            EXPECT_EQ(reports_[0].target, c.secondIsTarget ? CoordinateInt(2, 1) : CoordinateInt(-1, -1));
        }
    }
}

// The marks are collected where the board code sets a marked piece off or changes it.
TEST_F(CustomMarkTest, TheBoardCodeCreditsMarksWhereItSetsOffOrChangesAPiece) {
    load(plainLevel());
    director().setCustomMarkInfo(0.0f);
    // The booster code chooses its own pieces, so all are marked to make sure that those it picks
    // have a mark to report.
    markAll();

    Pieces* single = pool().getPiecesWithPos(6, 6);
    match().piecesIntoMatchStart(*single, MatchInfoDef(MatchTypeEnum::MatchType_Bomb));
    const auto fired = only(reports_, CT::CustomMarkCollect_SingleMatch);
    // Every piece on the board is marked, so a single report shows that the fired piece did not
    // take its neighbours' marks along.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].pieces, std::vector<const Pieces*>{single});

    // Asks for two bombs, so two pieces change, and each posts a report of its own instead of
    // sharing one.
    MatchControl::EffectCountList boosters{{PiecesEffectType::PiecesEffect_Bomb, 2}};
    const std::vector<Pieces*> changed = match().randomAddPiecesEffect(boosters, nullptr);
    ASSERT_EQ(changed.size(), 2u);
    const auto boosted = only(reports_, CT::CustomMarkCollect_PutIntoBooster);
    ASSERT_EQ(boosted.size(), 2u);
    // The reports come in the same order as the returned pieces.
    EXPECT_EQ(boosted[0].pieces, std::vector<const Pieces*>{changed[0]});
    EXPECT_EQ(boosted[1].pieces, std::vector<const Pieces*>{changed[1]});
}

TEST_F(CustomMarkTest, ARemainingStepTurnedIntoAnEffectCollectsThePiecesMark) {
    load(plainLevel());
    director().setCustomMarkInfo(0.0f);
    // The test does not choose which piece the step changes, so each must have a mark to give.
    markAll();
    StepClearControl& steps = *director().getStepClearControl();
    steps.clearingOneTimesStep();
    steps.update(10.0f);  // past the step's flight
    const auto converted = only(reports_, CT::CustomMarkCollect_StepChange);
    ASSERT_EQ(converted.size(), 1u);
    // The reported piece now carries an effect, so the mark came from the piece that was changed.
    EXPECT_FALSE(converted[0].pieces[0]->isEffectNone());
}

// Played by the director: a swap matches three marked pieces, reported as one chain.
TEST_F(CustomMarkTest, AMatchedChainOfMarkedPiecesIsReportedOnce) {
    start(plainLevel());
    director().setCustomMarkInfo(0.0f);
    // Only the pieces on the board now are marked; at a rate of 0 the refills come without marks
    // and add no reports.
    markAll();
    ASSERT_TRUE(director().trySwapPieces(2, 0, 2, 1));
    ASSERT_GT(tickUntil(GS::GameState_Matching), 0);  // the swap's animation, then the match
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    const auto chains = only(reports_, CT::CustomMarkCollect_ChainMatch);
    ASSERT_EQ(chains.size(), 1u);
    // All three pieces share one message, where single reports would have given three.
    EXPECT_EQ(chains[0].pieces.size(), 3u);
}

}  // namespace custom_mark_test
}  // namespace m3
