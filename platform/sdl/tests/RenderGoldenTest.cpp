#include "platform/sdl/TemplateSnapshot.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace m3::plat {
namespace {

const std::filesystem::path kUi = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui";

// Share of pixels whose channels all lie within tolerance of the golden image's.
double matching(SDL_Surface& a, SDL_Surface& b, int tolerance) {
    if (a.w != b.w || a.h != b.h) return 0.0;
    std::shared_ptr<SDL_Surface> ca(SDL_ConvertSurfaceFormat(&a, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::shared_ptr<SDL_Surface> cb(SDL_ConvertSurfaceFormat(&b, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    long same = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = static_cast<const Uint8*>(ca->pixels) + static_cast<std::ptrdiff_t>(y) * ca->pitch;
        const auto* rb = static_cast<const Uint8*>(cb->pixels) + static_cast<std::ptrdiff_t>(y) * cb->pitch;
        for (int x = 0; x < a.w * 4; x += 4) {
            bool ok = true;
            for (int k = 0; k < 4; ++k) ok = ok && std::abs(ra[x + k] - rb[x + k]) <= tolerance;
            same += ok ? 1 : 0;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(a.w) * a.h);
}

class RenderGoldenTest : public ::testing::TestWithParam<const char*> {};

// M3_UPDATE_GOLDEN=1 writes the golden images instead of comparing.
TEST_P(RenderGoldenTest, TemplateDrawsAsItsGoldenImage) {
    const std::string name = GetParam();
    SnapshotOptions options;
    options.width = 540;
    options.height = 960;
    auto shot = snapshotTemplate(kUi / "templates" / (name + ".tmpl.json"), options);
    ASSERT_TRUE(shot) << shot.error();
    const std::filesystem::path golden = kUi / "golden" / (name + ".png");
    if (const char* update = std::getenv("M3_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_TRUE(savePng(*shot.value(), golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    std::shared_ptr<SDL_Surface> expected(IMG_Load(golden.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(expected) << golden << ": " << IMG_GetError();
    const double share = matching(*shot.value(), *expected, 8);
    if (share < 0.995) {
        const auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
        (void)savePng(*shot.value(), actual);
        ADD_FAILURE() << name << ": only " << share * 100 << "% of pixels match; drawn image in " << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, RenderGoldenTest,
                         ::testing::Values("Page_Sample", "Sol_Badge", "Ui_Text", "Ui_Mask", "Ui_Overlap"));

TEST(RenderSnapshotTest, BadSizeAndBadTemplateGiveErrors) {
    SnapshotOptions options;
    options.width = 0;
    EXPECT_FALSE(snapshotTemplate(kUi / "templates/Sol_Badge.tmpl.json", options));
    options.width = 100;
    auto missing = snapshotTemplate(kUi / "templates/Nope.tmpl.json", options);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("Nope"), std::string::npos);
}

}  // namespace
}  // namespace m3::plat
