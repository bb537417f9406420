#include "engine/match/EliminatePropUseControl.h"

namespace m3 {

EliminatePropUseControl::EliminatePropUseControl(MatchDataPool& level_) : level(level_) {}

void EliminatePropUseControl::initData() {}

void EliminatePropUseControl::handleEliminate(bool&) {}

}  // namespace m3
