#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// ChocolateControl: spreads chocolate and grows white chocolate in turns left without damage.
class ChocolateControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void happenConsumeStep() override;
    bool afterHandleComplete() override;
};

}  // namespace m3
