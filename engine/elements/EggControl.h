#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// EggControl: hatches eggs due to brood.
class EggControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    virtual bool checkEggBrood();  // true when an egg hatched
};

}  // namespace m3
