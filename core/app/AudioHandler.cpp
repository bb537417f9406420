/*
 * Turns a sound name into a playing source. PlayAudio checks the switch for the name's kind, picks
 * or makes a player, gets its clip at once or through a queued load, and passes it to
 * OnAudioClipLoaded, which starts it and may start a fade. Players sit in _audioClips in order of
 * first use, and index_ maps a name to its position there, so entries may be emptied but not
 * removed or reordered. The stop, volume and pitch calls work on the same lists, and a timer set
 * in awake takes idle players out of them.
 */
#include "core/app/AudioHandler.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/storage/SettingsKeys.h"

#include "platform/Platform.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <algorithm>

namespace m3 {

namespace {

constexpr const char* kReleaseCheckKey = "DoReleaseAudioCheck";
constexpr const char* kReleaseFollowUpKey = "DoReleaseAudioCheck.more";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

const char* boolText(bool value) {
    return value ? "True" : "False";
}

const char* audioTypeName(EAudioType type) {
    return type == EAudioType::Bg ? "Bg" : "Effect";
}

}  // namespace

// Loads the stored switches straight into the fields. The setters would write them back to the
// settings and could start or stop music.
void AudioHandler::awake() {
    _canPlayBgAudio = SettingsKeys::GetBgMusicState();
    _canPlayEffectAudio = SettingsKeys::GetEffectMusicState();
    platform().calls().invokeRepeating(*this, kReleaseCheckKey, 30.0, 60.0,
                                       [this] { DoReleaseAudioCheck(); });
}

double AudioHandler::Now() const {
    return platform().time().realtimeSinceStartup();
}

// Without a game manager or scene handler this answers StartScene, for which the stock
// GetSceneBgMusicName has no music.
ESceneType AudioHandler::CurrentScene() const {
    const GameManager* game = GameManager::instance();
    const SceneHandler* scene = game ? game->Scene() : nullptr;
    return scene ? scene->CurrentSceneType : ESceneType::StartScene;
}

// Finds the name's list or appends an empty one. The reference holds only until another new name
// is added, because growing _audioClips can move its entries.
std::vector<AudioHandler::Player>& AudioHandler::ListOf(std::string_view audioName) {
    if (const auto found = index_.find(audioName); found != index_.end())
        return _audioClips[found->second].second;
    // The size before the append is the new entry's position: with three names stored, the fourth
    // gets index 3. This line must therefore come before the append.
    index_.emplace(std::string(audioName), _audioClips.size());
    _audioClips.emplace_back(std::string(audioName), std::vector<Player>{});
    return _audioClips.back().second;
}

// Never creates a list. A known name can still give an empty list after a release pass, which is
// why callers test for both null and empty.
const std::vector<AudioHandler::Player>* AudioHandler::GetAudio(std::string_view audioName) const {
    const auto it = index_.find(audioName);
    return it == index_.end() ? nullptr : &_audioClips[it->second].second;
}

// Walks the live lists without copying them, so f must not add or remove names or players.
template <class F>
void AudioHandler::ForEachPlayer(F&& f) const {
    for (const auto& [name, players] : _audioClips)
        for (const Player& player : players) f(player);
}

// ---- Playing ----

AudioHandler::Player AudioHandler::PlayAudio(std::string_view audioName, float delayTime, bool isLoop,
                                             float volume, float fadeDelay, float limitTime, double scheduled,
                                             bool loadAsync) {
    if (audioName.empty()) {
        LogUtil::LogError("PlayAudio failed,audioName is Empty");
        return nullptr;
    }
    if (!clipSource_) return nullptr;
    if (!CheckIsAudioOpen(audioName)) return nullptr;

    std::vector<Player>& players = ListOf(audioName);
    const EAudioType type = GetAudioType(audioName);
    Player chosen;
    if (type == EAudioType::Effect) {
        for (const Player& p : players) {
            // Measures the position in the clip, not the time since the call. With a limit of 0.1,
            // a player at 0.05 s is returned untouched, while one at 0.2 s is passed over and a
            // free or new player is sought.
            if (p->IsPlaying() && p->Target->time() < limitTime) return p;  // not restarted so soon
        }
        for (const Player& p : players) {
            if (p->IsReadyToRelease()) {
                chosen = p;
                break;
            }
        }
    } else if (!players.empty()) {
        // Music reuses its first player, so playing the same track again restarts it instead of
        // laying a second copy over it.
        chosen = players.front();
    }
    if (chosen && !chosen->Target.get()) chosen.reset();  // its source is gone: make a new one
    if (!chosen) {
        plat::AudioSource& target = node().addComponent<plat::AudioSource>();
        chosen = std::make_shared<MyAudioSource>(std::string(audioName), target, type, Now());
        players.push_back(chosen);
    }

    plat::AudioSource& target = *chosen->Target;
    if (!target.clip()) {
        if (loadAsync) {
            // The load may end after the handler or the source has been destroyed. The weak handle
            // and the Target lookup let the callback notice this; the captured chosen keeps only
            // the player object alive, not its source.
            plat::Ref<AudioHandler> self(*this);
            // The callback needs a string of its own, because the caller's view may be invalid by
            // the time the load ends.
            std::string name(audioName);
            clipSource_->LoadAssetAsync(
                name, &target,
                [self, chosen, audioName = name, delayTime, isLoop, volume, fadeDelay, scheduled] {
                    AudioHandler* handler = self.get();
                    plat::AudioSource* source = chosen->Target.get();
                    if (!handler || !source || !handler->clipSource_) return;
                    std::shared_ptr<const plat::AudioClip> clip =
                        handler->clipSource_->LoadAsset(audioName, source);
                    if (!clip) {
                        LogUtil::LogError("PlayAudio失败，音频资源加载失败,audioName:" + audioName);
                        return;
                    }
                    source->setClip(std::move(clip));
                    handler->OnAudioClipLoaded(chosen, delayTime, isLoop, volume, fadeDelay, scheduled);
                });
            // The player is returned before its clip has arrived. Loop and volume set on its
            // source in the meantime are overwritten with this call's arguments when the load
            // succeeds.
            return chosen;
        }
        std::shared_ptr<const plat::AudioClip> clip = clipSource_->LoadAsset(std::string(audioName), &target);
        // A failed load returns null, yet the player stays listed without a clip, so a later call
        // that picks it tries the load again.
        if (!clip) {
            LogUtil::LogError("PlayAudio失败，音频资源加载失败,audioName:" + std::string(audioName));
            return nullptr;
        }
        target.setClip(std::move(clip));
    }
    OnAudioClipLoaded(chosen, delayTime, isLoop, volume, fadeDelay, scheduled);
    return chosen;
}

void AudioHandler::OnAudioClipLoaded(const Player& myAudio, float delayTime, bool isLoop, float volume,
                                     float fadeDelay, double scheduled) {
    plat::AudioSource* target = myAudio ? myAudio->Target.get() : nullptr;
    if (!target) return;
    myAudio->ResetAccessTime(Now());
    target->setLoop(isLoop);
    target->setVolume(volume);
    // Zero and negative delays both mean start now; PlayCurrentSceneBgMusic passes -1. Only this
    // immediate start uses scheduled, as a position in the clip in seconds.
    if (delayTime > 0.0f) {
        target->playDelayed(delayTime);
    } else {
        target->play();
        target->setTime(scheduled);
    }
    // The fade's wait counts from now, so the start delay is added: delayTime 2 and fadeDelay 5
    // give 7 s, then 1.5 s down to silence and a stop. The max keeps a delay of -1 from shortening
    // the wait by a second.
    if (fadeDelay > 0.0f) FadeAudio(myAudio, 0.0f, 1.5f, std::max(0.0f, delayTime) + fadeDelay, true);
}

std::string AudioHandler::GetSceneBgMusicName(ESceneType sceneType) {
    switch (sceneType) {
        case ESceneType::CityScene: return "bgm_main";
        case ESceneType::BattleScene: return "bgm_battle";
        default: return "";
    }
}

// Starts the track of the scene that is current at the time of the call. It does not stop another
// scene's track that is still playing.
void AudioHandler::PlayCurrentSceneBgMusic() {
    PlayAudio(GetSceneBgMusicName(CurrentScene()), -1.0f, true, 1.0f, 0.0f, 0.1f, 0.0, true);
}

void AudioHandler::PauseBgMusic(bool isPause) {
    PauseAudio(GetSceneBgMusicName(CurrentScene()), isPause);
}

// ---- Switches ----

void AudioHandler::CanPlayBgAudio(bool value) {
    if (value == _canPlayBgAudio) return;
    // Must be set before the music is started, because PlayAudio checks this switch and would
    // refuse while it is still false.
    _canPlayBgAudio = value;
    if (value)
        PlayCurrentSceneBgMusic();
    else
        StopAudio(EAudioType::Bg);
    OnBgMusicStateChanged(value);
}

void AudioHandler::CanPlayEffectAudio(bool value) {
    if (value == _canPlayEffectAudio) return;
    _canPlayEffectAudio = value;
    // Switching effects off silences those now playing; switching them on starts nothing, unlike
    // the music switch.
    if (!value) StopAudio(EAudioType::Effect);
    OnEffectMusicStateChanged(value);
}

void AudioHandler::OnEffectMusicStateChanged(bool value) {
    SettingsKeys::SetEffectMusicState(value);
}

void AudioHandler::OnBgMusicStateChanged(bool value) {
    SettingsKeys::SetBgMusicState(value);
}

bool AudioHandler::CheckIsAudioOpen(std::string_view audioName) const {
    return CheckIsAudioOpen(GetAudioType(audioName));
}

bool AudioHandler::CheckIsAudioOpen(EAudioType type) const {
    return type == EAudioType::Bg ? _canPlayBgAudio : _canPlayEffectAudio;
}

EAudioType AudioHandler::GetAudioType(std::string_view audioName) const {
    if (startsWith(audioName, BG_PREFIX)) return EAudioType::Bg;
    if (!startsWith(audioName, EFFECT_PREFIX))
        LogUtil::LogWarning("错误的音效命名:" + std::string(audioName));
    return EAudioType::Effect;
}

// ---- Pause, stop, volume, pitch ----

void AudioHandler::PauseAudio(const std::string& audioName, bool isPause) {
    // While the kind is switched off, neither pausing nor resuming has any effect.
    if (!CheckIsAudioOpen(audioName)) return;
    const std::vector<Player>* players = GetAudio(audioName);
    if (!players || players->empty()) {
        LogUtil::LogWarning(std::string("PauseAudio失败,") + audioName +
                            "不存在!isTrue = " + boolText(isPause));
        return;
    }
    // Iterates over a copy, so a change to the live list during the calls cannot invalidate the
    // loop.
    for (const Player& p : std::vector<Player>(*players)) PauseAudio(p, isPause);
}

void AudioHandler::PauseAudio(const Player& myAudio, bool isPause) {
    if (myAudio && CheckIsAudioOpen(myAudio->AudioType)) myAudio->Pause(isPause, Now());
}

// Unlike PauseAudio, this does not ask the switch, so a sound can be stopped even when its kind is
// off.
void AudioHandler::StopAudio(const std::string& audioName) {
    const std::vector<Player>* players = GetAudio(audioName);
    if (!players || players->empty()) {
        LogUtil::LogWarning("StopAudio失败," + audioName + "不存在!");
        return;
    }
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("StopAudio,audioName = {0},ls.Count = {1}", audioName, players->size());
    for (const Player& p : std::vector<Player>(*players)) p->Stop(Now());
}

void AudioHandler::StopAudio(EAudioType type) {
    const double now = Now();
    ForEachPlayer([&](const Player& p) {
        if (p->AudioType == type) p->Stop(now);
    });
}

void AudioHandler::StopAllAudio() {
    const double now = Now();
    ForEachPlayer([&](const Player& p) { p->Stop(now); });
}

std::vector<AudioHandler::Player> AudioHandler::GetPlayingAudio() const {
    std::vector<Player> out;
    ForEachPlayer([&](const Player& p) {
        if (p->IsPlaying()) out.push_back(p);
    });
    return out;
}

// Reaches existing players only, and lasts until their next start, when OnAudioClipLoaded sets the
// volume passed to PlayAudio.
void AudioHandler::ChangeAllAudioVolume(float volume) {
    ForEachPlayer([&](const Player& p) {
        if (plat::AudioSource* t = p->Target.get()) t->setVolume(volume);
    });
}

void AudioHandler::ChangeAllAudioVolume(EAudioType type, float volume) {
    ForEachPlayer([&](const Player& p) {
        if (plat::AudioSource* t = p->Target.get(); t && p->AudioType == type) t->setVolume(volume);
    });
}

void AudioHandler::ChangeVolume(const std::string& audioName, float volume) {
    const std::vector<Player>* players = GetAudio(audioName);
    if (!players || players->empty()) {
        LogUtil::LogWarning("ChangeVolume失败," + audioName + "不存在!");
        return;
    }
    for (const Player& p : *players)
        if (plat::AudioSource* t = p->Target.get()) t->setVolume(volume);
}

void AudioHandler::SetAllAudioPitch(float pitch) {
    ForEachPlayer([&](const Player& p) { SetAudioPitch(p, pitch); });
}

void AudioHandler::SetAudioPitch(const std::string& audioName, float pitch) {
    if (audioName.empty()) return;
    const std::vector<Player>* players = GetAudio(audioName);
    if (!players) return;
    for (const Player& p : *players) SetAudioPitch(p, pitch);
}

// Starting a sound does not set the pitch again here, so a reused player keeps the value given to
// its source.
void AudioHandler::SetAudioPitch(const Player& myAudio, float pitch) {
    if (plat::AudioSource* t = myAudio ? myAudio->Target.get() : nullptr) t->setPitch(pitch);
}

// ---- Fades ----

void AudioHandler::FadeAudio(const std::string& audioName, float targetVolume, float fadeTime, float delay,
                             bool stopOnComplete) {
    const std::vector<Player>* players = GetAudio(audioName);
    if (!players || players->empty()) return;
    if (LogUtil::CanShowLog())
        LogUtil::LogFormat("FadeAudio,audioName = {0},ls.Count = {1}", audioName, players->size());
    for (const Player& p : std::vector<Player>(*players))
        FadeAudio(p, targetVolume, fadeTime, delay, stopOnComplete);
}

void AudioHandler::FadeAudio(const Player& myAudio, float targetVolume, float fadeTime, float delay,
                             bool stopOnComplete) {
    if (!myAudio) {
        LogUtil::LogError("FadeAudio失败,myAudio 为 null!");
        return;
    }
    if (!myAudio->Target.get()) {
        LogUtil::LogError("FadeAudio失败,myAudio.Target 为 null!");
        return;
    }
    // A fade needs a playing source; for any other, nothing is started, and stopOnComplete has no
    // effect either.
    if (!myAudio->IsPlaying()) {
        LogUtil::LogWarning("FadeAudio失败,myAudio没有播放!");
        return;
    }
    startTask(FadeTask(myAudio, targetVolume, fadeTime, delay, stopOnComplete), "FadeAudio");
}

// The player is taken by value so that the coroutine owns a share of it; a reference could dangle
// after the first suspension. Target is fetched again after each wait because the source may be
// destroyed meanwhile.
plat::Task AudioHandler::FadeTask(Player myAudio, float targetVolume, float fadeTime, float delay,
                                  bool stopOnComplete) {
    if (delay > 0.0f) co_await plat::seconds(delay);
    plat::AudioSource* target = myAudio->Target.get();
    if (!target) co_return;
    // Read after the delay, so volume changes made during the wait become the starting point.
    const float start = target->volume();
    double elapsed = 0.0;
    // The loop ends only once elapsed has passed fadeTime, so the last step has t = 1 and lands on
    // the target volume. From 1 to 0 over 1.5 s with 0.5 s frames, the volumes are about 0.67,
    // 0.33, 0 and 0 again.
    while (elapsed <= fadeTime) {
        elapsed += platform().time().deltaTime();
        target = myAudio->Target.get();
        // A source stopped or paused in mid-fade ends the task here: the volume stays where it was
        // and the final Stop is skipped.
        if (!target || !target->isPlaying()) co_return;
        // A fade time of zero would divide by zero, so it jumps straight to the target volume.
        const double t = fadeTime > 0.0f ? std::clamp(elapsed / fadeTime, 0.0, 1.0) : 1.0;
        target->setVolume(float(start + t * (targetVolume - start)));
        co_await plat::nextFrame();
    }
    if (stopOnComplete) myAudio->Stop(Now());
}

// ---- Idle release ----

void AudioHandler::DoReleaseAudioCheck() {
    const double now = Now();
    int released = 0;
    // The pass walks a copy because it erases from the live lists. The copy also keeps each player
    // alive until the log line and the erase are done.
    const auto snapshot = _audioClips;
    for (const auto& [name, players] : snapshot) {
        for (auto it = players.rbegin(); it != players.rend(); ++it) {
            const Player& p = *it;
            if (p->IsUnused(now)) {
                if (plat::AudioSource* target = p->Target.get()) {
                    target->setClip(nullptr);
                    target->destroy();
                }
                if (LogUtil::CanShowLog())
                    LogUtil::LogFormat("音乐{0}被释放!_selfIndex = {1}  AudioType = {2}", name,
                                       p->SelfIndex(), audioTypeName(p->AudioType));
                // The name is already known, so this finds the live list and adds nothing.
                std::vector<Player>& live = ListOf(name);
                std::erase(live, p);
                ++released;
            }
            // With 12 idle players, this pass frees 5, the next 5 and the third 2. Exactly 5 also
            // schedules a follow-up, which then finds nothing more to free unless another player
            // has become idle.
            if (released >= MAX_DESTROY_PER_FRAME) {
                platform().calls().invoke(*this, kReleaseFollowUpKey, 1.0, [this] { DoReleaseAudioCheck(); });
                return;
            }
        }
    }
}

}  // namespace m3
