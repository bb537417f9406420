#include "engine/elements/DogFoodControl.h"

namespace m3 {

void DogFoodControl::checkDogFoodDispear() {}

}  // namespace m3
