#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

class ItemIceCrusher;

// IceCrusherControl: crushes the ice crushers' tails down to their levels, one cell per crush
// time from the far end, scoring and reporting each cell; the crusher's mission counts when the
// last tail cell goes, and the head leaves when that crush ends. The turn waits while a crush runs.
class IceCrusherControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;   // checkIceCrusherWork
    bool handleComplete() override;      // false while a crush runs
    bool isUpdateIdle() const override;  // no crusher filed

    void checkIceCrusherWork(float dTime);
};

}  // namespace m3
