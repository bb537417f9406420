#include "engine/elements/JellyCakeControl.h"

namespace m3 {

bool JellyCakeControl::checkJellyCakeTrigger() {
    return false;
}

void JellyCakeControl::jellyCakeBombOver(ItemJellyCake& /*jellyCake*/) {}

}  // namespace m3
