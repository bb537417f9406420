// The raising, freezing and repairing skills: hard stones may be raised again in one firing,
// mushrooms and lamps only from their low level, eggs stay frozen for a set number of turns,
// and broken fences come back on their own side without a new record.
#include "engine/skills/SkillHandlerRaise.h"

#include "engine/items/ItemEgg.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemLamp.h"
#include "engine/tests/SkillTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {
namespace skill_handler_raise_test {

using K = SkillTypeEnum;
using MDT = MsgDispatchType;

// The tests watch how a skill changes items already on the board, so most fetch the items before
// firing and look at the same objects afterwards. Freezing has a second half, the restore pass,
// which restore() runs without the director's turn.
class SkillHandlerRaiseTest : public SkillFixture {
protected:
    // In an item's numbers the element comes first, then its level, and for a fence the code of
    // its side. A cell named twice keeps the later entry.
    static ElementLevel board(
        const std::vector<std::pair<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>>>&
            elements) {
        ElementLevel level;
        level.rows = {".....", ".....", ".....", ".....", "....."};
        for (const auto& [cell, groups] : elements) level.elements[cell] = groups;
        return level;
    }
    // One turn's restore pass.
    bool restore() {
        // The pass takes a wait to fill in, which no test here looks at; the result tells whether
        // an egg was counted down.
        float wait = 0.0f;
        return skills().skillRestore(wait);
    }
};

// A hard stone may be picked again while it is below 5, so a limit of 3 takes one stone through 3
// and 4 to 5 and lists it three times. A mushroom rises from level 1 only, so 1, 1, 2 becomes 2,
// 2, 2 with two of five uses spent. With nothing to raise the message still goes out, with success
// false.
TEST_F(SkillHandlerRaiseTest, HardStonesAndMushroomsRiseByOneFromTheLevelsTheyMayHave) {
    struct Case {
        const char* name;
        K kind;
        MyElement element;
        std::vector<std::int32_t> levels;  // on (0, 0), (1, 0) ...
        std::int32_t maxAffectCount;
        std::vector<std::int32_t> after;
        std::vector<std::int32_t> listed;  // the index of the element of each message entry
        MDT message;
    };
    const Case cases[] = {
        {"one stone raised three times",
         K::SkillType_Upgrade_HardStone,
         MyElement::Ele_HardStone,
         {2},
         3,
         {5},
         {0, 0, 0},
         MDT::Msg_SkillHardStoneUpgradeHandle},
        {"stones at the top stay",
         K::SkillType_Upgrade_HardStone,
         MyElement::Ele_HardStone,
         {5, 5},
         3,
         {5, 5},
         {},
         MDT::Msg_SkillHardStoneUpgradeHandle},
        {"ripe mushrooms only, once each",
         K::SkillType_Upgrade_Mushroom,
         MyElement::Ele_Mushroom,
         {1, 1, 2},
         5,
         {2, 2, 2},
         {0, 1},
         MDT::Msg_SkillMushroomUpgradeHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementLevel level = board({});
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            level.elements[{static_cast<std::int32_t>(i), 0}] = {static_cast<std::int32_t>(c.element),
                                                                 c.levels[i]};
        }
        loadLevel(level);
        declare(c.kind, 3, c.maxAffectCount);
        std::vector<const BlockBase*> elements;
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            // Message entries are matched by address below, so the elements have to be taken
            // before the firing.
            elements.push_back(layer(static_cast<std::int32_t>(i), 0, OrderTypeEnum::OrderType_Pieces));
        }
        fireAll();
        const SkillPost post = only(c.message);
        EXPECT_EQ(post.success, !c.listed.empty());
        std::vector<std::int32_t> after;
        for (const BlockBase* element : elements) after.push_back(element->ItemLevel());
        EXPECT_EQ(after, c.after);
        std::vector<std::int32_t> listed;
        for (const BlockBase* entry : post.objects) {
            listed.push_back(static_cast<std::int32_t>(std::find(elements.begin(), elements.end(), entry) -
                                                       elements.begin()));
        }
        // The order of the picks is left open, so the indices are sorted before the comparison.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed);
        director().exitGame();
    }
}

TEST_F(SkillHandlerRaiseTest, OnlyLowLampsRiseAndTheirRecoverCountdownStartsAgain) {
    loadLevel(board({{{0, 0}, {50, 1}}, {{1, 0}, {50, 2}}}));
    declare(K::SkillType_Upgrade_Lamp, 3, 5);
    auto* low = itemAt<ItemLamp>(0, 0);
    auto* high = itemAt<ItemLamp>(1, 0);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    // Brought down to 0 first, so that the 1 read after the firing can only come from the
    // countdown being started again.
    low->decreaseRecoverCountDown();
    ASSERT_EQ(low->getRecoverCountDown(), 0);
    fireAll();
    EXPECT_EQ(only(MDT::Msg_SkillLampUpgradeHandle).objects, (std::vector<const BlockBase*>{low}));
    EXPECT_EQ(low->ItemLevel(), 2);
    EXPECT_EQ(low->getRecoverCountDown(), 1);
    EXPECT_EQ(high->ItemLevel(), 2);
}

