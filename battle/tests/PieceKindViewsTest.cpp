#include "battle/tests/PieceKindStage.h"
#include "battle/views/PieceEffectBase.h"
#include "battle/views/PieceEffect_Chameleon.h"
#include "battle/views/PieceEffect_Dice.h"
#include "battle/views/PieceEffect_Gift.h"
#include "battle/views/PieceNormalColour.h"
#include "battle/views/PieceNormalLevels.h"
#include "battle/views/PieceNormalPlain.h"
#include "battle/views/PieceNormal_Balloon.h"
#include "battle/views/PieceNormal_Shell.h"

#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/scene/MeshRenderer.h"

#include <gtest/gtest.h>

namespace m3 {
namespace piece_kind_views_test {

using test::PieceKindStage;

class PieceKindViewsTest : public PieceKindStage {
protected:
    Pieces* find(PiecesType type, PiecesEffectType effect = PiecesEffectType::PiecesEffect_None) {
        for (std::int32_t column = 0; column < 9; ++column) {
            for (std::int32_t row = 0; row < 9; ++row) {
                Pieces* piece = pieceAt(column, row);
                if (piece == nullptr || piece->EffectType() != effect) continue;
                // A line, bomb or fish piece is found by its effect whatever colour it drew.
                const bool anyColour = effect == PiecesEffectType::PiecesEffect_Bomb ||
                                       effect == PiecesEffectType::PiecesEffect_Fish ||
                                       effect == PiecesEffectType::PiecesEffect_Vertical ||
                                       effect == PiecesEffectType::PiecesEffect_Horizontal;
                if (anyColour || piece->PiecesType.get() == type) return piece;
            }
        }
        return nullptr;
    }
    template <class T>
    T* viewOf(Pieces* piece) {
        return piece != nullptr
                   ? dynamic_cast<T*>(
                         BattleManager::getInstance()->GetElementObject<NormalPieceBase>(piece->ObjUUID()))
                   : nullptr;
    }
    static float alpha(const plat::SkeletonAnimation* skeleton) {
        return skeleton != nullptr && skeleton->skeleton() != nullptr ? skeleton->skeleton()->alpha : -1.0f;
    }
    static BattleObjectType particle(EBattleParticleType type) { return toBattleObjectType(type); }
    static BattleObjectType component(EBattleComponentType type) { return toBattleObjectType(type); }
};

// Every placed kind is drawn by its own pooled view (no stand-in), with its sprites by colour and
// level.
TEST_F(PieceKindViewsTest, EveryPlacedKindGetsItsOwnViewWithItsSprites) {
    BattleManager& manager = enterKinds();
    using P = PiecesType;
    using E = PiecesEffectType;
    EXPECT_EQ(manager.NeutralViewCount(), 0u);
    struct Case {
        P type;
        E effect;
        const char* sprite;  // of _pieceSprite, when the kind has one
    };
    const Case cases[] = {
        {P::PiecesType_Walnut, E::PiecesEffect_None, "Pieces_Walnut_3"},
        {P::PiecesType_Liquorice, E::PiecesEffect_None, "Pieces_Liquorice_3"},
        {P::PiecesType_Coin, E::PiecesEffect_None, "Pieces_Coin"},
        {P::PiecesType_CollectA, E::PiecesEffect_None, "Pieces_CollectA"},
        {P::PiecesType_CollectB, E::PiecesEffect_None, "Pieces_CollectB"},
        {P::PiecesType_Balloon, E::PiecesEffect_None, "Item_balloon"},
        {P::PiecesType_A, E::PiecesEffect_Gift, "Effect_Gift_A"},
        {P::PiecesType_D, E::PiecesEffect_Gift, "Effect_Gift_D"},
        {P::PiecesType_A, E::PiecesEffect_Chameleon, "Effect_Chameleon_A"},
        {P::PiecesType_C, E::PiecesEffect_Chameleon, "Effect_Chameleon_C"},
        {P::PiecesType_A, E::PiecesEffect_Bomb, "Effect_Bomb"},
        {P::PiecesType_C, E::PiecesEffect_Fish, "Effect_Fish1A"},
        {P::PiecesType_D, E::PiecesEffect_Vertical, "Effect_Vertical"},
        {P::PiecesType_A, E::PiecesEffect_Horizontal, "Effect_Horizontal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        Pieces* piece = find(c.type, c.effect);
        ASSERT_NE(piece, nullptr);
        NormalPieceBase* view = viewOf<NormalPieceBase>(piece);
        ASSERT_NE(view, nullptr);
        const plat::SpriteRenderer* sprite = nullptr;
        if (auto* basic = dynamic_cast<BasicNormalPiece*>(view)) sprite = basic->_pieceSprite.get();
        if (auto* effect = dynamic_cast<PieceEffectBase*>(view)) sprite = effect->_pieceSprite.get();
        if (auto* balloon = dynamic_cast<PieceNormal_Balloon*>(view)) sprite = balloon->_pieceSprite.get();
        EXPECT_EQ(spriteName(sprite), c.sprite);
    }
    EXPECT_NE(viewOf<PieceNormal_Shell>(find(P::PiecesType_Shell)), nullptr);
    EXPECT_NE(viewOf<PieceEffect_Dice>(find(P::PiecesType_A, E::PiecesEffect_Dice)), nullptr);
    // The colour bomb, placed without a colour.
    bool colourBomb = false;
    for (std::int32_t column = 0; column < 9; ++column)
        for (std::int32_t row = 0; row < 9; ++row)
            if (Pieces* piece = pieceAt(column, row);
                piece != nullptr && piece->EffectType() == E::PiecesEffect_Color)
                colourBomb = colourBomb || viewOf<PieceEffect_Color>(piece) != nullptr;
    EXPECT_TRUE(colourBomb);
}

// The gift's three renderers and the chameleon's two follow the colour; a colour-C chameleon shows
// its piece sprite with our outline for it.
TEST_F(PieceKindViewsTest, GiftAndChameleonSpritesFollowTheirColour) {
    enterKinds();
    auto* gift =
        viewOf<PieceEffect_Gift>(find(PiecesType::PiecesType_D, PiecesEffectType::PiecesEffect_Gift));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(spriteName(gift->_pieceSprite.get()), "Effect_Gift_D");
    EXPECT_EQ(spriteName(gift->_pieceOuterGlowSprite.get()), "Effect_Gift_D_Glow");
    EXPECT_EQ(spriteName(gift->_pieceOutlineSprite.get()), "Effect_Gift_D_Outline");
    auto* chameleon = viewOf<PieceEffect_Chameleon>(
        find(PiecesType::PiecesType_C, PiecesEffectType::PiecesEffect_Chameleon));
    ASSERT_NE(chameleon, nullptr);
    EXPECT_EQ(spriteName(chameleon->_pieceSprite.get()), "Effect_Chameleon_C");
    EXPECT_EQ(spriteName(chameleon->_pieceOutlineSprite.get()), "Effect_Chameleon_C_Outline");
    EXPECT_FALSE(chameleon->_pieceOutlineSprite->node().activeSelf());  // hidden until a highlight
}

// A chameleon matched in a chain of its colour leaves as a plain piece of that colour does: its
// disappear animation, then that colour's burst, and its view goes back to its pool (it used to
// stay on the board after the engine let the piece go).
TEST_F(PieceKindViewsTest, AMatchedChameleonBurstsInItsColourAndLeaves) {
    enterKinds();
    auto* chameleon = viewOf<PieceEffect_Chameleon>(
        find(PiecesType::PiecesType_C, PiecesEffectType::PiecesEffect_Chameleon));
    ASSERT_NE(chameleon, nullptr);
    chameleon->Clear(PieceClearData{true});
    frames(120);
    EXPECT_TRUE(spawned(particle(EBattleParticleType::Effect_Piece_C)));
    EXPECT_FALSE(spawned(particle(EBattleParticleType::Effect_Piece_A)));
    EXPECT_TRUE(returned(component(EBattleComponentType::PieceEffect_Chameleon)));
}

// The gift sorts only its sprite; cleared, it bursts in its colour with its sound and leaves.
TEST_F(PieceKindViewsTest, AGiftSortsItsSpriteOnlyAndBurstsInItsColour) {
    enterKinds();
    auto* gift =
        viewOf<PieceEffect_Gift>(find(PiecesType::PiecesType_D, PiecesEffectType::PiecesEffect_Gift));
    ASSERT_NE(gift, nullptr);
    gift->SetSortingOrder(-470, true);
    EXPECT_EQ(gift->_pieceSprite->sortingOrder(), -9400);
    EXPECT_EQ(gift->_pieceOuterGlowSprite->sortingOrder(), -9560);  // the template's
    EXPECT_EQ(gift->_pieceOutlineSprite->sortingOrder(), -9560);
    gift->Clear(PieceClearData{});
    EXPECT_TRUE(spawned(particle(EBattleParticleType::Effect_Giftbox_D)));
    EXPECT_FALSE(spawned(particle(EBattleParticleType::Effect_Giftbox_A)));
    EXPECT_TRUE(sounded("sfx_giftbox_match"));
    EXPECT_TRUE(returned(component(EBattleComponentType::PieceEffect_Gift)));
}

// Coins and the two collectables leave at once: a coin with a light pulse, both collectables with
// the one collect sound.
TEST_F(PieceKindViewsTest, CoinsAndCollectablesLeaveAtOnce) {
    enterKinds();
    struct Case {
        PiecesType type;
        EBattleComponentType view;
        bool pulse;
        bool sound;
    };
    const Case cases[] = {
        {PiecesType::PiecesType_Coin, EBattleComponentType::PieceNormal_Coin, true, false},
        {PiecesType::PiecesType_CollectA, EBattleComponentType::PieceNormal_CollectA, false, true},
        {PiecesType::PiecesType_CollectB, EBattleComponentType::PieceNormal_CollectB, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        watch.clear();
        auto* view = viewOf<BasicNormalPiece>(find(c.type));
        ASSERT_NE(view, nullptr);
        view->Clear(PieceClearData{true});
        EXPECT_TRUE(returned(component(c.view)));
        EXPECT_EQ(!watch.pulses.empty(), c.pulse);
        EXPECT_EQ(sounded("sfx_collecta"), c.sound);
        EXPECT_FALSE(traced("anim", "Ani_Pieces_Disappear"));  // none plays the disappear animation
    }
}

// Walnut and liquorice by the level the view records after each hit: the particle, the sound,
// the sprite of the new level, and the last hit takes them away.
TEST_F(PieceKindViewsTest, WalnutAndLiquoriceStepDownByLevel) {
    enterKinds();
    struct Step {
        std::int32_t levelAfter;  // the engine piece's level after the hit
        const char* sprite;       // "" once gone
        const char* sound;
        bool particle;
    };
    struct Case {
        PiecesType type;
        EBattleComponentType view;
        EBattleParticleType small;
        EBattleParticleType last;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {PiecesType::PiecesType_Walnut,
         EBattleComponentType::PieceNormal_Walnut,
         EBattleParticleType::Effect_Walnut,
         EBattleParticleType::Effect_Walnut,
         {{2, "Pieces_Walnut_2", "sfx_pieces_walnut3", true},
          {1, "Pieces_Walnut_1", "sfx_pieces_walnut2", true},
          {0, "", "sfx_pieces_walnut", true}}},
        {PiecesType::PiecesType_Liquorice,
         EBattleComponentType::PieceNormal_Liquorice,
         EBattleParticleType::Effect_Liquorice_2_3,
         EBattleParticleType::Effect_Liquorice_1,
         {{2, "Pieces_Liquorice_2", "sfx_liquorice", true},
          {1, "Pieces_Liquorice_1", "sfx_liquorice", true},
          {0, "", "sfx_liquorice", true}}},
    };
    for (const Case& c : cases) {
        Pieces* piece = find(c.type);
        ASSERT_NE(piece, nullptr);
        auto* view = viewOf<PieceNormalLevelsBase>(piece);
        ASSERT_NE(view, nullptr);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(std::string(step.sound) + " to " + std::to_string(step.levelAfter));
            watch.clear();
            piece->setItemLevel(step.levelAfter);
            view->Clear(PieceClearData{});
            EXPECT_TRUE(sounded(step.sound));
            const bool gone = step.levelAfter == 0;
            EXPECT_TRUE(spawned(particle(gone ? c.last : c.small)));
            EXPECT_EQ(returned(component(c.view)), gone);
            if (!gone) {
                EXPECT_EQ(spriteName(view->_pieceSprite.get()), step.sprite);
            }
        }
    }
}

// A liquorice hit while its recorded level is 3 or more only sounds.
TEST_F(PieceKindViewsTest, ALiquoriceAboveLevelTwoOnlySounds) {
    enterKinds();
    Pieces* piece = find(PiecesType::PiecesType_Liquorice);
    auto* view = viewOf<PieceNormal_Liquorice>(piece);
    ASSERT_NE(view, nullptr);
    view->OnClear(PieceClearData{}, 3, 3);
    EXPECT_TRUE(sounded("sfx_liquorice"));
    EXPECT_TRUE(watch.spawns.empty());
    EXPECT_EQ(spriteName(view->_pieceSprite.get()), "Pieces_Liquorice_3");
    EXPECT_TRUE(view->node().activeSelf());
}

// The shell: a hit at real level 1 plays "lv_2_1" and its sound, the "start" event puts the
// sparkle of a shell still standing, and it breathes again at its level; the last hit opens it
// out and it leaves when that ends.
TEST_F(PieceKindViewsTest, TheShellStepsOpenByLevelAndLeavesAfterItsOut) {
    enterKinds();
    Pieces* piece = find(PiecesType::PiecesType_Shell);
    auto* shell = viewOf<PieceNormal_Shell>(piece);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->_renderer->sortingOrder(), -340 * 20);
    piece->setItemLevel(1);
    shell->Clear(PieceClearData{});
    EXPECT_TRUE(traced("spine", "lv_2_1"));
    EXPECT_TRUE(sounded("sfx_jewelryBox_disappear"));
    frames(40);  // past the 0.5 s step and its "start" at 0.15 s
    EXPECT_TRUE(spawned(particle(EBattleParticleType::Effect_Shell_3_2)));
    EXPECT_TRUE(traced("spine", "breath_1"));
    EXPECT_FALSE(returned(component(EBattleComponentType::PieceNormal_Shell)));
    watch.clear();
    piece->setItemLevel(0);
    shell->Clear(PieceClearData{});
    EXPECT_TRUE(traced("spine", "out"));
    EXPECT_TRUE(sounded("sfx_jewelryBox_collect"));
    EXPECT_FALSE(returned(component(EBattleComponentType::PieceNormal_Shell)));  // waits for "out"
    frames(45);
    EXPECT_TRUE(spawned(particle(EBattleParticleType::Effect_Shell_Match)));
    EXPECT_TRUE(returned(component(EBattleComponentType::PieceNormal_Shell)));
}

// A shell whose skeleton cannot play leaves at once instead of staying on the board.
TEST_F(PieceKindViewsTest, AShellThatCannotPlayItsOutLeavesAtOnce) {
    enterKinds();
    Pieces* piece = find(PiecesType::PiecesType_Shell);
    auto* shell = viewOf<PieceNormal_Shell>(piece);
    ASSERT_NE(shell, nullptr);
    shell->_skeletonAnimation->node().setActive(false);
    piece->setItemLevel(0);
    shell->Clear(PieceClearData{});
    EXPECT_TRUE(returned(component(EBattleComponentType::PieceNormal_Shell)));
}

// Dice at level 3 hit to level 2 with change colour B: both skeletons step "in_3_2", B fades in
// over 0.4 s from its "start" while A fades out and hides; "sfx_dice_run"; a second clear at the
// same level changes nothing.
TEST_F(PieceKindViewsTest, ADiceStepCrossFadesToItsNewColour) {
    enterKinds();
    Pieces* piece = find(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Dice);
    auto* dice = viewOf<PieceEffect_Dice>(piece);
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->CurLevel(), 3);
    plat::SkeletonAnimation* a = dice->Dice(PiecesType::PiecesType_A);
    plat::SkeletonAnimation* b = dice->Dice(PiecesType::PiecesType_B);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->node().activeSelf());
    EXPECT_FALSE(b->node().activeSelf());
    piece->DiceChangeType = PiecesType::PiecesType_B;
    piece->setItemLevel(2);
    dice->Clear(PieceClearData{});
    EXPECT_EQ(dice->CurLevel(), 2);
    EXPECT_TRUE(traced("spine", "in_3_2"));
    EXPECT_TRUE(sounded("sfx_dice_run"));
    EXPECT_TRUE(a->node().activeSelf());
    EXPECT_TRUE(b->node().activeSelf());
    EXPECT_FLOAT_EQ(alpha(b), 0.0f);
    frames(3);  // before "start" at 0.1 s nothing fades
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);
    EXPECT_FLOAT_EQ(alpha(b), 0.0f);
    frames(18);  // "start", then part of the fade
    EXPECT_GT(alpha(b), 0.0f);
    EXPECT_LT(alpha(b), 1.0f);
    EXPECT_TRUE(a->node().activeSelf());
    frames(30);
    EXPECT_FLOAT_EQ(alpha(b), 1.0f);
    EXPECT_FALSE(a->node().activeSelf());
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);  // back to full for its next showing
    watch.clear();
    dice->Clear(PieceClearData{});  // the same level again
    EXPECT_TRUE(watch.sounds.empty());
    EXPECT_TRUE(b->node().activeSelf());
    EXPECT_FALSE(a->node().activeSelf());
}

