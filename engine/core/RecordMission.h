#pragma once

#include "engine/core/EnumKeyCompare.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

// [SECTION] MissionTypeEnum: the kinds of level target, by their fixed numbers.
enum class MissionTypeEnum : std::int32_t {
#define M3_MISSION(name, number) name = number,
#include "engine/core/MissionType.def"
#undef M3_MISSION
};

// The number of kinds; the numbers run from 0 to MissionTypeEnumCount - 1.
inline constexpr std::int32_t MissionTypeEnumCount = 0
#define M3_MISSION(name, number) +1
#include "engine/core/MissionType.def"
#undef M3_MISSION
    ;
static_assert(
    [] {
        std::int32_t next = 0;
        bool gapless = true;
#define M3_MISSION(name, number) gapless = gapless && (number) == next++;
#include "engine/core/MissionType.def"
#undef M3_MISSION
        return gapless;
    }(),
    "mission numbers run from 0 without a gap");

// The mission kind for a raw number from outside (level files), or nothing when out of range.
constexpr std::optional<MissionTypeEnum> toMissionTypeEnum(std::int32_t value) {
    if (value >= 0 && value < MissionTypeEnumCount) {
        return static_cast<MissionTypeEnum>(value);
    }
    return std::nullopt;
}

// The kind's name as the enumeration spells it ("Mission_Jam"); null for a value that names none.
const char* missionTypeName(MissionTypeEnum mission);

using MissionTypeEnumCompare = EnumKeyCompare<MissionTypeEnum>;

// [SECTION] MissionUnit: one mission credit (value record).
// The options carry extra detail for the presentation: the match way of a matched piece,
// the colour a colour stone asked for, a bear's level and rotation (0/1), a fruit dish's level + 1.
struct MissionUnit {
    MissionUnit(MissionTypeEnum missionType_, std::int32_t column_, std::int32_t row_, std::int32_t count_);

    void resetPos(std::int32_t column_, std::int32_t row_);  // moves the credit to another cell

    MissionTypeEnum missionType;  // kind credited
    std::int32_t column;          // cell where the credit is shown
    std::int32_t row;
    std::int32_t count;  // units credited
    std::int32_t option_1 = 0;
    std::int32_t option_2 = 0;
};

// [SECTION] RecordMission: the credits of one event (a matched piece, a chain, a hit item).
// Pooled: taken from and handed back to the level's ObjectCache, which resets it; reset keeps
// the list's storage so that a reused record allocates nothing.
class RecordMission {
public:
    // Room for the units of a long chain from the start, so that a record is allocated once.
    static constexpr std::size_t kReservedUnits = 16;
    RecordMission() { missionUnitList.reserve(kReservedUnits); }

    void increaseMissionUnit(const MissionUnit& unit);            // appends a copy
    void unifyMissionPos(std::int32_t column, std::int32_t row);  // every unit to this cell
    void reset();                                                 // flag false, list emptied
    bool isEmpty() const { return missionUnitList.empty(); }

    bool isPiecesCombine = false;  // the credits came from a chain that combined into a special piece
    std::vector<MissionUnit> missionUnitList;
};

}  // namespace m3
