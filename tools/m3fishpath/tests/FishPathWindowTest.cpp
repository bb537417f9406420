// The path tool scene in a real window under Xvfb: clicks through SDL's own event queue move the
// target cell and save its record.

#include "tools/m3fishpath/BezierSave.h"
#include "tools/m3fishpath/FishPathScene.h"

#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace m3fishpath {
namespace {

namespace plat = m3::plat;

// The whole run in a child process (SDL's video drivers keep process-wide state); "" is a pass.
std::string runToolInAWindow(const std::filesystem::path& file) {
    // The hint counts only if it is set before the window makes its renderer; software drawing
    // needs no GPU under Xvfb.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    m3::LogUtil::SetWriter([](m3::LogSeverity, std::string_view) {});
    plat::HeadlessRunner runner;
    plat::Platform& platform = runner.platform();
    platform.app().setProfile(plat::DeviceProfile::Desktop);
    // The height of 450 set here is the one the click helper below subtracts from.
    if (!platform.app().setScreenSize(600, 450)) return "screen size refused";
    const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    const m3::Result<BezierSave*> opened =
        OpenFishPathScene(platform, FishPathSceneTemplate(), file.string());
    if (!opened) return opened.error();
    // Held as a Ref so that the check after the first frames can tell if the tool was destroyed,
    // where a bare pointer could dangle.
    const plat::Ref<BezierSave> tool(*opened.value());
    plat::SdlWindow window(platform, *fonts, "m3fishpath window test");
    if (!window.ok()) return window.error();
    // One turn: queued SDL events go in, the scene advances a frame, then the result is drawn.
    // Events pushed before a call are thus seen by that same frame.
    auto frame = [&] {
        window.pumpEvents();
        runner.advance(1);
        window.present();
    };
    for (int i = 0; i < 3; ++i) frame();
    if (!tool.alive() || !tool->IsReady()) return "the tool did not start";
    if (tool->Editor().ToX() != 4 || tool->Editor().ToY() != 4) return "the tool did not start on (4,4)";
    // Presses and releases a button at its centre and returns an empty text, or the reason when
    // the node is not found. A centre 100 above the bottom edge becomes 450 - 100 = 350 for SDL.
    auto click = [&](const std::string& path) -> std::string {
        plat::Node* button = plat::UiTestKit::node(platform, "FishPathTool/Canvas/Panel/" + path);
        if (button == nullptr) return "no " + path;
        const plat::Rect r = plat::screenRectOf(platform, *button);
        const int x = static_cast<int>(r.center().x);
        const int y = 450 - static_cast<int>(r.center().y);  // SDL's y runs down
        plat::test::pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x, y);
        // The press gets a frame of its own before the release, so the two are not handled in the
        // same turn.
        frame();
        plat::test::pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x, y);
        for (int i = 0; i < 3; ++i) frame();
        return "";
    };
    if (std::string missing = click("Btn_Right"); !missing.empty()) return missing;
    if (tool->Editor().ToX() != 5 || tool->Editor().ToY() != 4)
        return "Btn_Right left the target at (" + std::to_string(tool->Editor().ToX()) + "," +
               std::to_string(tool->Editor().ToY()) + "), not (5,4)";
    if (std::string missing = click("Btn_Save"); !missing.empty()) return missing;
    for (int i = 0; i < 10; ++i) frame();  // past the save's 0.1 s
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    // The search text needs ToX and ToY side by side without spaces, the form the editor saves in.
    if (text.str().find("\"ToX\":5,\"ToY\":4") == std::string::npos)
        return "the save did not write (5,4): " + text.str();
    // The process id keeps the pictures of parallel runs apart.
    const auto shot =
        std::filesystem::temp_directory_path() / ("m3fishpath_window_" + std::to_string(getpid()) + ".png");
    // The picture only proves that the window can be captured, so it is deleted at once.
    const bool saved = window.savePng(shot);
    std::filesystem::remove(shot);
    return saved ? "" : "no screenshot from the window";
}

TEST(FishPathWindowTest, ClicksInARealWindowMoveTheTargetAndSaveItsPath) {
    plat::test::Xvfb server(1000, 1300);
    // A machine that cannot start the display server skips the test instead of failing it.
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("m3fishpath_window_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "FishBezierConfig.json";
    plat::test::expectPassesInAWindowProcess(server, [&] { return runToolInAWindow(file); });
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace m3fishpath
