/*
 * Checks how a chain of matched pieces and a swap between two cells answer questions about the
 * pieces they refer to, and what the match info constructors leave at their defaults. A fixture
 * builds pieces with one shared id creator and owns them until the test ends, so chains and swaps
 * refer to pieces without owning them. A test adds pieces or hands them to a swap, changes their
 * state directly and asks again, which shows which answers are computed anew and which are stored.
 * Two tests destroy a piece while a chain or swap still refers to it, and expect it to be treated
 * as absent.
 */
#include "engine/board/MatchChain.h"

#include "engine/blocks/MatchInfoDef.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace m3 {
namespace match_chain_test {

using PT = PiecesType;
using PE = PiecesEffectType;

// Gives each test its own context, id creator and piece store, so nothing set on a piece or in the
// configuration carries over to the next test.
class MatchChainTest : public testing::Test {
protected:
    // Pieces live behind unique_ptr, so the returned reference stays valid when later calls make
    // the vector grow. The tests rely on this when they compare addresses after adding more
    // pieces.
    Pieces& piece(std::int32_t column, std::int32_t row, PT type = PT::PiecesType_A) {
        pieces_.push_back(std::make_unique<Pieces>(ids_));
        Pieces& p = *pieces_.back();
        p.Column = column;
        p.Row = row;
        p.PiecesType = type;
        return p;
    }
    // The type is set before the effect is applied. All special pieces sit at (0, 0), so tests
    // that use them must not depend on the cell.
    Pieces& special(PT type, PE effect) {
        Pieces& p = piece(0, 0, type);
        p.changePiecesEffect(effect);
        return p;
    }

