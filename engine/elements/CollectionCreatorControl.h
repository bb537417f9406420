#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// CollectionCreatorControl: turns pieces into collectables for charged collection creators.
class CollectionCreatorControl : public ElementControl {
public:
    using ElementControl::ElementControl;
};

}  // namespace m3
