#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// ItemControl: keeps flies and ice boxes on their pieces, runs the conveyor belts and makes flies
// jump and break down.
class ItemControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    // Once per level after the starting pieces: binds flies and ice boxes to their pieces and links
    // the conveyor boards.
    void setItemsBeforeStart();
    virtual bool checkTransBoard();    // moves the belts one board along; false without boards
    virtual bool checkFlyJump();       // flies jump to a free neighbour; true if any jumped
    virtual bool checkFlyBreakDown();  // flies marked to break down split; true if any did
};

}  // namespace m3
