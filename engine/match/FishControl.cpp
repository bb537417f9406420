#include "engine/match/FishControl.h"

namespace m3 {

FishControl::FishControl(MatchDataPool& level_) : level(level_) {}

void FishControl::readyAfterInitChessBoard() {}

}  // namespace m3
