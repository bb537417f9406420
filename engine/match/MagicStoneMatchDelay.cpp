#include "engine/match/MagicStoneMatchDelay.h"

#include "engine/items/ItemMagicStone.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using match_internal::stepDue;

}  // namespace

MagicStoneMatchDelay::MagicStoneMatchDelay(std::int32_t column, std::int32_t row, ItemMagicStone& magicStone_,
                                           float durationTime, float timeSet, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_MagicStone, uuidCreator),
      DurationTime(durationTime),
      magicStone(&magicStone_) {
    matchInfo.matchType = MatchTypeEnum::MatchType_MagicStone;
}

ItemMagicStone* MagicStoneMatchDelay::getMagicStone() const {
    return static_cast<ItemMagicStone*>(magicStone.get());
}

void MagicStoneMatchDelay::step(MatchControl& control, float dTime) {
    // The show runs from the record's creation, the wait included.
    DurationTime -= dTime;
    if (!BombComplete) {
        if (stepDue(*this, dTime)) {
            // The whole fan at once: no highlight, fences or drop locks of its own.
            for (const CoordinateInt& pos : willMatchList) {
                control.fixedPosHappenEffectMatch(matchInfo, pos.column, pos.row, true);
            }
            BombComplete = true;
        }
        return;  // never ends in the frame of its strike
    }
    if (DurationTime <= 0.0f) {
        if (ItemMagicStone* stone = getMagicStone()) {
            stone->NeedShowMagic = false;  // it can fire again on its next hit at level 1
        }
        MatchComplete = true;
    }
}

}  // namespace m3
