#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// BearInHoneyControl: places random bears under honey, collects freed bears and clears the
// remaining honey once the level is won.
class BearInHoneyControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void readyBeforeInitChessBoard() override;

    bool strikeHoneyAutoMatch();  // true when honey was set off
};

}  // namespace m3
