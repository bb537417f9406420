#pragma once

#include "battle/EnterBattleData.h"

#include <cstdint>

namespace m3 {

// BattleEventHooks: the live events' side of a battle. The activity engine stands behind it; tests
// record the calls.
class BattleEventHooks {
public:
    virtual ~BattleEventHooks() = default;
    virtual std::int32_t HighestUnlockedLevel() const = 0;  // the player's, for the scoring flag
    // At the level's start, once per play: every event's into-battle hook, in their fixed order.
    virtual void IntoBattle(const EnterBattleData& data, bool scoring, std::int32_t collectMultiplier) = 0;
    // The endless-mode event's time state is Join: the battle shows its own background.
    virtual bool IsEndlessModeJoined() const { return false; }
    // A first win of the level: the win streak (when its event is on), then the events' win
    // checks in their fixed order (novice party, battle pass, speed race; team collection,
    // endless mode and medal race with collectCount; the balloon dog when balloonDog; the gem
    // sweeper). The battle counts none of these itself.
    virtual void OnFirstWin(const EnterBattleData& data, std::int32_t collectCount, bool balloonDog) = 0;
    // The one-hour race counts points now: remaining moves turned into specials fly its items.
    virtual bool AnHourPKIsCanUpdateScore() const { return false; }
};

}  // namespace m3
