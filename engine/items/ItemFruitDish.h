#pragma once

#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemFruitDish: one cell of a 2x2 fruit dish with one shared level of 8; each cell keeps its own
// match and recover state, so one effect over all four cells takes four levels.
class ItemFruitDish : public ItemMultiLink {
public:
    // realityFruitDish: the left-top part, or null for the left-top part itself.
    ItemFruitDish(MatchUUIDCreator& uuidCreator, ItemFruitDish* realityFruitDish,
                  SquareCornerTypeEnum cornerType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    // On the cell hit: refused when the shared level is below 1; takes the levels (not below 0); this
    // cell reacts while levels remain, at 0 every cell starts matching.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // Each part keeps its own match and recover state.
    bool isMatchStateNone() const override { return BlockBase::isMatchStateNone(); }
    bool isMatchRecoverStateNone() const override { return BlockBase::isMatchRecoverStateNone(); }
};

}  // namespace m3
