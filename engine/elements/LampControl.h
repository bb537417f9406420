#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class ItemLamp;

// LampControl: raises lamps left alone. At the settle check after a consumed move every lamp of
// the zone counts down; one whose countdown has run out gains a level (up to 2) and is immune
// to hits while it lights up, and the turn waits for that.
class LampControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void happenConsumeStep() override;
    void update(float dTime) override;
    bool handleComplete() override;
    bool afterHandleComplete() override;
    bool isUpdateIdle() const override;  // no wait, upgrade lock or check due

    bool tryLampAutoUpgrade();  // the upgrade check; true when a lamp gained a level

private:
    std::int32_t usedStep = 0;                 // moves consumed since the last settle check
    bool lampNeedUpgrade = false;              // a check is due within the current matching
    float waitLampUpgradeTime = 0.0f;          // seconds the turn still waits after an upgrade
    std::vector<ItemLamp*> happenUpgradeList;  // upgraded by the current check
    std::vector<std::pair<BlockRef<ItemLamp>, float>> upgradingLampList;  // hit-locked, seconds left
};

}  // namespace m3
