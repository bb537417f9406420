// Bears under ice: freed once no covered cell holds ice; random bears placed at level start.
#include "engine/core/EngineMessages.h"
#include "engine/elements/BearBottomIceControl.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/tests/ElementDirectorTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace bear_bottom_ice_test {

using MT = MsgDispatchType;

// Checks how bears under ice are released and how random bears are placed, against a fully loaded
// level. The fixture records each Msg_ItemMatch item and each warning, so a test can compare which
// bears were reported and in what order. Tests load a level, take ice away or advance time, then
// run the control's check or update and read the remaining bears from the pool. Nothing in this
// class empties the two lists, so a test that loads more than once clears them where a count
// matters.
class BearBottomIceTest : public ElementDirectorFixture {
public:
    BearBottomIceTest() {
        config().Cof_MatchTime_ItemBearBottomIce = 0.5f;
        // The text arrives as a view, so it is stored as a string of its own that outlasts the
        // call.
        context_.setWarningSink([this](std::string_view text) { warnings.emplace_back(text); });
    }
    // The base handler runs first, so the fixture's own handling still takes place. The recorded
    // pointers serve only for identity comparison, which lets a test name a bear after it has left
    // the pool's list.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        ElementDirectorFixture::receiveMsg(msgType, msgData);
        if (msgType == MT::Msg_ItemMatch) {
            matched.push_back(static_cast<const MsgItemMatch&>(msgData).matchItem);
        }
    }
    BearBottomIceControl& control() { return *director().getBearBottomIceControl(); }
    // Takes a fresh snapshot in list order on each call. The placement tests depend on that order,
    // and a freed bear is missing from the next snapshot.
    std::vector<ItemBearBottomIce*> bears() {
        std::vector<ItemBearBottomIce*> list;
        for (const auto& ref : *pool().getElementList(MyElement::Ele_BearBottomIce)) {
            list.push_back(static_cast<ItemBearBottomIce*>(ref.get()));
        }
        return list;
    }
    // A failed ASSERT_NE leaves only this helper, before the null item reaches deleteItem; the
    // calling test carries on.
    void removeIce(std::int32_t column, std::int32_t row) {
        ItemBase* ice = itemAt(column, row, MyElement::Ele_Ice);
        ASSERT_NE(ice, nullptr);
        pool().deleteItem(ice);
    }
    // A level whose rows 0..3 are all ice and marked as random bear anchors.
    static std::string randomLevel(const std::string& randomBear) {
        const std::string cell = "[14,1,29,1]";
        // Nine equal cells form a row and the row is used four times, which gives the bears 36
        // iced cells.
        std::string row = "[";
        for (int c = 0; c < 9; ++c) row += (c > 0 ? "," : "") + cell;
        row += "]";
        return level({row, row, row, row}, "24, 1", R"("randomBear": )" + randomBear + ",");
    }

    std::vector<ItemBase*> matched;
    std::vector<std::string> warnings;
};

// Bear A (level 1 upright at (2, 5)) lies under two iced cells; bear B (level 1 rotated at
// (6, 5)) lies under none.
const std::vector<std::string> kTwoBears = {
    "[[],[],[],[],[],[],[],[],[]]",     "[[],[],[],[],[],[],[],[],[]]",
    "[[],[],[],[],[],[],[],[],[]]",     "[[],[],[],[],[],[],[],[],[]]",
    "[[],[],[14,1],[],[],[],[],[],[]]", "[[],[],[14,1,28,1,1],[],[],[],[28,1,2],[],[]]",
};

