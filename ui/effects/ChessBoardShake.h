#pragma once

// ChessBoardShake: shakes the board with an amplitude divided by 1.1 each frame: offsets in
// [-amplitude / 2, amplitude / 2] on x and y around the world position recorded at start, until the
// amplitude falls below 0.05, when the board goes back exactly. StartShake (or the key S) begins it.

#include "ui/effects/EffectDraws.h"

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3 {

class ChessBoardShake : public plat::Cloneable<ChessBoardShake> {
public:
    static constexpr float kDecay = 1.1f;
    static constexpr float kStopBelow = 0.05f;

    float shake = 1.0f;     // current amplitude
    float setShake = 0.0f;  // starting amplitude, taken from shake at start
    bool shakeSwitch = false;
    plat::Vec3 originalPos;
    plat::Random random{kEffectSeed};

    void StartShake();
    void Shake();  // one frame of shaking

protected:
    void start() override;
    void update() override;
};

}  // namespace m3
