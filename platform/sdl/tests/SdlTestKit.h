#pragma once

// What the SDL tests share: an X server of their own, mouse events pushed into SDL's queue, a
// check that a text is laid out with the fonts that draw it, and a pixel comparison with a golden
// image. Fixtures that draw pages give their platform the fonts before building them
// (plat::layOutWithSdlFonts) and draw with the fonts it returns.

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/ui/Text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace m3::plat::test {

// An X server on a free display from [firstDisplay + pid % 200, lastDisplay), stopped (by its pid)
// when the test ends, ready for clients once constructed. Tests run at once, of one program or of
// several whose ranges meet, so each display is claimed with a lock of our own first: without it,
// two servers could start on one display, and the loser's test would use the winner's server and
// lose its window when the winner's test ends.
class Xvfb {
public:
    Xvfb(int firstDisplay, int lastDisplay) {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        std::string exe;
        for (const char* c : candidates) {
            if (access(c, X_OK) == 0) exe = c;
        }
        if (exe.empty()) {
            why_ = "Xvfb is not installed";
            return;
        }
        for (int n = firstDisplay + static_cast<int>(getpid() % 200); n < lastDisplay; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (!claim(n)) continue;
            if (std::filesystem::exists(lock) || std::filesystem::exists(sock)) {
                release();
                continue;
            }
            display_ = ":" + std::to_string(n);
            // The server writes its display number on this pipe once it takes connections (its
            // socket appears earlier, and a client that connects then can be turned away).
            int ready[2];
            if (pipe(ready) != 0) {
                release();
                why_ = "no pipe for Xvfb";
                return;
            }
            fcntl(ready[0], F_SETFD, FD_CLOEXEC);
            const std::string readyFd = std::to_string(ready[1]);
            // -noreset: by default the server resets when its last client leaves, and turns
            // away whoever connects meanwhile (the child's own probe is such a last client).
            const char* argv[] = {exe.c_str(),   display_.c_str(), "-screen", "0",
                                  "800x1000x24", "-nolisten",      "tcp",     "-noreset",
                                  "-displayfd",  readyFd.c_str(),  nullptr};
            const int spawned =
                posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ);
            close(ready[1]);
            if (spawned != 0) {
                close(ready[0]);
                pid_ = 0;
                release();
                why_ = "Xvfb did not start";
                return;
            }
            const bool up = waitForReady(ready[0]);
            close(ready[0]);
            if (up && std::filesystem::exists(sock)) return;
            stop();
            release();
        }
        why_ = "no display for Xvfb came up";
    }
    ~Xvfb() {
        stop();
        release();
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    bool running() const { return pid_ > 0; }
    // The server has not ended (a child process may ask).
    bool alive() const { return pid_ > 0 && kill(pid_, 0) == 0; }
    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }

private:
    // True once the server wrote its display on the pipe; false when it ended first or took
    // longer than 10 s.
    static bool waitForReady(int fd) {
        std::string written;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (read(fd, &c, 1) != 1) return false;
            if (c == '\n') return !written.empty();
            written.push_back(c);
        }
        return false;
    }
    // Held until the server stops; the kernel lets go of it when the test process dies.
    bool claim(int n) {
        const std::string path = "/tmp/.m3-xvfb-" + std::to_string(n) + ".lock";
        claim_ = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (claim_ >= 0 && flock(claim_, LOCK_EX | LOCK_NB) == 0) return true;
        release();
        return false;
    }
    void release() {
        if (claim_ >= 0) close(claim_);
        claim_ = -1;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    pid_t pid_ = 0;
    int claim_ = -1;
    std::string display_;
    std::string why_;
};

inline void pushMouse(Uint32 window, Uint32 type, int x, int y) {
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

// Runs scenario in a child process on the server's display (SDL's video drivers keep process-wide
// state, so the child ends with _exit once its verdict is written). The scenario returns "" for a
// pass, else why not.
inline void expectPassesInAWindowProcess(const Xvfb& server, const std::function<std::string()>& scenario) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // A server that said it was ready has turned a client away under a full machine's load
        // ("x11 not available"): the child connects first, a few times if need be, before the
        // scenario's own start.
        std::string unreachable;
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                unreachable.clear();
                break;
            }
            unreachable = SDL_GetError();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!unreachable.empty()) {
            std::fprintf(stderr, "window test: display %s not reachable (%s), its server %s\n",
                         server.display().c_str(), unreachable.c_str(), server.alive() ? "running" : "gone");
            std::fflush(stderr);
            _exit(1);
        }
        const std::string verdict = scenario();
        if (!verdict.empty()) std::fprintf(stderr, "window test: %s\n", verdict.c_str());
        std::fflush(stderr);
        _exit(verdict.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the window run crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the window test line above";
}

