/*
 * Drops the level's remaining steps to zero in one call and judges completion from that same
 * counter, so update advances nothing.
 */
#include "engine/level/StepClearControl.h"

#include "engine/board/MatchDataPool.h"

namespace m3 {

StepClearControl::StepClearControl(MatchDataPool& level) : level(level) {}

void StepClearControl::clearingOneTimesStep() {
    if (level.RemainStep < 1) {
        return;
    }
    level.RemainStep = 0;
}

void StepClearControl::update(float /*dTime*/) {}

bool StepClearControl::handleComplete() { return level.RemainStep <= 0; }

}  // namespace m3