// A new colour's skeleton that would never fire "start" switches at once: the old colour does not
// stay showing.
TEST_F(PieceKindViewsTest, ADiceStepWithoutAStartSwitchesAtOnce) {
    enterKinds();
    Pieces* piece = find(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Dice);
    auto* dice = viewOf<PieceEffect_Dice>(piece);
    ASSERT_NE(dice, nullptr);
    plat::SkeletonAnimation* a = dice->Dice(PiecesType::PiecesType_A);
    plat::SkeletonAnimation* b = dice->Dice(PiecesType::PiecesType_B);
    b->setEnabled(false);
    piece->DiceChangeType = PiecesType::PiecesType_B;
    piece->setItemLevel(2);
    dice->Clear(PieceClearData{});
    EXPECT_FALSE(a->node().activeSelf());
    EXPECT_TRUE(b->node().activeSelf());
    EXPECT_FLOAT_EQ(alpha(b), 1.0f);
}

// The dice sorts its six skeletons in its layer and every glow and outline above it.
TEST_F(PieceKindViewsTest, ADiceSortsItsSkeletonsAndItsGlowsAbove) {
    enterKinds();
    auto* dice =
        viewOf<PieceEffect_Dice>(find(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Dice));
    ASSERT_NE(dice, nullptr);
    dice->SetSortingOrder(-479, true);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dice->_dice[i]->node().getComponent<plat::MeshRenderer>()->sortingOrder(), -9580);
        EXPECT_EQ(dice->_outGlow[i]->sortingOrder(), -9560);
        EXPECT_EQ(dice->_outline[i]->sortingOrder(), -9560);
    }
    dice->SetSortingOrder(-390, false);
    EXPECT_EQ(dice->_dice[0]->node().getComponent<plat::MeshRenderer>()->sortingOrder(), -390);
    // The glow of its own colour only, which is then the view's glow.
    dice->ShowOuterGlow(true);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(dice->_outGlow[i]->node().activeSelf(), i == 0);
    EXPECT_EQ(dice->GetOuterGlowSprite(), dice->_outGlow[0].get());
    dice->ShowOuterGlow(false);
    EXPECT_FALSE(dice->_outGlow[0]->node().activeSelf());
}

