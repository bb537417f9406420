// The city map in an SDL window under Xvfb (ctest label render): a mouse drag scrolls it and a
// click on an unlocked level opens the level start page over it.

#include "pages/city/CityMap.h"
#include "pages/city/CityPageTypes.h"
#include "pages/city/Page_Chapter.h"
#include "pages/city/Sol_CityLevel.h"
#include "pages/city/tests/CityMapFixture.h"
#include "pages/level/Page_LevelDetail.h"
#include "shell/UIController.h"

#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/WindowHandler.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace city_window_test {

// The shipped chapters with a player past level 24, the map opening levels through the shell.
class WindowStage : public testkit::CityMapFixture {
public:
    WindowStage() {
        if (!platform().types().find<MyScrollRect>()) registerInputAndListTypes(platform().types());
        registerCityPageTypes(platform().types());
        platform().scenes().activeScene().createRoot("UIController").addComponent<UIController>();
        // The city page's order: the full-screen page opened after the one under it; pop-ups
        // such as the level start page open over it.
        host.order =
            static_cast<int>(ui::EWindowType::FullScreen) + 2 * ui::WindowHandler::SORTING_ORDER_INTERVAL;
        // The page the map sits in takes pointer hits on its own canvas.
        plat::Node& canvas = game->RootCanvas()->node();
        if (!canvas.getComponent<plat::GraphicRaycaster>()) canvas.addComponent<plat::GraphicRaycaster>();
        // A map of its own: the fixture's records level opening instead of asking the shell.
        map_ = std::make_unique<CityMap>(host, *root_);
        map_->InitLevelPanel();
    }
    void TestBody() override {}
    using CityMapFixture::frames;
    using CityMapFixture::map;
    using CityMapFixture::platform;
    using CityMapFixture::windows;
};

std::string dragThenClickALevel() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    WindowStage stage;
    plat::Platform& platform = stage.platform();
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    if (!platform.app().setScreenSize(1080, 1920)) return "screen size refused";
    stage.map().LoadLevelInfo(25);
    stage.map().RefreshAllHeads();
    plat::SdlWindow window(platform, *fonts, "m3 city map");
    if (!window.ok()) return window.error();
    auto frame = [&] {
        window.pumpEvents();
        stage.frames(1, 1.0 / 60.0);
        window.present();
    };
    for (int i = 0; i < 5; ++i) frame();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(window.windowId()), &ww, &wh);
    const float k = static_cast<float>(ww) / 1080.0f;
    const auto at = [&](float x, float y) {  // screen units, y up, to the window's pixels
        return std::pair<int, int>{static_cast<int>(x * k), static_cast<int>((1920.0f - y) * k)};
    };
    plat::RectTransform* content = stage.map().Content()->getComponent<plat::RectTransform>();
    const float before = content->anchoredPosition().y;

    // Down the screen by 600: the map follows the finger, showing higher levels.
    auto [x0, y0] = at(540.0f, 1300.0f);
    plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x0, y0);
    plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x0, y0);
    frame();
    for (int step = 1; step <= 12; ++step) {
        auto [x, y] = at(540.0f, 1300.0f - 50.0f * static_cast<float>(step));
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
        frame();
    }
    auto [x1, y1] = at(540.0f, 700.0f);
    plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x1, y1);
    for (int i = 0; i < 3; ++i) frame();
    const float moved = before - content->anchoredPosition().y;
    if (moved < 400.0f || moved > 700.0f)
        return "a 600 drag moved the map by " + std::to_string(moved) + " (from " + std::to_string(before) +
               ")";
    if (stage.windows->ExistWindow("Page_LevelDetail")) return "the drag opened a level";

    // Back on the focus level, a click on level 24 (passed, so open) opens its start page.
    stage.map().LoadLevelInfo(25);
    for (int i = 0; i < 3; ++i) frame();
    std::int32_t clicked = 0;
    std::function<void(std::int32_t)> open = stage.map().OpenLevelDetail;
    stage.map().OpenLevelDetail = [&](std::int32_t id) {
        clicked = id;
        open(id);
    };
    Sol_CityLevel* level = stage.map().LevelButton(24);
    if (!level || !level->Btn_Level.alive()) return "no button for level 24";
    const plat::Rect r = plat::screenRectOf(platform, level->Btn_Level->node());
    auto [cx, cy] = at(r.center().x, r.center().y);
    plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, cx, cy);
    plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, cx, cy);
    frame();
    plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, cx, cy);
    // The start page of level 24 opens and shows in the window.
    const Page_LevelDetail* detail = nullptr;
    for (int i = 0; i < 60 && !(detail && detail->node().activeInHierarchy()); ++i) {
        frame();
        detail = stage.windows->GetUIBase<Page_LevelDetail>();
    }
    if (clicked != 24) return "the click reached level " + std::to_string(clicked) + ", not 24";
    if (!detail) return "the click on level 24 opened no start page";
    if (!detail->node().activeInHierarchy()) return "the start page is not shown";
    if (detail->Data().LevelId != 24 || !detail->HasLevelData())
        return "the start page shows level " + std::to_string(detail->Data().LevelId);
    // Over the map: a tap in the middle of the screen lands on the page.
    const std::vector<plat::Node*> hits = platform.ui().eventSystem().raycastAll({540.0f, 960.0f});
    bool onPage = false;
    for (const plat::Node* n = hits.empty() ? nullptr : hits.front(); n; n = n->parent())
        onPage = onPage || n == &detail->node();
    if (!onPage) return "the start page is under the map";
    return "";
}

TEST(CityWindowTest, AMouseDragScrollsTheMapAndAClickOnAnUnlockedLevelOpensItsStartPage) {
    plat::test::Xvfb server(1400, 1700);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    plat::test::expectPassesInAWindowProcess(server, dragThenClickALevel);
}

}  // namespace city_window_test
}  // namespace m3
