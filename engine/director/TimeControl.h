#pragma once

#include "engine/core/BaseControl.h"

namespace m3 {

class MatchDataPool;

// TimeControl: the countdown the director waits out (at least) before the all-complete phase.
// Not in the per-turn list: the director updates it at the start of every running frame.
class TimeControl : public BaseControl {
public:
    explicit TimeControl(MatchDataPool& level);

    // Lowers the countdown by dTime, not below 0; a value of 0.0001 or less is left alone.
    void update(float dTime) override {
        if (timeWithDelayCompleteMission > 0.0001f) {
            timeWithDelayCompleteMission -= dTime;
            if (timeWithDelayCompleteMission < 0.0f) {
                timeWithDelayCompleteMission = 0.0f;
            }
        }
    }
    bool handleComplete() override { return true; }

    float getTimeWithDelayCompleteMission() const { return timeWithDelayCompleteMission; }

protected:
    // No engine operation raises the countdown; a derived control may start it above 0.
    float timeWithDelayCompleteMission = 0.0f;  // seconds

private:
    [[maybe_unused]] MatchDataPool& level;  // the board model (not owned)
};

}  // namespace m3