// A dice hit to 0 opens "out" and then bursts in its colour, leaves and pulses; not from a match
// chain, it skips the disappear animation.
TEST_F(PieceKindViewsTest, ADiceCollectedWithoutADiceTargetBursts) {
    enterKinds();
    Pieces* piece = find(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Dice);
    auto* dice = viewOf<PieceEffect_Dice>(piece);
    ASSERT_NE(dice, nullptr);
    piece->setItemLevel(0);
    dice->Clear(PieceClearData{false});
    EXPECT_TRUE(traced("spine", "out"));
    EXPECT_EQ(dice->CurLevel(), 0);
    EXPECT_FALSE(returned(component(EBattleComponentType::PieceEffect_Dice)));
    frames(40);
    EXPECT_TRUE(spawned(particle(EBattleParticleType::Effect_Piece_A)));
    EXPECT_TRUE(returned(component(EBattleComponentType::PieceEffect_Dice)));
    EXPECT_FALSE(watch.pulses.empty());
    EXPECT_FALSE(traced("anim", "Ani_Pieces_Disappear"));
}

// A dice whose skeleton cannot play "out" goes on at once: no ghost stays on the board.
TEST_F(PieceKindViewsTest, ADiceThatCannotPlayItsOutIsCollectedAtOnce) {
    enterKinds();
    Pieces* piece = find(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Dice);
    auto* dice = viewOf<PieceEffect_Dice>(piece);
    ASSERT_NE(dice, nullptr);
    dice->Dice(PiecesType::PiecesType_A)->setEnabled(false);
    piece->setItemLevel(0);
    dice->Clear(PieceClearData{false});
    EXPECT_TRUE(returned(component(EBattleComponentType::PieceEffect_Dice)));
}

