#pragma once

#include "battle/BattleControlBase.h"

namespace m3 {

// BattleElementControlBase: the base of the per-element-kind controls; each reports the engine
// item kind it serves, under which the controller keeps it.
class BattleElementControlBase : public BattleControlBase, public IBattleElementControl {
protected:
    BattleElementControlBase() = default;
};

}  // namespace m3
