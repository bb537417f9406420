#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemCatNest: a layered block in the place of a piece that may hold a cat; hitting it sends the
// cat into hiding.
class ItemCatNest : public ItemBase {
public:
    ItemCatNest(MatchUUIDCreator& uuidCreator, std::int32_t level, bool existCat);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;

    // ---- Fields ----
    bool ExistCat = false;  // a cat sits in the nest
};

}  // namespace m3
