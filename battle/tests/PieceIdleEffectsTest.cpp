/*
 * Drives BattleManager on a staged board and reads the results back from scene nodes, components
 * and the recorded animation names. Each test enters the board through enterWithPieces and then
 * calls the manager it returns, so level text has to be stored before that call. The look-up and
 * ice box tests work on the board's own views, while the idle test plays on bare views built by
 * hand with just the child nodes it needs. Time moves on by explicit frames() calls, which lets a
 * test check an animation both at its start and part way through.
 */
#include "battle/tests/PieceViewStage.h"
#include "battle/views/BasicNormalPiece.h"
#include "battle/views/NeutralPieceView.h"
#include "battle/views/PieceEffectBase.h"

#include "ui/effects/SpriteRenderAnimation.h"

#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace m3 {
namespace piece_idle_effects_test {

// Holds for a rotation about z alone, where z and w are the sine and cosine of half the angle: a
// turn of -90 gives -0.707 and 0.707, atan2 gives -45 degrees, and doubling restores -90.
float zDegrees(plat::Quat q) {
    return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
}

// The board's look-up of a cell's piece view, the ice box that rides a re-skinned piece, and the
// frame and animator idles of the special pieces.
class PieceIdleEffectsTest : public test::PieceViewStage {
protected:
    // A bare view with the two frame targets the idles name.
    NeutralPieceView& frameView(const std::string& name) {
        plat::Node& node = platform().scenes().activeScene().createRoot(name);
        node.createChild("Sprite").addComponent<plat::SpriteRenderer>();
        node.createChild("sprite_pieces").createChild("sprite_line").addComponent<plat::SpriteRenderer>();
        return node.addComponent<NeutralPieceView>();
    }
    // Counts from 0, so 30 names with two digits run from "00" to "29", and 11 without padding run
    // from "0" to "10".
    static std::vector<std::string> names(const std::string& prefix, int count, bool twoDigits) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(prefix + (twoDigits && i < 10 ? "0" : "") + std::to_string(i));
        return out;
    }
};

TEST_F(PieceIdleEffectsTest, ACellsNormalPieceViewIsFoundAndNothingElse) {
    BattleManager& manager = enterWithPieces();
    EXPECT_EQ(manager.GetNormalPieces(3, 3), viewAt(3, 3));
    // The equality above would also hold if both sides were null.
    EXPECT_NE(manager.GetNormalPieces(3, 3), nullptr);
    EXPECT_EQ(manager.GetNormalPieces(-1, 3), nullptr);
    EXPECT_EQ(manager.GetNormalPieces(3, 40), nullptr);
    // A piece shown by a stand-in is not a normal piece view.
    Pieces* piece = pieceAt(6, 6);
    piece->PiecesType = PiecesType::PiecesType_Color;
    manager.UpdatePiece(piece);
    // The piece still has a view, so the null below comes from the kind of view and not from an
    // empty cell.
    EXPECT_NE(manager.GetElementObject(piece->ObjUUID()), nullptr);
    EXPECT_EQ(manager.GetNormalPieces(6, 6), nullptr);
}

