#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemMushroom: hits bring it down to level 1 (ripe); its control matches all ripe mushrooms of
// the zone together.
class ItemMushroom : public ItemBase {
public:
    ItemMushroom(MatchUUIDCreator& uuidCreator, std::int32_t level);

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
    // Refused below level 2; otherwise exactly one level, whatever the damage.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;
};

}  // namespace m3
