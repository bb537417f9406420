#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>
#include <optional>

namespace m3 {

// PlaceTypeEnum: the way a rocket shell lies, which is the line it fires.
enum class PlaceTypeEnum : std::int32_t {
    Place_None = 0,  // fires nothing
    Place_Horizontal = 1,
    Place_Vertical = 2,
};

// The place type for a raw number from outside, or nothing when out of range.
constexpr std::optional<PlaceTypeEnum> toPlaceTypeEnum(std::int32_t value) {
    if (value >= 0 && value <= static_cast<std::int32_t>(PlaceTypeEnum::Place_Vertical)) {
        return static_cast<PlaceTypeEnum>(value);
    }
    return std::nullopt;
}

// EleRSState: where a rocket shell is in its charge, launch and re-arm cycle.
enum class EleRSState : std::int32_t {
    RS_State_None = 0,
    RS_State_Normal = 1,      // charging: takes hits
    RS_State_WaitLaunch = 2,  // charged; fires when CutDownTime has run out
    Rs_State_Recovering = 3,  // fired; back to level 3 when CutDownTime has run out
};

// ItemRocketShell: a permanent shell that charges under hits; charged at level 1, it fires a line
// along its PlaceType after a wait and re-arms at level 3 (its control runs the timers).
class ItemRocketShell : public ItemBase {
public:
    ItemRocketShell(MatchUUIDCreator& uuidCreator, std::int32_t level, PlaceTypeEnum placeType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchRecoverTime() const override;
    // Ignores the damage. Refused outside RS_State_Normal; at level 1 starts the launch wait (level
    // stays 1), above it takes one level and reacts. Never enters matching.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // Lowers CutDownTime by dTime and answers true while it is above 0; false (unchanged) after.
    bool decreaseCDTime(float dTime);

    // ---- Fields ----
    PlaceTypeEnum PlaceType = PlaceTypeEnum::Place_None;  // the line it fires
    EleRSState RocketShellState = EleRSState::RS_State_Normal;
    float CutDownTime = 0.0f;  // seconds left of the launch wait or the re-arm
};

}  // namespace m3
