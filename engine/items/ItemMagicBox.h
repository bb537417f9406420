#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// EleMBState: where a magic box is in its charge, strike and recovery cycle.
enum class EleMBState : std::int32_t {
    MB_State_None = 0,
    MB_State_Normal = 1,      // charging: takes hits
    MB_State_WaitStrike = 2,  // armed; strikes when CutDownTime has run out
    MB_State_Recovering = 3,  // struck; back to level 2 when CutDownTime has run out
};

// ItemMagicBox: a permanent box that charges under hits; armed at level 1, it strikes a number of
// cells after a wait and recovers to level 2 (its control runs the timers).
class ItemMagicBox : public ItemBase {
public:
    ItemMagicBox(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchRecoverTime() const override;
    // Ignores the damage. Refused outside MB_State_Normal; at level 1 arms it (level stays 1),
    // above it takes exactly one level and reacts. Never enters matching.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // Lowers CutDownTime by dTime and answers true while it is above 0; false (unchanged) after.
    bool decreaseCDTime(float dTime);

    // ---- Fields ----
    EleMBState MagicBoxState = EleMBState::MB_State_Normal;
    float CutDownTime = 0.0f;  // seconds left of the strike wait or the recovery
};

}  // namespace m3
