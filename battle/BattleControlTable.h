#pragma once

#include "battle/IBattleControl.h"

#include <functional>
#include <memory>
#include <vector>

namespace m3 {

// What a factory made: the control, and its ownership unless its class keeps it (a
// single-instance control). A null control: the class could not be made.
struct BattleControlMade {
    IBattleControl* control = nullptr;
    std::unique_ptr<IBattleControl> owned;
};

struct BattleControlFactory {
    const char* name;  // the class name, for the log
    std::function<BattleControlMade()> make;
};

// Every control class of a battle, in the fixed order they are made and receive messages: the
// controller first, the swap hint last.
const std::vector<BattleControlFactory>& BattleControlTable();

}  // namespace m3
