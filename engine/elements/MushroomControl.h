#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// MushroomControl: matches all ripe mushrooms of the zone together.
class MushroomControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    bool afterHandleComplete() override;
};

}  // namespace m3
