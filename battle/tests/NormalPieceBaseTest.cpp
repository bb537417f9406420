/*
 * Checks how a piece's view picks its animations, handles its link particle and leaves the board.
 * The tests take a view by its cell, drive it by calling it directly or by setting the engine
 * piece's fields first, and compare the animations, sounds, pulses, spawns and returns recorded in
 * watch. Two rules run through them: a view remembers its last turn until it lands, and a pooled
 * particle goes back exactly once, whoever ends it.
 */
#include "battle/views/NormalPieceBase.h"

#include "battle/tests/PieceViewStage.h"
#include "battle/views/BasicNormalPiece.h"
#include "battle/views/PieceNormalColour.h"

#include "ui/effects/ParticleEntity.h"

#include "platform/scene/Node.h"

#include "engine/board/MatchDefine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace normal_piece_base_test {

// Out while a piece is linked by colour. The final one below is spawned by a delink, but not when
// the view is reset.
constexpr BattleObjectType kLinkStart = 71;
constexpr BattleObjectType kLinkFinal = 72;
// First of a run of burst types, one for each colour: the type is this plus the piece's colour
// number minus 1, so colour 2 bursts with 48.
constexpr BattleObjectType kBurstA = 47;

using MD = MatchDefine;

class NormalPieceBaseTest : public test::PieceViewStage {};

