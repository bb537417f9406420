#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

class ItemRocketShell;
class MatchControl;

// RocketShellControl: runs the rocket shells' launch and re-arm timers, in registry order, and
// holds the turn while any shell waits to fire or re-arms. A state changes on the first update
// that finds its countdown already run out, not on the one that runs it out.
class RocketShellControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;
    bool handleComplete() override;      // every shell is charging (RS_State_Normal)
    bool isUpdateIdle() const override;  // no shell filed

    // Fires the shell's line (none without a match control) and posts Msg_RocketShellLuanch.
    void strikeLuanch(ItemRocketShell& rocketShell);

private:
};

}  // namespace m3
