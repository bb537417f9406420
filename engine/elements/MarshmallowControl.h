#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// MarshmallowControl: spreads and grows marshmallow in turns left without damage.
class MarshmallowControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void happenConsumeStep() override;
    bool afterHandleComplete() override;
};

}  // namespace m3
