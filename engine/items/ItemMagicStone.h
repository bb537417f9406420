#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/items/DirectionTypeEnum.h"

#include <cstdint>

namespace m3 {

// ItemMagicStone: a permanent stone in the place of a piece; the hit that finds it at level 1 makes
// it fire a fan of hits in its Direction (match resolution builds the blast).
class ItemMagicStone : public ItemBase {
public:
    ItemMagicStone(MatchUUIDCreator& uuidCreator, std::int32_t level, DirectionTypeEnum directionType);

    // ---- Answers ----
    bool itemNeedEffectMatch() const override { return true; }
    bool itemNeedPiecesRoundMatch(PiecesType /*matchType*/) const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchRecoverTime() const override;
    // Ignores the damage. Refused while its blast is due; at level 1 sets NeedShowMagic (keeping
    // level 1), above it takes one level; then reacts. Never reaches level 0.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // ---- Fields ----
    DirectionTypeEnum Direction = DirectionTypeEnum::Direction_None;  // the way its blast fan points
    bool NeedShowMagic = false;  // its blast is due or running; cleared when the blast ends
};

}  // namespace m3
