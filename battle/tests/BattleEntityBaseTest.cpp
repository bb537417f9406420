#include "battle/views/BattleEntityBase.h"

#include "battle/BattleHelper.h"

#include "resources/SpriteLoader.h"
#include "resources/tests/ResourceFixture.h"

#include "platform/base/Random.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Sprite.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace m3 {
namespace battle_entity_base_test {

class Entity : public plat::Cloneable<Entity, BattleEntityBase> {};

// Degrees about z of a rotation about z alone.
float zDegrees(plat::Quat q) {
    return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
}

// A game whose sprite bundle holds a few piece and element sprites, with the sprite loader up.
class BattleEntityBaseTest : public test::ResourceFixture {
protected:
    BattleEntityBaseTest() {
        std::vector<File> sprites;
        for (const char* name :
             {"Pieces_E", "Pieces_Walnut_3", "Effect_Gift_B", "Item_IceCake_2", "Item_Snow_4"})
            sprites.push_back({std::string("battle/") + name + ".png", test::tinyPng()});
        bundle({"sprites.ab", sprites});
        ship();
        startManager();
        platform().scenes().activeScene().createRoot("SpriteLoader").addComponent<SpriteLoader>();
        BattleHelper::SetUseNewPieces(false);
    }
    plat::SpriteRenderer& renderer(const std::string& name) {
        return platform().scenes().activeScene().createRoot(name).addComponent<plat::SpriteRenderer>();
    }
    Entity& entity(const std::string& name) {
        return platform().scenes().activeScene().createRoot(name).addComponent<Entity>();
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchUUIDCreator ids_;
};

// The draws come from the given source: the same seed turns two entities alike, every angle is
// about z alone, within 0 to 180 degrees, and the draws spread over that range.
TEST_F(BattleEntityBaseTest, RandomAnglesAreSeededTurnsAboutZFromZeroTo180Degrees) {
    plat::Random first(42);
    plat::Random second(42);
    plat::Random expected(42);
    Entity& a = entity("A");
    Entity& b = entity("B");
    float lowest = 360.0f;
    float highest = -360.0f;
    for (int i = 0; i < 400; ++i) {
        a.SetRandomEulerAngles(first);
        b.SetRandomEulerAngles(second);
        const plat::Quat q = a.node().transform().localRotation();
        ASSERT_EQ(q, b.node().transform().localRotation());
        EXPECT_NEAR(q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.y, 0.0f, 1e-6f);
        const float degrees = zDegrees(q);
        EXPECT_NEAR(degrees, expected.range(0.0f, 180.0f), 1e-3f);
        lowest = std::min(lowest, degrees);
        highest = std::max(highest, degrees);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LT(highest, 180.0f + 1e-3f);
    EXPECT_LT(lowest, 10.0f);
    EXPECT_GT(highest, 170.0f);
}

// Each overload names the sprite as the battle names that piece or element, and an object or kind
// without a sprite name leaves the renderer's sprite as it was.
TEST_F(BattleEntityBaseTest, SpriteOverloadsLoadTheSpriteNamedForThePieceOrElement) {
    Pieces walnut(ids_);
    walnut.PiecesType = PiecesType::PiecesType_Walnut;
    walnut.setItemLevel(3);
    Pieces gift(ids_);
    gift.PiecesType = PiecesType::PiecesType_B;
    gift.changePiecesEffect(PiecesEffectType::PiecesEffect_Gift);
    ItemBase ice(ids_, ItemTypeEnum::ItemType_IceCake, 2);
    ItemBase fence(ids_, ItemTypeEnum::ItemType_Fence, 1);
    using Load = std::function<void(plat::SpriteRenderer*)>;
    const struct {
        const char* what;
        Load load;
        const char* expected;  // the sprite after the call
    } cases[] = {
        {"a piece", [&](plat::SpriteRenderer* r) { BattleEntityBase::LoadSprite(r, &walnut); },
         "Pieces_Walnut_3"},
        {"a piece with an effect", [&](plat::SpriteRenderer* r) { BattleEntityBase::LoadSprite(r, &gift); },
         "Effect_Gift_B"},
        {"a colour and level",
         [](plat::SpriteRenderer* r) { BattleEntityBase::LoadSprite(r, PiecesType::PiecesType_E, 1); },
         "Pieces_E"},
        {"an element", [&](plat::SpriteRenderer* r) { BattleEntityBase::LoadSprite(r, &ice); },
         "Item_IceCake_2"},
        {"an element kind and level",
         [](plat::SpriteRenderer* r) { BattleEntityBase::LoadSprite(r, ItemTypeEnum::ItemType_Snow, 4); },
         "Item_Snow_4"},
        {"an element without a sprite name keeps the last",
         [&](plat::SpriteRenderer* r) { BattleEntityBase::LoadSprite(r, &fence); }, "Item_Snow_4"},
        {"no piece keeps the last",
         [](plat::SpriteRenderer* r) {
             BattleEntityBase::LoadSprite(r, static_cast<const Pieces*>(nullptr));
         },
         "Item_Snow_4"},
    };
    plat::SpriteRenderer& target = renderer("Target");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.load(&target);
        ASSERT_NE(target.sprite(), nullptr);
        EXPECT_EQ(target.sprite()->name, c.expected);
    }
    BattleEntityBase::LoadSprite(nullptr, &walnut);  // no renderer: nothing to load into
}

}  // namespace battle_entity_base_test
}  // namespace m3
