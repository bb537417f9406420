#include "engine/match/ColorWithNormalEffectDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

#include <utility>

namespace m3 {

ColorWithNormalEffectDelay::ColorWithNormalEffectDelay(
    EffectSwapEnum effectSwapType, std::uint64_t colorPiecesID, std::vector<PiecesRef> piecesRecrodList_,
    m3::PiecesType aimPiecesType_, const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(-1, -1, config.Cof_EffectColorWithEffectWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_ColorWithNormalEffect, uuidCreator),
      EffectSwapType(effectSwapType),
      ColorPiecesID(colorPiecesID),
      piecesRecrodList(std::move(piecesRecrodList_)),
      aimPiecesType(aimPiecesType_) {}

void ColorWithNormalEffectDelay::step(MatchControl& control, float dTime) {
    control.handleColorWithNormalEffectDelayMatch(*this, dTime);
}

}  // namespace m3
