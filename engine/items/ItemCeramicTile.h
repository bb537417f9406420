#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemCeramicTile: a tile under the piece that only hits other than normal matches wear down.
class ItemCeramicTile : public ItemBase {
public:
    ItemCeramicTile(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
};

}  // namespace m3