TEST_F(PieceIdleEffectsTest, TheColourAndLineIdlesLoopTheirFramesAndTheLineTurnsByItsKind) {
    BattleManager& manager = enterWithPieces({}, true, boardArt());
    NeutralPieceView& colour = frameView("Colour");
    manager.PlayColorIdleEffect(&colour);
    auto* frames20 = colour.node().find("Sprite")->getComponent<SpriteRenderAnimation>();
    ASSERT_NE(frames20, nullptr);
    EXPECT_EQ(frames20->SpriteFrames, names("spine_chess_color-breath_", 30, true));
    EXPECT_EQ(frames20->FPS, 20.0f);
    EXPECT_TRUE(frames20->Loop);
    EXPECT_TRUE(frames20->CheckIsPlaying());
    auto* shown = colour.node().find("Sprite")->getComponent<plat::SpriteRenderer>();
    ASSERT_NE(shown->sprite(), nullptr);
    EXPECT_EQ(shown->sprite()->name, "spine_chess_color-breath_00");
    frames(40);  // two thirds of a second: frame 12 or so, on the renderer too
    // 40 frames at 60 a second and 20 sprites a second come to about 13, so the bound leaves slack
    // and the 30-frame loop has not wrapped.
    EXPECT_GT(frames20->currentFrame(), 5);
    EXPECT_EQ(shown->sprite()->name, frames20->shownSprite());

    struct Case {
        PiecesEffectType effect;
        float degrees;
    };
    const Case cases[] = {{PiecesEffectType::PiecesEffect_Vertical, 0.0f},
                          {PiecesEffectType::PiecesEffect_Horizontal, -90.0f}};
    Pieces* piece = pieceAt(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        NeutralPieceView& line = frameView("Line");
        // Starting at 45 shows that the idle sets the angle outright: a vertical line has to be
        // brought back to 0, and a turn added to the old one would leave a horizontal line at -45.
        line.node().transform().setLocalRotation(plat::Quat::fromEuler({0.0f, 0.0f, 45.0f}));
        piece->changePiecesEffect(c.effect);
        manager.PlayLineIdleEffect(&line, piece);
        auto* frames30 = line.node().find("sprite_pieces/sprite_line")->getComponent<SpriteRenderAnimation>();
        ASSERT_NE(frames30, nullptr);
        // Both kinds share the vertical frames; only the node's rotation tells them apart.
        EXPECT_EQ(frames30->SpriteFrames, names("Effect_Vertical_", 11, false));
        EXPECT_EQ(frames30->FPS, 30.0f);
        EXPECT_NEAR(zDegrees(line.node().transform().localRotation()), c.degrees, 1e-3f);
    }
    // Played again, one animation starts over from frame 0.
    manager.PlayColorIdleEffect(&colour);
    EXPECT_EQ(colour.node().find("Sprite")->getComponents<SpriteRenderAnimation>().size(), 1U);
    // The pointer from the first play still serves because the component is reused, and no frames
    // have run since the replay, so the index is exactly 0.
    EXPECT_EQ(frames20->currentFrame(), 0);
    // The fish breathes on its animator.
    watch.clear();
    manager.PlayFishIdleEffect(&colour);
    EXPECT_TRUE(animated("pieces_fish_breath_Anim"));
}

TEST_F(PieceIdleEffectsTest, AnIceBoxRidesThePieceViewThatReplacesItsPiecesView) {
    levels["Level_1"] = test::readLevelFile("elem_passive_ice_box.json");
    BattleManager& manager = enterWithPieces();
    GameDirector& director = GameDirector::getInstance();
    struct Boxed {
        std::int32_t column, row;
        ItemBase* box;
    };
    std::vector<Boxed> boxed;
    for (std::int32_t column = 0; column < 9; ++column) {
        for (std::int32_t row = 0; row < 9; ++row) {
            MatchItem* items = director.itemsAtColumnRow(column, row);
            // Only a box sharing its cell with a piece will do, since the piece is turned into a
            // special one below.
            if (items == nullptr || director.piecesAtColumnRow(column, row) == nullptr) continue;
            for (ItemBase* item : items->getWholeItems())
                if (item != nullptr && item->ItemType == ItemTypeEnum::ItemType_IceBox)
                    boxed.push_back({column, row, item});
        }
    }
    // Guards the fixed indexes 0 and 1 used from here on.
    ASSERT_GE(boxed.size(), 2U);
    // A box of level 0 is spent: it does not ride the new view.
    boxed[1].box->setItemLevel(0);
    const bool attaches[] = {true, false};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        BattlePieceBase* boxView = manager.GetElementObject(boxed[i].box->ObjUUID());
        ASSERT_NE(boxView, nullptr);
        // A scale other than 1 makes the reset visible: the box that attaches returns to 1, the
        // spent one must not.
        boxView->node().transform().setLocalScale({0.5f, 0.5f, 1.0f});
        auto* special =
            makeSpecial<PieceEffectBase>(boxed[i].column, boxed[i].row, PiecesEffectType::PiecesEffect_Bomb);
        ASSERT_NE(special, nullptr);
        // Comparing with the flag checks both ways: box 0 has to be the one held, box 1 must not
        // be.
        EXPECT_EQ(special->IceBox() == boxView, attaches[i]);
        EXPECT_EQ(boxView->node().parent() == &special->_commonAnimator->node(), attaches[i]);
        EXPECT_EQ(boxView->node().transform().localScale().x == 1.0f, attaches[i]);
    }
}

}  // namespace piece_idle_effects_test
}  // namespace m3
