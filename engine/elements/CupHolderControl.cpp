#include "engine/elements/CupHolderControl.h"

namespace m3 {

void CupHolderControl::readyBeforeInitChessBoard() {}

}  // namespace m3
