#include "platform/sdl/SdlFonts.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    SdlFonts fonts(library);
    ASSERT_TRUE(fonts.ok());
    TTF_Font* latin = fonts.fontFor("", 20, U'a');
    TTF_Font* chinese = fonts.fontFor("FZY4JW", 20, U'\u4E2D');
    ASSERT_TRUE(latin && chinese);
    EXPECT_NE(latin, chinese);
    EXPECT_TRUE(TTF_GlyphIsProvided32(chinese, 0x4E2D));
    // DejaVu has no Chinese: the default chain falls back to the Chinese face.
    EXPECT_EQ(fonts.fontFor("", 20, U'\u4E2D'), chinese);
    EXPECT_EQ(fonts.fontFor("Unknown", 20, U'a'), latin);
    EXPECT_EQ(fonts.fontFor("", 20, U'a'), latin);  // opened once per face and size
    SdlTextMeasurer measurer(fonts);
    EXPECT_GT(measurer.advance("FZY4JW", 20, U'\u4E2D'), measurer.advance("", 20, U'i'));
}

TEST_F(SdlFontsTest, WithoutItsFacesTheLibraryLeavesTextsToTheHeadlessMetrics) {
    test::TempFolder empty;
    FontLibrary library(nullptr, empty.path());
    ASSERT_TRUE(library.loadFamilies(kFamilies));
    SdlFonts fonts(library);
    EXPECT_FALSE(fonts.ok());
    EXPECT_EQ(fonts.fontFor("", 20, U'a'), nullptr);
    SdlTextMeasurer measurer(fonts);
    EXPECT_FLOAT_EQ(measurer.advance("", 20, U'a'), TextMeasurer().advance("", 20, U'a'));
}

}  // namespace sdl_fonts_test
}  // namespace m3::plat
