#include "engine/match/ColorWithColorMatchDelay.h"

#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

ColorWithColorMatchDelay::ColorWithColorMatchDelay(std::int32_t columnA_, std::int32_t rowA_,
                                                   std::int32_t columnB_, std::int32_t rowB_, float timeSet,
                                                   MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(columnA_, rowA_, timeSet, DelayMatchTypeEnum::DelayMatch_ColorWithColor, uuidCreator),
      columnA(columnA_),
      rowA(rowA_),
      columnB(columnB_),
      rowB(rowB_),
      horizontalRelation(rowA_ == rowB_) {
    matchInfo.matchType = MatchTypeEnum::MatchType_ColorWithColor;
}

void ColorWithColorMatchDelay::step(MatchControl& control, float dTime) {
    control.handleColorWithColorDelayMatch(*this, dTime);
}

}  // namespace m3
