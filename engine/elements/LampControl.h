#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// LampControl: raises lamps left alone.
class LampControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void happenConsumeStep() override;
    bool afterHandleComplete() override;
};

}  // namespace m3
