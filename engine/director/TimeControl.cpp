#include "engine/director/TimeControl.h"

namespace m3 {

TimeControl::TimeControl(MatchDataPool& level) : level(level) {}

void TimeControl::update(float dTime) {
    if (timeWithDelayCompleteMission > 0.0001f) {
        timeWithDelayCompleteMission -= dTime;
        if (timeWithDelayCompleteMission < 0.0f) {
            timeWithDelayCompleteMission = 0.0f;
        }
    }
}

}  // namespace m3
