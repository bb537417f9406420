#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

class ItemJellyBomb;

// JellyBombControl: triggers emptied jelly bombs.
class JellyBombControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    virtual bool checkJellyBombTrigger();              // true when a bomb was triggered
    void jellyBombBombOver(ItemJellyBomb& jellyBomb);  // its explosion has finished
};

}  // namespace m3
