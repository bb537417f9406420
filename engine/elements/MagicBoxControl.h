#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

class MatchControl;
class ItemMagicBox;

// MagicBoxControl: runs the magic boxes' strike and recovery timers.
class MagicBoxControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void setMatchControl(MatchControl& matchControl) { matchControl_ = &matchControl; }

    void strikeMatch(ItemMagicBox& magicBox);  // chooses the box's targets and queues their hits

private:
    MatchControl* matchControl_ = nullptr;
};

}  // namespace m3
