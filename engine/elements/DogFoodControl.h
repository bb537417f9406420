#pragma once

#include "engine/elements/ElementControl.h"

#include <vector>

namespace m3 {

class ItemDogFood;

// DogFoodControl: clears the dog food once its mission is met.
class DogFoodControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    // Once the dog-food mission is met: every bowl starts its match at once, one message.
    void checkDogFoodDispear();

private:
    std::vector<ItemDogFood*> eliminated_;  // the posted list, reused
};

}  // namespace m3
