#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemIceCake: a layer of ice under the piece; matching the piece on it wears it down.
class ItemIceCake : public ItemBase {
public:
    ItemIceCake(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
};

}  // namespace m3
