#pragma once

// LevelStoreFront: the booster store as the level pages reach it. Opening takes the booster id
// and the level type; only a completed purchase comes back, as "BUY_PROP_COMPLETE" on the message
// bus (data: the store row), and arms the booster. A cancelled or failed purchase sends nothing.
// A completed gold purchase sends "BUY_GOLD_COMPLETE". The energy store opens with whether the
// request came from a retry.
// Without an installed store the default opens nothing.
//
// Main thread only.

#include "battle/EnterBattleData.h"

#include <string>

namespace m3 {

class LevelStoreFront {
public:
    virtual ~LevelStoreFront() = default;

    virtual void OpenPropStore(const std::string& propId, ELevelType levelType) {
        (void)propId, (void)levelType;
    }
    virtual void OpenEnergyStore(bool isRetry) { (void)isRetry; }

    static LevelStoreFront& Current() {
        LevelStoreFront* held = installed();
        return held ? *held : fallback();
    }
    static void Install(LevelStoreFront* store) { installed() = store; }  // borrowed; null: default

private:
    static LevelStoreFront*& installed() {
        static LevelStoreFront* store = nullptr;
        return store;
    }
    static LevelStoreFront& fallback() {
        static LevelStoreFront store;
        return store;
    }
};

}  // namespace m3
