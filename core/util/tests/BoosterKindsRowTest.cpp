// A booster added as one row of the table's shape is found by its ids and its slot, and pairs
// with its unlimited form, beside the shipped rows and without changing what they answer; added to
// the active table for a scope, it is what the game reads until the scope ends.

#include "core/util/BoosterKinds.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace booster_kinds_row_test {

// The ids and level bar slot 4 are not used by the shipped table, so whatever finds this row finds
// it because it was added.
constexpr BoosterKind kSample = M3_BOOSTER_ROW("Prop_99", "InfiniteProp_99", Board, Cross, 4, 0,
                                               "item_name_Prop_99", "item_desc_Prop_99", "icon_prop_99");

// Works on a copy, so the shipped table stays untouched. The sample goes last, which matters for
// lookups that return the first match.
std::vector<BoosterKind> withSample() {
    std::vector<BoosterKind> table(std::begin(kBoosterKinds), std::end(kBoosterKinds));
    table.push_back(kSample);
    return table;
}

// Passes the joined table to each lookup explicitly. The lookups return pointers to rows of that
// table, so it has to stay alive and unchanged while they are in use.
TEST(BoosterKindsRowTest, ASampleRowIsFoundByItsIdsAndSlotBesideTheShippedRows) {
    const std::vector<BoosterKind> table = withSample();
    struct Case {
        const char* id;
        bool found;
        bool normal;
        const char* twin;
    };
    // FindBoosterKind accepts either id of a row, FindNormalBoosterKind only its own id, and the
    // twin lookup works in both directions. Prop_9 has no twin, and the empty id must still find
    // nothing, so an empty twin field never counts as a match.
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
    // Walks both bars over slots 0 to kLevelBarSlots - 1. The sample's slot 4 must lie outside
    // that range, since there the joined table has a row and the shipped one has none.
    for (const bool levelBar : {true, false}) {
        for (std::int32_t slot = 0; slot < kLevelBarSlots; ++slot) {
            SCOPED_TRACE(std::to_string(levelBar) + " " + std::to_string(slot));
            const BoosterKind* shipped = BoosterOnSlot(levelBar, slot);
            const BoosterKind* joined = BoosterOnSlot(levelBar, slot, table);
            // Stops the test when only one side has a row, so checking shipped alone is enough
            // before both are read.
            ASSERT_EQ(shipped != nullptr, joined != nullptr);
            if (shipped != nullptr) {
                EXPECT_EQ(joined->id, shipped->id);
            }
        }
    }
}

// These lookups take no table and so read the active one. The inner block ends the row's life
// before the final checks, which expect the shipped size and answers again.
TEST(BoosterKindsRowTest, AnAddedRowIsReadByDefaultUntilItsScopeEnds) {
    const std::size_t shipped = std::size(kBoosterKinds);
    {
        const ScopedBoosterRow row(kSample);
        ASSERT_TRUE(row.added());
        ASSERT_EQ(ActiveBoosterKinds().size(), shipped + 1);
        EXPECT_EQ(ActiveBoosterKinds().back().id, "Prop_99");
        EXPECT_EQ(FindNormalBoosterKind("Prop_99")->twin, "InfiniteProp_99");
        EXPECT_EQ(BoosterTwinOf("InfiniteProp_99"), "Prop_99");
        ASSERT_NE(BoosterOnSlot(true, 4), nullptr);
        EXPECT_EQ(BoosterOnSlot(true, 4)->id, "Prop_99");
        EXPECT_EQ(FindBoosterKind("Prop_5")->twin, "InfiniteProp_5");
    }
    EXPECT_EQ(ActiveBoosterKinds().size(), shipped);
    EXPECT_EQ(FindBoosterKind("Prop_99"), nullptr);
    EXPECT_EQ(BoosterOnSlot(true, 4), nullptr);
}

