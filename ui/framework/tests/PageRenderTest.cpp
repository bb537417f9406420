/*
 * Checks sample pages as pictures and as a live window. The golden test opens two pages and an
 * overlay, checks their sorting orders and compares a screenshot with a stored image. The window
 * run sends mouse and key events through SDL to open a second page and go back, and reports its
 * result as a string from a child process. Both build DrawnPages as a local object instead of
 * using it as the test's own fixture.
 */
#include "ui/framework/SingletonWindow.h"
#include "ui/framework/WindowHandler.h"
#include "ui/framework/tests/PageFixture.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace m3::ui {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// Attached by hand in tipsBar(), not opened by name, so it has no entry in the type registry.
class TipsBar : public SingletonWindow<TipsBar> {
public:
    EWindowType WindowType() const override { return EWindowType::Tips; }
};

using GoldBottom = test::SamplePage<EWindowType::FullScreen, 20>;
using GoldTop = test::SamplePage<EWindowType::Popup, 21>;

// The first page of the window run: its button opens the second.
class WinA : public test::SamplePage<EWindowType::FullScreen, 22> {
public:
    WinA() { DeclareView("Btn_Open", "Btn_Open", Btn_Open); }
    void InitData(const WindowArgs& args) override {
        // Keeps the journal line and the argument count that the override would otherwise lose.
        test::JournalPage::InitData(args);
        // The constructor merely declares the view, so the field is checked before use. Without a
        // live node or a Button on it, the page still opens but has no click handler.
        if (Btn_Open.alive()) {
            plat::Button* button = Btn_Open->getComponent<plat::Button>();
            if (button)
                button->onClick().add(plat::Delegate<>::bind(
                    *this, "open", [] { WindowHandler::Current()->ShowWindow("Page_WinB"); }));
        }
    }
    plat::Ref<plat::Node> Btn_Open;
};
class WinB : public test::SamplePage<EWindowType::Popup, 23> {
public:
    // Lets the page answer the back key; the Escape step at the end of the window run depends on
    // it.
    WinB() { IsCallSystemBack = true; }
};

// A page fixture with the sample pages of these runs.
class DrawnPages : public test::PageFixture {
public:
    // The base constructor has already started the game at this point. These names must be
    // registered before the first open that uses them.
    DrawnPages() {
        plat::TypeRegistry& types = platform().types();
        types.add<GoldBottom, UIBase>("Page_GoldBottom");
        types.add<GoldTop, UIBase>("Page_GoldTop");
        types.add<WinA, UIBase>("Page_WinA");
        types.add<WinB, UIBase>("Page_WinB");
    }
    // The test base class leaves TestBody abstract, so this empty body is what allows DrawnPages
    // to be created as a plain object. The using lines open the fixture's protected helpers to the
    // test code.
    void TestBody() override {}
    using test::PageFixture::frames;
    using test::PageFixture::open;
    using test::PageFixture::platform;
    using test::PageFixture::runUntil;
    using test::PageFixture::windows;
    // Laid out with the fonts the pictures are drawn with; the platform's measurer keeps them.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(PageFixture::platform());

    // A green bar across the top, an overlay at the tips layer.
    TipsBar& tipsBar() {
        plat::Node& root = GameManager::instance()->RootCanvas()->node();
        plat::Node& bar = root.createChild("Permanent_Tips");
        auto& rect = bar.addComponent<plat::RectTransform>();
        // The anchors span the full width and 0.8 to 0.9 of the height. With a zero size delta the
        // bar is exactly that band: in a parent 1920 high it runs from 1536 to 1728.
        rect.setAnchorMin({0.0f, 0.8f});
        rect.setAnchorMax({1.0f, 0.9f});
        rect.setSizeDelta({0.0f, 0.0f});
        bar.addComponent<plat::Image>().setColor({0.3f, 0.69f, 0.31f, 1.0f});
        TipsBar& tips = bar.addComponent<TipsBar>();
        windows->Permanents().Add(tips);
        return tips;
    }
};

// Compares with assets/ui/golden/<name>.png; M3_UPDATE_GOLDEN=1 writes it instead.
void expectGolden(SDL_Surface& shot, const std::string& name) {
    plat::test::expectGolden(shot, kGolden / (name + ".png"));
}

class PageGoldenTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PageGoldenTest, TwoStackedPagesAndAnOverlayDrawInTheirSortOrder) {
    const auto [w, h] = GetParam();
    DrawnPages pages;
    // Set before any page opens, so the pages are loaded at the size being tested.
    ASSERT_TRUE(pages.platform().app().setScreenSize(w, h));
    ASSERT_NE(pages.open("Page_GoldBottom"), nullptr);
    ASSERT_NE(pages.open("Page_GoldTop"), nullptr);
    TipsBar& tips = pages.tipsBar();
    tips.Show();
    pages.frames(1);
    // The higher number draws on top: the full-screen page at 1100, the popup at 2100 and the tips
    // bar at 7000.
    EXPECT_EQ(pages.windows->GetWindow("Page_GoldBottom")->SortingOrder, 1100);
    EXPECT_EQ(pages.windows->GetWindow("Page_GoldTop")->SortingOrder, 2100);
    EXPECT_EQ(tips.SortingOrder(), 7000);
    auto shot = plat::screenshot(pages.platform(), *pages.fonts);
    ASSERT_TRUE(shot) << shot.error();
    // The size is part of the name, as in Pages_Stacked_1080x1920, so each size has its own
    // picture.
    expectGolden(*shot.value(), "Pages_Stacked_" + std::to_string(w) + "x" + std::to_string(h));
}

// Equal widths with different heights, 16:9 and the taller 20:9, show how the layout follows the
// height alone.
INSTANTIATE_TEST_SUITE_P(Screens, PageGoldenTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2400}));

// ---- The window run ----

void pushKey(Uint32 window, Uint32 type, SDL_Keycode key) {
    // Zeroed first, so the key fields not set below, such as the modifiers, read as none.
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&e);
}

// "none" stands for an empty stack, so callers can compare and print the result before any page is
// open.
std::string top(WindowHandler& windows) {
    return windows.Windows().empty() ? "none" : windows.Windows().back()->WindowName;
}

// The whole run in a child process (SDL's video drivers keep process-wide state); "" is a pass.
std::string runPagesInAWindow() {
    // SDL reads this hint when a renderer is created, so it has to come before the window.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    DrawnPages pages;
    plat::Platform& platform = pages.platform();
    if (!platform.app().setScreenSize(540, 960)) return "screen size refused";
    plat::SdlWindow window(platform, *pages.fonts, "m3 pages");
    if (!window.ok()) return window.error();
    // Events are pumped before the game frame so that this frame can act on them, and the result
    // is presented last.
    auto frame = [&] {
        window.pumpEvents();
        pages.frames(1);
        window.present();
    };
    pages.windows->ShowWindow("Page_WinA");
    // Stops as soon as the page is on top; the limit turns a page that never opens into a message
    // instead of a hang.
    for (int i = 0; i < 20 && top(*pages.windows) != "Page_WinA"; ++i) frame();
    if (top(*pages.windows) != "Page_WinA") return "the first page did not open";
    frame();
    plat::Node* button = pages.windows->GetWindow("Page_WinA")->WindowObj->find("Btn_Open");
    if (!button) return "no button";
    // A smaller window keeps the screen's pixels: the page follows and SDL maps the click back.
    SDL_SetWindowSize(SDL_GetWindowFromID(window.windowId()), 405, 720);
    for (int i = 0; i < 3; ++i) frame();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window.windowId()), &ww, &wh);
    // With an unchanged size the scale would be 1 and the click would not test the mapping.
    if (ww >= 540) return "the window kept its size";
    // Uses the size the window really got. At 405 wide k is 0.75, so a button centre at (270, 240)
    // is clicked at x 202, truncated from 202.5, and y (960 - 240) * 0.75 = 540.
    const float k = static_cast<float>(ww) / 540.0f;
    const plat::Rect r = plat::screenRectOf(platform, *button);
    const int x = static_cast<int>(r.center().x * k);
    const int y = static_cast<int>((960.0f - r.center().y) * k);  // SDL's y runs down
    plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
    plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x, y);
    // Puts a frame between press and release, so the game sees them as separate steps of a click.
    frame();
    plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x, y);
    for (int i = 0; i < 30 && top(*pages.windows) != "Page_WinB"; ++i) frame();
    if (top(*pages.windows) != "Page_WinB")
        return "the click did not open the second page (top: " + top(*pages.windows) + ")";
    for (int i = 0; i < 3; ++i) frame();
    pushKey(window.windowId(), SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    pushKey(window.windowId(), SDL_KEYUP, SDLK_ESCAPE);
    for (int i = 0; i < 5; ++i) frame();
    if (top(*pages.windows) != "Page_WinA") return "Escape left " + top(*pages.windows) + " on top";
    // Being on top is not enough: the first page must also have got its focus back.
    if (!pages.windows->GetWindow("Page_WinA")->IsFocusWindow) return "the first page has no focus";
    return "";
}

TEST(PageWindowTest, AClickInAResizedWindowOpensASecondPageAndEscapeBringsTheFirstBack) {
    plat::test::Xvfb server(400, 700);
    // A machine that cannot run the display server skips the test, with the reason, rather than
    // failing it.
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, runPagesInAWindow);
}

}  // namespace
}  // namespace m3::ui