// A sprite name without art leaves the plain quad in grey, logged once however often it is asked
// for; art found again brings the renderer's own colour back.
TEST_F(PieceKindViewsTest, AMissingSpriteIsAGreyQuadLoggedOnce) {
    enterKinds();
    auto* gift =
        viewOf<PieceEffect_Gift>(find(PiecesType::PiecesType_D, PiecesEffectType::PiecesEffect_Gift));
    ASSERT_NE(gift, nullptr);
    plat::SpriteRenderer* renderer = gift->_pieceSprite.get();
    clearLogs();
    for (int i = 0; i < 3; ++i) BattleEntityBase::LoadSprite(renderer, "Effect_Gift_Z");
    EXPECT_EQ(renderer->sprite(), nullptr);
    EXPECT_FLOAT_EQ(renderer->color().r, BattleEntityBase::kMissingSpriteGrey);
    EXPECT_FLOAT_EQ(renderer->color().b, BattleEntityBase::kMissingSpriteGrey);
    int lines = 0;
    for (const std::string& line : logged_)
        lines += line.find("no sprite Effect_Gift_Z") != std::string::npos;
    EXPECT_EQ(lines, 1);
    BattleEntityBase::LoadSprite(renderer, "Effect_Gift_D");
    EXPECT_EQ(spriteName(renderer), "Effect_Gift_D");
    EXPECT_FLOAT_EQ(renderer->color().r, 1.0f);
}

