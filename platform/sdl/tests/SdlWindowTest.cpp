#include "platform/sdl/SdlWindow.h"

#include "platform/HeadlessRunner.h"
#include "platform/testkit/UiTestKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace m3::plat {
namespace {

const std::filesystem::path kUi = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui";

// An X server of our own on a free display, stopped (by its pid) when the test ends.
class Xvfb {
public:
    Xvfb() {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        std::string exe;
        for (const char* c : candidates) {
            if (access(c, X_OK) == 0) exe = c;
        }
        if (exe.empty()) {
            why_ = "Xvfb is not installed";
            return;
        }
        for (int n = 140 + static_cast<int>(getpid() % 200); n < 400; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(lock) || std::filesystem::exists(sock)) continue;
            display_ = ":" + std::to_string(n);
            const char* argv[] = {exe.c_str(),   display_.c_str(), "-screen", "0",
                                  "800x1000x24", "-nolisten",      "tcp",     nullptr};
            if (posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
                pid_ = 0;
                why_ = "Xvfb did not start";
                return;
            }
            for (int i = 0; i < 100 && !std::filesystem::exists(sock); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (std::filesystem::exists(sock)) return;
            stop();
        }
        why_ = "no display for Xvfb came up";
    }
    ~Xvfb() { stop(); }
    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    pid_t pid_ = 0;
    std::string display_;
    std::string why_;
};

void pushMouse(Uint32 window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// The whole window run, in a child process: what SDL's video drivers keep for the life of a
// process is theirs, so the child ends with _exit once its verdict is written. "" means passed.
std::string runWindowScenario() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SdlFonts fonts;
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    if (!platform.app().setScreenSize(540, 960)) return "screen size refused";
    platform.ui().setSpriteFolder(kUi / "sprites");
    platform.ui().setMeasurer(std::make_unique<SdlTextMeasurer>(fonts));
    SdlWindow window(platform, fonts, "m3 window test");
    if (!window.ok()) return window.error();
    if (!platform.ui().templates().load(kUi / "templates/Page_Sample.tmpl.json", nullptr)) return "template";
    Button* ok = UiTestKit::node(platform, "Page_Sample/Btn_Ok")->getComponent<Button>();
    int clicks = 0;
    ok->onClick().add(Delegate<>::bind(*ok, "count", [&] { ++clicks; }));
    auto frame = [&] {
        window.pumpEvents();
        runner.advance(1);
        window.present();
    };
    frame();
    const Rect r = screenRectOf(platform, ok->node());
    const int x = static_cast<int>(r.center().x);
    const int y = 960 - static_cast<int>(r.center().y);  // SDL's y runs down
    pushMouse(window.windowId(), SDL_MOUSEMOTION, x, y);
    pushMouse(window.windowId(), SDL_MOUSEBUTTONDOWN, x, y);
    for (int i = 0; i < 3; ++i) frame();
    if (clicks != 0) return "clicked before the release";
    pushMouse(window.windowId(), SDL_MOUSEBUTTONUP, x, y);
    for (int i = 0; i < 3; ++i) frame();
    if (clicks != 1) return "onClick ran " + std::to_string(clicks) + " times, not once";
    const auto shot =
        std::filesystem::temp_directory_path() / ("m3_window_test_" + std::to_string(getpid()) + ".png");
    const bool saved = window.savePng(shot);
    std::filesystem::remove(shot);
    if (!saved) return "no screenshot from the window";
    return "";
}

TEST(SdlWindowTest, ButtonInARealWindowClicksThroughSdlsEventQueue) {
    Xvfb server;
    if (!server.running()) GTEST_SKIP() << "no window test: " << server.why();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const std::string verdict = runWindowScenario();
        if (!verdict.empty()) std::fprintf(stderr, "window test: %s\n", verdict.c_str());
        std::fflush(stderr);
        _exit(verdict.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the window run crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the window test line above";
}

}  // namespace
}  // namespace m3::plat
