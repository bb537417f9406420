#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// BearBottomIceControl: places the level's random bears and frees bears whose ice is gone.
class BearBottomIceControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void readyBeforeInitChessBoard() override;

    virtual bool checkBearBottomIceCollect();  // true when a bear was freed
    void randomCreateBear();                   // places the level's random bears
};

}  // namespace m3
