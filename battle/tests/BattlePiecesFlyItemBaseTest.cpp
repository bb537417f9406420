/*
 * Checks how a fly sprite keeps its shadow in step with it: sorting, resetting and loading sprites
 * by name. The fixture ships a small sprite bundle, starts the resource manager and puts a sprite
 * loader in the scene, then builds a view with its renderers and animators wired by hand. A last
 * test leaves out the shadow and both animators to show that these parts are optional.
 */
#include "battle/views/BattlePiecesFlyItemBase.h"

#include "resources/SpriteLoader.h"
#include "resources/tests/ResourceFixture.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace m3 {
namespace battle_pieces_fly_item_base_test {

// Adds nothing to the base; it gives the tests a concrete type that can be attached to a node.
class FlySprite : public plat::Cloneable<FlySprite, BattlePiecesFlyItemBase> {};

// A fly sprite with its sprite, animator, shadow and shadow animator, and a sprite bundle.
class BattlePiecesFlyItemBaseTest : public test::ResourceFixture {
protected:
    // The bundle is declared and shipped before the manager starts, and the loader component
    // exists before a test asks for a sprite by name.
    BattlePiecesFlyItemBaseTest() {
        bundle({"sprites.ab",
                {{"battle/Shade_Fly.png", test::tinyPng()}, {"battle/Pieces_A.png", test::tinyPng()}}});
        ship();
        startManager();
        platform().scenes().activeScene().createRoot("SpriteLoader").addComponent<SpriteLoader>();
        plat::Node& node = platform().scenes().activeScene().createRoot("Fly");
        view = &node.addComponent<FlySprite>();
        view->_sprite = plat::Ref<plat::SpriteRenderer>(node.addComponent<plat::SpriteRenderer>());
        view->_animator = plat::Ref<plat::Animator>(node.addComponent<plat::Animator>());
        plat::Node& shade = node.createChild("Shade");
        view->_shadeSprite = plat::Ref<plat::SpriteRenderer>(shade.addComponent<plat::SpriteRenderer>());
        view->_shadeAnimator = plat::Ref<plat::Animator>(shade.addComponent<plat::Animator>());
    }
    // Points at the component on the "Fly" node and does not own it.
    FlySprite* view = nullptr;
};

TEST_F(BattlePiecesFlyItemBaseTest, TheShadowSortsOneBelowTheSprite) {
    // The one is taken off after the multiplication: -479 * 20 - 1 = -9581, not (-479 - 1) * 20 =
    // -9600. Without the flag the shadow gets -480, so it stays directly under the sprite in
    // either band.
    const struct {
        std::int32_t order;
        bool multiplication;
        std::int32_t sprite;
        std::int32_t shade;
    } cases[] = {{-479, true, -9580, -9581}, {-479, false, -479, -480}, {12, true, 240, 239}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + (c.multiplication ? " x20" : ""));
        view->SetSortingOrder(c.order, c.multiplication);
        EXPECT_EQ(view->_sprite->sortingOrder(), c.sprite);
        EXPECT_EQ(view->_shadeSprite->sortingOrder(), c.shade);
    }
}

TEST_F(BattlePiecesFlyItemBaseTest, AResetStillsBothAnimatorsAndTheShadowTakesNamedSprites) {
    // Both are switched on first, so that finding them off afterwards can be put down to the
    // reset.
    view->_animator->setEnabled(true);
    view->_shadeAnimator->setEnabled(true);
    view->ResetData();
    EXPECT_FALSE(view->_animator->enabled());
    EXPECT_FALSE(view->_shadeAnimator->enabled());

    // The name carries neither folder nor extension: "Shade_Fly" finds battle/Shade_Fly.png in the
    // bundle.
    view->LoadShadeSprite("Shade_Fly");
    // Stops the test on a failed load, since the next line reads through this pointer.
    ASSERT_NE(view->_shadeSprite->sprite(), nullptr);
    EXPECT_EQ(view->_shadeSprite->sprite()->name, "Shade_Fly");
    view->LoadShadeSprite("");  // nothing named: the shadow keeps its sprite
    ASSERT_NE(view->_shadeSprite->sprite(), nullptr);
    EXPECT_EQ(view->_shadeSprite->sprite()->name, "Shade_Fly");
    view->LoadSprite("Pieces_A");  // the sprite itself, apart from the shadow
    EXPECT_EQ(view->_sprite->sprite()->name, "Pieces_A");
    EXPECT_EQ(view->_shadeSprite->sprite()->name, "Shade_Fly");
}

// Without a shadow or its animator the fly sprite's calls still work on the sprite alone.
TEST_F(BattlePiecesFlyItemBaseTest, AFlySpriteWithoutAShadowSortsAndResetsItsSprite) {
    plat::Node& node = platform().scenes().activeScene().createRoot("Bare");
    // Only the sprite reference is set below; the shadow and both animators stay unset.
    FlySprite& bare = node.addComponent<FlySprite>();
    bare._sprite = plat::Ref<plat::SpriteRenderer>(node.addComponent<plat::SpriteRenderer>());
    bare.SetSortingOrder(-300, true);
    EXPECT_EQ(bare._sprite->sortingOrder(), -6000);
    // Neither this call nor the next has a result to check. The test passes if both return without
    // reaching through the unset references.
    bare.ResetData();
    bare.LoadShadeSprite("Shade_Fly");
}

}  // namespace battle_pieces_fly_item_base_test
}  // namespace m3
