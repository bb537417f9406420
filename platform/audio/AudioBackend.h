#pragma once

// AudioBackend: what plays the sound. The layer above (Audio, AudioSource) owns the timing: it
// tracks each source's position on unscaled time x pitch, so position and playing state read the
// same whichever back end runs. A back end only starts, pauses and stops voices; one that ends
// voices by itself (a real mixer) reports them through takeFinished, the others are ended by the
// layer when the position reaches the clip's length.
//
// NullAudio is the headless back end: it plays nothing and records every call, for tests.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {

using AudioVoice = uint32_t;  // 0: nothing is playing

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at a position (seconds). 0 when the back end cannot play it; the layer
    // then keeps time for the source alone.
    virtual AudioVoice start(const AudioClip& clip, double position, bool loop, float volume,
                             float pitch) = 0;
    virtual void stop(AudioVoice voice) = 0;
    virtual void pause(AudioVoice voice) = 0;
    virtual void resume(AudioVoice voice) = 0;
    virtual void setVolume(AudioVoice voice, float volume) = 0;
    virtual void setPitch(AudioVoice voice, float pitch) = 0;
    virtual void setLoop(AudioVoice voice, bool loop) = 0;

    virtual bool endsVoicesItself() const { return false; }
    // Voices that ended by themselves since the last call (main thread).
    virtual void takeFinished(std::vector<AudioVoice>& out) { (void)out; }
};

class NullAudio final : public AudioBackend {
public:
    struct Call {
        enum Kind : uint8_t { Start, Stop, Pause, Resume, Volume, Pitch, Loop } kind = Start;
        AudioVoice voice = 0;
        std::string clip;       // Start only
        double position = 0.0;  // Start only
        bool loop = false;      // Start, Loop
        float volume = 0.0f;    // Start, Volume
        float pitch = 0.0f;     // Start, Pitch
    };

    AudioVoice start(const AudioClip& clip, double position, bool loop, float volume, float pitch) override;
    void stop(AudioVoice voice) override { record(plain(Call::Stop, voice)); }
    void pause(AudioVoice voice) override { record(plain(Call::Pause, voice)); }
    void resume(AudioVoice voice) override { record(plain(Call::Resume, voice)); }
    void setVolume(AudioVoice voice, float volume) override;
    void setPitch(AudioVoice voice, float pitch) override;
    void setLoop(AudioVoice voice, bool loop) override;

    const std::vector<Call>& calls() const { return calls_; }
    std::size_t count(Call::Kind kind) const;
    void clear() { calls_.clear(); }

private:
    static Call plain(Call::Kind kind, AudioVoice voice) {
        Call call;
        call.kind = kind;
        call.voice = voice;
        return call;
    }
    void record(Call call) { calls_.push_back(std::move(call)); }

    std::vector<Call> calls_;
    AudioVoice next_ = 1;
};

}  // namespace m3::plat
