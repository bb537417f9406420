#include "shell/tests/ShellFixture.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace m3 {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Compares with assets/ui/golden/<name>.png; M3_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(SDL_Surface& shot, const std::string& name) {
    const std::filesystem::path golden = kGolden / (name + ".png");
    const char* update = std::getenv("M3_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(plat::savePng(shot, golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    std::shared_ptr<SDL_Surface> expected(IMG_Load(golden.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(expected) << golden << ": " << IMG_GetError();
    const double share = plat::test::matching(shot, *expected, 8);
    if (share < 0.995) {
        const auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
        (void)plat::savePng(shot, actual);
        ADD_FAILURE() << name << ": only " << share * 100 << "% of pixels match; drawn image in " << actual;
    }
}

class ShellRenderTest : public test::ShellFixture {};

TEST_F(ShellRenderTest, TheShadeDimsThePageBelowAndNotThePageThatAskedForIt) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    ASSERT_NE(open("Page_Full"), nullptr);
    ASSERT_NE(open("Page_Shaded"), nullptr);
    play(0.5);  // the pop and the fade have ended
    EXPECT_EQ(windows->GetWindow("Page_Full")->SortingOrder, 1100);
    EXPECT_EQ(windows->GetWindow("Page_Shaded")->SortingOrder, 2100);
    EXPECT_EQ(shade->SortingOrder(), 2050);
    plat::SdlFonts fonts;
    auto shot = plat::screenshot(platform(), fonts);
    ASSERT_TRUE(shot) << shot.error();
    expectGolden(*shot.value(), "Shell_PagesWithShade");
}

}  // namespace
}  // namespace m3
