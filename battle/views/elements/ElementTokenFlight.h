#pragma once

#include "battle/BattleObjectType.h"

#include "engine/core/RecordMission.h"

#include <cstdint>
#include <string>

namespace m3 {

class BattlePiecesFlyItemBase;

// ElementTokenFlight: the tokens collected elements send to their target counter.
struct ElementTokenFlight {
    // The battle shows a counter for the target: a token could land there. Without one no token
    // is taken (the flight would leave it out of its pool); logged.
    static bool HasCounter(MissionTypeEnum missionType);
    // A token from the pools, or none.
    static BattlePiecesFlyItemBase* Spawn(EBattleComponentType type);
    static std::int32_t PageOrder();  // the battle page's sorting order
    // Flies the token with a trail: at the counter the token goes back and the trail stays over
    // the counter for 4 s. Both steps belong to the pool uses of the token and the trail, so a
    // restart (which takes every copy back) drops them.
    static void FlyWithTrail(BattlePiecesFlyItemBase& token, MissionTypeEnum missionType);
    // 0.8 x 0.8 multiplied as floats (0.64000005, not 0.64).
    static constexpr float kLandingScale = static_cast<float>(0.8f * 0.8f);
};

}  // namespace m3
