/*
 * Drives one platform sound source through a reference that can go empty, and keeps the pause flag
 * and last access time from which the release checks are answered.
 */
#include "core/app/MyAudioSource.h"

#include <utility>

namespace m3 {

MyAudioSource::MyAudioSource(std::string audioName, plat::AudioSource& target, EAudioType type, double now)
    : AudioName(std::move(audioName)),
      Target(target),
      AudioType(type),
      _lastAccessTime(now),
      _selfIndex(++_index) {}

bool MyAudioSource::IsReadyToRelease() const {
    const plat::AudioSource* target = Target.get();
    // The flag keeps a paused player from counting as idle when its target reports not playing.
    return !target || (!target->isPlaying() && !_isPause);
}

bool MyAudioSource::IsPlaying() const {
    const plat::AudioSource* target = Target.get();
    return target && target->isPlaying();
}

void MyAudioSource::Pause(bool pause, double now) {
    plat::AudioSource* target = Target.get();
    if (!target) return;
    if (pause)
        target->pause();
    else
        target->unPause();
    // Reached only with a live target, so flag and time stay unchanged without one.
    _isPause = pause;
    _lastAccessTime = now;
}

void MyAudioSource::Stop(double now) {
    plat::AudioSource* target = Target.get();
    if (!target) return;
    target->stop();
    _isPause = false;
    _lastAccessTime = now;
}

}  // namespace m3
