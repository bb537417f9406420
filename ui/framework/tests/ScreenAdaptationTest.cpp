/*
 * Checks how canvas, camera, panels and pictures are fitted to different screens, and how device
 * facts are gathered, logged and shown. Most tests walk a table of cases: set the screen or
 * device, build a small node tree, run a frame so the component under test does its work, compare,
 * then destroy the tree and run another frame. The platform belongs to the fixture, so a test's
 * cases share it and have to clean up after themselves. Device answers, safe area and chip name
 * are plain values that a test sets before the component reads them.
 */
#include "ui/framework/DeviceInfo.h"
#include "ui/framework/Fix_GE832X.h"
#include "ui/framework/SafeAreaUtils.h"
#include "ui/framework/ScreenAdapterCanvas.h"
#include "ui/framework/UIScaler.h"

#include "platform/HeadlessRunner.h"
#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/device/NativeBridge.h"
#include "platform/device/SystemInfo.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace m3::ui {
namespace screen_adaptation_test {

// GoogleTest makes a new fixture for each test, so every test starts with its own runner and
// platform; settings carry over only between the cases inside one test.
class ScreenAdaptationTest : public ::testing::Test {
protected:
    plat::Platform& platform() { return runner.platform(); }
    plat::Scene& scene() { return platform().scenes().activeScene(); }
    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void screen(int w, int h) { ASSERT_TRUE(platform().app().setScreenSize(w, h)); }
    plat::Node& box(plat::Node& parent, const char* name, plat::Vec2 size) {
        plat::Node& n = parent.createChild(name);
        n.addComponent<plat::RectTransform>().setSizeDelta(size);
        return n;
    }
    plat::Node& rootCanvas() {
        plat::Node& root = scene().createRoot("RootCanvas");
        root.addComponent<plat::RectTransform>();
        root.addComponent<plat::Canvas>();
        return root;
    }
    // Defines the native class with fixed answers, looked up by method name. The API level is
    // passed explicitly as int32_t and the notch as bool, so each answer has the type it is meant
    // to have.
    void phone(int api, bool notch) {
        platform()
            .bridge()
            .define(SafeAreaUtils::kScreenAdapterClass)
            .answer("GetAndroidVersion", plat::NativeValue{int32_t(api)})
            .answer("GetHasNotchInScreen", plat::NativeValue{notch});
    }

