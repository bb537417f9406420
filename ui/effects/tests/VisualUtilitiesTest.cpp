/*
 * Runs four small components in a headless platform and checks what they leave behind: a label, a
 * height, a surviving node, log lines. Apart from the colour table, each test builds a scene,
 * steps it with advance and then reads the result, so the number of frames run is part of what is
 * checked. The last measured frame rate is static and outlives a runner, which is why the frame
 * rate test resets it.
 */
#include "ui/effects/DontDestroy.h"
#include "ui/effects/MyPageEdge.h"
#include "ui/effects/OverlapBoxExample.h"
#include "ui/effects/ShowFPS.h"

#include "platform/HeadlessRunner.h"
#include "platform/base/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Physics.h"
#include "platform/scene/Transform.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace visual_utilities_test {

TEST(ShowFPSTest, TheFrameRateBandsColourTheLabel) {
    struct Case {
        int fps;
        plat::Color color;
    };
    // The cases sit on both sides of each limit: 50 and above is good, 40 to 49 is fair, and
    // anything below 40 is poor.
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
        // LastFps is shared by all counters, so without this reset a case could pass on the value
        // measured by the one before.
        ShowFPS::ResetLastFps();
        plat::HeadlessRunner runner;
        ShowFPS& counter = runner.platform().scenes().activeScene().createRoot("Fps").addComponent<ShowFPS>();
        // The cast drops a fraction of a frame and the two extra frames make up for it, so at
        // least three seconds pass and several measurements complete.
        runner.advance(static_cast<int>(3.0 / c.frameSeconds) + 2, c.frameSeconds);
        EXPECT_NEAR(static_cast<double>(ShowFPS::LastFps()), static_cast<double>(c.fps), 1.0);
        EXPECT_EQ(counter.labelColor(), c.color);
        // The label is compared with the measured rate and not with c.fps, because the measurement
        // may be one off.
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
    // Makes a root whose height is the only thing that differs between sources. The width of 50
    // must never reach the edge, which keeps its own 200.
    auto source = [&](const char* name, float height) -> plat::Node& {
        plat::Node& n = scene.createRoot(name);
        n.addComponent<plat::RectTransform>().setSizeDelta({50.0f, height});
        return n;
    };
    plat::Node& a = source("A", 300.0f);
    plat::Node& b = source("B", 500.0f);
    MyPageEdge& page = edge.addComponent<MyPageEdge>();
    page.DefaultHeight = 120.0f;
    // The empty last reference must be passed over, so B, the last live and active source,
    // decides: 500. With B inactive A gives 300, and with both inactive DefaultHeight gives 120.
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
    // The next scene is empty, so whatever is still alive after the load was carried over.
    scenes.addScene("Next", [](plat::Scene&) {});
    plat::Node& kept = scenes.activeScene().createRoot("Kept");
    kept.addComponent<DontDestroy>();
    plat::Node& child = kept.createChild("Child");
    child.addComponent<DontDestroy>();  // refused: not a root
    // A Ref can be asked whether its node still lives; a plain reference to a destroyed node could
    // not be used at all.
    plat::Ref<plat::Node> keptRef(kept);
    plat::Ref<plat::Node> gone(scenes.activeScene().createRoot("Gone"));
    ASSERT_TRUE(scenes.load("Next"));
    runner.advance(2);
    EXPECT_TRUE(keptRef.alive());
    // The child stays through its root, although its own mark was refused.
    EXPECT_EQ(keptRef.get()->childCount(), 1u);
    EXPECT_FALSE(gone.alive());
}

// Each fixed step logs every collider its box meets on its layers, by name and index; debug
// builds draw its red wire box of 1.1 times its scale over the main camera's view.
TEST(OverlapBoxExampleTest, EachFixedStepLogsTheCollidersItsBoxMeets) {
    plat::HeadlessRunner runner;
    plat::Platform& platform = runner.platform();
    platform.log().setCapture(true);
    plat::Scene& scene = platform.scenes().activeScene();
    auto wall = [&](const char* name, plat::Vec3 at, int layer) {
        plat::Node& n = scene.createRoot(name);
        n.transform().setPosition(at);
        n.addComponent<plat::BoxCollider>().setLayer(layer);
    };
    // The probe sits at the origin with scale 2, so Wall and Crate at x = 0.5 and -0.5 are in
    // reach and Far at x = 9 is not. Crate alone is on layer 4, which the mask below picks out.
    wall("Wall", {0.5f, 0, 0}, 0);
    wall("Crate", {-0.5f, 0, 0}, 4);
    wall("Far", {9, 0, 0}, 0);
    plat::Node& probe = scene.createRoot("Probe");
    probe.transform().setLocalScale({2, 2, 2});
    OverlapBoxExample& example = probe.addComponent<OverlapBoxExample>();
    // rfind with position 0 matches only at the start of the text. The log is cleared after
    // reading, so each call returns just the lines written since the last one.
    const auto hitLines = [&] {
        std::vector<std::string> lines;
        for (const plat::LogLine& l : platform.log().lines())
            if (l.text.rfind("Hit : ", 0) == 0) lines.push_back(l.text);
        platform.log().clear();
        return lines;
    };
    using Lines = std::vector<std::string>;
    runner.advance(1, 0.02);  // the fixed step comes before the start phase: nothing yet
    EXPECT_EQ(hitLines(), Lines{});
    runner.advance(1, 0.02);  // one fixed step
    EXPECT_EQ(hitLines(), (Lines{"Hit : Wall0", "Hit : Crate1"}));
    // Bit 4 selects layer 4 alone. The number after the name is the collider's place among that
    // step's hits, so Crate, second before, is now 0, and two steps log it twice.
    example.m_LayerMask = 1u << 4;
    runner.advance(2, 0.02);
    EXPECT_EQ(hitLines(), (Lines{"Hit : Crate0", "Hit : Crate0"}));
    const auto& boxes = platform.ui().debugOverlay().wireBoxes();
    if constexpr (OverlapBoxExample::kDrawsWireBox) {
        // Four frames have run, yet one box is expected: the overlay does not pile up boxes from
        // earlier frames.
        ASSERT_EQ(boxes.size(), 1u);
        const float k = plat::Camera::mainView(platform).pixelsPerUnit();
        // The box is 1.1 * 2 = 2.2 world units wide, turned into pixels by the camera's scale. The
        // probe at the origin appears in the middle of a 1080 x 1920 view, at (540, 960).
        EXPECT_NEAR(boxes[0].rect.width, 2.2f * k, 1e-3f);
        EXPECT_NEAR(boxes[0].rect.x + boxes[0].rect.width * 0.5f, 540.0f, 1e-3f);
        EXPECT_NEAR(boxes[0].rect.y + boxes[0].rect.height * 0.5f, 960.0f, 1e-3f);
        EXPECT_EQ(boxes[0].color, (plat::Color{1, 0, 0, 1}));
    } else {
        EXPECT_TRUE(boxes.empty());
    }
}

}  // namespace visual_utilities_test
}  // namespace m3
