/*
 * Plays sounds through the base handler with a repeat limit looked up by asset name, and names the
 * music for a scene type.
 */
#include "shell/MyAudioHandler.h"

#include "data/ConfigUtil.h"

#include "core/log/LogUtil.h"

#include <cmath>
#include <cstdlib>

namespace m3 {

float MyAudioHandler::LimitTimeOf(const std::string& audioName) {
    const ConfigAudio* row = ConfigUtil::ConfigAudioData().Find(audioName);
    if (!row) return DEFAULT_LIMIT_TIME;
    const char* begin = row->Value.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // The whole text must parse: "0.25" gives 0.25, while "0.25s" stops at the s and falls back to
    // the default. The empty check is needed because strtof then leaves end at begin, which equals
    // begin plus a size of 0, and would pass as 0 s. strtof also reads "inf" and "nan", hence
    // isfinite.
    if (row->Value.empty() || end != begin + row->Value.size() || !std::isfinite(value) || value < 0.0f) {
        LogUtil::LogError("MyAudioHandler: the repeat limit of " + audioName +
                          " is not a number of seconds: \"" + row->Value + "\"; 0.1 s is used");
        return DEFAULT_LIMIT_TIME;
    }
    return value;
}

MyAudioHandler::Player MyAudioHandler::PlayAudio(std::string_view audioName, float delayTime, bool isLoop,
                                                 float volume, float fadeDelay, float limitTime,
                                                 double scheduled, bool loadAsync) {
    (void)limitTime;  // the table decides
    // An empty name yields a null player before the table or the base handler is asked.
    if (audioName.empty()) return nullptr;
    return AudioHandler::PlayAudio(audioName, delayTime, isLoop, volume, fadeDelay,
                                   LimitTimeOf(std::string(audioName)), scheduled, loadAsync);
}

std::string MyAudioHandler::GetSceneBgMusicName(ESceneType sceneType) {
    switch (sceneType) {
        case ESceneType::StartScene:
        case ESceneType::LoginScene:
        case ESceneType::CityScene: return "bgm_main";
        case ESceneType::BattleScene: return "bgm_battle";
        default: return "";
    }
}

}  // namespace m3