    plat::HeadlessRunner runner;
};

TEST_F(ScreenAdaptationTest, TheCanvasAndTheCameraFitTheDesignToEachScreen) {
    struct Case {
        const char* name;
        int w, h;
        plat::Vec2 reference;
        float match, factor, cameraSize;
    };
    // The design is 1080 x 1920. A taller screen keeps the width (match 0) and stretches the
    // reference height: 540 x 1200 gives 1200 * 1080 / 540 = 2400 and a factor of 540 / 1080 =
    // 0.5. A wider one keeps the height (match 1): 1536 x 2048 gives a width of 1536 * 1920 / 2048
    // = 1440. The camera size is the reference height / 200, so 2340 gives 11.7.
    const Case cases[] = {
        {"9:16", 1080, 1920, {1080, 1920}, 1.0f, 1.0f, 9.6f},
        {"9:19.5", 1080, 2340, {1080, 2340}, 0.0f, 1.0f, 11.7f},
        {"9:20", 1080, 2400, {1080, 2400}, 0.0f, 1.0f, 12.0f},
        {"3:4 tablet", 1536, 2048, {1440, 1920}, 1.0f, 2048.0f / 1920.0f, 9.6f},
        {"small 9:20", 540, 1200, {1080, 2400}, 0.0f, 0.5f, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set before the nodes exist, so the adapters meet the case's screen on their
        // first frame.
        screen(c.w, c.h);
        plat::Node& root = rootCanvas();
        auto& scaler = root.addComponent<plat::CanvasScaler>();
        root.addComponent<ScreenAdapterCanvas>();
        plat::Node& cameraNode = scene().createRoot("Camera");
        auto& camera = cameraNode.addComponent<plat::Camera>();
        // A start value that no case expects, so the check after the first frame can tell an
        // untouched camera from an adapted one.
        camera.setOrthographicSize(1.0f);
        cameraNode.addComponent<ScreenAdapterCamera>();
        runner.advance(1);
        EXPECT_NEAR(scaler.referenceResolution().x, c.reference.x, 0.01f);
        EXPECT_NEAR(scaler.referenceResolution().y, c.reference.y, 0.01f);
        EXPECT_EQ(scaler.matchWidthOrHeight(), c.match);
        EXPECT_NEAR(root.getComponent<plat::Canvas>()->scaleFactor(), c.factor, 1e-4f);
        EXPECT_EQ(camera.orthographicSize(), 1.0f) << "the camera waits one frame";
        runner.advance(1);
        EXPECT_NEAR(camera.orthographicSize(), c.cameraSize, 1e-4f);
        // Both trees go before the next case, which creates a canvas and a camera of the same
        // names.
        root.destroy();
        cameraNode.destroy();
        runner.advance(1);
    }
}

// The notch is taken off only when three things meet: an API level below 28, a reported notch and
// a tall enough screen. The cases place the height limit somewhere between 2200 / 1080 = 2.037,
// which is left alone, and 2280 / 1080 = 2.11, which is cut.
TEST_F(ScreenAdaptationTest, TheSafeAreaLosesTheNotchOnlyOnOldTallNotchedPhones) {
    struct Case {
        const char* name;
        int api;
        bool notch;
        int w, h;
        plat::Rect platformSafe;
        plat::Rect expected;
    };
    // Its height of 2190 differs from the 2200 that the notch rule would give on a 2280 screen, so
    // the last two cases show that the platform's own rectangle is passed through.
    const plat::Rect notched{0, 0, 1080, 2190};  // a profile that reports its own notch
    // In the first case 2280 - 80 = 2200. The second screen is already 2200 high and keeps its
    // whole height.
    const Case cases[] = {
        {"API 27, notch, 2.11:1", 27, true, 1080, 2280, {0, 0, 1080, 2280}, {0, 0, 1080, 2200}},
        {"API 27, notch, 2.037:1", 27, true, 1080, 2200, {0, 0, 1080, 2200}, {0, 0, 1080, 2200}},
        {"API 28, notch", 28, true, 1080, 2280, notched, notched},
        {"API 27, no notch", 27, false, 1080, 2280, notched, notched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phone(c.api, c.notch);
        screen(c.w, c.h);
        platform().systemInfo().safeArea = c.platformSafe;
        const plat::Rect safe = SafeAreaUtils::Get(platform());
        EXPECT_EQ(safe.width, c.expected.width);
        EXPECT_EQ(safe.height, c.expected.height);
    }
}

TEST_F(ScreenAdaptationTest, WithoutTheNativeClassThePlatformSafeAreaCounts) {
    phone(27, true);
    plat::SystemInfo& info = platform().systemInfo();
    screen(1080, 2280);
    // 2150 is neither the screen height nor the expected result. Getting 2200 below shows that the
    // rule starts from the screen's 2280 and ignores the platform's rectangle.
    info.safeArea = {0, 0, 1080, 2150};
    // A device build without the class: no notch from the bridge.
    plat::HeadlessRunner other;
    ASSERT_TRUE(other.platform().app().setScreenSize(1080, 2280));
    other.platform().systemInfo().safeArea = {0, 0, 1000, 2100};
    EXPECT_EQ(SafeAreaUtils::Get(platform()).height, 2200.0f);
    // The width is checked only if a fresh platform lacks the native class. Then 1000 must come
    // from the platform's safe area, as the screen is 1080 wide.
    if (!other.platform().bridge().hasClass(SafeAreaUtils::kScreenAdapterClass)) {
        EXPECT_EQ(SafeAreaUtils::Get(other.platform()).width, 1000.0f);
    }
}

TEST_F(ScreenAdaptationTest, TheSafePanelKeepsClearOfTheNotchAndOfTheBottomOnTallScreens) {
    struct Case {
        const char* name;
        int w, h;
        plat::Rect safe;
        float bottom, right, top;
    };
    // From a height of twice the width the bottom is raised by 30 pixels: 2160 / 1080 = 2
    // qualifies, 2100 / 1080 = 1.94 does not. Right and top are the far edges of the safe area as
    // fractions: (60 + 1000) / 1080 and (40 + 2300) / 2400. The inset's left 60 and bottom 40 are
    // not used: the left anchor stays 0 and the bottom comes from the 30 pixels.
    const Case cases[] = {
        {"2:1 exactly", 1080, 2160, {0, 0, 1080, 2160}, 30.0f / 2160.0f, 1.0f, 1.0f},
        {"just short of 2:1", 1080, 2100, {0, 0, 1080, 2100}, 0.0f, 1.0f, 1.0f},
        {"notched landscape inset",
         1080,
         2400,
         {60, 40, 1000, 2300},
         30.0f / 2400.0f,
         1060.0f / 1080.0f,
         2340.0f / 2400.0f},
    };
    // API 33 without a notch keeps the notch rule out, so the rectangle given in each case is the
    // one that counts.
    phone(33, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen(c.w, c.h);
        platform().systemInfo().safeArea = c.safe;
        plat::Node& root = rootCanvas();
        // The start size of 10 x 10 gives the panel offsets of its own, so the zeros checked below
        // prove that they were cleared and the anchors alone set those edges.
        plat::Node& panel = box(root, "SafePanle", {10, 10});
        panel.addComponent<SafeAreaPanel>();
        runner.advance(1);
        const auto* rect = panel.getComponent<plat::RectTransform>();
        EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.0f);
        EXPECT_FLOAT_EQ(rect->anchorMin().y, c.bottom);
        EXPECT_FLOAT_EQ(rect->anchorMax().x, c.right);
        EXPECT_FLOAT_EQ(rect->anchorMax().y, c.top);
        EXPECT_EQ(rect->offsetMin().x, 0.0f);
        EXPECT_EQ(rect->offsetMax().y, 0.0f);
        root.destroy();
        runner.advance(1);
    }
}

TEST_F(ScreenAdaptationTest, TheScalerFillsItsParent) {
    struct Case {
        const char* name;
        float parentHeight;
        bool onlyIncrease;
        float scale;
    };
    // The current scale is multiplied by parent height / child height, the child's height being
    // taken unscaled: 2 * 150 / 100 = 3 and 2 * 50 / 100 = 1. With onlyIncrease the second result
    // would shrink the child, so it stays at 2.
    const Case cases[] = {{"a parent 1.5 times as high", 150, false, 3.0f},
                          {"a lower parent, enlarging only", 50, true, 2.0f},
                          {"a lower parent", 50, false, 1.0f}};
    plat::Node& root = rootCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Node& parent = box(root, "Parent", {100, c.parentHeight});
        plat::Node& child = box(parent, "Child", {100, 100});
        // Starting from 2 instead of 1 tells multiplying the old scale apart from replacing it.
        child.transform().setLocalScale({2, 2, 2});
        auto& scaler = child.addComponent<UIScaler>();
        scaler.fitParentHeight = true;
        scaler.fitOnlyTheScaleIncrease = c.onlyIncrease;
        runner.advance(1);
        EXPECT_FLOAT_EQ(child.transform().localScale().y, c.scale);
        parent.destroy();
        runner.advance(1);
    }
}

TEST_F(ScreenAdaptationTest, TheAnchorFrameWrapsItsTargetWithMarginsAndAMinimum) {
    struct Case {
        const char* name;
        float left, right, top, bottom;
        bool useMin;
        float minHeight;
        plat::Vec2 size;
        float reallLeft, reallRight;
        float offsetX;  // frame centre minus target centre
    };
    // The target is 100 x 40. Margins of 10 and 30 make 140, short of the minimum 200, so the 100
    // left beside the target is shared in the ratio 10 : 30, giving 25 and 75, and the frame's
    // centre moves (75 - 25) / 2 = 25 to the right. With no margins there is no ratio and the
    // space is halved, 50 and 50.
    const Case cases[] = {
        {"margins only", 10, 10, 5, 5, false, 0, {120, 50}, 10, 10, 0},
        {"minimum width", 10, 30, 5, 5, true, 0, {200, 50}, 25, 75, 25},
        {"minimum with no margins", 0, 0, 0, 0, true, 60, {200, 60}, 50, 50, 0},
    };
    plat::Node& root = rootCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Node& frame = box(root, "Frame", {10, 10});
        // The target is a child of the frame it is wrapped by, so moving the frame would drag it
        // along unless the anchor moves it back.
        plat::Node& target = box(frame, "Target", {100, 40});
        // Off the frame's centre, so the frame really has to move to wrap it.
        target.getComponent<plat::RectTransform>()->setAnchoredPosition({30.0f, 40.0f});
        runner.advance(1);
        const plat::Vec3 before = target.transform().position();
        auto& anchor = frame.addComponent<MyAnchor>();
        anchor.Target = plat::Ref<plat::Node>(target);
        anchor.Left = c.left;
        anchor.Right = c.right;
        anchor.Top = c.top;
        anchor.Bottom = c.bottom;
        anchor.UseMinSize = c.useMin;
        // Set in every case; the first one still ends up 120 wide because UseMinSize is off.
        anchor.MinWidth = 200;
        anchor.MinHight = c.minHeight;
        runner.advance(1);
        const auto* rect = frame.getComponent<plat::RectTransform>();
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, c.size.x);
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, c.size.y);
        EXPECT_FLOAT_EQ(anchor._reallLeft, c.reallLeft);
        EXPECT_FLOAT_EQ(anchor._reallRight, c.reallRight);
        // The frame's local position is in the root's space, so the target's world position is
        // brought into that space before the two are compared.
        const plat::Vec3 targetInRoot = root.transform().inverseTransformPoint(target.transform().position());
        EXPECT_NEAR(frame.transform().localPosition().x - targetInRoot.x, c.offsetX, 1e-3f);
        EXPECT_NEAR(target.transform().position().x, before.x, 1e-4f) << "the target stays where it was";
        EXPECT_NEAR(target.transform().position().y, before.y, 1e-4f);
        frame.destroy();
        runner.advance(1);
    }
}

