#pragma once

#include "engine/items/DirectionTypeEnum.h"
#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemIceCrusher: one cell of an ice crusher: the head (main part) and a tail of one ice cell per
// level stretching in DirectionType. The head holds the shared level; each cell keeps its own
// match and recover state. Its control crushes the tail down to the level.
class ItemIceCrusher : public ItemMultiLink {
public:
    // realityIceCrusher: the head, or null for the head itself; level: tail cells.
    ItemIceCrusher(MatchUUIDCreator& uuidCreator, ItemIceCrusher* realityIceCrusher,
                   DirectionTypeEnum directionType, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    // A tail cell forwards to the head, which refuses below level 1 and refuses a match id that hit
    // it already (recording a new one), then takes the levels, not below 0. No matching, no reaction.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // Each part keeps its own match and recover state.
    bool isMatchStateNone() const override { return BlockBase::isMatchStateNone(); }
    bool isMatchRecoverStateNone() const override { return BlockBase::isMatchRecoverStateNone(); }

    // ---- Fields ----
    DirectionTypeEnum DirectionType = DirectionTypeEnum::Direction_None;
    CoordinateInt Direction{0, 0};    // cell step of DirectionType
    std::int32_t RemainIceCount = 0;  // head: tail cells still standing
    bool IsCrushWork = false;         // head: a tail cell is being crushed
    float CrushWorkDuration = 0.0f;   // head: seconds left of the current crush
};

}  // namespace m3
