#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemPoppingCandy: a popping candy in the place of a piece, worn down one layer per hit.
class ItemPoppingCandy : public ItemBase {
public:
    ItemPoppingCandy(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
};

}  // namespace m3
