/*
 * Checks the views of special pieces: the sorting order of their parts, their idle loop, their
 * merge particle and how they are cleared. makeSpecial turns a board piece into the wanted kind
 * and returns its view, which the tests then call directly. Sorting orders are read from the
 * sprites, and animations and particle returns from watch. A view must not return a merge particle
 * that has already gone back by itself, which is why returns are counted again after the
 * particle's time is over.
 */
#include "battle/views/PieceEffectBase.h"

#include "battle/tests/PieceViewStage.h"
#include "battle/views/BasicNormalPiece.h"

#include "ui/effects/ParticleEntity.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace piece_effect_base_test {

// Counted in watch.returns to show that each merge particle goes back once.
constexpr BattleObjectType kMerge = 58;

class PieceEffectBaseTest : public test::PieceViewStage {};

TEST_F(PieceEffectBaseTest, EachKindSortsItsPartsInItsOwnLayer) {
    enterWithPieces();
    // A plain piece: the shadow stays in the multiplied band whatever the flag.
    auto* plain = viewAt<BasicNormalPiece>(0, 0);
    ASSERT_NE(plain, nullptr);
    // Layer -479 times 20 is -9580 for the piece. The shadow lies one below at -9581, and the glow
    // takes the next layer up, -478, which is -9560.
    plain->SetSortingOrder(-479, false);
    EXPECT_EQ(plain->_shadeSprite->sortingOrder(), -9581);
    EXPECT_EQ(plain->_pieceSprite->sortingOrder(), -9580);
    EXPECT_EQ(plain->_pieceOuterGlowSprite->sortingOrder(), -9560);

    // The bomb's layer is -478, so its body is at -9560 and its fireworks one above at -9559. Glow
    // and outline sit a full layer higher, at -9540.
    auto* bomb = makeSpecial<PieceEffect_Bomb>(1, 0, PiecesEffectType::PiecesEffect_Bomb);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->_pieceSprite->sortingOrder(), -478 * 20);
    EXPECT_EQ(bomb->_pieceFireworksSprite->sortingOrder(), -478 * 20 + 1);
    EXPECT_EQ(bomb->_outerGlow->sortingOrder(), -477 * 20);
    EXPECT_EQ(bomb->_outline->sortingOrder(), -477 * 20);
    EXPECT_EQ(bomb->_shadeSprite->sortingOrder(), -478 * 20 - 1);

    // The colour bomb leaves its glow and outline at their template orders.
    auto* colour = makeSpecial<PieceEffect_Color>(2, 0, PiecesEffectType::PiecesEffect_Color);
    ASSERT_NE(colour, nullptr);
    colour->SetSortingOrder(-474, true);
    EXPECT_EQ(colour->_pieceSprite->sortingOrder(), -9480);
    // 7 is the order these sprites came with. Body and glow are checked after the same call, so
    // the layer must reach the one and pass the other by.
    EXPECT_EQ(colour->_outerGlow->sortingOrder(), 7);
    EXPECT_EQ(colour->_outline->sortingOrder(), 7);

    struct Layer {
        PiecesEffectType effect;
        std::int32_t layer;
    };
    const Layer layers[] = {{PiecesEffectType::PiecesEffect_Vertical, -477},
                            {PiecesEffectType::PiecesEffect_Horizontal, -476},
                            {PiecesEffectType::PiecesEffect_Fish, -475}};
    // Columns 0 to 2 are taken by the pieces above.
    std::int32_t column = 3;
    for (const Layer& l : layers) {
        SCOPED_TRACE(static_cast<int>(l.effect));
        auto* view = makeSpecial<PieceEffectBase>(column++, 0, l.effect);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->_pieceSprite->sortingOrder(), l.layer * 20);
        // The outline is one layer above its own body: for the vertical piece the body is at -9540
        // and the outline at -9520, the same order as the body of the horizontal one.
        EXPECT_EQ(view->_outline->sortingOrder(), (l.layer + 1) * 20);
    }
}

