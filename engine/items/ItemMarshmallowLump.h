#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemMarshmallowLump: marshmallow under the piece; grows or spreads when left alone (its
// control does that). The first counted hit destroys it.
class ItemMarshmallowLump : public ItemBase {
public:
    ItemMarshmallowLump(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchRecoverTime() const override;

    // ---- Fields ----
    bool IsGrowing = false;  // a new lump's spread animation runs
};

}  // namespace m3
