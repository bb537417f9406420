#include "shell/tests/ShellFixture.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3 {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Compares with assets/ui/golden/<name>.png; M3_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(SDL_Surface& shot, const std::string& name) {
    plat::test::expectGolden(shot, kGolden / (name + ".png"));
}

class ShellRenderTest : public test::ShellFixture {
protected:
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(ShellRenderTest, TheShadeDimsThePageBelowAndNotThePageThatAskedForIt) {
    ASSERT_TRUE(platform().app().setScreenSize(1080, 1920));
    ASSERT_NE(open("Page_Full"), nullptr);
    ASSERT_NE(open("Page_Shaded"), nullptr);
    play(0.5);  // the pop and the fade have ended
    EXPECT_EQ(windows->GetWindow("Page_Full")->SortingOrder, 1100);
    EXPECT_EQ(windows->GetWindow("Page_Shaded")->SortingOrder, 2100);
    EXPECT_EQ(shade->SortingOrder(), 2050);
    auto shot = plat::screenshot(platform(), *fonts);
    ASSERT_TRUE(shot) << shot.error();
    expectGolden(*shot.value(), "Shell_PagesWithShade");
}

}  // namespace
}  // namespace m3