TEST_F(ScreenAdaptationTest, AFullScreenPictureCoversTheCanvasAndIsOnlyEnlarged) {
    struct Case {
        plat::Vec2 picture;
        float scale;
    };
    // The first picture is too narrow for a width of 1080 and grows by 1080 / 1000 = 1.08. The
    // second would fit the width at 1080 / 1200 = 0.9, but a picture is not made smaller, so it
    // stays at 1.
    const Case cases[] = {{{1000, 2000}, 1.08f}, {{1200, 2100}, 1.0f}};
    plat::Node& root = rootCanvas();
    for (const Case& c : cases) {
        plat::Node& picture = box(root, "Bg", c.picture);
        picture.addComponent<UIFullScreen>();
        runner.advance(1);
        EXPECT_NEAR(picture.transform().localScale().x, c.scale, 1e-4f);
        picture.destroy();
        runner.advance(1);
    }
}

TEST_F(ScreenAdaptationTest, TheDeviceIdReachesTheLogOnlyInDebugBuilds) {
    plat::Node& node = scene().createRoot("DeviceInfo");
    auto& info = node.addComponent<DeviceInfo>();
    // Capture has to be on before the facts are written, or there would be no text to search.
    platform().log().setCapture(true);
    platform().systemInfo().setDeviceUniqueIdentifier("0123456789abcdef0123456789abcdef");
    info.ConsoleDeviceInfo();
    EXPECT_TRUE(platform().log().contains("设备模型:Linux Desktop"));
    // Compared with the constant instead of true or false, so the same line holds in builds that
    // log the id and in builds that do not.
    EXPECT_EQ(platform().log().contains("0123456789abcdef0123456789abcdef"), DeviceInfo::kLogsDeviceId);
#ifdef NDEBUG
    // With NDEBUG even the caption of the id must be missing, not just its value.
    EXPECT_FALSE(platform().log().contains("设备唯一标识符"));
#endif
}

