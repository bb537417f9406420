#pragma once

// AppPlatform: the platform the running game plays on, for the few services that make their own
// scene objects on first use (the created-on-first-use singletons, the main-thread dispatcher).
// Its owner installs it: the application object when it comes up (if nobody did before it), a
// test fixture through a Scope. With none installed the game is not running: those services
// answer none and create nothing, like the game engine's editor outside play mode.

#include <atomic>

namespace m3 {
namespace plat {
class Platform;
}

class AppPlatform {
public:
    static plat::Platform* Current();  // null while no game runs
    static bool IsPlaying() { return Current() != nullptr; }

    // Installs a platform for its own lifetime and puts back the one before it.
    class Scope {
    public:
        explicit Scope(plat::Platform& platform);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        plat::Platform* previous_;
    };

    // ---- For the application object ----
    static bool InstallIfNone(plat::Platform& platform);  // true when this call installed it
    static void Uninstall(plat::Platform& platform);      // only if it is the current one
};

}  // namespace m3
