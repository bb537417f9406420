#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

class ItemJellyCake;

// JellyCakeControl: triggers emptied jelly cakes.
class JellyCakeControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    virtual bool checkJellyCakeTrigger();              // true when a cake was triggered
    void jellyCakeBombOver(ItemJellyCake& jellyCake);  // its explosion has finished
};

}  // namespace m3
