#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// RocketShellControl: runs the rocket shells' launch and re-arm timers.
class RocketShellControl : public ElementControl {
public:
    using ElementControl::ElementControl;
};

}  // namespace m3
