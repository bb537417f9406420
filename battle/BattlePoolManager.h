#pragma once

#include "battle/BattleSingletonControlBase.h"

namespace m3 {

// BattlePoolManager: the single control of the battle object pools; they come with the pools.
class BattlePoolManager : public BattleSingletonControlBase<BattlePoolManager> {
private:
    friend class BattleSingletonControlBase<BattlePoolManager>;
    BattlePoolManager() = default;
};

}  // namespace m3
