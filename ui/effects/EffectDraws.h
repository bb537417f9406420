#pragma once

// The draws the visual effects take from a seeded plat::Random, apart from the board's streams, so
// a test that seeds an effect sees the same shake every run.

#include "platform/base/Math.h"
#include "platform/base/Random.h"

#include <cstdint>

namespace m3 {

inline constexpr uint64_t kEffectSeed = 20240601u;  // what an effect starts from until seeded

// Uniform in the ball of radius 1, by rejection from the cube. A run of misses this long does not
// happen in practice; the centre is the answer then.
inline plat::Vec3 insideUnitSphere(plat::Random& random) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        const plat::Vec3 p{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
    return {};
}

}  // namespace m3
