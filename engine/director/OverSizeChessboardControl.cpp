#include "engine/director/OverSizeChessboardControl.h"

namespace m3 {

OverSizeChessboardControl::OverSizeChessboardControl(MatchDataPool& level) : level(level) {}

bool OverSizeChessboardControl::isWillChangeFocus() const {
    return false;
}

bool OverSizeChessboardControl::checkMoveChessboardFocus() {
    return false;
}

}  // namespace m3
