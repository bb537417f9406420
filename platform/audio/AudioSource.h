#pragma once

// AudioSource: a scene component that plays one clip. Its position (time) advances on unscaled
// frame time x pitch in the pump phase of each frame, so a paused game (time scale 0) keeps its
// sounds running and both back ends agree on where a sound is and whether it still plays.
//
//   play()            restarts from 0 now (a playing source restarts too)
//   playDelayed(d)    starts after d seconds of unscaled time; it counts as playing meanwhile
//   pause()/unPause() hold and resume, the delay included; a paused source is not playing
//   stop()            ends, position back to 0
// A source that reaches the end of its clip stops by itself unless it loops. Disabling or
// destroying the component stops it.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

namespace m3::plat {

class Audio;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // settings only; the copy is stopped
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip);  // stops a playing source
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to [0, 3]

    double time() const { return time_; }
    void setTime(double seconds);  // clamped to the clip; a playing source moves there
    bool isPlaying() const { return !paused_ && state_ != State::Stopped; }
    bool isPaused() const { return paused_; }

    void play();
    void playDelayed(double delay);
    void stop();
    void pause();
    void unPause();

protected:
    void onDisable() override;

private:
    friend class Audio;
    enum class State : uint8_t { Stopped, Delayed, Playing };

    void begin(double delay);              // play now (0) or after delay seconds
    void advance(double unscaledSeconds);  // Audio only
    void finished();                       // the back end ended the voice
    void startVoice();
    void endVoice();
    Audio* system() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    double time_ = 0.0;
    double delay_ = 0.0;
    State state_ = State::Stopped;
    bool paused_ = false;
    bool listed_ = false;  // in Audio's live list
    AudioVoice voice_ = 0;
};

}  // namespace m3::plat
