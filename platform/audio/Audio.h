#pragma once

// Audio: the platform's sound module. It holds the back end (NullAudio until a front end installs
// a mixer) and the sources that are playing, delayed or paused, and advances them once per frame
// in the pump phase. Main thread only.

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <vector>

namespace m3::plat {

class AudioSource;

class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioBackend& backend() { return *backend_; }
    // Replaces the back end; every live source is stopped first (their voices belong to the old one).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    NullAudio* nullBackend() { return dynamic_cast<NullAudio*>(backend_.get()); }  // null under a mixer

    std::size_t liveSourceCount() const;  // playing, delayed or paused

    // ---- Frame loop only ----
    void pump(double unscaledDeltaTime);

private:
    friend class AudioSource;
    void list(AudioSource& source);
    void unlist(AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> live_;  // sources leave in onDisable, before they are freed
    std::vector<AudioVoice> finished_;
};

}  // namespace m3::plat
