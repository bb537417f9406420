/*
 * Swings an image's tint with a phase that update advances by frame time and Step turns round at
 * either end.
 */
#include "ui/effects/ColorGradient.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace m3 {

void ColorGradient::awake() {
    if (plat::Image* image = node().getComponent<plat::Image>()) _image = plat::Ref<plat::Image>(*image);
}

void ColorGradient::update() {
    Step(static_cast<float>(platform().time().deltaTime()));
}

void ColorGradient::Step(float deltaTime) {
    // The direction is chosen before the step, so an overshoot turns back on the next frame; the
    // clamp below hides it from the colour.
    if (timer <= 0.0f) _forward = true;
    if (timer >= 1.0f) _forward = false;
    timer += (_forward ? 1.0f : -1.0f) * deltaTime * Speed;
    const float t = std::clamp(timer, 0.0f, 1.0f);
    const float grey = 1.0f - 0.5f * t;
    if (_image.alive()) _image->setColor({grey, grey, grey, 1.0f});
}

}  // namespace m3