// On the two weak chips the workaround asks for a flush once every 1001 frames and stays; on any
// other chip it is gone after its first frame and never asks.
TEST_F(ScreenAdaptationTest, TheChipWorkaroundFlushesEveryThousandAndFirstFrameOnlyOnTheTwoChips) {
    struct Case {
        const char* gpu;
        bool affected;
    };
    // The first name holds the chip's model after other words and the second is the bare model;
    // both have to be recognised.
    const Case cases[] = {
        {"PowerVR Rogue GE8320", true}, {"GE8322", true}, {"Mali-G52", false}, {"llvmpipe", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gpu);
        platform().systemInfo().graphicsDeviceName = c.gpu;
        plat::Node& node = scene().createRoot("Fix");
        node.addComponent<Fix_GE832X>();
        // The platform's counter runs on from case to case, so each case counts from the value it
        // finds.
        const std::uint64_t before = platform().ui().graphics().flushRequests();
        const auto flushes = [&] { return platform().ui().graphics().flushRequests() - before; };
        // Traced for an affected chip: no request after 1000 frames, the first on frame 1001 and
        // the second on frame 2002. Elsewhere the component has removed itself by now and the
        // count stays 0.
        runner.advance(1000);
        EXPECT_EQ(flushes(), 0u);
        EXPECT_EQ(node.getComponent<Fix_GE832X>() != nullptr, c.affected);
        runner.advance(1);
        EXPECT_EQ(flushes(), c.affected ? 1u : 0u);
        runner.advance(1001);
        EXPECT_EQ(flushes(), c.affected ? 2u : 0u);
        node.destroy();
        runner.advance(1);
    }
}

