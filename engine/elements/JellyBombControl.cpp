#include "engine/elements/JellyBombControl.h"

namespace m3 {

bool JellyBombControl::checkJellyBombTrigger() {
    return false;
}

void JellyBombControl::jellyBombBombOver(ItemJellyBomb& /*jellyBomb*/) {}

}  // namespace m3
