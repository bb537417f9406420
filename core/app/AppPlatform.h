#pragma once

// AppPlatform: the platform the running game plays on, for the few services that make their own
// scene objects on first use (the created-on-first-use singletons, the main-thread dispatcher).
// Its owner installs it: the application object when it comes up (if nobody did before it), a
// test fixture through a Scope. With none installed the game is not running (a tool or a test
// that reads data without an application object): those services answer none and create nothing.

#include <atomic>

namespace m3 {
namespace plat {
class Services;
}

class AppPlatform {
public:
    static plat::Services* Current();  // null while no game runs
    static bool IsPlaying() { return Current() != nullptr; }

    // Installs a platform for its own lifetime and puts back the one before it.
    class Scope {
    public:
        explicit Scope(plat::Services& platform);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        plat::Services* previous_;
    };

    // ---- For the application object ----
    static bool InstallIfNone(plat::Services& platform);  // true when this call installed it
    static void Uninstall(plat::Services& platform);      // only if it is the current one
};

}  // namespace m3