// Every console row names its fact, the graphics ones included.
TEST_F(ScreenAdaptationTest, TheConsoleListsEveryDeviceAndGraphicsFact) {
    plat::Node& node = scene().createRoot("DeviceInfo");
    auto& info = node.addComponent<DeviceInfo>();
    platform().log().setCapture(true);
    plat::SystemInfo& system = platform().systemInfo();
    // Values set here so that the rows below can be matched together with their numbers; the flag
    // is expected to print as "True" with a capital letter.
    system.graphicsDeviceID = 4660;
    system.graphicsDeviceVendorID = 4318;
    system.graphicsMultiThreaded = true;
    system.supportedRenderTargetCount = 4;
    info.ConsoleDeviceInfo();
    // Rows that end in a colon check the caption alone, since this test does not fix the value
    // behind it.
    for (const char* row :
         {"设备与系统信息:", "设备模型:Linux Desktop", "设备名称:desktop",
          "设备类型（PC电脑，掌上型）:", "系统内存大小MB:8192", "操作系统:", "显卡ID:4660",
          "显卡名称:llvmpipe", "显卡类型:", "显卡供应商:", "显卡供应唯一ID:4318",
          "显卡版本号:", "显存大小MB:2048", "显卡是否支持多线程渲染:True", "支持的渲染目标数量:4"}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(platform().log().contains(row));
    }
}

