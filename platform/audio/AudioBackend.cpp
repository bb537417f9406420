/*
 * Turns each request into one entry of an in-memory list, in call order, so a test can read back
 * what was asked of the back end. Requests with a payload set the fields their kind uses and leave
 * the rest at the defaults from plain().
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

namespace m3::plat {

AudioVoice NullAudio::start(const AudioClip& clip, double position, bool loop, float volume, float pitch) {
    const AudioVoice voice = next_++;
    // Voice 0 means nothing is playing, so the counter skips it on wrapping: 4294967295 is
    // followed by 1.
    if (next_ == 0) next_ = 1;
    Call call = plain(Call::Start, voice);
    call.clip = clip.name();
    call.position = position;
    call.loop = loop;
    call.volume = volume;
    call.pitch = pitch;
    record(std::move(call));
    return voice;
}

void NullAudio::setVolume(AudioVoice voice, float volume) {
    Call call = plain(Call::Volume, voice);
    call.volume = volume;
    record(std::move(call));
}

void NullAudio::setPitch(AudioVoice voice, float pitch) {
    Call call = plain(Call::Pitch, voice);
    call.pitch = pitch;
    record(std::move(call));
}

void NullAudio::setLoop(AudioVoice voice, bool loop) {
    Call call = plain(Call::Loop, voice);
    call.loop = loop;
    record(std::move(call));
}

std::size_t NullAudio::count(Call::Kind kind) const {
    return std::size_t(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.kind == kind; }));
}

}  // namespace m3::plat
