#include "platform/sdl/SdlFonts.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace m3::plat {
namespace sdl_fonts_test {

const char* const kFamilies = R"({"format":1,"default":["DejaVuSans","DroidSansFallbackFull"],
    "families":[{"name":"FZY4JW","faces":["DroidSansFallbackFull","DejaVuSans"]}]})";

// A font folder holding copies of the build's faces under the names the table gives.
class SdlFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* face : {"DejaVuSans", "DroidSansFallbackFull"}) {
            const std::filesystem::path from =
                std::filesystem::path(M3_FONT_DIR) / (std::string(face) + ".ttf");
            if (!std::filesystem::is_regular_file(from)) GTEST_SKIP() << from << " is missing";
            std::filesystem::copy_file(from, folder.path() / (std::string(face) + ".ttf"));
        }
    }
    test::TempFolder folder;
};

TEST_F(SdlFontsTest, FamiliesFindTheirFacesByNameAndFallBackForMissingGlyphs) {
    FontLibrary library(nullptr, folder.path());
    ASSERT_TRUE(library.loadFamilies(kFamilies));
    auto fonts = std::make_shared<SdlFonts>(library);
    ASSERT_TRUE(fonts->ok());
    TTF_Font* latin = fonts->fontFor("", 20, U'a');
    TTF_Font* chinese = fonts->fontFor("FZY4JW", 20, U'\u4E2D');
    ASSERT_TRUE(latin && chinese);
    EXPECT_NE(latin, chinese);
    EXPECT_TRUE(TTF_GlyphIsProvided32(chinese, 0x4E2D));
    // DejaVu has no Chinese: the default chain falls back to the Chinese face.
    EXPECT_EQ(fonts->fontFor("", 20, U'\u4E2D'), chinese);
    EXPECT_EQ(fonts->fontFor("Unknown", 20, U'a'), latin);
    EXPECT_EQ(fonts->fontFor("", 20, U'a'), latin);  // opened once per face and size
    SdlTextMeasurer measurer(fonts);
    EXPECT_GT(measurer.advance("FZY4JW", 20, U'\u4E2D'), measurer.advance("", 20, U'i'));
}

TEST_F(SdlFontsTest, WithoutItsFacesTheLibraryLeavesTextsToTheHeadlessMetrics) {
    test::TempFolder empty;
    FontLibrary library(nullptr, empty.path());
    ASSERT_TRUE(library.loadFamilies(kFamilies));
    auto fonts = std::make_shared<SdlFonts>(library);
    EXPECT_FALSE(fonts->ok());
    EXPECT_EQ(fonts->fontFor("", 20, U'a'), nullptr);
    SdlTextMeasurer measurer(fonts);
    EXPECT_FLOAT_EQ(measurer.advance("", 20, U'a'), TextMeasurer().advance("", 20, U'a'));
}

// The runs of columns holding ink (a channel above 100) on a black picture.
std::vector<std::pair<int, int>> inkColumns(SDL_Surface& shot) {
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < shot.w; ++x) {
        bool ink = false;
        for (int y = 0; y < shot.h && !ink; ++y) {
            const auto* p =
                static_cast<const Uint8*>(shot.pixels) + static_cast<std::ptrdiff_t>(y) * shot.pitch + x * 4;
            ink = p[0] > 100 || p[1] > 100 || p[2] > 100;
        }
        if (ink && !inRun) runs.push_back({x, x});
        if (ink) runs.back().second = x;
        inRun = ink;
    }
    return runs;
}

// A label laid out by a platform given the build's fonts draws its glyphs apart, each where the
// layout put it; with the headless metrics (half the size per letter) the wide letters overlap.
// The platform's measurer holds the fonts after the caller has let them go.
TEST(SdlTextLayoutTest, ALabelLaidOutWithTheSdlFontsDrawsEachGlyphWhereItsAdvancePutsIt) {
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    ASSERT_TRUE(platform.app().setScreenSize(240, 60));
    std::weak_ptr<SdlFonts> held;
    {
        const std::shared_ptr<SdlFonts> fonts = layOutWithSdlFonts(platform);
        if (!fonts->ok()) GTEST_SKIP() << "the build's fonts are missing";
        held = fonts;
        EXPECT_EQ(layOutWithSdlFonts(platform).get(), fonts.get());  // installed once
    }
    ASSERT_FALSE(held.expired());
    Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    Node& label = canvas.createChild("Label");
    RectTransform& rt = label.addComponent<RectTransform>();
    rt.setAnchorMin({0.0f, 0.0f});
    rt.setAnchorMax({1.0f, 1.0f});
    rt.setSizeDelta({-20.0f, 0.0f});
    Text& text = label.addComponent<Text>();
    text.setText("MMMM");
    text.setFontSize(40);
    text.setAlignment(TextAnchor::MiddleLeft);
    text.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    runner.advance(2);

    const std::shared_ptr<SdlFonts> fonts = held.lock();
    auto shot = screenshot(platform, *fonts);
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_EQ(test::layoutMatchesFonts(text, *fonts), "");
    const std::vector<std::pair<int, int>> runs = inkColumns(*shot.value());
    ASSERT_EQ(runs.size(), 4U) << "the letters touch or overlap";
    const std::vector<TextGlyph>& glyphs = text.layout();
    ASSERT_EQ(glyphs.size(), 4U);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].first - runs[i - 1].first, glyphs[i].pen.x - glyphs[i - 1].pen.x, 1.0) << i;
        EXPECT_LT(runs[i - 1].second, runs[i].first);
    }
}

// A picture of texts laid out by the headless metrics would show its letters apart or overlapping:
// it is refused, and a picture without texts is not.
TEST(SdlTextLayoutTest, APictureOfTextsLaidOutByOtherMetricsIsRefused) {
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    ASSERT_TRUE(platform.app().setScreenSize(120, 40));
    SdlFonts fonts;
    if (!fonts.ok()) GTEST_SKIP() << "the build's fonts are missing";
    Node& canvas = platform.scenes().activeScene().createRoot("RootCanvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    runner.advance(2);
    ASSERT_TRUE(screenshot(platform, fonts));
    Node& label = canvas.createChild("Label");
    label.addComponent<RectTransform>().setSizeDelta({100.0f, 30.0f});
    label.addComponent<Text>().setText("Mail");
    runner.advance(2);
    auto shot = screenshot(platform, fonts);
    ASSERT_FALSE(shot);
    EXPECT_NE(shot.error().find("laid out without the fonts"), std::string::npos) << shot.error();
}

}  // namespace sdl_fonts_test
}  // namespace m3::plat
