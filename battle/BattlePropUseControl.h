#pragma once

#include "battle/BattleSingletonControlBase.h"

namespace m3 {

// BattlePropUseControl: the single control of the in-level boosters; they come with the boosters.
class BattlePropUseControl : public BattleSingletonControlBase<BattlePropUseControl> {
private:
    friend class BattleSingletonControlBase<BattlePropUseControl>;
    BattlePropUseControl() = default;
};

}  // namespace m3
