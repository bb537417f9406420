#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemEgg: a permanent egg that hatches instead of breaking: the hit that would take it below
// level 1 marks it for brooding (its control hatches it).
class ItemEgg : public ItemBase {
public:
    ItemEgg(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    float itemMatchRecoverTime() const override;
    // Refused while due to hatch or frozen; a hit that would take it below 1 marks it for brooding
    // at level 1 (no reaction); otherwise the levels go and it reacts.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    static constexpr std::int32_t MaxLevel = 3;  // the level it closes up to after hatching
    std::int32_t getMaxLevel() const { return MaxLevel; }
    bool isBroodEnable() const;  // due to hatch, not frozen, not reacting

    // ---- Fields ----
    bool NeedBrood = false;        // due to hatch at the next brood check
    std::int32_t FreezeRound = 0;  // turns it stays frozen; a frozen egg takes no hits
};

}  // namespace m3
