#include "shell/Page_ArchieveConflict.h"
#include "shell/Page_Login.h"
#include "shell/tests/LoginPagesFixture.h"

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

class LoginPagesRenderTest : public test::LoginPagesFixture {
protected:
    LoginPagesRenderTest() { EXPECT_TRUE(platform().app().setScreenSize(1080, 1920)); }
    void expectDrawn(const std::string& name) {
        play(0.6);  // entry animations over
        auto shot = plat::screenshot(platform(), *fonts);
        ASSERT_TRUE(shot) << shot.error();
        expectGolden(*shot.value(), name);
    }
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(LoginPagesRenderTest, TheLogInPageOnAnOpenChannel) {
    MemoryHelper::SetAcceptPrivacyInfo();
    ASSERT_NE(open("Page_Login"), nullptr);
    windows->OnSceneLoadComplete();
    expectDrawn("Page_Login");
}

TEST_F(LoginPagesRenderTest, TheConflictDialogInBothViews) {
    open("Page_Full");
    UserData server;
    server.MaxPassLevelId = 40;
    server.Gold = 9000;
    user->GetUserData().MaxPassLevelId = 12;
    user->GetUserData().Gold = 300;
    ASSERT_NE(open("Page_ArchieveConflict", {std::any(server), std::string("u-server")}), nullptr);
    expectDrawn("Page_ArchieveConflict_Main");
    auto* conflict = page<Page_ArchieveConflict>("Page_ArchieveConflict");
    ASSERT_NE(conflict, nullptr);
    conflict->OnLoadGameBtnClick();
    expectDrawn("Page_ArchieveConflict_Confirm");
}

TEST_F(LoginPagesRenderTest, ThePrivacyTerms) {
    ASSERT_NE(open("Page_Privacy"), nullptr);
    expectDrawn("Page_Privacy");
}

}  // namespace
}  // namespace m3
