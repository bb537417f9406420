#include "engine/match/BombWithLineMatchDelay.h"

#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/MatchControl.h"

namespace m3 {

BombWithLineMatchDelay::BombWithLineMatchDelay(std::int32_t centerColumn, std::int32_t centerRow,
                                               std::int32_t otherColumn, std::int32_t otherRow,
                                               const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(centerColumn, centerRow, config.Cof_BombWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_BombWithLine, uuidCreator),
      OtherColumn(otherColumn),
      OtherRow(otherRow),
      centerRoundMatchRemainTime(config.Cof_BombWithLineCenterBombWaitTime) {
    for (std::uint64_t* id : {&left_1_id, &left_2_id, &left_3_id, &right_1_id, &right_2_id, &right_3_id,
                              &top_1_id, &top_2_id, &top_3_id, &bottom_1_id, &bottom_2_id, &bottom_3_id}) {
        *id = uuidCreator.getUUID();
    }
}

void BombWithLineMatchDelay::step(MatchControl& control, float dTime) {
    control.handleBombWithLineDelayMatch(*this, dTime);
}

}  // namespace m3
