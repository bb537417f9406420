#include "engine/elements/LampControl.h"

namespace m3 {

void LampControl::happenConsumeStep() {}

bool LampControl::afterHandleComplete() {
    return false;
}

}  // namespace m3