TEST_F(NormalPieceBaseTest, TurnsPlayOnceAndLandingsFollowTheLastTurn) {
    enterWithPieces();
    NormalPieceBase* view = viewAt(1, 1);
    ASSERT_NE(view, nullptr);
    struct Move {
        CoordinateInt direction;
        bool isDropEnd;
    };
    // The moves go to one view in order. played lists only the names that must come out, without
    // the "anim:" prefix, which the loop adds.
    struct Case {
        const char* what;
        std::vector<Move> moves;
        std::vector<std::string> played;
    };
    // In the second case the first slide plays the turn and the equal second one plays nothing.
    // The landing is straight down, yet it plays Drop_LeftDown, because the remembered turn
    // outranks the landing's own direction.
    const Case cases[] = {
        {"a straight landing", {{MD::CoorDirection_Bottom, true}}, {"Ani_Pieces_Drop_Down"}},
        {"two left-down slides, then straight down",
         {{MD::CoorDirection_BottomLeft, false},
          {MD::CoorDirection_BottomLeft, false},
          {MD::CoorDirection_Bottom, true}},
         {"Ani_Pieces_Turn_LeftDown", "Ani_Pieces_Drop_LeftDown"}},
        {"a right-down slide, then straight down",
         {{MD::CoorDirection_BottomRight, false}, {MD::CoorDirection_Bottom, true}},
         {"Ani_Pieces_Turn_RightDown", "Ani_Pieces_Drop_RightDown"}},
        {"the landing clears the memory: the same turn plays again",
         {{MD::CoorDirection_TopLeft, false},
          {MD::CoorDirection_TopLeft, true},
          {MD::CoorDirection_TopLeft, false}},
         {"Ani_Pieces_Turn_LeftUp", "Ani_Pieces_Drop_LeftUp", "Ani_Pieces_Turn_LeftUp"}},
        {"straight moves and unknown directions play nothing",
         {{MD::CoorDirection_Bottom, false}, {CoordinateInt{2, 0}, true}, {MD::CoorDirection_Top, true}},
         {"Ani_Pieces_Drop_Up"}},
        {"sideways and up-right landings",
         {{MD::CoorDirection_Left, true},
          {MD::CoorDirection_Right, true},
          {MD::CoorDirection_TopRight, true}},
         {"Ani_Pieces_Drop_Left", "Ani_Pieces_Drop_Right", "Ani_Pieces_Drop_RightUp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same view, so a turn remembered from the last one would change the
        // next landing.
        view->ResetDropState();
        watch.clear();
        for (const Move& move : c.moves) view->PlayCommonAnimation(move.direction, move.isDropEnd);
        std::vector<std::string> expected;
        for (const std::string& name : c.played) expected.push_back("anim:" + name);
        EXPECT_EQ(watch.animations, expected);
        // A landing leaves no turn behind. The case that ends on a turn must still remember it, so
        // the expected value is worked out from its last move.
        EXPECT_EQ(view->LastDropState(), c.moves.back().isDropEnd ? EPieceMoveDirection::None
                                                                  : NormalPieceBase::GetCommonAnimationType(
                                                                        c.moves.back().direction, false));
    }
}

TEST_F(NormalPieceBaseTest, TheEnginesDropStateDrivesTheAnimationAndHidesTheSelection) {
    BattleManager& manager = enterWithPieces();
    Pieces* piece = pieceAt(3, 4);
    auto* view = viewAt<BasicNormalPiece>(3, 4);
    ASSERT_TRUE(piece && view);
    // Selected first, so that the later 0 shows the selection being dropped by the state change.
    manager.SelectedPiecesId = piece->ObjUUID();
    // The direction is set on the engine's piece before the call, which passes only the new state;
    // the left-down turn has to come from the piece.
    piece->DropState = DropState::DropState_Dropping;
    piece->MoveDirection = MD::CoorDirection_BottomLeft;
    view->OnDropStateChanged(EDropState::DropState_IsMoveSlant);
    EXPECT_TRUE(animated("Ani_Pieces_Turn_LeftDown"));
    EXPECT_EQ(manager.SelectedPiecesId, 0U);  // hidden whatever the state
    // Layer -304 gives -6080, well above the resting -9580.
    EXPECT_EQ(view->_pieceSprite->sortingOrder(), -304 * 20);
    // The same state again changes nothing.
    watch.clear();
    view->OnDropStateChanged(EDropState::DropState_IsMoveSlant);
    EXPECT_TRUE(watch.animations.empty());
    // Landing: the turn's landing, the drop sound, the default layer.
    piece->DropState = DropState::DropState_None;
    // The last move is straight down, but the landing must still be the left-down one, from the
    // turn played above.
    piece->LastMoveDirection = MD::CoorDirection_Bottom;
    view->OnDropStateChanged(EDropState::DropState_None);
    EXPECT_EQ(watch.animations, std::vector<std::string>{"anim:Ani_Pieces_Drop_LeftDown"});
    EXPECT_FALSE(watch.sounds.empty());
    // The shadow sits one step under its piece: -9580 - 1 = -9581.
    EXPECT_EQ(view->_shadeSprite->sortingOrder(), -479 * 20 - 1);
}

TEST_F(NormalPieceBaseTest, LinkDelinkAndResetReturnTheLinkParticleOnce) {
    enterWithPieces();
    struct Case {
        const char* what;
        bool delinkFirst;  // else the view is reset while linked
    };
    const Case cases[] = {{"delinked", true}, {"reset while linked", false}};
    std::int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case takes the next column, so the second starts with a view that was never linked.
        auto* view = viewAt<BasicNormalPiece>(column++, 2);
        ASSERT_NE(view, nullptr);
        watch.clear();
        view->LinkByColor();
        EXPECT_TRUE(view->IsLinkByColor());
        EXPECT_TRUE(animated("pieces_shake"));
        EXPECT_TRUE(view->_pieceOutlineSprite->node().activeSelf());
        ParticleEntity* effect = view->ColorLinkEffect();
        ASSERT_NE(effect, nullptr);
        // The particle hangs under the common animator's node and not directly under the view.
        EXPECT_EQ(effect->node().parent(), &view->_commonAnimator->node());
        frames(40);  // a looping link stays
        if (c.delinkFirst) {
            view->DelinkByColor();
            EXPECT_FALSE(view->IsLinkByColor());
            EXPECT_FALSE(view->_pieceOutlineSprite->node().activeSelf());
            EXPECT_EQ(watch.count(watch.spawns, kLinkFinal), 1);
        } else {
            // The other way out of a link: the particle must come back here too, but without the
            // final effect.
            view->Despawn(false);
        }
        EXPECT_EQ(watch.count(watch.returns, kLinkStart), 1);
        EXPECT_EQ(view->ColorLinkEffect(), nullptr);
        // The repeats must leave the counts alone. A second return would hand the pool a particle
        // it already has.
        view->DelinkByColor();  // not linked: nothing
        view->ResetData();
        EXPECT_EQ(watch.count(watch.returns, kLinkStart), 1);
        EXPECT_EQ(watch.count(watch.spawns, kLinkFinal), c.delinkFirst ? 1 : 0);
    }
}

TEST_F(NormalPieceBaseTest, AOneShotLinkParticleThatWentBackByItselfIsNotReturnedAgain) {
    // With false the link particle is a one-shot that ends by itself. Its 0.3 seconds are 18
    // frames, so 40 are more than enough.
    enterWithPieces({}, false);
    auto* view = viewAt<BasicNormalPiece>(4, 4);
    ASSERT_NE(view, nullptr);
    view->LinkByColor();
    frames(40);  // 0.3 s: back in its pool
    ASSERT_EQ(watch.count(watch.returns, kLinkStart), 1);
    // Out again for another piece: the first view must not take it back.
    auto* other = viewAt<BasicNormalPiece>(5, 5);
    ASSERT_NE(other, nullptr);
    // The pool may hand out the very particle the first view once had. If that view still kept its
    // pointer, its delink would take the effect away from this one.
    other->LinkByColor();
    view->DelinkByColor();
    EXPECT_EQ(watch.count(watch.returns, kLinkStart), 1);
    EXPECT_NE(other->ColorLinkEffect(), nullptr);
}

TEST_F(NormalPieceBaseTest, ColourPiecesBurstAtOnceOrAfterTheirDisappearAnimation) {
    BattleManager& manager = enterWithPieces();
    struct Case {
        const char* what;
        bool fromMatchChain;
        bool flying;
        bool hidden;      // the common animator cannot run
        bool knownState;  // its controller has the disappear state
        bool waits;
    };
    // Only the third case waits: the piece was matched, is not flying, and its animator can really
    // play the disappear state. In the others the burst must come at once, since waiting for an
    // animation that cannot run would hold the piece on the board.
    const Case cases[] = {
        {"hit by an effect", false, false, false, true, false},
        {"matched and flying to a mission", true, true, false, true, false},
        {"matched", true, false, false, true, true},
        {"matched with its animator hidden", true, false, true, true, false},
        {"matched without a disappear state", true, false, false, false, false},
    };
    std::int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pieces* piece = pieceAt(column, 6);
        auto* view = viewAt<PieceNormalColourBase>(column, 6);
        ++column;
        ASSERT_TRUE(piece && view);
        // Which colour stands in a column depends on the board, so the expected burst is worked
        // out from the piece.
        const BattleObjectType burst = kBurstA + static_cast<std::int32_t>(piece->PiecesType.get()) - 1;
        // Set only where the case wants the state to exist; otherwise the animator stays without
        // it.
        if (c.knownState) view->_commonAnimator->setController(commonController());
        if (c.hidden) view->_commonAnimator->node().setActive(false);
        piece->MatchCompleteMission = c.flying;
        watch.clear();
        view->Clear(PieceClearData{c.fromMatchChain});
        // The animation is asked for even where it cannot run, so this holds for the hidden and
        // the stateless case as well. Whether the view waits is a separate matter, checked next.
        EXPECT_EQ(animated("Ani_Pieces_Disappear"), c.fromMatchChain && !c.flying);
        EXPECT_EQ(watch.count(watch.spawns, burst), c.waits ? 0 : 1);
        // View and burst go together: as long as the burst is due, the manager still finds the
        // view.
        EXPECT_EQ(manager.GetElementObject(piece->ObjUUID()) != nullptr, c.waits);
        frames(30);
        // Still one in total, so the cases that burst at once must not burst again later.
        EXPECT_EQ(watch.count(watch.spawns, burst), 1);
        EXPECT_EQ(watch.pulses, std::vector<std::int32_t>{90});
        EXPECT_EQ(manager.GetElementObject(piece->ObjUUID()), nullptr);
    }
}

TEST_F(NormalPieceBaseTest, TheRealLevelIsZeroWhileThePieceIsMatched) {
    enterWithPieces();
    Pieces* piece = pieceAt(2, 2);
    NormalPieceBase* view = viewAt(2, 2);
    ASSERT_TRUE(piece && view);
    EXPECT_EQ(view->GetRealLevel(), piece->ItemLevel());
    // The piece keeps its own level; just the view's answer drops to 0 while it is being matched.
    piece->MatchState = MatchState::MatchState_Matching;
    EXPECT_EQ(view->GetRealLevel(), 0);
}

}  // namespace normal_piece_base_test
}  // namespace m3
