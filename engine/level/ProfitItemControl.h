#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

class MatchDataPool;

// ProfitItemControl: applies the rewards granted during a level (extra steps, double fish,
// special pieces), at once or at the start of a later turn. Held by the director outside its
// list; the director calls handleProfitItemPutIn each time the state becomes the swap wait.
//
// No profit item waits, so nothing is applied.
class ProfitItemControl : public BaseControl {
public:
    explicit ProfitItemControl(MatchDataPool& level);

    void handleProfitItemPutIn();  // applies the items waiting for this turn

private:
    [[maybe_unused]] MatchDataPool& level;  // the board model (not owned)
};

}  // namespace m3
