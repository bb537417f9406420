#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemCupHolder: one holder of a group; at level 0 it stays, empty, until its whole group breaks.
class ItemCupHolder : public ItemBase {
public:
    ItemCupHolder(MatchUUIDCreator& uuidCreator, std::int32_t level, std::int32_t groupID);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType piecesType) const override;
    bool getBreakJamSpread() const override { return true; }
    bool isFishFirstMatchTarget() const override;
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    // Refused below level 1; otherwise exactly one level; never starts matching through a hit.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // ---- Fields ----
    std::int32_t GroupID = 0;  // the group it breaks with
};

}  // namespace m3
