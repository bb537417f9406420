#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

class MatchDataPool;

// OverSizeChessboardControl: plays a board larger than one screen section by section; the
// director creates it only for a level with focus points and appends it last to its list.
//
// The whole level is one section that is never done, so the control is always at rest, never
// waits to move on and never moves.
class OverSizeChessboardControl : public BaseControl {
public:
    explicit OverSizeChessboardControl(MatchDataPool& level);

    bool handleComplete() override { return true; }

    // The current section's missions are met and another section follows.
    bool isWillChangeFocus() const;
    // Moves the match zone to the next section; false (nothing done) when not waiting to move.
    bool checkMoveChessboardFocus();

private:
    [[maybe_unused]] MatchDataPool& level;  // the board model (not owned)
};

}  // namespace m3
