#include "core/util/DisplayUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include <vector>

namespace m3 {
namespace {

class DisplayUtilTest : public ::testing::Test {
protected:
    plat::Scene& scene() { return runner.platform().scenes().activeScene(); }
    plat::HeadlessRunner runner;
};

TEST_F(DisplayUtilTest, RenumbersByDistinctOrderOrByIndex) {
    for (bool byIndex : {false, true}) {
        SCOPED_TRACE(byIndex);
        std::vector<plat::Renderer*> list;
        for (int order : {12, 5, 9, 5}) {
            auto& r = scene().createRoot("R").addComponent<plat::SpriteRenderer>();
            r.setSortingOrder(order);
            list.push_back(&r);
        }
        DisplayUtil::SetRendererSortingOrder(&list, 100, byIndex);
        std::vector<int> orders;
        for (plat::Renderer* r : list) orders.push_back(r->sortingOrder());
        EXPECT_EQ(orders,
                  byIndex ? (std::vector<int>{100, 101, 102, 103}) : (std::vector<int>{100, 100, 101, 102}));
    }
    std::vector<plat::Renderer*> particles;
    for (float fudge : {1.0f, 3.0f}) {
        auto& p = scene().createRoot("P").addComponent<plat::ParticleSystemRenderer>();
        p.setSortingOrder(7);
        p.setSortingFudge(fudge);
        particles.push_back(&p);
    }
    DisplayUtil::SetRendererSortingOrder(&particles, 0, true);
    EXPECT_EQ(static_cast<plat::ParticleSystemRenderer*>(particles[0])->sortingFudge(), 3.0f);
    DisplayUtil::SetRendererSortingOrder(static_cast<std::vector<plat::Renderer*>*>(nullptr), 0,
                                         true);  // logs only
}

TEST_F(DisplayUtilTest, CanvasSortingOnInactiveObjectAndExistingDisabledCanvas) {
    plat::Node& a = scene().createRoot("A");
    a.setActive(false);
    DisplayUtil::SetCanvasSortingOrder(&a, 900);
    EXPECT_FALSE(a.activeSelf());
    plat::Canvas* c = a.getComponent<plat::Canvas>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->enabled());
    EXPECT_TRUE(c->overrideSorting());
    EXPECT_EQ(c->sortingOrder(), 900);
    EXPECT_NE(a.getComponent<plat::GraphicRaycaster>(), nullptr);

    plat::Node& b = scene().createRoot("B");
    plat::Canvas& disabled = b.addComponent<plat::Canvas>();
    disabled.setEnabled(false);
    EXPECT_EQ(DisplayUtil::AddCanvas(&b, true), &disabled);
    EXPECT_FALSE(disabled.enabled());
    EXPECT_EQ(DisplayUtil::AddCanvas(nullptr, true), nullptr);

    DisplayUtil::DestroyCanvas(&a);
    EXPECT_EQ(a.componentCount(), 0u);  // removed at once, not at the frame's end
}

TEST_F(DisplayUtilTest, DestroyAllChildAndDestroyGameObjectDetachAtOnce) {
    plat::Node& p = scene().createRoot("P");
    for (int i = 0; i < 3; ++i) p.createChild("C");
    DisplayExtensions::DestroyAllChild(p);
    EXPECT_EQ(p.childCount(), 0u);
    plat::Node& child = p.createChild("X");
    DisplayUtil::DestroyGameObject(&child);
    EXPECT_EQ(p.childCount(), 0u);
    EXPECT_FALSE(child.activeSelf());
    runner.advance(1);
    EXPECT_EQ(scene().rootCount(), 1u);
}

}  // namespace
}  // namespace m3
