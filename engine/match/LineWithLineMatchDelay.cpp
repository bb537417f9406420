#include "engine/match/LineWithLineMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

LineWithLineMatchDelay::LineWithLineMatchDelay(std::int32_t centerColumn, std::int32_t centerRow,
                                               std::int32_t otherColumn, std::int32_t otherRow,
                                               const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(centerColumn, centerRow, config.Cof_LineWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_LineWithLine, uuidCreator),
      OtherColumn(otherColumn),
      OtherRow(otherRow) {
    left_id = uuidCreator.getUUID();
    right_id = uuidCreator.getUUID();
    top_id = uuidCreator.getUUID();
    bottom_id = uuidCreator.getUUID();
}

void LineWithLineMatchDelay::step(MatchControl& control, float dTime) {
    control.handleLineWithLineDelayMatch(*this, dTime);
}

}  // namespace m3
