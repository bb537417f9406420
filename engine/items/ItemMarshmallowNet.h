#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemMarshmallowNet: a marshmallow net over the piece: the piece below cannot drop or swap.
class ItemMarshmallowNet : public ItemBase {
public:
    ItemMarshmallowNet(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;

    // ---- Fields ----
    bool IsGrowing = false;  // a new net's grow animation runs
};

}  // namespace m3
