#include "engine/elements/MushroomControl.h"

namespace m3 {

bool MushroomControl::afterHandleComplete() {
    return false;
}

}  // namespace m3