TEST_F(BearBottomIceTest, BearIsFreedOnceNoCoveredCellHoldsIceAndItsCellsAreHit) {
    load(level(kTwoBears, "24, 2"));
    ASSERT_EQ(bears().size(), 2u);
    ItemBearBottomIce* a = bears()[0];
    ItemBearBottomIce* b = bears()[1];
    // A level 1 bear covers two cells. Upright, it takes its anchor and the cell one row lower in
    // number, (2, 5) and (2, 4); rotated, its anchor and the next column, (6, 5) and (7, 5).
    EXPECT_EQ(a->holdPositionList, (std::vector<CoordinateInt>{{2, 5}, {2, 4}}));
    EXPECT_EQ(b->holdPositionList, (std::vector<CoordinateInt>{{6, 5}, {7, 5}}));

    // The bear without ice goes at the first check; the iced one stays.
    ASSERT_TRUE(control().checkBearBottomIceCollect());
    EXPECT_EQ(matched, std::vector<ItemBase*>{b});
    // The mission counts the bear within the check itself, before the collect time has run out.
    EXPECT_EQ(progress(MissionTypeEnum::Mission_BearBottomIce), 1);
    EXPECT_EQ(bears(), std::vector<ItemBearBottomIce*>{a});
    EXPECT_FALSE(control().handleComplete()) << "the turn waits for the collect time";
    EXPECT_FLOAT_EQ(control().collectBearWaitTime, 0.5f);

    // The freed bear's cells are hit on the match control's next pass.
    const Pieces* onB = pool().getPiecesWithPos(7, 5);
    // This piece lies outside both bears and shows that the hit stays on the freed bear's cells.
    const Pieces* elsewhere = pool().getPiecesWithPos(4, 5);
    ASSERT_TRUE(onB && elsewhere);
    director().getMatchControl()->update(0.01f);
    EXPECT_NE(onB->MatchState, MatchState::MatchState_None);
    EXPECT_EQ(elsewhere->MatchState, MatchState::MatchState_None);

    // Of the 0.5 s wait, the first 0.3 s leaves 0.2 s and the turn is still held; the second 0.3 s
    // uses up the rest.
    control().update(0.3f);
    EXPECT_FALSE(control().handleComplete());
    control().update(0.3f);
    EXPECT_TRUE(control().handleComplete());

    // Only the anchor cell loses its ice here. The ice on (2, 4) alone must still hold the bear.
    removeIce(2, 5);
    EXPECT_FALSE(control().checkBearBottomIceCollect()) << "one iced cell left keeps the bear";
    removeIce(2, 4);
    EXPECT_TRUE(control().checkBearBottomIceCollect());
    EXPECT_EQ(matched, (std::vector<ItemBase*>{b, a}));
    EXPECT_EQ(progress(MissionTypeEnum::Mission_BearBottomIce), 2);
    EXPECT_TRUE(bears().empty());
    EXPECT_FALSE(control().checkBearBottomIceCollect()) << "a freed bear is examined once";
    EXPECT_EQ(matched.size(), 2u);
}

// Neither bear has ice above it, so one check frees both. The wait must stay at 0.5 s and not add
// up to 1 s.
TEST_F(BearBottomIceTest, TwoBearsFreedByOneCheckSetTheWaitOnce) {
    load(level({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]",
                "[[],[],[],[],[],[],[],[],[]]", "[[],[28,1,1],[],[],[],[28,2,1],[],[],[]]"},
               "24, 2"));
    ASSERT_TRUE(control().checkBearBottomIceCollect());
    EXPECT_EQ(matched.size(), 2u);
    EXPECT_TRUE(bears().empty());
    EXPECT_FLOAT_EQ(control().collectBearWaitTime, 0.5f);
}

// Only update is called here, never the check. With the option on, the bear without ice goes and
// the iced one stays, hence one matched and one left; with it off, both stay.
TEST_F(BearBottomIceTest, ImmediateOptionFreesBearsInTheFrameUpdate) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        config().Cof_IceBearCollectImmediately = immediate;
        matched.clear();
        load(level(kTwoBears, "24, 2"));
        control().update(0.05f);
        EXPECT_EQ(matched.size(), immediate ? 1u : 0u);
        EXPECT_EQ(bears().size(), immediate ? 1u : 2u);
    }
}

