#pragma once

// The SDL front end's small particle emitter. Headless, a particle system has only its timing;
// here it also shows particles: each cycle emits `rate` particles a second while emitting, each
// flying from the emitter's position in its own seeded direction at `speed` world units a second
// and fading out over the system's startLifetime. A particle's place is worked out from the
// system's time alone, so the same seed and time draw the same picture.

#include "platform/base/Math.h"

#include <cstdint>
#include <vector>

namespace m3::plat {

class ParticleSystem;

struct ParticleStyle {
    uint64_t seed = 1;
    float rate = 20.0f;  // particles per second
    float speed = 2.0f;  // world units per second
    float size = 0.25f;  // world units across
    Color color{1.0f, 0.85f, 0.3f, 1.0f};
};

struct Particle {
    Vec3 position;  // world
    float size = 0.0f;
    Color color;
};

inline constexpr std::size_t kMaxParticles = 2000;  // drawn per system at most

// The particles of `system` at its current time, oldest first.
std::vector<Particle> particlesOf(const ParticleSystem& system, const ParticleStyle& style);
// The same into out (cleared first), which keeps its room from frame to frame.
void particlesOf(const ParticleSystem& system, const ParticleStyle& style, std::vector<Particle>& out);

}  // namespace m3::plat
