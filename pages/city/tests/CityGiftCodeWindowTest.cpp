// The gift-code page in an SDL window under Xvfb (ctest label render): a code typed through the
// window's text events and a click on OK reach the server request, whose award page opens; the
// gift-code page closes once that page has closed.

#include "pages/city/Page_InputCDK.h"
#include "pages/city/tests/CityPageFixture.h"

#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace m3 {
namespace city_gift_code_window_test {

// An empty TestBody makes the fixture a concrete class that can be built as a local variable, and
// the using lines open its members to typeACodeAndPressOk, which is a free function and not a test
// body.
class GiftCodeStage : public testkit::CityPageFixture {
public:
    GiftCodeStage() : CityPageFixture(false) {
        // MyScrollRect stands for its whole group here: the group is registered only if that type
        // is not found yet, so it is not registered twice.
        if (!platform().types().find<MyScrollRect>()) registerInputAndListTypes(platform().types());
        if (plat::Node* base = nodeOf("Page_TestBase", "")) base->setActive(false);
    }
    void TestBody() override {}
    using CityPageFixture::frames;
    using CityPageFixture::platform;
    using CityPageFixture::windows;
};

// The event starts zeroed and at most size - 1 bytes are copied, so the text stays terminated and
// anything longer is cut. Pushing only queues the event; the window sees it at the next
// pumpEvents.
void pushText(Uint32 window, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
}

// Runs the whole scenario and returns an empty string on success, or a message naming the first
// step that failed. Later steps rely on earlier ones, so it stops there.
std::string typeACodeAndPressOk() {
    // SDL reads this hint when a renderer is created, so it has to be set before the SdlWindow
    // below.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    GiftCodeStage stage;
    plat::Platform& platform = stage.platform();
    // The window is given the stage's platform and these fonts by reference. Both are declared
    // before it and so are destroyed after it.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    if (!platform.app().setScreenSize(1080, 1920)) return "screen size refused";
    plat::SdlWindow window(platform, *fonts, "m3 gift code");
    if (!window.ok()) return window.error();
    // One frame takes input first, then steps the game by 1/60 s, then draws, so an event queued
    // before the call is pumped ahead of that same step.
    auto frame = [&] {
        window.pumpEvents();
        stage.frames(1, 1.0 / 60.0);
        window.present();
    };
    stage.windows->ShowWindow("Page_InputCDK");
    Page_InputCDK* page = nullptr;
    // The page may take some frames to appear: up to 60 are run, one second of game time, and the
    // loop ends as soon as it is found.
    for (int i = 0; i < 60 && !page; ++i) {
        frame();
        page = stage.windows->GetUIBase<Page_InputCDK>();
    }
    if (!page) return "the gift-code page did not open";
    // The server's answer for a good code: its award page, whose closing is the page's success.
    std::vector<std::string> sent;
    page->Exchange = [&](const std::string& code, std::function<void()> onSuccess) {
        sent.push_back(code);
        stage.windows->ShowWindow("Page_Award", {}, {},
                                  ui::WindowCallback::bind(page->node(), "award", std::move(onSuccess)));
    };
    for (int i = 0; i < 30; ++i) frame();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window.windowId()), &ww, &wh);
    // Window pixels per screen unit. With a window 540 wide k is 0.5, and a target centred at y =
    // 1620 is clicked at (1920 - 1620) * 0.5 = 150, because SDL counts y down from the top and the
    // UI counts it up.
    const float k = static_cast<float>(ww) / 1080.0f;
    // Press and release fall in separate frames, so the game steps once with the button held. The
    // rectangle is read anew at each click.
    const auto click = [&](const plat::Node& target) {
        const plat::Rect r = plat::screenRectOf(platform, target);
        const int x = static_cast<int>(r.center().x * k);
        const int y = static_cast<int>((1920.0f - r.center().y) * k);
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x, y);
        frame();
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x, y);
        frame();
    };
    click(page->Ipt_CDKey->node());
    pushText(window.windowId(), "GIFT-");
    // The code arrives as two events, so the field must append the second to the first instead of
    // replacing it.
    pushText(window.windowId(), "2026");
    for (int i = 0; i < 3; ++i) frame();
    if (page->Ipt_CDKey->text() != "GIFT-2026") return "the field holds \"" + page->Ipt_CDKey->text() + "\"";
    click(*page->Btn_Ok);
    for (int i = 0; i < 60 && !stage.windows->ExistWindow("Page_Award"); ++i) frame();
    // Comparing the whole list also fails a code that was sent twice, not only a wrong or missing
    // one.
    if (sent != std::vector<std::string>{"GIFT-2026"})
        return "OK sent " + std::to_string(sent.size()) + " codes";
    if (!stage.windows->ExistWindow("Page_Award")) return "no award page opened";
    // Both pages must be open at this point; otherwise the later check could not tie the gift-code
    // page's closing to the award page's.
    if (!stage.windows->ExistWindow("Page_InputCDK"))
        return "the gift-code page closed before the award page";
    stage.windows->ReturnBack(1);
    for (int i = 0; i < 60 && stage.windows->ExistWindow("Page_InputCDK"); ++i) frame();
    if (stage.windows->ExistWindow("Page_Award")) return "the award page stayed";
    if (stage.windows->ExistWindow("Page_InputCDK")) return "the gift-code page stayed after the award page";
    return "";
}

TEST(CityGiftCodeWindowTest, ACodeTypedInTheWindowAndOkOpenTheAwardPageThenThePageCloses) {
    plat::test::Xvfb server(1400, 1700);
    // GTEST_SKIP returns from the test, so without a display server the window process is never
    // started.
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, typeACodeAndPressOk);
}

}  // namespace city_gift_code_window_test
}  // namespace m3
