#pragma once

// The game's sound. A window run plays through the SDL mixer on the device SDL picks
// (SDL_AUDIODRIVER chooses another); where none opens, the game plays silent and says why once.
// Headless runs stay silent: nobody listens, and their clock is not the device's.

namespace m3::plat {
class Platform;
}

namespace m3::app {

// Puts the mixer under the platform's audio; false, after one warning naming the reason, when no
// device opens (the null back end stays).
bool openSound(plat::Platform& platform);

}  // namespace m3::app
