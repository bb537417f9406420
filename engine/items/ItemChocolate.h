#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemChocolate: chocolate in the place of a piece; spreads to a neighbour when left alone (its
// control does that).
class ItemChocolate : public ItemBase {
public:
    ItemChocolate(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum /*matchType*/, PiecesType /*piecesType*/) const override {
        return true;
    }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;

    // ---- Fields ----
    bool IsGrowing = false;  // its spread animation runs; locked against matches
};

}  // namespace m3