// "" when every glyph of the text moves the pen as far as the glyph the fonts draw for it at the
// text's size; else the first one that does not (laid out with other metrics, drawn glyphs overlap
// or drift apart).
inline std::string layoutMatchesFonts(const TextGraphic& text, SdlFonts& fonts) {
    for (const TextGlyph& g : text.layout()) {
        if (g.codePoint == 0 || g.codePoint == U'\n') continue;
        const int size = g.style.size > 0 ? g.style.size : text.resolvedFontSize();
        TTF_Font* font = fonts.fontFor(text.font(), size, g.codePoint);
        int advance = 0;
        if (font == nullptr || TTF_GlyphMetrics32(font, static_cast<Uint32>(g.codePoint), nullptr, nullptr,
                                                  nullptr, nullptr, &advance) != 0)
            continue;
        if (std::abs(g.advance - static_cast<float>(advance)) > 0.5f)
            return "character " + std::to_string(static_cast<unsigned>(g.codePoint)) + " of \"" +
                   text.text() + "\" advances " + std::to_string(g.advance) + ", its font " +
                   std::to_string(advance);
    }
    return "";
}

// Share of pixels whose channels all lie within tolerance of the golden image's.
inline double matching(SDL_Surface& a, SDL_Surface& b, int tolerance) {
    if (a.w != b.w || a.h != b.h) return 0.0;
    std::shared_ptr<SDL_Surface> ca(SDL_ConvertSurfaceFormat(&a, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::shared_ptr<SDL_Surface> cb(SDL_ConvertSurfaceFormat(&b, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    long same = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = static_cast<const Uint8*>(ca->pixels) + static_cast<std::ptrdiff_t>(y) * ca->pitch;
        const auto* rb = static_cast<const Uint8*>(cb->pixels) + static_cast<std::ptrdiff_t>(y) * cb->pitch;
        for (int x = 0; x < a.w * 4; x += 4) {
            bool ok = true;
            for (int k = 0; k < 4; ++k) ok = ok && std::abs(ra[x + k] - rb[x + k]) <= tolerance;
            same += ok ? 1 : 0;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(a.w) * a.h);
}

// The two screens the widget goldens are drawn on: a plain phone and a tall notched one.
struct GoldenScreen {
    const char* name;
    int width, height;
    float safeTop;  // the notch's height, 0 for none
};
inline constexpr GoldenScreen kGoldenScreens[] = {{"1080x1920", 1080, 1920, 0.0f},
                                                  {"1080x2400_Notched", 1080, 2400, 100.0f}};

// Compares a drawn surface with its golden PNG (99.5 % of pixels within 8 per channel); with
// M3_UPDATE_GOLDEN=1 writes the golden instead and skips. The drawn image is left in the temporary
// folder as NAME.actual.png either way, for a person to look at beside the golden.
inline void expectGolden(SDL_Surface& shot, const std::filesystem::path& golden) {
    if (const char* update = std::getenv("M3_UPDATE_GOLDEN");
        update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_TRUE(savePng(shot, golden).ok()) << golden;
        GTEST_SKIP() << "wrote " << golden;
    }
    std::shared_ptr<SDL_Surface> expected(IMG_Load(golden.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(expected) << golden << ": " << IMG_GetError();
    const double share = matching(shot, *expected, 8);
    const auto actual = std::filesystem::temp_directory_path() / (golden.stem().string() + ".actual.png");
    (void)savePng(shot, actual);
    if (share < 0.995) {
        ADD_FAILURE() << golden.filename() << ": only " << share * 100 << "% of pixels match; drawn image in "
                      << actual;
    }
}

}  // namespace m3::plat::test
