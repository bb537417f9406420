/*
 * Checks how an effect's entity orders, times, scales and destroys the renderers and particle
 * systems handed to it. A test typically builds children under one root, passes pointers to the
 * entity, calls SetData and then drives the entity and reads the results back from the scene.
 * SetData has to come after the lists are set, because it records the authored orders and the
 * emitter lengths from them. Time passes only when the headless runner is advanced, so lifetimes
 * are counted in frames of known length.
 */
#include "ui/effects/ParticleEntity.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SortingGroup.h"
#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace m3 {
namespace particle_entity_test {

class ParticleEntityTest : public ::testing::Test {
protected:
    ParticleEntityTest() {
        root = &runner.platform().scenes().activeScene().createRoot("Fx");
        entity = &root->addComponent<ParticleEntity>();
    }
    // Renderers with the authored orders, one child each.
    std::vector<plat::Renderer*> renderers(std::vector<int> orders) {
        std::vector<plat::Renderer*> out;
        for (int o : orders) {
            auto& r = root->createChild("R" + std::to_string(o)).addComponent<plat::ParticleSystemRenderer>();
            r.setSortingOrder(o);
            out.push_back(&r);
        }
        return out;
    }
    plat::ParticleSystem& emitter(float delay, float duration, float lifetime, bool loop = false) {
        auto& p = root->createChild("P").addComponent<plat::ParticleSystem>();
        p.startDelay = delay;
        p.duration = duration;
        p.startLifetime = lifetime;
        p.loop = loop;
        // Left on, a system could start by itself, and isPlaying would no longer show that the
        // entity played it.
        p.playOnAwake = false;
        return p;
    }
    std::vector<int> orders(const std::vector<plat::Renderer*>& rs) {
        std::vector<int> out;
        for (const plat::Renderer* r : rs) out.push_back(r->sortingOrder());
        return out;
    }

