#include "engine/match/ColorMatchDelay.h"

#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

#include <utility>

namespace m3 {

ColorMatchDelay::ColorMatchDelay(std::int32_t column, std::int32_t row, m3::PiecesType piecesType,
                                 std::uint64_t colorPiecesID,
                                 std::vector<RecordColorMatch> willMatchRecordList_, float timeSet,
                                 MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Color, uuidCreator),
      PiecesType(piecesType),
      ColorPiecesID(colorPiecesID),
      willMatchRecordList(std::move(willMatchRecordList_)) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Color;
}

void ColorMatchDelay::step(MatchControl& control, float dTime) {
    control.handleColorDelayMatch(*this, dTime);
}

}  // namespace m3