TEST_F(PieceEffectBaseTest, IdlesStartAtInitStopOnAShakeAndRestartWithoutAnyNotice) {
    enterWithPieces();
    struct Case {
        PiecesEffectType effect;
        const char* idle;
        const char* notice;
    };
    const Case cases[] = {
        {PiecesEffectType::PiecesEffect_Bomb, "pieces_bomb_Anim", "pieces_bomb_remind_Anim"},
        {PiecesEffectType::PiecesEffect_Fish, "pieces_fish_breath_Anim", "pieces_fish_remind_Anim"},
        {PiecesEffectType::PiecesEffect_Vertical, "Chess_Line_Vertical_Anim",
         "Chess_Line_Vertical_remind_Anim"},
        {PiecesEffectType::PiecesEffect_Horizontal, "Chess_Line_Horizontal_Anim",
         "Chess_Line_remind_Horizontal_Anim"},
        {PiecesEffectType::PiecesEffect_Color, "Ani_Pieces_Idle_Color", ""},
    };
    std::int32_t column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idle);
        watch.clear();
        auto* view = makeSpecial<PieceEffectBase>(column++, 3, c.effect);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(animated(c.idle));
        EXPECT_TRUE(view->_pieceAnimator->enabled());
        // The line pieces have a second animator that must start and stop along with the first.
        // For other kinds the cast gives null and these checks are skipped.
        auto* line = dynamic_cast<PieceEffectLineBase*>(view);
        if (line != nullptr) {
            EXPECT_TRUE(line->_sequeceAnimator->enabled());
        }
        EXPECT_FALSE(view->CanPlayIdleAnimation());  // no kind idles on its own

        plat::Transform& part = view->_pieceAnimator->node().transform();
        // Moved off its origin on purpose, as an idle stopped halfway might leave it; otherwise
        // the reset to zero by the shake could not be seen.
        part.setLocalPosition({0.3f, 0.2f, 0.0f});
        view->PlayShakeAnimation();
        EXPECT_TRUE(animated("pieces_shake"));
        // The idle has to stop for the shake, or both would be moving the piece at once.
        EXPECT_FALSE(view->_pieceAnimator->enabled());
        EXPECT_EQ(part.localPosition(), (plat::Vec3{0.0f, 0.0f, 0.0f}));
        if (line != nullptr) {
            EXPECT_FALSE(line->_sequeceAnimator->enabled());
        }

        watch.clear();
        view->PlayIdleAnimation();
        // The whole list is compared, so restarting the idle must play this one animation and
        // nothing else.
        EXPECT_EQ(watch.animations, std::vector<std::string>{std::string("anim:") + c.idle});
        EXPECT_TRUE(view->_pieceAnimator->enabled());

        watch.clear();
        view->PlayPiecesNoticeAnimation();
        // The record was cleared just before, so a notice must start no animation for any of the
        // five kinds.
        EXPECT_TRUE(watch.animations.empty());
    }
}

TEST_F(PieceEffectBaseTest, TheIdleGateIsClosedOffTheBoardAndWithoutAPiece) {
    enterWithPieces();
    auto* bomb = makeSpecial<PieceEffect_Bomb>(4, 4, PiecesEffectType::PiecesEffect_Bomb);
    ASSERT_NE(bomb, nullptr);
    Pieces* piece = pieceAt(4, 4);
    // Column 12 lies off the board. It is put back before the second check, which is about a view
    // that has lost its piece.
    piece->Column = 12;
    EXPECT_FALSE(bomb->CanPlayIdleAnimation());
    piece->Column = 4;
    bomb->ResetPieceData();
    EXPECT_FALSE(bomb->CanPlayIdleAnimation());
    watch.clear();
    bomb->PlayIdleAnimation();  // a closed gate still starts the loop
    EXPECT_TRUE(animated("pieces_bomb_Anim"));
}

TEST_F(PieceEffectBaseTest, TheMergeParticleIsReturnedOnceWhetherItEndsOrTheViewIsReset) {
    enterWithPieces();
    auto* bomb = makeSpecial<PieceEffect_Bomb>(5, 5, PiecesEffectType::PiecesEffect_Bomb);
    ASSERT_NE(bomb, nullptr);
    bomb->PlayMergeAnimation();
    ASSERT_NE(bomb->MergeEffect(), nullptr);
    EXPECT_EQ(bomb->MergeEffect()->node().parent(), &bomb->node());
    frames(40);  // it ends and goes back by itself
    EXPECT_EQ(watch.count(watch.returns, kMerge), 1);
    // The view has to forget the particle when it ends by itself. With the pointer gone, the reset
    // below finds nothing to return and the count stays at 1.
    EXPECT_EQ(bomb->MergeEffect(), nullptr);
    bomb->ResetMergeEffectData();
    EXPECT_EQ(watch.count(watch.returns, kMerge), 1);

    bomb->PlayMergeAnimation();
    bomb->Despawn(false);  // reset while it plays: returned now, not again when it would have ended
    EXPECT_EQ(watch.count(watch.returns, kMerge), 2);
    // The first run showed that the particle's time is over within 40 frames, so a second return
    // at its natural end would appear here.
    frames(40);
    EXPECT_EQ(watch.count(watch.returns, kMerge), 2);
}

TEST_F(PieceEffectBaseTest, AClearedEffectPieceGoesBackAtOnceAndStandsStill) {
    BattleManager& manager = enterWithPieces();
    auto* fish = makeSpecial<PieceEffect_Fish>(6, 6, PiecesEffectType::PiecesEffect_Fish);
    ASSERT_NE(fish, nullptr);
    // Read before the clear, so that the manager can be asked for the same id afterwards.
    const std::uint64_t id = pieceAt(6, 6)->ObjUUID();
    // Cleared as part of a match, which makes a colour piece wait for its disappear animation. An
    // effect piece has to be gone before the next frame.
    fish->Clear(PieceClearData{true});
    EXPECT_EQ(manager.GetElementObject(id), nullptr);
    // The view goes back to its pool with the animator stopped, so its idle does not run on there.
    EXPECT_FALSE(fish->_pieceAnimator->enabled());
}

}  // namespace piece_effect_base_test
}  // namespace m3
