#include "engine/hints/MoveLineTipsControl.h"

namespace m3 {

MoveLineTipsControl::MoveLineTipsControl(MatchDataPool& level) : level(level) {}

void MoveLineTipsControl::update(float /*dTime*/) {}

bool MoveLineTipsControl::startMoveLineTips() {
    return false;
}

bool MoveLineTipsControl::getNeedMoveLineTips() {
    return false;
}

}  // namespace m3
