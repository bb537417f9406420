#pragma once

#include "engine/elements/ElementControl.h"

namespace m3 {

// DogFoodControl: clears the dog food once its mission is met.
class DogFoodControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void checkDogFoodDispear();
};

}  // namespace m3
