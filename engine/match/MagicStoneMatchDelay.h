#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemMagicStone;
class MatchUUIDCreator;

// MagicStoneMatchDelay: the fan a magic stone strikes once its wait is over. The record lives on
// until the stone's show has run its duration, then clears the stone's NeedShowMagic so that the
// stone can fire again. The stone is named by a checked ref: the board may drop it meanwhile.
class MagicStoneMatchDelay : public MatchEffectDelay {
public:
    // MatchType_MagicStone; the creator passes Cof_MagicStoneBombGapTime and
    // Cof_MagicStoneMatchWaitTime.
    MagicStoneMatchDelay(std::int32_t column, std::int32_t row, ItemMagicStone& magicStone,
                         float durationTime, float timeSet, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    ItemMagicStone* getMagicStone() const;  // null once the stone is gone

    bool BombComplete = false;                 // the fan has been struck
    float DurationTime = 0.0f;                 // seconds left of the stone's show
    std::vector<CoordinateInt> willMatchList;  // the cells struck, in offset order (creator fills)

private:
    ItemRef magicStone;
};

}  // namespace m3
