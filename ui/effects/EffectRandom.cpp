#include "ui/effects/EffectRandom.h"

namespace m3 {

float EffectRandom::range(float min, float max) {
    if (!(min < max)) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
}

plat::Vec3 EffectRandom::insideUnitSphere() {
    // Rejection from the cube; more than a few dozen misses in a row does not happen in practice.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const plat::Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
    return {};
}

}  // namespace m3
