/*
 * Draws log-in pages at a fixed screen size and compares each picture with a stored one. Each test
 * brings a page into a known state, and expectDrawn lets the animations finish, takes the shot and
 * hands it to the comparison. Layout and drawing share one set of fonts, since text measured with
 * other fonts would wrap or sit differently in the picture.
 */
#include "shell/Page_ArchieveConflict.h"
#include "shell/Page_Login.h"
#include "shell/Page_PhoneNumberLogin.h"
#include "shell/tests/LoginPagesFixture.h"

#include "device/CustomTimer.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3 {
namespace login_pages_render_test {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Compares with assets/ui/golden/<name>.png; M3_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(SDL_Surface& shot, const std::string& name) {
    plat::test::expectGolden(shot, kGolden / (name + ".png"));
}

class LoginPagesRenderTest : public test::LoginPagesFixture {
protected:
    // The pictures depend on this size. EXPECT is used because a constructor cannot contain the
    // ASSERT macros, which return from the function.
    LoginPagesRenderTest() { EXPECT_TRUE(platform().app().setScreenSize(1080, 1920)); }
    void expectDrawn(const std::string& name) {
        play(0.6);  // entry animations over
        auto shot = plat::screenshot(platform(), *fonts);
        // A failed shot ends this helper only, before the null surface could be used; the calling
        // test continues.
        ASSERT_TRUE(shot) << shot.error();
        expectGolden(*shot.value(), name);
    }
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_F(LoginPagesRenderTest, TheLogInPageOnAnOpenChannel) {
    // Accepted beforehand, as the privacy page would otherwise open over the log-in page and into
    // the picture.
    MemoryHelper::SetAcceptPrivacyInfo();
    ASSERT_NE(open("Page_Login"), nullptr);
    // The page stays hidden until this signal, so without it the shot would miss it.
    windows->OnSceneLoadComplete();
    expectDrawn("Page_Login");
}

TEST_F(LoginPagesRenderTest, TheConflictDialogInBothViews) {
    open("Page_Full");
    // The server save differs from the local one in both fields, 40 against 12 and 9000 against
    // 300, so swapped columns would show in the picture.
    UserData server;
    server.MaxPassLevelId = 40;
    server.Gold = 9000;
    user->GetUserData().MaxPassLevelId = 12;
    user->GetUserData().Gold = 300;
    ASSERT_NE(open("Page_ArchieveConflict", {std::any(server), std::string("u-server")}), nullptr);
    expectDrawn("Page_ArchieveConflict_Main");
    auto* conflict = page<Page_ArchieveConflict>("Page_ArchieveConflict");
    ASSERT_NE(conflict, nullptr);
    // Switches the open page to its second view, so the next shot needs no new window.
    conflict->OnLoadGameBtnClick();
    expectDrawn("Page_ArchieveConflict_Confirm");
}

TEST_F(LoginPagesRenderTest, ThePrivacyTerms) {
    ASSERT_NE(open("Page_Privacy"), nullptr);
    expectDrawn("Page_Privacy");
}

// Codes always go out; the countdown is the test's.
struct SentCodes : PhoneNumberLoginServices {
    // Holds a reference, so the timers have to outlive this object.
    explicit SentCodes(CustomTimer& timers) : timers(timers) {}
    void RequestCode(const std::string&, std::function<void()> onSuccess,
                     std::function<void(std::int32_t)>) override {
        // Answers inside the request, so the page can move on to code entry during the button
        // press.
        onSuccess();
    }
    // Calls neither callback: a log-in request would simply stay unanswered.
    void RequestLogin(const std::string&, const std::string&, std::function<void(std::string, std::string)>,
                      std::function<void(std::int32_t)>) override {}
    CustomTimer* Countdowns() override { return &timers; }
    CustomTimer& timers;
};

TEST_F(LoginPagesRenderTest, ThePhoneNumberPageInBothStates) {
    // Runs on the test's clock, so the countdown in the picture depends on the time played and not
    // on the machine.
    CustomTimer timers(runner.clock(), platform().prefs());
    SentCodes codes(timers);
    PhoneNumberLoginServices::Install(&codes);
    open("Page_Full");
    ASSERT_NE(open("Page_PhoneNumberLogin", {std::any(std::make_shared<PagePhoneNumberLoginData>())}),
              nullptr);
    const std::string base = "SafePanel/Frame/Img_FrameBg/";
    plat::InputField* number = nodeOf("Page_PhoneNumberLogin", base + "Tran_Phone/Ipt_PhoneNumber")
                                   ->getComponent<plat::InputField>();
    // Goes through the steps of typing: focus, text, then the end of editing, before the button is
    // pressed.
    number->select();
    number->setText("13800138000");
    number->endEdit();
    expectDrawn("Page_PhoneNumberLogin_Number");
    ASSERT_TRUE(press("Page_PhoneNumberLogin", base + "Tran_Phone/Btn_PhoneGreen"));
    nodeOf("Page_PhoneNumberLogin", base + "Tran_Code/Ipt_Code")
        ->getComponent<plat::InputField>()
        ->setText("4821");
    expectDrawn("Page_PhoneNumberLogin_Code");
    // codes is local, so the services pointer is cleared while the object still exists.
    PhoneNumberLoginServices::Install(nullptr);
}

}  // namespace login_pages_render_test
}  // namespace m3
