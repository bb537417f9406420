#pragma once

#include "battle/BattleSingletonControlBase.h"

#include <cstdint>

namespace m3 {

// BattlePropUseControl: the single control of the in-level boosters; they come with the boosters.
class BattlePropUseControl : public BattleSingletonControlBase<BattlePropUseControl> {
public:
    // A tap (toColumn, toRow -1) or swap the armed booster takes; true when it took it. No
    // booster is armed until the boosters come.
    bool TryUsePropAtColumnRow(std::int32_t /*column*/, std::int32_t /*row*/, std::int32_t /*toColumn*/,
                               std::int32_t /*toRow*/) {
        return false;
    }
    // What the board's handlers tell the boosters; the boosters act on them when they come.
    void OnForceSwapComplete(bool /*isSwapSuccess*/) {}
    void OnShuffleComplete() {}
    void DoPrelevelPropContinueUseCheck() {}

private:
    friend class BattleSingletonControlBase<BattlePropUseControl>;
    BattlePropUseControl() = default;
};

}  // namespace m3