// An id may lead to one row only, whether as id or as twin, and a slot on a bar may hold one row
// only. A row breaking either rule is left out, and added() reports it.
TEST(BoosterKindsRowTest, ARowThatWouldMakeTwoAnswersIsRefused) {
    // Stays active through the whole test, because the "added" cases collide with this row and not
    // with a shipped one.
    const ScopedBoosterRow sample(kSample);
    ASSERT_TRUE(sample.added());
    struct Case {
        const char* why;
        BoosterKind kind;
    };
    // Each row has a single reason to be refused. Prop_97 is otherwise free, and slot -1 takes no
    // place on a bar, so it never collides. With Prop_9 as its twin, for example, Prop_97 would
    // make a lookup of Prop_9 match two rows.
    const Case cases[] = {
        {"empty id", M3_BOOSTER_ROW("", "", Board, Hammer, -1, 0, "", "", "")},
        {"shipped id", M3_BOOSTER_ROW("Prop_5", "", Board, Hammer, -1, 0, "", "", "")},
        {"shipped twin as id", M3_BOOSTER_ROW("InfiniteProp_5", "", Board, Hammer, -1, 0, "", "", "")},
        {"shipped id as twin", M3_BOOSTER_ROW("Prop_97", "Prop_9", Board, Hammer, -1, 0, "", "", "")},
        {"added id", M3_BOOSTER_ROW("Prop_99", "", Board, Hammer, -1, 0, "", "", "")},
        {"added twin", M3_BOOSTER_ROW("Prop_97", "InfiniteProp_99", Board, Hammer, -1, 0, "", "", "")},
        {"twin is its id", M3_BOOSTER_ROW("Prop_97", "Prop_97", Board, Hammer, -1, 0, "", "", "")},
        {"shipped bar slot", M3_BOOSTER_ROW("Prop_97", "", AtOnce, Shuffle, 0, 0, "", "", "")},
        {"added bar slot", M3_BOOSTER_ROW("Prop_97", "", Board, Cross, 4, 0, "", "", "")},
        {"shipped start slot", M3_BOOSTER_ROW("Prop_97", "", BeforeLevel, Bomb, 2, 0, "", "", "")},
    };
    const std::size_t before = ActiveBoosterKinds().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ScopedBoosterRow row(c.kind);
        EXPECT_FALSE(row.added());
        EXPECT_EQ(ActiveBoosterKinds().size(), before);
    }
    // A refused row's scope ends without taking the row it collided with.
    EXPECT_EQ(FindBoosterKind("Prop_99"), &ActiveBoosterKinds().back());
    // The same slot number on the other bar is no collision.
    const ScopedBoosterRow other(M3_BOOSTER_ROW("Prop_97", "", BeforeLevel, Bomb, 4, 0, "", "", ""));
    // Slot 4 is held by the sample on the level bar, yet a BeforeLevel row may take slot 4 of the
    // start screen.
    EXPECT_TRUE(other.added());
}

TEST(BoosterKindsRowTest, RowsPastTheLimitAreRefusedAndRowsLeaveInAnyOrder) {
    // Static storage keeps the id strings alive longer than the rows built from them.
    static const std::string ids[] = {"Prop_90", "Prop_91", "Prop_92", "Prop_93", "Prop_94",
                                      "Prop_95", "Prop_96", "Prop_97", "Prop_98"};
    // One id more than the limit, so exactly the last row, Prop_98, must be turned away.
    static_assert(std::size(ids) == kAddedBoosterRowLimit + 1);
    const std::size_t shipped = std::size(kBoosterKinds);
    // Held by pointer so that a row can be dropped from the middle; plain locals would leave only
    // in reverse order.
    std::vector<std::unique_ptr<ScopedBoosterRow>> rows;
    for (const std::string& id : ids)
        rows.push_back(
            std::make_unique<ScopedBoosterRow>(M3_BOOSTER_ROW(id, "", Board, Hammer, -1, 0, "", "", "")));
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->added(), i < kAddedBoosterRowLimit) << i;
    EXPECT_EQ(ActiveBoosterKinds().size(), shipped + kAddedBoosterRowLimit);
    EXPECT_EQ(FindBoosterKind("Prop_98"), nullptr);
    // Dropping one from the middle keeps the others, in their order, and frees a place.
    rows[2].reset();
    const BoosterTable left = ActiveBoosterKinds();
    ASSERT_EQ(left.size(), shipped + kAddedBoosterRowLimit - 1);
    EXPECT_EQ(FindBoosterKind("Prop_92"), nullptr);
    // With Prop_92 gone the added rows close up: Prop_90 at shipped + 0, Prop_91 at + 1, Prop_93
    // at + 2, and Prop_97 still last.
    EXPECT_EQ(left[shipped + 1].id, "Prop_91");
    EXPECT_EQ(left[shipped + 2].id, "Prop_93");
    EXPECT_EQ(left.back().id, "Prop_97");
    // The id refused earlier for lack of room now fits, since seven added rows are left.
    const ScopedBoosterRow again(M3_BOOSTER_ROW(ids[8], "", Board, Hammer, -1, 0, "", "", ""));
    EXPECT_TRUE(again.added());
    // This also destroys the refused holder of Prop_98. The row with the same id added by again
    // must survive that, so a holder removes only what it added itself.
    rows.clear();
    ASSERT_EQ(ActiveBoosterKinds().size(), shipped + 1);
    EXPECT_EQ(ActiveBoosterKinds().back().id, "Prop_98");
}

}  // namespace booster_kinds_row_test
}  // namespace m3
