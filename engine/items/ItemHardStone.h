#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemHardStone: a stone in the place of a piece that only effects aimed at its cell wear down.
class ItemHardStone : public ItemBase {
public:
    ItemHardStone(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
};

}  // namespace m3
