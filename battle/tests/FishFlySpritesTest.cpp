/*
 * Checks three kinds of flying view: the draw order of a sprite and its shadow, an animator
 * switched on by a reset, and a timed hop to a target. The first two tests build their view by
 * hand under a root node and fill its renderer or animator fields directly. The third takes its
 * view from the pool, because its completion has to look at the pool's own bookkeeping.
 */
#include "battle/views/FishFlySprites.h"

#include "battle/tests/PieceViewStage.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace m3 {
namespace fish_fly_sprites_test {

constexpr BattleObjectType kCollectionCreatorFly = 171;

class FishFlySpritesTest : public test::PieceViewStage {};

TEST_F(FishFlySpritesTest, AFishDrawsItsShadowOneOrderBelowItself) {
    enterWithPieces();
    plat::Node& node = platform().scenes().activeScene().createRoot("Fish");
    FishFlySprite& fish = node.addComponent<FishFlySprite>();
    fish._sprite =
        plat::Ref<plat::SpriteRenderer>(node.createChild("Sprite").addComponent<plat::SpriteRenderer>());
    // Without a shadow only the sprite is set.
    fish.SetSortingOrder(-250, true);
    EXPECT_EQ(fish._sprite->sortingOrder(), -5000);
    fish._shadeSprite =
        plat::Ref<plat::SpriteRenderer>(node.createChild("Shade").addComponent<plat::SpriteRenderer>());
    struct Case {
        std::int32_t order;
        bool multiplication;
        std::int32_t sprite, shade;
    };
    // The flag scales by 20 before the shadow's one is taken off: -250 gives -5000 and -5001,
    // where subtracting first would give -5020. Zero scales to itself, so its shadow still lands
    // on -1.
    const Case cases[] = {{-250, true, -5000, -5001}, {7, false, 7, 6}, {0, true, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        fish.SetSortingOrder(c.order, c.multiplication);
        EXPECT_EQ(fish._sprite->sortingOrder(), c.sprite);
        EXPECT_EQ(fish._shadeSprite->sortingOrder(), c.shade);
    }
}

TEST_F(FishFlySpritesTest, AMoveLineTipAnimatesAsSoonAsItIsTaken) {
    enterWithPieces();
    plat::Node& node = platform().scenes().activeScene().createRoot("Tip");
    MoveLineTips& tip = node.addComponent<MoveLineTips>();
    plat::Animator& animator = node.createChild("Animator").addComponent<plat::Animator>();
    // Off beforehand, so that the enabled state checked below can only come from the reset.
    animator.setEnabled(false);
    tip._animator = plat::Ref<plat::Animator>(animator);
    tip.ResetData();
    EXPECT_TRUE(animator.enabled());
}

TEST_F(FishFlySpritesTest, ACollectionCreatorSpriteHopsToItsTargetThenGoesBackBeforeItsCompletion) {
    levels["Level_1"] = test::readLevelFile("elem_collection_creator.json");
    enterWithPieces({{"CollectionCreatorFlySprite",
                      test::spriteViewTemplate("CollectionCreatorFlySprite", "CollectionCreatorFlySprite")}});
    auto* sprite = pools().SpawnComponent<CollectionCreatorFlySprite>(kCollectionCreatorFly, true);
    ASSERT_NE(sprite, nullptr);
    const plat::Vec3 from = BattleHelper::GetPos(1, 1, 0.0f);
    const plat::Vec3 to = BattleHelper::GetPos(5, 1, 0.0f);
    sprite->node().transform().setLocalPosition(from);
    bool ended = false;
    bool backFirst = false;
    sprite->Fly(to, [&] {
        ended = true;
        // Read inside the completion, since a look after the flight could not tell which came
        // first. Zero here means the sprite had already left the spawned set when the callback
        // ran.
        backFirst = pools().SpawnOrder(*sprite) == 0;
    });
    const float hop = 2.0f * EngineContext::current().config().Cof_TileHeight;
    float highest = from.y;
    // Still flying after 29 frames and ended after 32, so the end must fall on frame 30, 31 or 32.
    // The height is sampled once a frame and can miss the exact peak, hence the 5% tolerance
    // below.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        highest = std::max(highest, sprite->node().transform().localPosition().y);
    }
    EXPECT_FALSE(ended);
    EXPECT_NEAR(highest - from.y, hop, hop * 0.05f);
    frames(3);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(backFirst);
    // The sprite is back in its pool by now, so these checks also need the return to leave its
    // position alone.
    EXPECT_NEAR(sprite->node().transform().localPosition().x, to.x, 1e-3f);
    EXPECT_NEAR(sprite->node().transform().localPosition().y, to.y, 1e-3f);
}

}  // namespace fish_fly_sprites_test
}  // namespace m3
