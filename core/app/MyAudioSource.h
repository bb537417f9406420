#pragma once

// MyAudioSource: one player of one sound: the platform source it drives, the sound's kind, and
// when it was last used (seconds of real time since start), which decides when an idle player
// may be released.

#include "platform/audio/AudioSource.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>

namespace m3 {

enum class EAudioType : std::int32_t { Bg = 0, Effect = 1 };

class MyAudioSource {
public:
    static constexpr float EXPIRE_TIME = 30.0f;

    MyAudioSource(std::string audioName, plat::AudioSource& target, EAudioType type, double now);

    std::string AudioName;
    plat::Ref<plat::AudioSource> Target;  // gone once released
    EAudioType AudioType;

    bool IsReadyToRelease() const;  // no target, or a target neither playing nor paused
    bool IsDated(double now) const { return now - _lastAccessTime > EXPIRE_TIME; }
    bool IsUnused(double now) const { return IsDated(now) && IsReadyToRelease(); }
    bool IsPause() const { return _isPause; }
    bool IsPlaying() const;
    void ResetAccessTime(double now) { _lastAccessTime = now; }
    void Pause(bool pause, double now);
    void Stop(double now);
    std::int32_t SelfIndex() const { return _selfIndex; }

    static std::int32_t CreatedCount() { return _index; }  // players ever made
    static void ResetCreatedCount() { _index = 0; }        // tests

private:
    double _lastAccessTime = 0.0;
    bool _isPause = false;
    std::int32_t _selfIndex = 0;
    static inline std::int32_t _index = 0;
};

}  // namespace m3
