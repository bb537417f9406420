/*
 * Keeps a clip's position and playing state by itself and passes changes on to a back-end voice
 * when it has one. begin() starts the voice, or leaves that to advance() when there is a delay,
 * and puts the source on Audio's list. advance() moves the position, and stop() ends the voice,
 * resets the state and takes the source off the list. A voice of 0 is allowed: the timing then
 * runs on without sound.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace m3::plat {

namespace {

float clampOr(float value, float lo, float hi, float fallback) {
    // std::clamp would hand a NaN back unchanged, so it is caught first.
    return std::isnan(value) ? fallback : std::clamp(value, lo, hi);
}

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

AudioSource::~AudioSource() {
    if (Audio* audio = system()) {
        if (voice_) audio->backend().stop(voice_);
        if (listed_) audio->unlist(*this);
    }
}

Audio* AudioSource::system() const {
    return isRegistered() ? &platform().audio() : nullptr;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) system()->backend().setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = clampOr(volume, 0.0f, 1.0f, 0.0f);
    if (voice_) system()->backend().setVolume(voice_, volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = clampOr(pitch, 0.0f, 3.0f, 1.0f);
    if (voice_) system()->backend().setPitch(voice_, pitch_);
}

void AudioSource::setTime(double seconds) {
    const double length = clip_ ? clip_->length() : 0.0;
    const double to = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
    if (to == time_) return;
    time_ = to;
    // The back end has no seek, so a new voice is started at the new position, and paused again if
    // the source is. A delayed source has no voice yet and will start from this time.
    if (state_ == State::Playing && voice_) {
        endVoice();
        startVoice();
        if (paused_ && voice_) system()->backend().pause(voice_);
    }
}

void AudioSource::play() {
    begin(0.0);
}

void AudioSource::playDelayed(double delay) {
    begin(std::isfinite(delay) && delay > 0.0 ? delay : 0.0);
}

void AudioSource::begin(double delay) {
    Audio* audio = system();
    if (!clip_ || !audio) return;
    if (!isActiveAndEnabled()) {
        platform().log().warning("AudioSource: cannot play " + clip_->name() + " on a disabled source");
        return;
    }
    // On a restart the old voice must end before startVoice() overwrites its handle.
    endVoice();
    time_ = 0.0;
    delay_ = delay;
    paused_ = false;
    state_ = delay > 0.0 ? State::Delayed : State::Playing;
    if (state_ == State::Playing) startVoice();
    audio->list(*this);
}

void AudioSource::stop() {
    endVoice();
    state_ = State::Stopped;
    time_ = 0.0;
    delay_ = 0.0;
    paused_ = false;
    if (listed_) system()->unlist(*this);
}

void AudioSource::pause() {
    if (state_ == State::Stopped || paused_) return;
    paused_ = true;
    if (voice_) system()->backend().pause(voice_);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    if (voice_) system()->backend().resume(voice_);
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::startVoice() {
    if (Audio* audio = system()) voice_ = audio->backend().start(*clip_, time_, loop_, volume_, pitch_);
}

void AudioSource::endVoice() {
    if (!voice_) return;
    const AudioVoice voice = std::exchange(voice_, 0);  // cleared first: its finished report is ours
    system()->backend().stop(voice);
}

void AudioSource::advance(double dt) {
    if (paused_ || state_ == State::Stopped || !clip_) return;
    if (state_ == State::Delayed) {
        delay_ -= dt;
        if (delay_ > 0.0) return;
        // The overshoot counts as played time: with 0.01 s of delay left and a dt of 0.03, the
        // position moves by 0.02 x pitch in this call.
        dt = -delay_;
        delay_ = 0.0;
        state_ = State::Playing;
        startVoice();
    }
    time_ += dt * pitch_;
    const double length = clip_->length();
    if (time_ < length) return;
    if (loop_) {
        // The part past the end carries into the next round: 2.5 in a 2-second clip becomes 0.5. A
        // zero length is kept out of fmod, which would give NaN.
        time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
    } else if (voice_ && system()->backend().endsVoicesItself()) {
        time_ = length;  // the mixer says when it is done
    } else {
        stop();
    }
}

void AudioSource::finished() {
    // Cleared before stop(), so that no stop is sent for a voice that has already ended. A looping
    // source stays in its state and keeps time without a voice.
    voice_ = 0;
    if (!loop_) stop();
}

}  // namespace m3::plat
