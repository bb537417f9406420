#pragma once

// ESceneType: the game's scenes as bit flags; All is the mask of every scene.

#include <cstdint>

namespace m3 {

enum class ESceneType : std::int32_t {
    StartScene = 1,
    LoginScene = 2,
    CityScene = 4,
    BattleScene = 8,
    All = 15,
};

}  // namespace m3
