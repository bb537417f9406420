#pragma once

#include "engine/blocks/MyElement.h"
#include "engine/core/MsgBase.h"
#include "engine/core/RecordMission.h"

namespace m3sim {

// The names of element codes, mission kinds and engine message kinds, for what m3sim prints;
// null for a number that names none (a level file may hold any number there).
const char* elementName(m3::MyElement element);
const char* missionName(m3::MissionTypeEnum mission);
const char* messageName(m3::MsgDispatchType type);

}  // namespace m3sim
