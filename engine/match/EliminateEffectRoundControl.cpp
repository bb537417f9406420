#include "engine/match/EliminateEffectRoundControl.h"

namespace m3 {

EliminateEffectRoundControl::EliminateEffectRoundControl(MatchDataPool& level_) : level(level_) {}

void EliminateEffectRoundControl::handleEffectRoundEliminate(std::vector<EffectRoundRecord>& effectRoundRecordList) {
    effectRoundRecordList.clear();
}

}  // namespace m3
