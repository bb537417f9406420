/*
 * Gathers one event's mission credits, can move them all to one cell, and empties the record for
 * reuse; a switch generated from MissionType.def names the mission kinds.
 */
#include "engine/core/RecordMission.h"

namespace m3 {

MissionUnit::MissionUnit(MissionTypeEnum missionType_, std::int32_t column_, std::int32_t row_,
                         std::int32_t count_)
    : missionType(missionType_), column(column_), row(row_), count(count_) {}

void MissionUnit::resetPos(std::int32_t column_, std::int32_t row_) {
    column = column_;
    row = row_;
}

void RecordMission::increaseMissionUnit(const MissionUnit& unit) {
    missionUnitList.push_back(unit);
}

void RecordMission::unifyMissionPos(std::int32_t column, std::int32_t row) {
    for (MissionUnit& unit : missionUnitList) {
        // Only the cell changes; kind, count and both options stay as they were credited.
        unit.resetPos(column, row);
    }
}

void RecordMission::reset() {
    isPiecesCombine = false;
    missionUnitList.clear();
}

const char* missionTypeName(MissionTypeEnum mission) {
    switch (mission) {
#define M3_MISSION(name, number) \
    case MissionTypeEnum::name:  \
        return #name;
#include "engine/core/MissionType.def"
#undef M3_MISSION
    }
    // Reached only by a number cast to the enum that matches no generated case.
    return nullptr;
}

}  // namespace m3