// The memory texts are asked for at once and then every second: on a device through the
// activity's four methods, off one from the process's own figures; the overlay shows the four
// captions with the texts beside them each frame.
TEST_F(ScreenAdaptationTest, TheMemoryTextsAreAskedForEverySecondAndShownInTheOverlay) {
    const char* const methods[] = {"getAppMemoryInfo", "getMaxAssignMemory", "getTotalAssignMemory",
                                   "getFreeAssignMemory"};
    {
        SCOPED_TRACE("on a device");
        platform().app().setProfile(plat::DeviceProfile::Android);
        // Clears the record of earlier calls, so the counts below start from zero.
        platform().bridge().clearCalls();
        plat::Node& node = scene().createRoot("DeviceInfo");
        node.addComponent<DeviceInfo>();
        // Steps of 0.125 s are exact in binary, so eight of them add up to exactly 1 s with no
        // rounding to blur the limit.
        runner.advance(1, 0.125);
        for (const char* m : methods)
            EXPECT_EQ(platform().bridge().callsTo(plat::NativeBridge::kActivityClass, m).size(), 1u) << m;
        // Eight frames have now run, but just 0.875 s since the first request, so the counts must
        // still be one.
        runner.advance(7, 0.125);
        for (const char* m : methods)
            EXPECT_EQ(platform().bridge().callsTo(plat::NativeBridge::kActivityClass, m).size(), 1u) << m;
        runner.advance(1, 0.125);  // 1 s after the first
        for (const char* m : methods)
            EXPECT_EQ(platform().bridge().callsTo(plat::NativeBridge::kActivityClass, m).size(), 2u) << m;
        // Only the setters change the texts there.
        EXPECT_EQ(node.getComponent<DeviceInfo>()->_appMaxAssignMemory, "分配给app的最大内存");
        node.getComponent<DeviceInfo>()->SetAppMaxAssignMemory("512 MB");
        runner.advance(1);
        const auto& labels = platform().ui().debugOverlay().labels();
        // Four pairs of caption and text: even indexes are captions and the text follows its
        // caption, so 2 and 3 are the row for the largest assigned memory.
        ASSERT_EQ(labels.size(), 8u);
        EXPECT_EQ(labels[2].text, "分配给app的最大内存");
        EXPECT_EQ(labels[3].text, "512 MB");
        EXPECT_FLOAT_EQ(labels[3].rect.x, DeviceInfo::kCaptionWidth);
        EXPECT_LT(labels[0].rect.y, labels[2].rect.y);
        node.destroy();
        runner.advance(1);
    }
    {
        SCOPED_TRACE("off a device");
        platform().app().setProfile(plat::DeviceProfile::Desktop);
        platform().bridge().clearCalls();
        plat::Node& node = scene().createRoot("DeviceInfo");
        DeviceInfo& info = node.addComponent<DeviceInfo>();
        runner.advance(1);
        for (const char* m : methods)
            EXPECT_TRUE(platform().bridge().callsTo(plat::NativeBridge::kActivityClass, m).empty()) << m;
        // The total comes from the system's memory size, the same 8192 that the console row shows.
        EXPECT_EQ(info._androidMemoryInfo, "8192 MB");
        const plat::SystemInfo::Memory now = platform().systemInfo().processMemory();
        // The process's real figures differ from run to run, so just their order and the unit are
        // checked.
        EXPECT_GT(now.residentMiB, 0);
        EXPECT_GE(now.maxMiB, now.residentMiB);
        EXPECT_NE(info._appCurrentAssignMemory.find(" MB"), std::string::npos);
        // A marker that a refresh has to overwrite. After 0.5 s it must still be there; the next
        // 0.6 s bring the total to 1.1 s, past the one-second interval.
        info.SetAppCurrentAssignMemory("stale");
        runner.advance(1, 0.5);
        EXPECT_EQ(info._appCurrentAssignMemory, "stale");  // not yet a second
        runner.advance(1, 0.6);
        EXPECT_NE(info._appCurrentAssignMemory, "stale");
        node.destroy();
        runner.advance(1);
    }
}

}  // namespace screen_adaptation_test
}  // namespace m3::ui
