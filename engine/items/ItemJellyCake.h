#pragma once

#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemJellyCake: one cell of a 2x2 jelly cake. Every cell has two levels of its own, and its own
// match and recover state; the cake explodes (its control triggers it) once all four are empty.
class ItemJellyCake : public ItemMultiLink {
public:
    // belongJellyCake: the left-top part, or null for the left-top part itself.
    ItemJellyCake(MatchUUIDCreator& uuidCreator, ItemJellyCake* belongJellyCake,
                  SquareCornerTypeEnum cornerType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override;
    bool itemNeedPiecesRoundMatch(PiecesType matchType) const override;
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchRecoverTime() const override;
    // On this cell alone: refused below level 1; takes the levels (not below 0) and reacts. Never
    // starts matching through a hit.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // Each cell keeps its own level and state.
    std::int32_t ItemLevel() const override { return BlockBase::ItemLevel(); }
    void setItemLevel(std::int32_t value) override { BlockBase::setItemLevel(value); }
    // Each part keeps its own match and recover state.
    bool isMatchStateNone() const override { return BlockBase::isMatchStateNone(); }
    bool isMatchRecoverStateNone() const override { return BlockBase::isMatchRecoverStateNone(); }
};

}  // namespace m3
