#include "engine/hints/PropHintControl.h"

namespace m3 {

PropHintControl::PropHintControl(MatchDataPool& level) : level(level) {}

std::int32_t PropHintControl::findPosToCompleteMission() {
    return 0;
}

}  // namespace m3
