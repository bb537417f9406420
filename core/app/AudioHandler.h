#pragma once

// AudioHandler: the game's music and sound effects by name. Names beginning "bgm_" are music,
// every other name an effect (a name with neither "bgm_" nor "sfx_" is warned about each time its
// kind is asked). Each name keeps a list of players (MyAudioSource, each driving an AudioSource on
// the handler's own object), made on first use and reused: an effect is not restarted within its
// limit time of its last start, a busy effect gets another player, music has one player. Clips
// load on first play through the clip source (the resource manager). Two switches, music and
// effects, are stored across runs ("BgMusicState", "EffectMusicState"). A release pass 30 s after
// creation and every 60 s after that frees players idle for over 30 s, 5 per pass with follow-up
// passes 1 s apart.
//
// A component on the application object's object; main thread only.

#include "core/app/AudioClipSource.h"
#include "core/app/MyAudioSource.h"
#include "core/app/SceneHandler.h"

#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace m3 {

class AudioHandler : public plat::Component {
public:
    using Player = std::shared_ptr<MyAudioSource>;  // callers may keep one past its release

    static constexpr std::string_view BG_PREFIX = "bgm_";
    static constexpr std::string_view EFFECT_PREFIX = "sfx_";
    static constexpr int MAX_DESTROY_PER_FRAME = 5;

    // ---- Playing ----
    virtual Player PlayAudio(std::string_view audioName, float delayTime = 0.0f, bool isLoop = false,
                             float volume = 1.0f, float fadeDelay = 0.0f, float limitTime = 0.1f,
                             double scheduled = 0.0, bool loadAsync = true);
    virtual void OnAudioClipLoaded(const Player& myAudio, float delayTime = 0.0f, bool isLoop = false,
                                   float volume = 1.0f, float fadeDelay = 0.0f, double scheduled = 0.0);
    virtual std::string GetSceneBgMusicName(ESceneType sceneType);
    void PlayCurrentSceneBgMusic();
    void PauseBgMusic(bool isPause);

    // ---- Switches ----
    bool CanPlayBgAudio() const { return _canPlayBgAudio; }
    void CanPlayBgAudio(bool value);
    bool CanPlayEffectAudio() const { return _canPlayEffectAudio; }
    void CanPlayEffectAudio(bool value);
    virtual void OnEffectMusicStateChanged(bool value);  // stores "EffectMusicState"
    virtual void OnBgMusicStateChanged(bool value);      // stores "BgMusicState"
    bool CheckIsAudioOpen(std::string_view audioName) const;
    bool CheckIsAudioOpen(EAudioType type) const;
    EAudioType GetAudioType(std::string_view audioName) const;

    // ---- Pause, stop, volume, pitch, fades ----
    void PauseAudio(const std::string& audioName, bool isPause);
    void PauseAudio(const Player& myAudio, bool isPause);
    void StopAudio(const std::string& audioName);
    void StopAudio(EAudioType type);
    void StopAllAudio();
    std::vector<Player> GetPlayingAudio() const;
    const std::vector<Player>* GetAudio(std::string_view audioName) const;  // null for an unknown name
    void ChangeAllAudioVolume(float volume);
    void ChangeAllAudioVolume(EAudioType type, float volume);
    void ChangeVolume(const std::string& audioName, float volume);
    void FadeAudio(const std::string& audioName, float targetVolume = 0.0f, float fadeTime = 1.5f,
                   float delay = 0.0f, bool stopOnComplete = true);
    void FadeAudio(const Player& myAudio, float targetVolume = 0.0f, float fadeTime = 1.5f,
                   float delay = 0.0f, bool stopOnComplete = true);
    void SetAllAudioPitch(float pitch);
    void SetAudioPitch(const std::string& audioName, float pitch);
    void SetAudioPitch(const Player& myAudio, float pitch);

    // ---- Idle release (timer driven) ----
    void DoReleaseAudioCheck();

    virtual void LogOut() {}  // players and switches survive a log-out

    // Where clips come from; none: nothing plays.
    void SetClipSource(std::shared_ptr<AudioClipSource> source) { clipSource_ = std::move(source); }

protected:
    void awake() override;

private:
    std::vector<Player>& ListOf(std::string_view audioName);
    template <class F>
    void ForEachPlayer(F&& f) const;
    plat::Task FadeTask(Player myAudio, float targetVolume, float fadeTime, float delay, bool stopOnComplete);
    double Now() const;
    ESceneType CurrentScene() const;

    bool _canPlayBgAudio = true;
    bool _canPlayEffectAudio = true;
    // Insertion order, as the release pass walks them; a name's list stays when emptied.
    std::vector<std::pair<std::string, std::vector<Player>>> _audioClips;
    // Looked up by a view of the name: a sound played by a literal builds no string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
    std::shared_ptr<AudioClipSource> clipSource_;
};

}  // namespace m3
