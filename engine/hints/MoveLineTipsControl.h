#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

class MatchDataPool;

// MoveLineTipsControl: shows the board's move lines on levels whose tiles move pieces other than
// straight down. Owned by the director for the whole level, outside its list of per-turn
// controls; the director calls update at the start of every frame. Without its search the level
// never needs the tips.
class MoveLineTipsControl : public BaseControl {
public:
    explicit MoveLineTipsControl(MatchDataPool& level);

    void update(float dTime) override;
    bool startMoveLineTips();    // starts the tips when the level needs them and they are not running
    bool getNeedMoveLineTips();  // a tile moves pieces other than the default way; computed once

protected:
    MatchDataPool& level;
};

}  // namespace m3
