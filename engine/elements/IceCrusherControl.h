#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// IceCrusherControl: crushes the ice crushers' tails down to their levels.
class IceCrusherControl : public ElementControl {
public:
    using ElementControl::ElementControl;
};

}  // namespace m3
