#include "engine/elements/ChocolateControl.h"

namespace m3 {

void ChocolateControl::happenConsumeStep() {}

bool ChocolateControl::afterHandleComplete() {
    return false;
}

}  // namespace m3
