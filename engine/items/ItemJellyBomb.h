#pragma once

#include "engine/items/ItemMultiLink.h"

#include <cstdint>

namespace m3 {

// ItemJellyBomb: one cell of a 2x2 jelly bomb with one shared pool of eight levels; it explodes
// (its control triggers it) once the pool is empty.
class ItemJellyBomb : public ItemMultiLink {
public:
    // realityJellyBomb: the left-top part, or null for the left-top part itself.
    ItemJellyBomb(MatchUUIDCreator& uuidCreator, ItemJellyBomb* realityJellyBomb,
                  SquareCornerTypeEnum cornerType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchRecoverTime() const override;
    // A part forwards to the main part, which refuses below level 1, takes the levels (not below 0)
    // and reacts while levels remain. Never starts matching through a hit.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;
};

}  // namespace m3