TEST_F(BearBottomIceTest, RandomBearsAreServedLargestFirstWithoutOverlapOnIcedCells) {
    struct Case {
        const char* name;
        const char* randomBear;            // (count, rotate) per level, level 1 first
        std::vector<std::int32_t> levels;  // the bears placed, in placement order
    };
    // Read in pairs, "[3, 2, 1, 1]" asks for three level 1 bears in either rotation and one
    // rotated level 2 bear. The largest goes first, so the expected order is 2, 1, 1, 1.
    const Case cases[] = {
        {"two small upright, one large upright", "[2, 0, 1, 0]", {2, 1, 1}},
        {"large rotated, small either way", "[3, 2, 1, 1]", {2, 1, 1, 1}},
        {"two large either way", "[0, 0, 2, 2]", {2, 2}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // The seed must be set before the load, because the random bears are placed while the
            // level loads.
            pool().setChessBoardSeed(seed);
            load(randomLevel(c.randomBear));
            std::vector<std::int32_t> levels;
            std::set<std::pair<std::int32_t, std::int32_t>> covered;
            for (const ItemBearBottomIce* bear : bears()) {
                levels.push_back(bear->ItemLevel());
                // A bear of level n covers n by 2n cells: 2 cells at level 1 and 8 at level 2.
                ASSERT_EQ(bear->holdPositionList.size(),
                          static_cast<std::size_t>(2 * bear->ItemLevel() * bear->ItemLevel()));
                for (const CoordinateInt pos : bear->holdPositionList) {
                    // The set is shared by the bears of one load, so emplace reports false when a
                    // second bear takes a cell already covered.
                    EXPECT_TRUE(covered.emplace(pos.column, pos.row).second)
                        << "overlap at " << pos.column << ", " << pos.row;
                    EXPECT_NE(itemAt(pos.column, pos.row, MyElement::Ele_Ice), nullptr);
                }
            }
            EXPECT_EQ(levels, c.levels);
            EXPECT_TRUE(warnings.empty());
        }
    }
}

TEST_F(BearBottomIceTest, RandomBearsWithTooLittleRoomPlaceWhatFitsAndReportTheShortfall) {
    // Rows 0..3 give room for two level-2 bears at most (4 by 9 cells, 2 by 4 each upright or 4 by 2
    // rotated); eight are asked for, and a level-5 bear never fits.
    for (const char* randomBear : {"[0, 0, 8, 2]", "[0, 0, 0, 0, 0, 0, 0, 0, 1, 2]"}) {
        SCOPED_TRACE(randomBear);
        warnings.clear();
        load(randomLevel(randomBear));
        // Level 2 bears take 8 cells each, so 36 iced cells hold four at the very most. A level 5
        // bear would need 50.
        EXPECT_LE(bears().size(), 4u);
        std::set<std::pair<std::int32_t, std::int32_t>> covered;
        for (const ItemBearBottomIce* bear : bears()) {
            for (const CoordinateInt pos : bear->holdPositionList) {
                EXPECT_TRUE(covered.emplace(pos.column, pos.row).second);
            }
        }
        // The shortfall gives one warning per load, however many bears are left out.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("random bears"), std::string::npos) << warnings[0];
    }
}

TEST_F(BearBottomIceTest, RandomPlacementRepeatsWithTheSameSeed) {
    std::vector<std::vector<CoordinateInt>> first;
    for (int run = 0; run < 2; ++run) {
        // Seeding again before each load restarts the random sequence, so both runs must give the
        // same bears, in the same order and with the same cells.
        pool().setChessBoardSeed(5);
        load(randomLevel("[3, 2, 2, 2]"));
        std::vector<std::vector<CoordinateInt>> cells;
        for (const ItemBearBottomIce* bear : bears()) cells.push_back(bear->holdPositionList);
        if (run == 0) {
            first = cells;
        } else {
            EXPECT_EQ(cells, first);
        }
    }
    // Three level 1 and two level 2 bears make five. Without this check, two equally empty runs
    // would pass.
    EXPECT_EQ(first.size(), 5u);
}

}  // namespace bear_bottom_ice_test
}  // namespace m3
