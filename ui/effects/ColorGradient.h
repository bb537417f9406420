#pragma once

// ColorGradient: tints the image on its object back and forth between white and mid grey, a full
// swing in 1 / Speed seconds of game time; alpha stays 1.

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace m3 {

class ColorGradient : public plat::Cloneable<ColorGradient> {
public:
    float Speed = 10.0f;
    float timer = 0.0f;  // the phase, 0 white .. 1 grey; may overshoot by one step
    bool _forward = false;

    void Step(float deltaTime);  // one frame's swing

protected:
    void awake() override;
    void update() override;

private:
    plat::Ref<plat::Image> _image;
};

}  // namespace m3
