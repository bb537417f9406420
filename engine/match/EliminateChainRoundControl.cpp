#include "engine/match/EliminateChainRoundControl.h"

namespace m3 {

EliminateChainRoundControl::EliminateChainRoundControl(MatchDataPool& level_) : level(level_) {}

void EliminateChainRoundControl::handleChainRoundEliminate(const std::vector<CreateRoundMatch>&) {}

}  // namespace m3
