/*
 * Loads effects from a bundle and checks the sorting orders they end up with, and what a failed
 * load returns and logs. The fixture ships one effect with two renderers and one template without
 * a ParticleEntity, and the tests pass both to LoadEffect by name.
 */
#include "ui/effects/EffectLoader.h"

#include "resources/tests/ResourceFixture.h"
#include "ui/effects/ParticleEntity.h"

#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace m3 {
namespace effect_loader_test {

// An effect of two renderers authored at orders 0 and 5, which its data records as their offsets.
constexpr const char* kStar = R"({"format": 1, "root": {"name": "Fx_Star",
  "components": [{"type": "ParticleEntity", "sortingOrders": [0, 5],
                  "renderers": [{"ref": "Spark"}, {"ref": "Glow"}]}],
  "children": [{"name": "Spark", "components": [{"type": "SpriteRenderer", "sortingOrder": 0}]},
               {"name": "Glow", "components": [{"type": "SpriteRenderer", "sortingOrder": 5}]}]}})";

class EffectLoaderTest : public test::ResourceFixture {
protected:
    // The bundle is described and shipped before the manager starts, so the manager has both
    // templates to find.
    EffectLoaderTest() {
        RegisterEffectTemplateTypes(platform().ui());
        bundle({"effects.ab",
                {{"effects/Fx_Star.tmpl.json", kStar},
                 {"effects/Fx_Plain.tmpl.json", test::templateText("Fx_Plain")}}});
        ship();
        manager = &startManager();
    }
    // Index 0 is Spark and index 1 is Glow, following the renderers list in kStar.
    static std::pair<int, int> orders(const ParticleEntity& e) {
        return {e._renderers[0]->sortingOrder(), e._renderers[1]->sortingOrder()};
    }
    ResourceManager* manager = nullptr;
};

TEST_F(EffectLoaderTest, AnEffectIsReBasedByItsOrderOrPlacedBelowItAndLeftAloneWithoutOne) {
    struct Case {
        std::int32_t order;
        bool setMinimum;
        std::pair<int, int> expected;
    };
    // Setting the minimum puts the lowest renderer at 100 and the other 5 above it. Otherwise the
    // highest ends just below 100, at 99, and the lowest 5 under that, at 94. The smallest int32
    // means no order, and the authored 0 and 5 stay.
    const Case cases[] = {{100, true, {100, 105}},
                          {100, false, {94, 99}},
                          {std::numeric_limits<std::int32_t>::min(), true, {0, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        ParticleEntity* effect = LoadEffect(*manager, "Fx_Star", nullptr, c.order, c.setMinimum);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(orders(*effect), c.expected);
        EXPECT_TRUE(effect->node().activeInHierarchy());
    }
}

TEST_F(EffectLoaderTest, AnUnknownEffectOrOneWithoutAParticleEntityGivesNothing) {
    EXPECT_EQ(LoadEffect(*manager, "Fx_Missing"), nullptr);
    EXPECT_TRUE(logs.contains("LoadEffect failed,Fx_Missing is not exist!"));
    // Fx_Plain does exist, so it gets past the first check and fails on the component, with a
    // different message.
    EXPECT_EQ(LoadEffect(*manager, "Fx_Plain"), nullptr);
    EXPECT_TRUE(logs.contains("LoadEffect failed,Fx_Plain do not have component ParticleEntity!"));
}

}  // namespace effect_loader_test
}  // namespace m3
