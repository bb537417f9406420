// A booster added as one row of the table's shape is found by its ids and its slot, and pairs
// with its unlimited form, beside the shipped rows and without changing what they answer.

#include "core/util/BoosterKinds.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace m3 {
namespace booster_kinds_row_test {

constexpr BoosterKind kSample = M3_BOOSTER_ROW("Prop_99", "InfiniteProp_99", Board, Cross, 4, 0,
                                               "item_name_Prop_99", "item_desc_Prop_99", "icon_prop_99");

std::vector<BoosterKind> withSample() {
    std::vector<BoosterKind> table(std::begin(kBoosterKinds), std::end(kBoosterKinds));
    table.push_back(kSample);
    return table;
}

TEST(BoosterKindsRowTest, ASampleRowIsFoundByItsIdsAndSlotBesideTheShippedRows) {
    const std::vector<BoosterKind> table = withSample();
    struct Case {
        const char* id;
        bool found;
        bool normal;
        const char* twin;
    };
    const Case cases[] = {
        {"Prop_99", true, true, "InfiniteProp_99"},
        {"InfiniteProp_99", true, false, "Prop_99"},
        {"Prop_5", true, true, "InfiniteProp_5"},
        {"Prop_9", true, true, ""},
        {"Prop_999", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FindBoosterKind(c.id, table) != nullptr, c.found);
        EXPECT_EQ(FindNormalBoosterKind(c.id, table) != nullptr, c.normal);
        EXPECT_EQ(BoosterTwinOf(c.id, table), c.twin);
    }
    const BoosterKind* onBar = BoosterOnSlot(true, 4, table);
    ASSERT_NE(onBar, nullptr);
    EXPECT_EQ(onBar->id, "Prop_99");
    EXPECT_TRUE(onBar->onLevelBar());
    EXPECT_FALSE(onBar->onStartScreen());
    EXPECT_EQ(onBar->piecesPlaced(), 0);
    // The shipped cross blast stays the first that does a cross.
    EXPECT_EQ(BoosterIdOf(BoosterOp::Cross, table), "Prop_7");
    // The shipped table answers as before, and its slots are the joined table's.
    EXPECT_EQ(FindBoosterKind("Prop_99"), nullptr);
    EXPECT_EQ(BoosterOnSlot(true, 4), nullptr);
    for (const bool levelBar : {true, false}) {
        for (std::int32_t slot = 0; slot < kLevelBarSlots; ++slot) {
            SCOPED_TRACE(std::to_string(levelBar) + " " + std::to_string(slot));
            const BoosterKind* shipped = BoosterOnSlot(levelBar, slot);
            const BoosterKind* joined = BoosterOnSlot(levelBar, slot, table);
            ASSERT_EQ(shipped != nullptr, joined != nullptr);
            if (shipped != nullptr) {
                EXPECT_EQ(joined->id, shipped->id);
            }
        }
    }
}

}  // namespace booster_kinds_row_test
}  // namespace m3
