/*
 * Tracks when an emitter plays, emits and still has living particles, using two running times.
 * played_ counts from the last start and decides delay, cycle and emission, while clock_ keeps
 * counting after a stop so that leftover particles can expire. particlesUntil_ is a point on
 * clock_, moved forward while emission runs. Enabling hooks the system into the animation phase,
 * which feeds advance; disabling unhooks it and drops all timing of living particles.
 */
#include "platform/anim/ParticleSystem.h"

#include "platform/base/Delegate.h"
#include "platform/base/Services.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace m3::plat {

namespace {
constexpr double kParticleEpsilon = 1e-6;  // float settings against double frame sums
}  // namespace

// Visits the systems on descendant nodes only; the callers handle their own object first and pass
// false on, so no system starts a second walk. A node being destroyed is skipped with its whole
// subtree.
template <class F>
void ParticleSystem::eachBelow(F&& f) const {
    // Iterative walk: a deep tree cannot overflow the stack. The stack is kept between walks (an
    // effect plays each time a piece bursts); a walk started from inside another takes its own.
    thread_local std::vector<const Node*> kept;
    thread_local bool keptInUse = false;
    std::vector<const Node*> own;
    const bool useKept = !keptInUse;
    std::vector<const Node*>& pending = useKept ? kept : own;
    if (useKept) keptInUse = true;
    pending.clear();
    for (std::size_t i = 0; i < node().childCount(); ++i) pending.push_back(&node().child(i));
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (n->isDestroying()) continue;
        for (std::size_t c = 0; c < n->componentCount(); ++c) {
            Component& component = n->component(c);
            if (component.isDestroying()) continue;
            if (auto* p = castTo<ParticleSystem>(&component)) f(*p);
        }
        for (std::size_t i = n->childCount(); i-- > 0;) pending.push_back(&n->child(i));
    }
    if (useKept) keptInUse = false;
}

// A system already playing keeps its time, yet the call still reaches the systems below, which may
// be stopped.
void ParticleSystem::play(bool withChildren) {
    if (!playing_) {
        playing_ = true;
        played_ = 0.0;
    }
    if (withChildren) eachBelow([](ParticleSystem& p) { p.play(false); });
}

void ParticleSystem::stop(bool withChildren) {
    if (playing_) {
        playing_ = false;
        // A stop before the delay has passed leaves the particle deadline as it was, because this
        // run has emitted nothing.
        if (emissionEnabled && played_ >= startDelay)
            particlesUntil_ = clock_ + std::max(0.0f, startLifetime);
    }
    if (withChildren) eachBelow([](ParticleSystem& p) { p.stop(false); });
}

// Leaves playing_ alone, so a system that is still emitting sets a new deadline on its next
// advance.
void ParticleSystem::clear(bool withChildren) {
    particlesUntil_ = -1.0;
    if (withChildren) eachBelow([](ParticleSystem& p) { p.clear(false); });
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emissionEnabled && played_ + kParticleEpsilon >= startDelay;
}

// Playing counts as alive even during the start delay or with emission off; the systems below are
// asked only when this one is not alive.
bool ParticleSystem::isAlive(bool withChildren) const {
    bool alive = playing_ || clock_ + kParticleEpsilon < particlesUntil_;
    if (withChildren && !alive)
        eachBelow([&](const ParticleSystem& p) { alive = alive || p.isAlive(false); });
    return alive;
}

float ParticleSystem::time() const {
    // Stays 0 through the delay. With delay 1, duration 5 and loop on, played_ = 12.5 gives 11.5
    // mod 5 = 1.5; without loop it rests at 5.
    const double t = std::max(0.0, played_ - startDelay);
    if (duration <= 0.0f) return 0.0f;
    return static_cast<float>(loop ? std::fmod(t, static_cast<double>(duration))
                                   : std::min(t, static_cast<double>(duration)));
}

void ParticleSystem::advance(double seconds) {
    seconds = std::max(0.0, seconds);
    // Must run before the playing check, or particles left after a stop would never reach their
    // deadline.
    clock_ += seconds;
    if (!playing_) return;
    played_ += seconds;
    if (isEmitting()) particlesUntil_ = clock_ + std::max(0.0f, startLifetime);
    if (!loop && played_ - startDelay + kParticleEpsilon >= duration) {
        playing_ = false;  // the last particles live on from the cycle's end
        // A frame can step past the end, so the overshoot is taken back. With delay 1, duration 5
        // and lifetime 2, a step landing at 6.5 on both clocks has over = 0.5 and a deadline of
        // 6.5 - 0.5 + 2 = 8.
        const double over = std::max(0.0, played_ - startDelay - duration);
        if (emissionEnabled) particlesUntil_ = clock_ - over + std::max(0.0f, startLifetime);
    }
}

void ParticleSystem::onEnable() {
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .add(Delegate<>::bind(*this, &ParticleSystem::animationStep));
    // Only this system starts; those below decide by their own playOnAwake when they are enabled.
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    // Binds the same object and method as onEnable, so that remove can match the entry added
    // there.
    platform()
        .loop()
        .callbacks(Phase::Animation)
        .remove(Delegate<>::bind(*this, &ParticleSystem::animationStep));
    playing_ = false;
    particlesUntil_ = -1.0;
}

void ParticleSystem::animationStep() {
    if (isActiveAndEnabled()) advance(platform().time().deltaTime());
}

}  // namespace m3::plat
