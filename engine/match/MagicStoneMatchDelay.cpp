#include "engine/match/MagicStoneMatchDelay.h"

#include "engine/items/ItemMagicStone.h"
#include "engine/match/MatchControl.h"

namespace m3 {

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
    control.handleMagicStoneBombDelayMatch(*this, dTime);
}

}  // namespace m3