    plat::HeadlessRunner runner;
    plat::Node* root = nullptr;
    ParticleEntity* entity = nullptr;
};

TEST_F(ParticleEntityTest, ReBasingKeepsTheAuthoredSpacing) {
    const auto rs = renderers({0, 2, 5});
    entity->SetRenderers(rs);
    entity->SetData();
    // The base is the order minus 1 minus the highest current order, 100 - 1 - 5 = 94, and each
    // renderer gets the base plus its authored offset.
    entity->SetMaxSortingOrder(100);
    EXPECT_EQ(orders(rs), (std::vector<int>{94, 96, 99}));
    EXPECT_EQ(entity->MaxSortingOrder(), 99);
    entity->SetSortingOrder(100);
    EXPECT_EQ(orders(rs), (std::vector<int>{100, 102, 105}));
    // Placing measures the current top (105) but re-bases from the authored offsets, so only a
    // fresh effect ends just below the order.
    entity->SetMaxSortingOrder(100);
    // The base is now 100 - 1 - 105 = -6, to which the authored 0, 2 and 5 are added.
    EXPECT_EQ(orders(rs), (std::vector<int>{-6, -4, -1}));
}

TEST_F(ParticleEntityTest, MeshRenderersAreOrderedThroughTheirSortingGroupAndOneWithoutIsReported) {
    auto rs = renderers({0, 4});
    plat::Node& grouped = root->createChild("Glow");
    auto& withGroup = grouped.addComponent<plat::MeshRenderer>();
    withGroup.setSortingOrder(50);
    auto& group = grouped.addComponent<plat::SortingGroup>();
    group.setSortingOrder(2);
    auto& bare = root->createChild("Trail").addComponent<plat::MeshRenderer>();
    bare.setSortingOrder(7);
    rs.push_back(&withGroup);
    rs.push_back(&bare);
    entity->SetRenderers(rs);
    entity->SetData();
    // For a mesh the recorded order is its group's 2, not the renderer's own 50. Without a group a
    // 0 holds the place, so the list stays index for index with the renderers.
    EXPECT_EQ(entity->_sortingOrders, (std::vector<int32_t>{0, 4, 2, 0}));
    EXPECT_TRUE(runner.platform().log().contains("particle Fx - Trail dose not have SortingGroup"));
    EXPECT_EQ(runner.platform().log().count(plat::LogLevel::Error), 1u);

    entity->SetSortingOrder(100);
    EXPECT_EQ(orders(rs), (std::vector<int>{100, 104, 50, 7})) << "mesh renderers keep their own orders";
    EXPECT_EQ(group.sortingOrder(), 102);
    // The group's order places the mesh between the two particle renderers.
    std::vector<const plat::Renderer*> drawn;
    for (const plat::DrawEntry& e : plat::buildDrawList(runner.platform()))
        if (e.renderer) drawn.push_back(e.renderer);
    // Ascending order: 7 for the bare mesh, then 100, 102 through the group, and 104.
    EXPECT_EQ(drawn, (std::vector<const plat::Renderer*>{&bare, rs[0], &withGroup, rs[1]}));
}

TEST_F(ParticleEntityTest, RendererPastTheAuthoredOrdersGetsTheBaseAndExtremesClamp) {
    const auto rs = renderers({3, 7});
    entity->SetRenderers(rs);
    entity->SetData();
    auto extra = renderers({1});
    // Added after SetData, so there are three renderers but two recorded orders. The missing
    // offset counts as 0, and the renderer's own order of 1 plays no part.
    entity->_renderers.push_back(plat::Ref<plat::Renderer>(*extra[0]));
    entity->SetSortingOrder(10);
    EXPECT_EQ(entity->_renderers[2].get()->sortingOrder(), 10);
    entity->SetSortingOrder(std::numeric_limits<int32_t>::max());
    // The maximum plus the authored 7 doesn't fit an int32_t, so the sum is held at the limit.
    EXPECT_EQ(rs[1]->sortingOrder(), std::numeric_limits<int32_t>::max());
    // The base itself falls below the range and is held at the minimum before the offset is added,
    // which is why the first renderer ends at the minimum + 3.
    entity->SetMaxSortingOrder(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(rs[0]->sortingOrder(), std::numeric_limits<int32_t>::min() + 3);
}

TEST_F(ParticleEntityTest, WithoutRenderersNothingMovesAndTheMaximumIsZero) {
    entity->SetData();
    entity->SetSortingOrder(50);
    entity->SetMaxSortingOrder(50);
    EXPECT_EQ(entity->MaxSortingOrder(), 0);
    entity->SetLocalScale(2.0f, false);
    EXPECT_EQ(root->transform().localScale().x, 2.0f);
}

TEST_F(ParticleEntityTest, AOneShotLastsItsLongestEmitterAndIsDestroyedAfterIt) {
    // Delay, duration and lifetime add up per emitter: 0 + 1 + 0.5 = 1.5 and 0.2 + 1 + 1 = 2.2.
    // The longer one counts.
    entity->SetParticleSystems({&emitter(0.0f, 1.0f, 0.5f), &emitter(0.2f, 1.0f, 1.0f)});
    entity->SetData();
    EXPECT_FALSE(entity->IsLoop());
    EXPECT_FLOAT_EQ(entity->MaxDuration(), 2.2f);
    entity->PlayParticleSystem(true);
    EXPECT_TRUE(entity->_particleSystems[0].get()->isPlaying());
    plat::Ref<plat::Node> fx(*root);
    // 21 frames reach 2.1 s, short of 2.2, and two more reach 2.3. Staying off the exact boundary
    // keeps the rounding of 0.1 out of the result.
    runner.advance(21, 0.1);
    EXPECT_TRUE(fx.alive());
    runner.advance(2, 0.1);
    EXPECT_FALSE(fx.alive());
}

TEST_F(ParticleEntityTest, ASecondEmitterThatLoopsMakesALoopingEffectThatStays) {
    // Planted beforehand to show that SetData leaves the length alone once it finds a loop:
    // neither the 2 s of the emitters nor the 18 s of the silent one replaces it.
    entity->_maxDuration = 3.0f;
    auto& silent = emitter(0.0f, 9.0f, 9.0f);
    silent.emissionEnabled = false;
    entity->SetParticleSystems({&emitter(0.0f, 1.0f, 1.0f), &emitter(0.0f, 1.0f, 1.0f, true), &silent});
    entity->SetData();
    EXPECT_TRUE(entity->IsLoop());
    EXPECT_EQ(entity->MaxDuration(), 3.0f) << "a looping effect keeps its length";
    plat::Ref<plat::Node> fx(*root);
    entity->PlayParticleSystem(true);
    runner.advance(100, 0.1);
    EXPECT_TRUE(fx.alive());

    ParticleEntity& quiet =
        runner.platform().scenes().activeScene().createRoot("Quiet").addComponent<ParticleEntity>();
    auto& off = emitter(0.0f, 1.0f, 1.0f);
    off.emissionEnabled = false;
    quiet.SetParticleSystems({&off});
    quiet.SetData();
    // Emitters with emission off are skipped, so the search for the longest never leaves its
    // starting value. lowest() is the most negative float, while min() would be a tiny positive
    // one.
    EXPECT_EQ(quiet.MaxDuration(), std::numeric_limits<float>::lowest());
}

TEST_F(ParticleEntityTest, DestroyTwiceDestroysOnce) {
    plat::Ref<plat::Node> fx(*root);
    entity->Destroy();
    EXPECT_FALSE(fx.alive());
    // No frame has run yet, so the flag comes from Destroy itself, and the repeated calls below
    // must find nothing left to do.
    EXPECT_TRUE(entity->isBeenDestroy());
    entity->Destroy();
    entity->DestroySelf();
    runner.advance(1);
    EXPECT_FALSE(fx.alive());
}

TEST_F(ParticleEntityTest, ScalingReachesTheRenderersOrOnlyTheRoot) {
    const auto rs = renderers({0, 1});
    entity->SetRenderers(rs);
    // Without the second argument the scale goes to the renderers' own nodes and the root stays at
    // 1; with false it goes to the root alone.
    entity->SetLocalScale({2.0f, 3.0f, 4.0f});
    EXPECT_EQ(rs[1]->node().transform().localScale().y, 3.0f);
    EXPECT_EQ(root->transform().localScale().y, 1.0f);
    entity->SetLocalScale(0.5f, false);
    EXPECT_EQ(root->transform().localScale().z, 0.5f);
    EXPECT_EQ(rs[0]->node().transform().localScale().z, 4.0f);
}

}  // namespace particle_entity_test
}  // namespace m3
