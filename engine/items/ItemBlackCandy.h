#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemBlackCandy: a layered block in the place of a piece; at level 0 its control starts its match
// together with the black candies joined to it.
class ItemBlackCandy : public ItemBase {
public:
    ItemBlackCandy(MatchUUIDCreator& uuidCreator, std::int32_t level);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    // Takes the levels (not below 0) and reacts while layers remain; never starts matching itself.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // ---- Fields ----
    bool StrikeMatch = false;  // kept for the presentation; the engine neither sets nor reads it
};

}  // namespace m3
