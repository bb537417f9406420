#include "engine/elements/BearInHoneyControl.h"

namespace m3 {

void BearInHoneyControl::readyBeforeInitChessBoard() {}

bool BearInHoneyControl::strikeHoneyAutoMatch() {
    return false;
}

}  // namespace m3
