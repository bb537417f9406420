#include "engine/elements/EggControl.h"

namespace m3 {

bool EggControl::checkEggBrood() {
    return false;
}

}  // namespace m3
