#pragma once

// ParticleSystem: the timing of a particle emitter, without particles to draw. It plays for
// `duration` seconds after `startDelay` (round and round when `loop`), emits while playing when
// emission is on, and stays alive while the last emitted particle could still live
// (`startLifetime` after emission ends). Advanced in the animation phase on game time.
// The calls taking withChildren also reach every particle system below its node.

#include "platform/scene/Component.h"

namespace m3::plat {

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    float duration = 5.0f;  // seconds of one cycle
    bool loop = true;
    float startDelay = 0.0f;     // seconds
    float startLifetime = 5.0f;  // seconds a particle lives
    bool emissionEnabled = true;
    bool playOnAwake = true;  // plays when enabled

    void play(bool withChildren = true);   // from the start, unless it is playing already
    void stop(bool withChildren = true);   // emission ends; particles live out their lifetime
    void clear(bool withChildren = true);  // particles removed at once
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool isAlive(bool withChildren = true) const;
    float time() const;  // seconds into the current cycle

    void advance(double seconds);  // the animation phase calls it with the frame's delta

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void animationStep();
    template <class F>
    void eachBelow(F&& f) const;

    bool playing_ = false;
    double played_ = 0.0;           // seconds since play, delay included
    double particlesUntil_ = -1.0;  // played_ value until which emitted particles live
    double clock_ = 0.0;            // seconds advanced in all, for particle lifetimes after a stop
};

}  // namespace m3::plat