    // Member order matters: scope_ is built from context_ and must follow it. Destruction runs in
    // reverse, so the pieces go first, then the id creator, the scope and last the context.
    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchUUIDCreator ids_;
    std::vector<std::unique_ptr<Pieces>> pieces_;
};

// A larger row wins, and among equal rows the smaller column. For (5, 3), (2, 3), (4, 3) the rows
// tie and column 2 gives (2, 3); adding (3, 6) to a line on row 5 moves the answer to (3, 6).
TEST_F(MatchChainTest, ScoreCellIsTheHighestThenLeftmostPieceAndIsKept) {
    struct Case {
        std::vector<CoordinateInt> cells;
        CoordinateInt expected;
    };
    const Case cases[] = {
        {{{2, 5}, {3, 5}, {4, 5}}, {2, 5}},
        {{{2, 5}, {3, 5}, {4, 5}, {3, 6}}, {3, 6}},
        {{{4, 1}, {4, 2}, {4, 3}}, {4, 3}},
        {{{5, 3}, {2, 3}, {4, 3}}, {2, 3}},
        {{{0, 0}}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells.size() << " pieces");
        MatchChain chain;
        for (const CoordinateInt& cell : c.cells) {
            chain.addPieces(piece(cell.column, cell.row));
        }
        EXPECT_EQ(chain.getShowScorePos(), c.expected);
        // Row 9 is above the rows in the cases, so (0, 9) would win if the cell were worked out
        // again. The unchanged answer shows that the first query on a filled chain fixes it.
        chain.addPieces(piece(0, 9));  // later changes do not move the stored cell
        EXPECT_EQ(chain.getShowScorePos(), c.expected);
    }
}

// The (-1, -1) given for an empty chain must not be stored as the answer, or the second query
// would return it again instead of (1, 2).
TEST_F(MatchChainTest, EmptyChainHasNoScoreCellAndTriesAgainLater) {
    MatchChain chain;
    EXPECT_EQ(chain.getShowScorePos(), CoordinateInt(-1, -1));
    chain.addPieces(piece(1, 2));
    EXPECT_EQ(chain.getShowScorePos(), CoordinateInt(1, 2));
}

// The row is compared before the column: (3, 0) beats (2, 1) although column 2 is further left.
// Results are compared by address, since in the tie two different pieces share cell (3, 0).
TEST_F(MatchChainTest, FarLeftBottomIsLowestRowThenSmallestColumnThenEarliest) {
    MatchChain chain;
    EXPECT_EQ(chain.getFarLeftBottomPieces(), nullptr);
    chain.addPieces(piece(4, 1));
    chain.addPieces(piece(2, 1));
    Pieces& target = piece(3, 0);
    chain.addPieces(target);
    EXPECT_EQ(chain.getFarLeftBottomPieces(), &target);
    chain.addPieces(piece(3, 0));  // a full tie keeps the earlier piece
    EXPECT_EQ(chain.getFarLeftBottomPieces(), &target);
}

// Walks down the order of preference from its weakest rule to its strongest, each step adding a
// state that overrides the answer before it.
TEST_F(MatchChainTest, BalloonTargetPrefersCombinePieceThenMovedPieceThenNearestOrigin) {
    MatchChain chain;
    chain.ChainPiecesType = PT::PiecesType_Balloon;
    Pieces& far = piece(5, 5, PT::PiecesType_Balloon);
    Pieces& nearA = piece(1, 2, PT::PiecesType_Balloon);
    Pieces& nearB = piece(2, 1, PT::PiecesType_Balloon);
    // With column + row = 0 this piece would be the nearest, but it is left out of the loop that
    // sets the matching state, so the distance rule has to pass over it.
    Pieces& resting = piece(0, 0, PT::PiecesType_Balloon);
    for (Pieces* p : {&far, &nearA, &nearB, &resting}) {
        chain.addPieces(*p);
    }
    EXPECT_EQ(chain.getTargetBalloonPieces(), nullptr);  // none matching yet

    // The sums are now 10 for far and 3 for both nearA and nearB. The tie goes to nearA because it
    // was added first.
    for (Pieces* p : {&far, &nearA, &nearB}) {
        p->MatchState = MatchState::MatchState_Matching;
    }
    EXPECT_EQ(chain.getTargetBalloonPieces(), &nearA);  // smallest column + row, earlier on ties

    resting.CombineFirst = true;  // moved by the player but not matching: skipped
    EXPECT_EQ(chain.getTargetBalloonPieces(), &nearA);
    far.CombineFirst = true;
    EXPECT_EQ(chain.getTargetBalloonPieces(), &far);

    // The combine piece is returned although resting is still not matching, so its state does not
    // count here, unlike for the moved and the nearest piece.
    chain.CombineEffectPieces = PiecesRef(&resting);
    EXPECT_EQ(chain.getTargetBalloonPieces(), &resting);

    // The chain's own type is decisive: the combine piece is still set and the others still match,
    // yet a chain that is not a balloon chain has no target.
    chain.ChainPiecesType = PT::PiecesType_A;
    EXPECT_EQ(chain.getTargetBalloonPieces(), nullptr);
}

TEST_F(MatchChainTest, ListsPositionsAndMovingPieces) {
    MatchChain chain;
    Pieces& a = piece(1, 1);
    Pieces& b = piece(2, 1);
    chain.addPieces(a);
    chain.addPieces(b);
    chain.addSamePiecesCombineOther(b);
    EXPECT_TRUE(chain.isPiecesExist(a));
    // This new piece shares cell (1, 1) with a but is another object, so membership goes by
    // identity and not by coordinates.
    EXPECT_FALSE(chain.isPiecesExist(piece(1, 1)));
    EXPECT_EQ(chain.getSamePiecesCombineOther().size(), 1u);

    // The stray (9, 9) must be gone afterwards: recording replaces the list instead of adding to
    // it, and keeps the order in which pieces were added.
    chain.getPiecesPosList().emplace_back(9, 9);
    chain.recordPiecesPos();
    EXPECT_EQ(chain.getPiecesPosList(), (std::vector<CoordinateInt>{{1, 1}, {2, 1}}));

    EXPECT_FALSE(chain.existMovingPieces());
    // One dropping piece is enough to make the chain count as moving, although a stays at rest.
    b.DropState = DropState::DropState_Dropping;
    EXPECT_TRUE(chain.existMovingPieces());
    EXPECT_EQ(chain.MatchBouns, 1);
}

// The marks are reset on the pieces themselves, which outlive the chain's list. WillBeCollect has
// to survive, so the call must not be widened into a general reset of the piece.
TEST_F(MatchChainTest, ClearPiecesStatusClearsMarksAndEmptiesTheList) {
    MatchChain chain;
    Pieces& p = piece(0, 0);
    p.MatchCompleteMission = true;
    p.MatchCompleteSkillCollect = true;
    p.ChainMatchBeResist = true;
    p.CompleteElementCollectType = MyElement::Ele_Drill;
    p.CompleteElementCollectID = 42;
    p.WillBeCollect = true;
    chain.addPieces(p);
    chain.clearPiecesStatus();
    EXPECT_FALSE(p.MatchCompleteMission);
    EXPECT_FALSE(p.MatchCompleteSkillCollect);
    EXPECT_FALSE(p.ChainMatchBeResist);
    EXPECT_EQ(p.CompleteElementCollectType, MyElement::Ele_None);
    EXPECT_EQ(p.CompleteElementCollectID, 0u);
    EXPECT_TRUE(p.WillBeCollect);  // not a chain mark
    EXPECT_TRUE(chain.getPiecesList().empty());
}

TEST_F(MatchChainTest, DeletedPiecesAreSkipped) {
    MatchChain chain;
    Pieces& kept = piece(3, 3);
    {
        // Built outside the fixture so that it dies at the end of this block while the chain still
        // refers to it. Row 9 would win the score cell and the dropping state would make the chain
        // count as moving, so either would show if the dead entry were still used.
        Pieces gone(ids_);
        gone.Column = 0;
        gone.Row = 9;
        gone.DropState = DropState::DropState_Dropping;
        chain.addPieces(gone);
    }
    chain.addPieces(kept);
    EXPECT_EQ(chain.getShowScorePos(), CoordinateInt(3, 3));
    EXPECT_EQ(chain.getFarLeftBottomPieces(), &kept);
    EXPECT_FALSE(chain.existMovingPieces());
    chain.recordPiecesPos();
    EXPECT_EQ(chain.getPiecesPosList().size(), 1u);
    // Nothing is expected after this call; it has to get through a list that still contains the
    // entry of the destroyed piece.
    chain.clearPiecesStatus();
}

TEST_F(MatchChainTest, SwapQuestionsFollowThePiecesEffects) {
    context_.config().Cof_EffectWithColor = 1;  // special pieces keep their colour
    struct Side {
        PT type;
        PE effect;
        bool present;
    };
    // The seven flags stand in the order of the expectations in the loop below. A new case must
    // fill them in that order, as they are all plain booleans and a mix-up would still compile.
    struct Case {
        const char* name;
        Side a, b;
        bool same, bothEffect, doubleClick, containColor, colorWithEffect, colorWithPieces, colorWithColor;
    };
    // With present false the loop passes a null pointer, so the type and effect given here are not
    // used.
    const Side none{PT::PiecesType_None, PE::PiecesEffect_None, false};
    const Case cases[] = {
        {"colour bomb with colour-A fish",
         {PT::PiecesType_A, PE::PiecesEffect_Color, true},
         {PT::PiecesType_A, PE::PiecesEffect_Fish, true},
         false,
         true,
         false,
         true,
         true,
         true,
         false},
        {"two plain pieces alike",
         {PT::PiecesType_B, PE::PiecesEffect_None, true},
         {PT::PiecesType_B, PE::PiecesEffect_None, true},
         true,
         false,
         false,
         false,
         false,
         false,
         false},
        {"same colour, different effect",
         {PT::PiecesType_B, PE::PiecesEffect_Bomb, true},
         {PT::PiecesType_B, PE::PiecesEffect_None, true},
         false,
         false,
         false,
         false,
         false,
         false,
         false},
        {"line into an empty cell",
         {PT::PiecesType_C, PE::PiecesEffect_Vertical, true},
         none,
         false,
         false,
         true,
         false,
         false,
         false,
         false},
        {"colour bomb into an empty cell",
         {PT::PiecesType_C, PE::PiecesEffect_Color, true},
         none,
         false,
         false,
         false,
         true,
         false,
         false,
         false},
        {"empty cell first, bomb second",
         none,
         {PT::PiecesType_C, PE::PiecesEffect_Bomb, true},
         false,
         false,
         true,
         false,
         false,
         false,
         false},
        {"two colour bombs",
         {PT::PiecesType_None, PE::PiecesEffect_Color, true},
         {PT::PiecesType_None, PE::PiecesEffect_Color, true},
         true,
         true,
         false,
         true,
         false,
         false,
         true},
        {"colour bomb with balloon",
         {PT::PiecesType_Balloon, PE::PiecesEffect_None, true},
         {PT::PiecesType_D, PE::PiecesEffect_Color, true},
         false,
         false,
         false,
         true,
         false,
         true,
         false},
        {"colour bomb with a collectable",
         {PT::PiecesType_CollectA, PE::PiecesEffect_None, true},
         {PT::PiecesType_D, PE::PiecesEffect_Color, true},
         false,
         false,
         false,
         true,
         false,
         false,
         false},
        {"bomb with line",
         {PT::PiecesType_A, PE::PiecesEffect_Bomb, true},
         {PT::PiecesType_E, PE::PiecesEffect_Horizontal, true},
         false,
         true,
         false,
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pieces* a = c.a.present ? &special(c.a.type, c.a.effect) : nullptr;
        Pieces* b = c.b.present ? &special(c.b.type, c.b.effect) : nullptr;
        const MatchSwap swap(a, b, 1, 1, 1, 2);
        // Same means type and effect together: two plain B pieces are the same, a B bomb and a
        // plain B piece are not.
        EXPECT_EQ(swap.isSamePiecesType(), c.same);
        EXPECT_EQ(swap.isBothEffectPiecesSwapMatch(), c.bothEffect);
        // Needs one absent side and an effect other than the colour bomb on the present side,
        // whichever side that is. A line into an empty cell qualifies, a colour bomb into an empty
        // cell does not.
        EXPECT_EQ(swap.isDoubleClickEffect(), c.doubleClick);
        EXPECT_EQ(swap.isContainColorPieces(), c.containColor);
        EXPECT_EQ(swap.isColorEffectWithNormalEffect(), c.colorWithEffect);
        // This goes by the type of the other piece, not by its lack of an effect: a fish of colour
        // A and a balloon count, a collectable and a second colour bomb without a type do not.
        EXPECT_EQ(swap.isColorEffectWithNormalPieces(), c.colorWithPieces);
        EXPECT_EQ(swap.isColorEffectWithColorEffect(), c.colorWithColor);
    }
}

TEST_F(MatchChainTest, SwapWhosePieceWasDeletedTreatsItAsAbsent) {
    Pieces& bomb = special(PT::PiecesType_A, PE::PiecesEffect_Bomb);
    // Owned by the test and not by the fixture, so that it can be destroyed while the swap still
    // exists.
    auto line = std::make_unique<Pieces>(ids_);
    line->PiecesType = PT::PiecesType_B;
    line->changePiecesEffect(PE::PiecesEffect_Vertical);
    const MatchSwap swap(&bomb, line.get(), 0, 0, 1, 0);
    EXPECT_TRUE(swap.isBothEffectPiecesSwapMatch());
    // From here the swap has to answer as if it had been built with a null second piece: a single
    // bomb, which is the double-click case.
    line.reset();
    EXPECT_FALSE(swap.isBothEffectPiecesSwapMatch());
    EXPECT_TRUE(swap.isDoubleClickEffect());
}

// All the state set on the source differs from the value expected in the copy, so a field carried
// over by mistake shows up.
TEST_F(MatchChainTest, CopiedSwapKeepsOnlyPiecesAndCells) {
    Pieces& a = piece(1, 1);
    Pieces& b = piece(1, 2);
    MatchSwap source(&a, &b, 1, 1, 1, 2);
    source.swapStep = 1;
    source.swapWaitTime = 0.25f;
    source.forceSwap = true;
    source.effectPiecesSwapMatch = true;
    source.swapWithEmptyTile = true;
    source.clickMatch = true;
    source.noneColorEffectSwapWithNormal = true;
    source.noneColorEffectPieces = PiecesRef(&a);
    source.colorPiecesAimPiecesType = PT::PiecesType_C;
    source.colorPiecesAimLockSwapID = {4, 5};

    const MatchSwap copy = MatchSwap::copyOf(source);
    EXPECT_EQ(copy.PiecesA.get(), &a);
    EXPECT_EQ(copy.PiecesB.get(), &b);
    EXPECT_EQ(copy.posA, CoordinateInt(1, 1));
    EXPECT_EQ(copy.posB, CoordinateInt(1, 2));
    EXPECT_EQ(copy.swapStep, 0);
    EXPECT_FLOAT_EQ(copy.swapWaitTime, 0.0f);
    EXPECT_FALSE(copy.forceSwap || copy.effectPiecesSwapMatch || copy.swapWithEmptyTile || copy.clickMatch ||
                 copy.noneColorEffectSwapWithNormal);
    EXPECT_FALSE(copy.noneColorEffectPieces);
    EXPECT_EQ(copy.colorPiecesAimPiecesType, PT::PiecesType_None);
    EXPECT_TRUE(copy.colorPiecesAimLockSwapID.empty());

    // An empty swap starts at cell (0, 0), unlike an empty chain's score cell of (-1, -1), so the
    // position alone does not tell whether a swap is set; the piece reference does.
    const MatchSwap empty;
    EXPECT_EQ(empty.posA, CoordinateInt(0, 0));
    EXPECT_FALSE(empty.PiecesA);
}

// Runs without the fixture, as no piece or context is needed. The constructor is used with one,
// two and three arguments, and what is left out must keep its default.
TEST(MatchInfoDefTest, ConstructorsSetWhatTheyNameAndDefaultTheRest) {
    const MatchInfoDef one(MatchTypeEnum::MatchType_Bomb);
    EXPECT_EQ(one.matchType, MatchTypeEnum::MatchType_Bomb);
    EXPECT_EQ(one.matchWay, MatchWayEnum::MatchWay_Normal);
    EXPECT_EQ(one.effectSwapType, EffectSwapEnum::EffectSwap_None);
    EXPECT_FALSE(one.attackJam);
    EXPECT_EQ(one.matchPiecesType, PiecesType::PiecesType_None);
    EXPECT_EQ(one.matchUUID, 0u);

    const MatchInfoDef three(MatchTypeEnum::MatchType_SwapEffect, MatchWayEnum::MatchWay_SwapEffect,
                             EffectSwapEnum::EffectSwap_ColorWithFish);
    EXPECT_EQ(three.matchWay, MatchWayEnum::MatchWay_SwapEffect);
    EXPECT_EQ(three.effectSwapType, EffectSwapEnum::EffectSwap_ColorWithFish);
    EXPECT_EQ(MatchInfoDef(MatchTypeEnum::MatchType_Fish, MatchWayEnum::MatchWay_Auto).matchWay,
              MatchWayEnum::MatchWay_Auto);
}

}  // namespace match_chain_test
}  // namespace m3
