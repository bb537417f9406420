#include "engine/elements/ItemControl.h"

namespace m3 {

void ItemControl::setItemsBeforeStart() {}

bool ItemControl::checkTransBoard() {
    return false;
}

bool ItemControl::checkFlyJump() {
    return false;
}

bool ItemControl::checkFlyBreakDown() {
    return false;
}

}  // namespace m3
