#pragma once

// GameApp: the game as one object. It builds the platform (headless on the virtual clock, or an
// SDL window of the screen's 1080x1920 scaled to fit the display), registers every library's
// classes in one fixed order, puts the launcher's start-up on the first scene and, once the
// launcher has opened the start scene, the application object on it; then it runs frames until the
// game quits (the window closed, a quit asked for) or the frame limit is reached. On the way out
// the game's quit hooks write the archive and the platform writes the settings, each by atomic
// replace.

#include "app/GameOptions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace m3::plat {
class Platform;
class TypeRegistry;
}  // namespace m3::plat

namespace m3::app {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the shipped data cannot be read, or the picture not written
inline constexpr int kExitBadUse = 2;  // bad arguments, or no display without --headless

// Every library's classes, bases before subclasses, the game's after the framework's.
void registerGameTypes(plat::TypeRegistry& types);
// The same, and the template types the UI system keeps itself (effects name ParticleEntity):
// everything a shipped template may name.
void registerGameTypes(plat::Platform& platform);

// True when a display is named (DISPLAY or WAYLAND_DISPLAY).
bool hasDisplay();

class GameApp {
public:
    // Runs once with frame 0 before the first frame, then after every frame; a test scripts input
    // or quits there.
    using FrameHook = std::function<void(plat::Platform&, std::int64_t frame)>;

    explicit GameApp(GameOptions options) : options_(std::move(options)) {}

    // The exit code; a message on standard error when it is not kExitDone.
    int run(const FrameHook& hook = {});
    std::int64_t framesRun() const { return framesRun_; }

private:
    GameOptions options_;
    std::int64_t framesRun_ = 0;
};

// The program's main: arguments after the program name.
int gameMain(const std::vector<std::string>& args, const std::filesystem::path& defaultShipped,
             const std::filesystem::path& tables);

}  // namespace m3::app
