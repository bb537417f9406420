#include "ui/effects/DontDestroy.h"
#include "ui/effects/MyPageEdge.h"
#include "ui/effects/ShowFPS.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace m3 {
namespace visual_utilities_test {

TEST(ShowFPSTest, TheFrameRateBandsColourTheLabel) {
    struct Case {
        int fps;
        plat::Color color;
    };
    const Case cases[] = {{55, ShowFPS::kGood}, {50, ShowFPS::kGood}, {49, ShowFPS::kFair},
                          {45, ShowFPS::kFair}, {40, ShowFPS::kFair}, {39, ShowFPS::kPoor},
                          {30, ShowFPS::kPoor}, {0, ShowFPS::kPoor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(ShowFPS::ColorFor(c.fps), c.color);
    }
}

TEST(ShowFPSTest, MeasuresWholeFramesPerSecondOverAtLeastASecond) {
    struct Case {
        double frameSeconds;
        int64_t fps;
        plat::Color color;
    };
    // 1/55 s frames: the 56th frame is the first past 1000 ms, measured over 1018 ms.
    const Case cases[] = {
        {1.0 / 55.0, 55, ShowFPS::kGood}, {1.0 / 45.0, 45, ShowFPS::kFair}, {1.0 / 30.0, 30, ShowFPS::kPoor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        ShowFPS::ResetLastFps();
        plat::HeadlessRunner runner;
        ShowFPS& counter = runner.platform().scenes().activeScene().createRoot("Fps").addComponent<ShowFPS>();
        runner.advance(static_cast<int>(3.0 / c.frameSeconds) + 2, c.frameSeconds);
        EXPECT_NEAR(static_cast<double>(ShowFPS::LastFps()), static_cast<double>(c.fps), 1.0);
        EXPECT_EQ(counter.labelColor(), c.color);
        EXPECT_EQ(counter.label(), "fps: " + std::to_string(ShowFPS::LastFps()));
        EXPECT_EQ(counter.fontSize(), 60);
        EXPECT_EQ(counter.rect().x, 50.0f);
        EXPECT_EQ(counter.rect().y, 1820.0f);
    }
    ShowFPS::ResetLastFps();
}

TEST(MyPageEdgeTest, TheLastActiveSourceDecidesTheHeight) {
    plat::HeadlessRunner runner;
    plat::Scene& scene = runner.platform().scenes().activeScene();
    plat::Node& edge = scene.createRoot("Edge");
    plat::RectTransform& own = edge.addComponent<plat::RectTransform>();
    own.setSizeDelta({200.0f, 10.0f});
    auto source = [&](const char* name, float height) -> plat::Node& {
        plat::Node& n = scene.createRoot(name);
        n.addComponent<plat::RectTransform>().setSizeDelta({50.0f, height});
        return n;
    };
    plat::Node& a = source("A", 300.0f);
    plat::Node& b = source("B", 500.0f);
    MyPageEdge& page = edge.addComponent<MyPageEdge>();
    page.DefaultHeight = 120.0f;
    page.Sources = {plat::Ref<plat::RectTransform>(*a.getComponent<plat::RectTransform>()),
                    plat::Ref<plat::RectTransform>(*b.getComponent<plat::RectTransform>()),
                    {}};
    runner.advance(1);
    EXPECT_EQ(own.rect().height, 500.0f);
    EXPECT_EQ(own.rect().width, 200.0f);
    b.setActive(false);
    runner.advance(1);
    EXPECT_EQ(own.rect().height, 300.0f);
    a.setActive(false);
    runner.advance(1);
    EXPECT_EQ(own.rect().height, 120.0f);
}

TEST(DontDestroyTest, AMarkedRootSurvivesASceneChange) {
    plat::HeadlessRunner runner;
    plat::SceneManager& scenes = runner.platform().scenes();
    scenes.addScene("Next", [](plat::Scene&) {});
    plat::Node& kept = scenes.activeScene().createRoot("Kept");
    kept.addComponent<DontDestroy>();
    plat::Node& child = kept.createChild("Child");
    child.addComponent<DontDestroy>();  // refused: not a root
    plat::Ref<plat::Node> keptRef(kept);
    plat::Ref<plat::Node> gone(scenes.activeScene().createRoot("Gone"));
    ASSERT_TRUE(scenes.load("Next"));
    runner.advance(2);
    EXPECT_TRUE(keptRef.alive());
    EXPECT_EQ(keptRef.get()->childCount(), 1u);
    EXPECT_FALSE(gone.alive());
}

}  // namespace visual_utilities_test
}  // namespace m3
