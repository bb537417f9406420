#include "engine/elements/MarshmallowControl.h"

namespace m3 {

void MarshmallowControl::happenConsumeStep() {}

bool MarshmallowControl::afterHandleComplete() {
    return false;
}

}  // namespace m3
