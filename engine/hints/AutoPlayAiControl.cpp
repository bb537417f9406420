#include "engine/hints/AutoPlayAiControl.h"

namespace m3 {

AutoPlayAiControl::AutoPlayAiControl(MatchDataPool& level, MissionControl& missionControl)
    : level(level), missionControl(missionControl) {}

OperateInfoStr AutoPlayAiControl::getCommendOperate() {
    return {};
}

}  // namespace m3
