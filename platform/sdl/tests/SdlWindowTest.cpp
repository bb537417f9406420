/*
 * Two scenarios run the platform without its usual host and put an SDL window on it: one pushes
 * mouse events through SDL's queue to a button, the other compares screenshots taken at two window
 * scales. Each returns a string, empty for success or naming the first check that failed, and each
 * test hands its scenario to a child process that runs against a virtual X display. The scenarios
 * share only the sprite and template folder, and in both the screen size, sprites and fonts are
 * set up before the template is loaded.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/HeadlessRunner.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace m3::plat {
namespace sdl_window_test {

const std::filesystem::path kUi = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui";

// The whole window run, in a child process: what SDL's video drivers keep for the life of a
// process is theirs, so the child ends with _exit once its verdict is written. "" means passed.
std::string runWindowScenario() {
    // SDL reads this hint when a renderer is created, so it has to be set before the window is
    // built.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    if (!platform.app().setScreenSize(540, 960)) return "screen size refused";
    platform.ui().setSpriteFolder(kUi / "sprites");
    // Declared ahead of the window, which is given a reference to the fonts: locals are destroyed
    // in reverse, so the fonts outlive it.
    const std::shared_ptr<SdlFonts> fonts = layOutWithSdlFonts(platform);
    SdlWindow window(platform, *fonts, "m3 window test");
    if (!window.ok()) return window.error();
    if (!platform.ui().templates().load(kUi / "templates/Page_Sample.tmpl.json", nullptr)) return "template";
    Button* ok = UiTestKit::node(platform, "Page_Sample/Btn_Ok")->getComponent<Button>();
    int clicks = 0;
    ok->onClick().add(Delegate<>::bind(*ok, "count", [&] { ++clicks; }));
    // Events are pumped before the platform advances, so input queued before a call reaches the
    // platform ahead of that call's step, and the result is then presented.
    auto frame = [&] {
        window.pumpEvents();
        runner.advance(1);
        window.present();
    };
    frame();
    const Rect r = screenRectOf(platform, ok->node());
    const int x = static_cast<int>(r.center().x);
    // On the 960 high screen a centre at y 100.6 is cut to 100 and becomes 860 in the window.
    const int y = 960 - static_cast<int>(r.center().y);  // SDL's y runs down
    test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
    test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x, y);
    // The button is held down for several frames, so a click fired by the press alone would show
    // up here.
    for (int i = 0; i < 3; ++i) frame();
    if (clicks != 0) return "clicked before the release";
    test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x, y);
    for (int i = 0; i < 3; ++i) frame();
    if (clicks != 1) return "onClick ran " + std::to_string(clicks) + " times, not once";
    // A flush asked for by the platform is made once, after the frame that asked.
    if (window.flushes() != 0) return "flushed unasked";
    platform.ui().graphics().requestFlush();
    // The second frame would expose a request that is not used up: the count would then reach 2.
    frame();
    frame();
    if (window.flushes() != 1) return "asked once, flushed " + std::to_string(window.flushes()) + " times";
    const auto shot =
        std::filesystem::temp_directory_path() / ("m3_window_test_" + std::to_string(getpid()) + ".png");
    const bool saved = window.savePng(shot);
    // Removed before the result is checked, so a failed save leaves nothing behind either;
    // removing a file that is not there is no error.
    std::filesystem::remove(shot);
    if (!saved) return "no screenshot from the window";
    return "";
}

// A window scaled to fit a small display still saves the whole screen, pixel for pixel as a
// window at full size does.
std::string runScaledScreenshotScenario() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    if (!platform.app().setScreenSize(270, 480)) return "screen size refused";
    platform.ui().setSpriteFolder(kUi / "sprites");
    const std::shared_ptr<SdlFonts> fonts = layOutWithSdlFonts(platform);
    if (!platform.ui().templates().load(kUi / "templates/Page_Sample.tmpl.json", nullptr)) return "template";
    // The platform advances once, ahead of the loop, so both windows present the same state and
    // only the scale differs.
    runner.advance(1);
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem = "m3_window_scaled_" + std::to_string(getpid());
    std::vector<std::vector<std::uint8_t>> pictures;
    for (float scale : {1.0f, 0.5f}) {
        // Scoped to the loop body, so the first window is gone before the second is created.
        SdlWindow window(platform, *fonts, "m3 window test", scale);
        if (!window.ok()) return window.error();
        window.pumpEvents();
        window.present();
        const auto file = dir / (stem + ".png");
        if (!window.savePng(file)) return "no screenshot at scale " + std::to_string(scale);
        SDL_Surface* read = IMG_Load(file.c_str());
        std::filesystem::remove(file);
        if (read == nullptr) return "screenshot unreadable";
        // Both pictures are brought to one byte order, R, G, B, A, whatever format the loader
        // chose.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(read);
        if (rgba == nullptr) return "screenshot not convertible";
        const bool whole = rgba->w == 270 && rgba->h == 480;
        std::vector<std::uint8_t> pixels;
        // Rows are copied one by one because the pitch may exceed the 270 * 4 = 1080 bytes of
        // pixels, and padding must not enter the comparison. A picture of the wrong size is not
        // copied at all.
        for (int y = 0; whole && y < rgba->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            pixels.insert(pixels.end(), row, row + rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
        if (!whole) return "screenshot at scale " + std::to_string(scale) + " is not the screen's size";
        pictures.push_back(std::move(pixels));
    }
    if (pictures[0] != pictures[1]) return "the scaled window saved another picture";
    return "";
}

TEST(SdlWindowTest, AWindowScaledToFitSavesTheWholeScreen) {
    test::Xvfb server(140, 400);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    test::expectPassesInAWindowProcess(server, runScaledScreenshotScenario);
}

TEST(SdlWindowTest, ButtonInARealWindowClicksThroughSdlsEventQueue) {
    test::Xvfb server(140, 400);
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    test::expectPassesInAWindowProcess(server, runWindowScenario);
}

}  // namespace sdl_window_test
}  // namespace m3::plat
