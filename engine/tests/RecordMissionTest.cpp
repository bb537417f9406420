/*
 * Checks the mission bookkeeping: a unit with its cell and count, the record that gathers units,
 * and the conversion of raw numbers to mission kinds and of kinds to names. Units in a record can
 * be moved to one cell together and are dropped by reset. Both conversions accept 0 to 53 and
 * answer nullopt or null outside, so the boundary rows have to move when a kind is added at the
 * end.
 */
#include "engine/core/RecordMission.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace m3 {
namespace record_mission_test {

TEST(RecordMissionTest, UnitStartsWithBothOptionsZeroAndResetPosMovesIt) {
    MissionUnit unit(MissionTypeEnum::Mission_Potion, 3, 4, 2);
    EXPECT_EQ(unit.missionType, MissionTypeEnum::Mission_Potion);
    EXPECT_EQ(unit.column, 3);
    EXPECT_EQ(unit.row, 4);
    EXPECT_EQ(unit.count, 2);
    EXPECT_EQ(unit.option_1, 0);
    EXPECT_EQ(unit.option_2, 0);
    unit.resetPos(7, 1);
    EXPECT_EQ(unit.column, 7);
    EXPECT_EQ(unit.row, 1);
    EXPECT_EQ(unit.count, 2);
}

TEST(RecordMissionTest, RecordCopiesUnitsUnifiesTheirCellAndResets) {
    RecordMission record;
    EXPECT_TRUE(record.isEmpty());
    MissionUnit unit(MissionTypeEnum::Mission_ColorA, 1, 1, 1);
    record.increaseMissionUnit(unit);
    unit.resetPos(2, 1);  // the record holds a copy
    record.increaseMissionUnit(unit);
    EXPECT_EQ(record.missionUnitList[0].column, 1);

    // The held units sit at (1, 1) and (2, 1), so both have to change for the loop below to pass.
    record.unifyMissionPos(5, 6);
    for (const MissionUnit& held : record.missionUnitList) {
        EXPECT_EQ(held.column, 5);
        EXPECT_EQ(held.row, 6);
    }

    record.isPiecesCombine = true;
    // Reset has to clear the flag as well as the list, or a reused record would carry it along.
    record.reset();
    EXPECT_FALSE(record.isPiecesCombine);
    EXPECT_TRUE(record.isEmpty());
}

TEST(RecordMissionTest, MissionKindsConvertFromRawNumbersOnlyInRange) {
    struct Case {
        std::int32_t value;
        std::optional<MissionTypeEnum> kind;
    };
    const Case cases[] = {
        {0, MissionTypeEnum::Mission_None},
        {1, MissionTypeEnum::Mission_ColorA},
        {25, MissionTypeEnum::Mission_Jam},
        {38, MissionTypeEnum::Mission_Balloon},
        {51, MissionTypeEnum::Mission_Dice},
        {53, MissionTypeEnum::Mission_JadeRock},
        {54, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.value);
        EXPECT_EQ(toMissionTypeEnum(cs.value), cs.kind);
    }
}

TEST(RecordMissionTest, MissionKindNamesSpellTheEnumeratorsAndNothingOutsideTheRange) {
    struct Case {
        std::int32_t value;
        const char* name;  // null: no kind
    };
    const Case cases[] = {
        {-1, nullptr}, {0, "Mission_None"}, {25, "Mission_Jam"}, {53, "Mission_JadeRock"}, {54, nullptr},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.value);
        const char* name = missionTypeName(static_cast<MissionTypeEnum>(cs.value));
        if (cs.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, cs.name);
        }
    }
    // A set drops repeats, so its final size equals the number of kinds only if no two share a
    // name.
    std::set<std::string> names;
    for (std::int32_t value = 0; value < MissionTypeEnumCount; ++value) {
        const char* name = missionTypeName(static_cast<MissionTypeEnum>(value));
        // Ends the test on null, because building a std::string from null is undefined.
        ASSERT_NE(name, nullptr) << value;
        // A backward search from position 0 can match only at the start, which makes this a prefix
        // test.
        EXPECT_EQ(std::string(name).rfind("Mission_", 0), 0u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(MissionTypeEnumCount));
}

}  // namespace record_mission_test
}  // namespace m3
