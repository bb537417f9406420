#pragma once

#include <cstdint>

namespace m3 {

// MissionLimitTypeEnum: which budget limits the level, decided when play starts.
enum class MissionLimitTypeEnum : std::int32_t {
    MissionLimit_None = 0,
    MissionLimit_Step = 1,  // a move budget
    MissionLimit_Time = 2,  // a time budget in seconds
};

}  // namespace m3
