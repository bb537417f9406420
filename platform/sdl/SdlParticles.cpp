/*
 * Works out a system's visible particles afresh at each call, with no state kept between calls:
 * particle i is born at i * spacing, and i with the style's seed fixes its direction and speed.
 */
#include "platform/sdl/SdlParticles.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/base/Random.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

std::vector<Particle> particlesOf(const ParticleSystem& system, const ParticleStyle& style) {
    std::vector<Particle> out;
    particlesOf(system, style, out);
    return out;
}

void particlesOf(const ParticleSystem& system, const ParticleStyle& style, std::vector<Particle>& out) {
    out.clear();
    // The negated comparisons turn away NaN as well, and a zero rate or lifetime never reaches the
    // divisions below.
    if (!system.emissionEnabled || !system.isAlive(false) || !(style.rate > 0.0f) ||
        !(system.startLifetime > 0.0f))
        return;
    const double now = system.time();
    const double emitUntil = std::min(now, static_cast<double>(system.duration));
    if (!(emitUntil > 0.0)) return;
    const double spacing = 1.0 / style.rate;
    // At rate 20 and time 0.12 the spacing is 0.05, and floor(2.4) + 1 = 3 particles have been
    // born, at 0, 0.05 and 0.10.
    const double emitted =
        std::min(std::floor(emitUntil / spacing) + 1.0, static_cast<double>(kMaxParticles));
    const Vec3 origin = system.node().transform().position();
    constexpr float kTurn = 6.28318530718f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(emitted); ++i) {
        const double age = now - static_cast<double>(i) * spacing;
        // Expired particles are skipped but still counted in i, so the younger ones keep their
        // seeds and paths.
        if (age < 0.0 || age >= system.startLifetime) continue;
        Random random(style.seed * 0x9E3779B97F4A7C15ull + i);  // each particle its own draws
        // The angle is drawn before the speed; swapping the two would change the picture a seed
        // gives.
        const float angle = random.value() * kTurn;
        const float speed = style.speed * (0.5f + random.value());
        const float life = static_cast<float>(age / system.startLifetime);
        const float travelled = speed * static_cast<float>(age);
        Particle p;
        p.position = {origin.x + std::cos(angle) * travelled, origin.y + std::sin(angle) * travelled,
                      origin.z};
        // Halfway through its life a particle has 0.75 of its size and half its alpha.
        p.size = style.size * (1.0f - 0.5f * life);
        p.color = style.color;
        p.color.a *= 1.0f - life;
        out.push_back(p);
    }
}

}  // namespace m3::plat
