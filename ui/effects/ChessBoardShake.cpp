/*
 * Shakes the board around its starting position: start records amplitude and position, StartShake
 * rearms, and update runs Shake until it switches itself off.
 */
#include "ui/effects/ChessBoardShake.h"

#include "platform/Platform.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"

namespace m3 {

void ChessBoardShake::start() {
    setShake = shake;
    originalPos = node().transform().position();
}

void ChessBoardShake::StartShake() {
    shake = setShake;
    shakeSwitch = true;
}

void ChessBoardShake::update() {
    if (platform().input().keyDown(plat::Key::S)) StartShake();
    if (shakeSwitch) Shake();
}

void ChessBoardShake::Shake() {
    const float half = shake / 2.0f;
    node().transform().setPosition({originalPos.x + random.range(-half, half),
                                    originalPos.y + random.range(-half, half), originalPos.z});
    // The decay is per frame, not per second: from 1.0 it takes 32 frames to fall below 0.05.
    shake /= kDecay;
    if (shake < kStopBelow) {
        shake = 0.0f;
        shakeSwitch = false;
        node().transform().setPosition(originalPos);
    }
}

}  // namespace m3
