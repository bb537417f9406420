/*
 * Checks the loading screen's arithmetic and its behaviour in a scene. The screen adapters are
 * tried first as plain functions and then as components that apply the same numbers over a few
 * frames. The screen itself is bound to nodes built by hand and taken through progress and step
 * notices in virtual time, once for each language. It registers itself in a static pointer and
 * reads the process-wide config, so each pass ends by destroying it and resetting the config.
 */
#include "launcher/HotfixStaterUI.h"
#include "launcher/ScreenAdapters.h"

#include "core/tests/AppTestKit.h"

#include "platform/app/Application.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace m3::launcher {
namespace loading_screen_test {

TEST(LoadingScreenTest, AdaptersFitTallAndWideScreens) {
    const struct {
        int w, h;
        float orthographic;
        plat::Vec2 reference;
        float match;
    } cases[] = {
        {1080, 2400, 12.0F, {1080, 2400}, 0.0F},
        {1536, 2048, 9.6F, {1440, 1920}, 1.0F},
        {1080, 1920, 9.6F, {1080, 1920}, 1.0F},
        {720, 1600, 12.0F, {1080, 2400}, 0.0F},
    };
    // A screen taller than 9:16 keeps the reference width of 1080 and grows in height: 720x1600
    // gives 1080 * 1600 / 720 = 2400, and a camera size of 9.6 * 2400 / 1920 = 12. A wider one
    // keeps the height of 1920 and the camera size of 9.6: 1536x2048 gives 1920 * 1536 / 2048 =
    // 1440.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(ScreenAdapterCamera_Hotfix::FitOrthographicSize(c.w, c.h), c.orthographic);
        const CanvasFit fit = ScreenAdapterCanvas_Hotfix::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(fit.reference.x, c.reference.x);
        EXPECT_FLOAT_EQ(fit.reference.y, c.reference.y);
        EXPECT_EQ(fit.match, c.match);

        m3::test::AppTestKit kit;
        // The screen gets its size before the adapters are added, so their first frame already
        // works with it.
        ASSERT_TRUE(kit.platform().app().setScreenSize(c.w, c.h));
        plat::Node& cameraNode = kit.scene().createRoot("Camera");
        auto& camera = cameraNode.addComponent<plat::Camera>();
        auto& fitter = cameraNode.addComponent<ScreenAdapterCamera_Hotfix>();
        plat::Node& canvasNode = kit.scene().createRoot("Canvas");
        canvasNode.addComponent<plat::Canvas>();
        auto& scaler = canvasNode.addComponent<plat::CanvasScaler>();
        canvasNode.addComponent<ScreenAdapterCanvas_Hotfix>();
        // The components fit in the course of frames, so a few must pass before their results are
        // read.
        kit.runner.advance(3);
        EXPECT_FLOAT_EQ(camera.orthographicSize(), c.orthographic);
        EXPECT_FLOAT_EQ(fitter.OrthographicSize(), c.orthographic);
        EXPECT_FLOAT_EQ(scaler.referenceResolution().x, c.reference.x);
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight(), c.match);
        // The size is spoiled first, so the check below passes only if the reset writes the fitted
        // value back to the camera.
        camera.setOrthographicSize(1.0F);
        fitter.ResetOrthographicSize();
        EXPECT_FLOAT_EQ(camera.orthographicSize(), c.orthographic);
    }
}

TEST(LoadingScreenTest, ElementsCoverTheRootAndGrowOnlyWhenAsked) {
    const struct {
        const char* name;
        bool onlyGrow, height, width, either;
        plat::Vec2 element;
        float scale;
    } cases[] = {
        {"half the root, cover", true, false, false, true, {540, 960}, 2.0F},
        {"larger than the root keeps its scale", true, false, false, true, {2160, 3840}, 1.0F},
        {"larger, shrinking allowed", false, false, false, true, {2160, 3840}, 0.5F},
        {"height first", true, true, false, true, {540, 480}, 4.0F},
        {"width", true, false, true, false, {540, 480}, 2.0F},
        {"no flag", true, false, false, false, {540, 960}, 1.0F},
    };
    // Each scale is root size over element size. For 540x480 in 1080x1920 the height gives 1920 /
    // 480 = 4 and the width 1080 / 540 = 2, so the height flag yields 4 and the width flag 2. An
    // element twice the root's size would get 0.5, which the grow-only flag raises to 1. With no
    // fit flag the scale stays 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The component stands alone without a node, since FitScale needs only its arguments and
        // the flags.
        UIFullScreen_Hotfix fit;
        fit.FitOnlyTheScaleIncrease = c.onlyGrow;
        fit.IsFitHeight = c.height;
        fit.IsFitWidth = c.width;
        fit.IsFitHeightOrWidth = c.either;
        EXPECT_FLOAT_EQ(fit.FitScale({1080, 1920}, c.element), c.scale);
    }
}

