/*
 * Draws the loading screen from its real template without a window and compares the picture with a
 * stored image, once for each channel look. The config is loaded first because the channel decides
 * the look. Then come the screen size, sprites and fonts, the template, the components bound to
 * its nodes, one step notice and two frames before the picture is taken.
 */
#include "launcher/HotfixStaterUI.h"

#include "core/config/GameConfig.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3::launcher {
namespace loading_screen_golden_test {

namespace fs = std::filesystem;
// The source folder comes from a build macro, so the test finds its assets from whatever working
// directory it is started in.
const fs::path kUi = fs::path(M3_SOURCE_DIR) / "assets/ui";

// Looks up a component below the root by node path. A missing node is reported with its path and
// gives an empty reference, as does a node without that component.
template <class T>
plat::Ref<T> refAt(plat::Node& root, const char* path) {
    plat::Node* node = root.find(path);
    EXPECT_NE(node, nullptr) << path;
    T* component = node != nullptr ? node->getComponent<T>() : nullptr;
    return component != nullptr ? plat::Ref<T>(*component) : plat::Ref<T>();
}

class LoadingScreenGoldenTest : public ::testing::TestWithParam<int> {
protected:
    // The config is process-wide. Clearing it here also covers a failed ASSERT, which leaves the
    // test body early.
    void TearDown() override { GameConfig::ResetCurrent(); }
};

// The loading screen as the launcher shows it at a step notice, in the channel's look.
// M3_UPDATE_GOLDEN=1 writes the golden images instead of comparing.
TEST_P(LoadingScreenGoldenTest, TheLoadingScreenDrawsAsItsGoldenImageInTheChannelsLook) {
    const int channel = GetParam();
    const std::string name = channel == 3 ? "HotfixStaterUI_china" : "HotfixStaterUI_gp";
    ASSERT_TRUE(GameConfig::LoadCurrent(
                    R"({"VersionName":"1.0.0","ChannelType":)" + std::to_string(channel) + "}", "test")
                    .ok());
    plat::HeadlessRunner runner;
    plat::Platform& platform = runner.platform();
    // The size is set before the template is loaded and stays fixed, since the stored images are
    // compared with a picture of this size.
    ASSERT_TRUE(platform.app().setScreenSize(540, 960));
    platform.ui().setSpriteFolder(kUi / "sprites");
    // The same font object lays out the text and later draws the picture, so it has to live until
    // the screenshot.
    const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    auto loaded = platform.ui().templates().load(kUi / "launcher" / "HotfixStaterUI.tmpl.json", nullptr);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    plat::Node& root = *loaded.value();
    // The two nodes are dereferenced right below, so a missing one has to stop the test here.
    for (const char* words : {"Txt_ProcessInfo_china", "Txt_ProcessInfo_gp"})
        ASSERT_NE(root.find(words), nullptr) << words;
    // Both animations are added before Bind, because refAt finds components by type and would hand
    // over an empty reference.
    root.find("Txt_ProcessInfo_china")->addComponent<WordsPonitAnimation>();
    root.find("Txt_ProcessInfo_gp")->addComponent<WordsPonitAnimation>();
    auto& ui = root.addComponent<HotfixStaterUI>();
    ui.Bind({refAt<WordsPonitAnimation>(root, "Txt_ProcessInfo_china"),
             refAt<WordsPonitAnimation>(root, "Txt_ProcessInfo_gp"), refAt<plat::Slider>(root, "Sld_Load"),
             refAt<plat::Text>(root, "Txt_Version"), plat::Ref<plat::Node>(*root.find("Img_Bg_china")),
             plat::Ref<plat::Node>(*root.find("Img_Bg_gp")), refAt<plat::Canvas>(root, "")});
    ui.UpdateProcess("Check Resource");
    runner.advance(2);

    auto shot = plat::screenshot(platform, *fonts);
    ASSERT_TRUE(shot.ok()) << shot.error();
    plat::test::expectGolden(*shot.value(), kUi / "golden" / (name + ".png"));
}

// Channel 3 compares with the china image and channel 0 with the gp one.
INSTANTIATE_TEST_SUITE_P(Looks, LoadingScreenGoldenTest, ::testing::Values(0, 3));

}  // namespace loading_screen_golden_test
}  // namespace m3::launcher