class PieceKindDiceTargetTest : public PieceKindViewsTest {};

// On a level that counts dice, a collected dice flies to its counter: no burst particle.
TEST_F(PieceKindDiceTargetTest, ADiceCollectedOnALevelThatCountsDiceHasNoBurst) {
    enterKinds(test::kindLevel("[51, 2, 7, 5, 8, 5]"));
    Pieces* piece = find(PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_Dice);
    auto* dice = viewOf<PieceEffect_Dice>(piece);
    ASSERT_NE(dice, nullptr);
    piece->setItemLevel(0);
    dice->Clear(PieceClearData{false});
    frames(40);
    EXPECT_TRUE(returned(component(EBattleComponentType::PieceEffect_Dice)));
    EXPECT_FALSE(spawned(particle(EBattleParticleType::Effect_Piece_A)));
}

// The shipped controllers hold every state the views ask for, one-shot where a view waits on its
// end and looping where it idles; the skeletons hold their animations, and the steps a view
// waits on fire "start".
TEST(PieceViewDataTest, ControllersAndSkeletonsHoldTheNamedStatesAndEvents) {
    const std::filesystem::path views = std::filesystem::path(M3_SOURCE_DIR) / "assets/battle/views";
    const std::filesystem::path skeletons = std::filesystem::path(M3_SOURCE_DIR) / "assets/battle/skeletons";
    struct State {
        const char* controller;
        const char* state;
        bool loop;
    };
    const State states[] = {
        {"Piece_Common_Controller", "Ani_Pieces_Disappear", false},
        {"Piece_Common_Controller", "pieces_shake", true},
        {"Piece_Common_Controller", "Ani_Pieces_Drop_Down", false},
        {"Piece_Common_Controller", "Ani_Pieces_Drop_LeftDown", false},
        {"Piece_Common_Controller", "Ani_Pieces_Turn_RightUp", false},
        {"Piece_Shade_Controller", "Ani_BattlePieces_ShadeIn", false},
        {"Piece_Outline_Controller", "Piecesalpha_Ani", true},
        {"Piece_Effect_Controller", "pieces_bomb_Anim", true},
        {"Piece_Effect_Controller", "Ani_Pieces_Idle_Color_new", true},
        {"Piece_Effect_Controller", "pieces_fish_remind_Anim", false},
        {"Piece_Effect_Controller", "Chess_Line_Vertical_remind_Anim", false},
        {"Fly_Coin_Controller", "Ani_BattleCoin05", false},
        {"Fly_Mail_Controller", "element_mail_ani", false},
    };
    for (const State& s : states) {
        SCOPED_TRACE(std::string(s.controller) + " " + s.state);
        auto made = plat::AnimatorController::fromJson(
            test::readAsset(views / (std::string(s.controller) + ".json")));
        ASSERT_TRUE(made.ok()) << (made.ok() ? std::string() : made.error());
        const plat::AnimatorStateData* state = made.value()->state(s.state);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->loop, s.loop);
        EXPECT_GT(state->length, 0.0f);
    }
    struct Animation {
        const char* skeleton;
        const char* animation;
        bool start;  // fires "start"
    };
    const Animation animations[] = {
        {"Piece_Shell", "breath_3", false},  {"Piece_Shell", "lv_3_2", true},
        {"Piece_Shell", "lv_2_1", true},     {"Piece_Shell", "out", true},
        {"Piece_Dice_A", "breath_3", false}, {"Piece_Dice_F", "in_3_2", true},
        {"Piece_Dice_C", "in_2_1", true},    {"Piece_Dice_B", "out", false},
        {"Piece_Glove", "breath", false},    {"Piece_Glove", "out", false},
    };
    for (const Animation& a : animations) {
        SCOPED_TRACE(std::string(a.skeleton) + " " + a.animation);
        auto made = plat::SkeletonData::fromJson(
            test::readAsset(skeletons / (std::string(a.skeleton) + ".skel.json")));
        ASSERT_TRUE(made.ok()) << (made.ok() ? std::string() : made.error());
        const plat::SkeletonAnimationData* animation = made.value()->findAnimation(a.animation);
        ASSERT_NE(animation, nullptr);
        EXPECT_GT(animation->duration, 0.0f);
        bool fires = false;
        for (const auto& event : animation->events) fires = fires || event.name == "start";
        EXPECT_EQ(fires, a.start);
    }
}

}  // namespace piece_kind_views_test
}  // namespace m3
