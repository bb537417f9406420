#include "engine/elements/BearBottomIceControl.h"

namespace m3 {

void BearBottomIceControl::readyBeforeInitChessBoard() {}

bool BearBottomIceControl::checkBearBottomIceCollect() {
    return false;
}

void BearBottomIceControl::randomCreateBear() {}

}  // namespace m3
