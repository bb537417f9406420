#pragma once

// MyAudioHandler: the game's audio handler. Each sound's repeat limit comes from the audio config
// table (the row of the sound's asset name, its Value in seconds) instead of the caller's, 0.1 s
// for a sound without a row; music per scene is the game's: "bgm_main" on the start, log-in and
// city scenes, "bgm_battle" in the battle.

#include "core/app/AudioHandler.h"

#include <string>
#include <string_view>

namespace m3 {

class MyAudioHandler : public AudioHandler {
public:
    static constexpr float DEFAULT_LIMIT_TIME = 0.1f;  // seconds, for a sound the table does not name

    Player PlayAudio(std::string_view audioName, float delayTime = 0.0f, bool isLoop = false,
                     float volume = 1.0f, float fadeDelay = 0.0f, float limitTime = DEFAULT_LIMIT_TIME,
                     double scheduled = 0.0, bool loadAsync = true) override;
    std::string GetSceneBgMusicName(ESceneType sceneType) override;

    // The table's repeat limit of a sound; the default without a row or with an unreadable value.
    static float LimitTimeOf(const std::string& audioName);
};

}  // namespace m3
