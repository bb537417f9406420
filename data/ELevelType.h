#pragma once

#include <cstdint>

namespace m3 {

// ELevelType: the kind of battle a level is played as. Here, below the battle, so the widgets
// the pages share can pick their look by it without reaching the battle.
enum class ELevelType : std::int32_t {
    Normal = 0,
    Difficult = 1,
    SuperHard = 2,
    Bonus = 10,
    EndlessMode = 11,
};

}  // namespace m3