TEST(LoadingScreenTest, SizeTextsRoundHalvesToEven) {
    const struct {
        double bytes;
        const char* text;
    } cases[] = {{0, "0B"},        {512.5, "512B"},     {1023, "1023B"},        {1024, "1KB"},
                 {1536, "2KB"},    {2560, "2KB"},       {1048576, "1MB"},       {1572864, "1.5MB"},
                 {1053818, "1MB"}, {1073741824, "1GB"}, {2684354560.0, "2.5GB"}};
    // 1536 bytes are 1.5 KB and 2560 are 2.5 KB, and both read 2KB because a half goes to the even
    // neighbour. Megabytes keep a fraction, as in 1.5MB, but 1053818 bytes, just under 1.005 MB,
    // read 1MB with no trailing zeros.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(HotfixStaterUI::GetSizeStr(c.bytes), c.text);
    }
}

TEST(LoadingScreenTest, TheBarNeverShowsBelowFivePercentAndStepsRestartTheDots) {
    for (const auto& [channel, words] : {std::pair{0, "Loading"}, std::pair{3, "加载中"}}) {
        SCOPED_TRACE(channel);
        m3::test::AppTestKit kit;
        ASSERT_TRUE(GameConfig::LoadCurrent(
                        R"({"VersionName":"2.1.0","ChannelType":)" + std::to_string(channel) + "}", "test")
                        .ok());
        plat::Node& root = kit.scene().createRoot("HotfixStaterUI");
        auto& ui = root.addComponent<HotfixStaterUI>();
        // The text component goes on the same node as the animation, which writes its words and
        // dots there.
        auto makeWords = [&](const char* name) -> WordsPonitAnimation& {
            plat::Node& node = root.createChild(name);
            node.addComponent<plat::Text>();
            return node.addComponent<WordsPonitAnimation>();
        };
        auto& china = makeWords("ProcessInfo_china");
        auto& gp = makeWords("ProcessInfo_gp");
        auto& slider = root.createChild("LoadSlider").addComponent<plat::Slider>();
        auto& version = root.createChild("Version").addComponent<plat::Text>();
        // The last three references, the two backgrounds and the canvas, stay empty, so binding
        // and the calls below have to work without them.
        ui.Bind({plat::Ref<WordsPonitAnimation>(china),
                 plat::Ref<WordsPonitAnimation>(gp),
                 plat::Ref<plat::Slider>(slider),
                 plat::Ref<plat::Text>(version),
                 {},
                 {},
                 {}});
        EXPECT_EQ(version.text(), "Version:2.1.0");
        EXPECT_FALSE(slider.node().activeSelf());
        WordsPonitAnimation& current = channel == 3 ? china : gp;
        EXPECT_EQ(ui.GetCurrentProcessText(), &current);

        // The slider is hidden until the first progress call shows it. 0 of 1000 is lifted to the
        // floor of 0.05, while 500 of 1000 shows its true 0.5.
        ui.UpdateProgress(std::uint64_t{0}, std::uint64_t{1000});
        EXPECT_TRUE(slider.node().activeSelf());
        EXPECT_FLOAT_EQ(slider.value(), 0.05F);
        ui.UpdateProgress(std::uint64_t{500}, std::uint64_t{1000});
        EXPECT_FLOAT_EQ(slider.value(), 0.5F);
        // A total of zero must give the floor too, not the result of a division by zero.
        ui.UpdateProgress(0, 0);
        EXPECT_FLOAT_EQ(slider.value(), 0.05F);

        // A step notice hides the slider again and starts the dots at one. The shown words come
        // from the channel's language, not from the step name passed in.
        ui.UpdateProcess("Downloading");
        EXPECT_FALSE(slider.node().activeSelf());
        const auto* text = current.node().getComponent<plat::Text>();
        EXPECT_EQ(text->text(), std::string(words) + ".");
        // At the default speed a dot is added every half second, back to one after five.
        const char* dots[] = {"..", "...", "....", ".....", "."};
        for (const char* d : dots) {
            kit.runner.advance(4, 0.125);  // exact in binary: four frames are half a second
            EXPECT_EQ(text->text(), std::string(words) + d);
        }
        // The static pointer must be cleared before the next channel builds a screen of its own.
        ui.DestroySelf();
        EXPECT_EQ(HotfixStaterUI::inst, nullptr);
        GameConfig::ResetCurrent();
    }
}

}  // namespace loading_screen_test
}  // namespace m3::launcher
