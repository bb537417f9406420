#pragma once

#include "battle/BattleObjectType.h"

#include <cstdint>
#include <string_view>

namespace m3 {

enum class EBattleStatus : std::int32_t;

// BattleViewObserver: what the battle shows, as events, for a tool or a test that watches a
// battle without a screen. Every call is on the main thread, in the order things happen.
class BattleViewObserver {
public:
    virtual ~BattleViewObserver() = default;
    virtual void OnStatus(EBattleStatus status) = 0;
    virtual void OnSpawn(BattleObjectType type) = 0;
    virtual void OnDespawn(BattleObjectType type) = 0;
    virtual void OnSound(std::string_view audioName) = 0;
    virtual void OnVibrate(std::int32_t strength) = 0;
};

}  // namespace m3
