#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3 {

// Rotate: turns its object 100 degrees per second about the world y axis, from its angles at start.
class Rotate : public plat::Cloneable<Rotate> {
public:
    plat::Vec3 angle;  // current world angles

protected:
    void start() override;
    void update() override;
};

}  // namespace m3
