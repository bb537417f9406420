#pragma once

// EffectRandom: the seeded uniform source the visual effects draw their offsets from, apart from
// the board's random streams, so a test that seeds it sees the same shake every run.

#include "platform/base/Math.h"

#include <cstdint>
#include <random>

namespace m3 {

class EffectRandom {
public:
    explicit EffectRandom(uint32_t seed = 20240601u) : engine_(seed) {}

    void seed(uint32_t seed) { engine_.seed(seed); }
    float range(float min, float max);  // uniform in [min, max]
    plat::Vec3 insideUnitSphere();      // uniform in the ball of radius 1

private:
    std::mt19937 engine_;
};

}  // namespace m3