// The freeze text "2" gives a FreezeRound of 3, one more than asked, because the restore pass of
// the firing turn already takes one off. The passes leave 2, 1 and 0, and the fourth finds nothing
// to do, returns false and posts no message.
TEST_F(SkillHandlerRaiseTest, AFrozenEggThawsAtTheRestorePassOfTheFreezeRoundthTurnAfterIt) {
    loadLevel(board({{{0, 0}, {25, 3}}}));
    declare(K::SkillType_Freeze_Egg, 3, 1, {"2"});
    auto* egg = itemAt<ItemEgg>(0, 0);
    ASSERT_NE(egg, nullptr);
    fireAll();
    EXPECT_EQ(egg->FreezeRound, 3);
    std::vector<std::int32_t> rounds;
    for (int turn = 0; turn < 4; ++turn) {
        const bool restored = restore();
        EXPECT_EQ(restored, turn < 3);
        rounds.push_back(egg->FreezeRound);
    }
    EXPECT_EQ(rounds, (std::vector<std::int32_t>{2, 1, 0, 0})) << "the firing turn ends at 2";
    EXPECT_EQ(skillPostsOf(MDT::Msg_RestoreFreezeEgg).size(), 3u);

    // Frozen again while still frozen: it starts afresh. A second egg skill counts it down too.
    fireAll();
    restore();
    ASSERT_EQ(egg->FreezeRound, 2);
    // Starting afresh means back to 3, not 2 + 3 = 5.
    fireAll();
    EXPECT_EQ(egg->FreezeRound, 3);
    // With two egg skills declared one pass takes off two rounds, 3 - 2 = 1. The limit of 0 does
    // not keep the second skill from counting down.
    declare(K::SkillType_Freeze_Egg, 5, 0, {"4"});
    restore();
    EXPECT_EQ(egg->FreezeRound, 1);

    // The longest freeze there can be stays the longest.
    skills().deleteData();
    // The earlier egg skills are gone, so this one alone freezes. The usual extra round would
    // overflow 2147483647, so the value has to stop there.
    declare(K::SkillType_Freeze_Egg, 5, 1, {"2147483647"});
    fireAll();
    EXPECT_EQ(egg->FreezeRound, 2147483647);
}

// Loading makes one record per fence, and breaking a fence leaves its record in place, so the
// repair can bring it back without adding another. The rebuilt fence starts at level 1, although
// the level file gave it 2.
TEST_F(SkillHandlerRaiseTest, ABrokenFenceIsRebuiltOnItsSideAtLevelOneWithoutANewRecord) {
    loadLevel(board({{{1, 1}, {49, 2, 1}}, {{3, 3}, {49, 2, 4}}}));
    declare(K::SkillType_Repair_Fence, 3, 5);
    ASSERT_EQ(pool().fenceRecordList.size(), 2u);
    fireAll();
    EXPECT_FALSE(only(MDT::Msg_SkillRepairFence).success) << "all intact";

    ItemFence* right = pool().getItemFence(1, 1, CoordinateInt(1, 0));
    ASSERT_NE(right, nullptr);
    pool().deleteItem(right);
    // Drops the message of the first firing, so that only() finds just the second one.
    skillPosts.clear();
    fireAll();
    const SkillPost post = only(MDT::Msg_SkillRepairFence);
    ASSERT_EQ(post.objects.size(), 1u);
    const auto* rebuilt = static_cast<const ItemFence*>(post.objects[0]);
    EXPECT_EQ(rebuilt, pool().getItemFence(1, 1, CoordinateInt(1, 0)));
    EXPECT_TRUE(rebuilt->DirectionType.equal(1, 0));
    EXPECT_EQ(rebuilt->ItemLevel(), 1);
    EXPECT_EQ(pool().fenceRecordList.size(), 2u);
}

// Each of the four sides is rebuilt on the side its record names.
TEST_F(SkillHandlerRaiseTest, EveryBrokenSideIsRebuiltFacingItsRecord) {
    struct Side {
        std::pair<std::int32_t, std::int32_t> cell;
        std::int32_t code;
        CoordinateInt direction;
    };
    // The direction is the step from the cell across the fenced side. Row numbers grow upward, so
    // code 2 with (0, -1) is the lower side and code 4 with (0, 1) the upper one.
    const Side sides[] = {
        {{1, 1}, 1, CoordinateInt(1, 0)},
        {{2, 3}, 2, CoordinateInt(0, -1)},
        {{3, 1}, 3, CoordinateInt(-1, 0)},
        {{3, 3}, 4, CoordinateInt(0, 1)},
    };
    std::vector<std::pair<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>>> fences;
    for (const Side& side : sides) fences.push_back({side.cell, {49, 1, side.code}});
    loadLevel(board(fences));
    declare(K::SkillType_Repair_Fence, 3, 4);
    // Each fence is looked up by cell and direction before it is broken, which also shows that
    // loading turned the code into the right side.
    for (const Side& side : sides) {
        ItemFence* fence = pool().getItemFence(side.cell.first, side.cell.second, side.direction);
        ASSERT_NE(fence, nullptr) << side.code;
        pool().deleteItem(fence);
    }
    fireAll();
    EXPECT_EQ(only(MDT::Msg_SkillRepairFence).objects.size(), 4u);
    for (const Side& side : sides) {
        SCOPED_TRACE(side.code);
        const ItemFence* fence = pool().getItemFence(side.cell.first, side.cell.second, side.direction);
        ASSERT_NE(fence, nullptr);
        EXPECT_TRUE(fence->DirectionType.equal(side.direction.column, side.direction.row));
    }
}

}  // namespace skill_handler_raise_test
}  // namespace m3
