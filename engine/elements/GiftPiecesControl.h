#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// GiftPiecesControl: opens the matched gift pieces into what the level's gift table draws.
class GiftPiecesControl : public ElementControl {
public:
    using ElementControl::ElementControl;
};

}  // namespace m3
