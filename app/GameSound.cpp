/*
 * Opens the SDL mixer and hands it to the platform's audio, or logs one warning and leaves the
 * audio as it was.
 */
#include "app/GameSound.h"

#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace m3::app {

bool openSound(plat::Platform& platform) {
    std::string why;
    std::unique_ptr<plat::MixerAudio> mixer = plat::MixerAudio::open(&why);
    if (!mixer) {
        platform.log().warning("sound: no audio device opened (" + why + "); the game plays silent");
        return false;
    }
    // SDL gives null when no driver is initialised, and a string cannot be built from null.
    const char* driver = SDL_GetCurrentAudioDriver();
    platform.log().info(std::string("sound: the SDL mixer on the \"") + (driver ? driver : "unknown") +
                        "\" audio driver");
    platform.audio().setBackend(std::move(mixer));
    return true;
}

}  // namespace m3::app
