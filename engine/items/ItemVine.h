#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemVine: a vine over the piece: the piece below cannot drop or swap.
class ItemVine : public ItemBase {
public:
    ItemVine(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;

    // ---- Fields ----
    bool DirectionLeft = true;  // which way the vine faces; the factory sets it from the level
};

}  // namespace m3
