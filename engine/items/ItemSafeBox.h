#pragma once

#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemSafeBox: one cell of a 2x2 safe box that only effects wear down; all four cells share the
// main part's level and state.
class ItemSafeBox : public ItemMultiLink {
public:
    // realitySafeBox: the left-top part, or null for the left-top part itself.
    ItemSafeBox(MatchUUIDCreator& uuidCreator, ItemSafeBox* realitySafeBox, std::int32_t level,
                SquareCornerTypeEnum cornerType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    // A part forwards to the main part, which refuses below level 1 and takes the levels; at 0 every
    // part starts matching; then the main part reacts.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;
};

}  // namespace m3
