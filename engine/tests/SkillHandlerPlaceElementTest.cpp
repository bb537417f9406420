// The element-placing skills: snow, honey and ice brick thicken what is there before placing
// more; every kind picks its cells by the cover rules, and the kinds that replace a piece
// delete it only after their message.
#include "engine/skills/SkillHandlerPlaceElement.h"

#include "engine/core/MatchConfig.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/tests/SkillTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace skill_handler_place_element_test {

using K = SkillTypeEnum;
using PT = PiecesType;
using PE = PiecesEffectType;

// A test here loads a level, declares skills, fires them with fireAll() and reads the recorded
// message through only(). The post keeps the objects a skill touched and the pieces it replaced,
// so the state at message time can be compared with the board afterwards.
class SkillHandlerPlaceElementTest : public SkillFixture {
protected:
    // Five by five cells, each with a piece. The strings run from the top down, so rows[0] is row
    // 4 and a change to rows[0][2] lands on cell (2, 4).
    static ElementLevel board() {
        ElementLevel level;
        level.rows = {".....", ".....", ".....", ".....", "....."};
        return level;
    }
};

// The limit of 3 is spent on raises first: the snow at levels 1 and 4 takes two, the level-5 snow
// is passed over without using any, and the one left places new snow. That goes to an empty cell
// if there is one and otherwise replaces a piece.
TEST_F(SkillHandlerPlaceElementTest, SnowThickensWhatIsThereThenPlacesOnAnEmptyCellBeforeAPiece) {
    struct Case {
        const char* name;
        bool emptyCell;  // (2, 4) is a tile the level leaves empty
    };
    for (const Case c : {Case{"an empty cell", true}, Case{"only pieces", false}}) {
        SCOPED_TRACE(c.name);
        ElementLevel level = board();
        if (c.emptyCell) level.rows[0] = "..-..";
        level.elements[{0, 0}] = {15, 1};
        level.elements[{1, 0}] = {15, 4};
        level.elements[{2, 0}] = {15, 5};
        loadLevel(level);
        declare(K::SkillType_Upgrade_Snow, 2, 3, {"2"});
        // Held from before the firing, so the later comparisons prove that the same objects were
        // raised and not replaced by new ones.
        const BlockBase* low = layer(0, 0, OrderTypeEnum::OrderType_Pieces);
        const BlockBase* high = layer(1, 0, OrderTypeEnum::OrderType_Pieces);
        fireAll();
        const SkillPost post = only(MsgDispatchType::Msg_SkillSnowUpgradeHandle);
        ASSERT_EQ(post.objects.size(), 3u);
        // A set, because the order in which the two are raised is left open; that they come before
        // the new snow is not.
        EXPECT_EQ(std::set<const BlockBase*>(post.objects.begin(), post.objects.begin() + 2),
                  (std::set<const BlockBase*>{low, high}))
            << "raised first, the level-5 snow left alone";
        // The upgrade level is 2: 1 + 2 gives 3, while 4 + 2 would give 6 and is held at 5.
        EXPECT_EQ(low->ItemLevel(), 3);
        EXPECT_EQ(high->ItemLevel(), 5);
        EXPECT_EQ(layer(2, 0, OrderTypeEnum::OrderType_Pieces)->ItemLevel(), 5);
        const auto* placed = static_cast<const ItemSnowCake*>(post.objects[2]);
        EXPECT_EQ(post.levels[2], 2);
        if (c.emptyCell) {
            EXPECT_EQ(placed->Column, 2);
            EXPECT_EQ(placed->Row, 4);
            EXPECT_TRUE(post.deleted.empty());
        } else {
            ASSERT_EQ(post.deleted.size(), 1u);
            EXPECT_TRUE(post.deletedOnBoard[0]) << "receivers still find the replaced piece";
            EXPECT_EQ(pool().getPiecesWithPos(placed->Column, placed->Row), nullptr)
                << "gone after the message";
        }
        director().exitGame();
    }
}

// The limit of 2 covers one raise and one placement. These elements lie on the top layer and not
// on the layer of the pieces, so the piece can stay where snow would have replaced it.
TEST_F(SkillHandlerPlaceElementTest, HoneyAndIceBrickAreCappedAtFiveAndLeaveThePieceInItsCell) {
    struct Case {
        K kind;
        MyElement element;
        MsgDispatchType message;
        const char* upgradeLevel;
    };
    // A raise by 7 asks for level 8 and a placement for level 7; both must end at 5. The sum 1 +
    // 2147483647 does not fit in 32 bits, so the cap has to hold without the level wrapping to a
    // negative number.
    const Case cases[] = {
        {K::SkillType_Upgrade_Honey, MyElement::Ele_Honey, MsgDispatchType::Msg_SkillHoneyUpgradeHandle, "7"},
        {K::SkillType_Upgrade_IceBrick, MyElement::Ele_IceBrick,
         MsgDispatchType::Msg_SkillIceBrickUpgradeHandle, "7"},
        {K::SkillType_Upgrade_Honey, MyElement::Ele_Honey, MsgDispatchType::Msg_SkillHoneyUpgradeHandle,
         "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " up by " + c.upgradeLevel);
        ElementLevel level = board();
        level.elements[{0, 0}] = {static_cast<std::int32_t>(c.element), 1};
        loadLevel(level);
        declare(c.kind, 2, 2, {c.upgradeLevel});
        const BlockBase* existing = layer(0, 0, OrderTypeEnum::OrderType_Top);
        ASSERT_NE(existing, nullptr);
        fireAll();
        const SkillPost post = only(c.message);
        ASSERT_EQ(post.objects.size(), 2u);
        EXPECT_EQ(post.objects[0], existing);
        EXPECT_EQ(post.levels, (std::vector<std::int32_t>{5, 5}));
        const BlockBase* placed = post.objects[1];
        EXPECT_NE(pool().getPiecesWithPos(placed->Column, placed->Row), nullptr) << "the piece stays";
        director().exitGame();
    }
}

// All cells hold pieces, so three chocolates replace three pieces. The mission text decides
// whether they also raise the chocolate target: by one per chocolate for "[11, 999]", by nothing
// for "[1, 500]".
TEST_F(SkillHandlerPlaceElementTest, ChocolateCountsForAnAllChocolateMissionAndItsPiecesGoAfterTheMessage) {
    struct Case {
        const char* mission;
        std::int32_t targetRise;
    };
    for (const Case c : {Case{"[11, 999]", 3}, Case{"[1, 500]", 0}}) {
        SCOPED_TRACE(c.mission);
        ElementLevel level = board();
        level.mission = c.mission;
        loadLevel(level);
        declare(K::SkillType_Create_Chocolate, 2, 3);
        EXPECT_NE(director().getChocolateControl(), nullptr)
            << "the chocolate's own control comes with the skill";
        // Read before the firing, since the check is on the rise and not on the starting value.
        const std::int32_t before = target(MissionTypeEnum::Mission_Chocolate);
        fireAll();
        const SkillPost post = only(MsgDispatchType::Msg_SkillChocolateCreateHandle);
        ASSERT_EQ(post.objects.size(), 3u);
        ASSERT_EQ(post.deleted.size(), 3u);
        EXPECT_EQ(post.deletedOnBoard, (std::vector<bool>{true, true, true}));
        for (const BlockBase* chocolate : post.objects) {
            EXPECT_EQ(pool().getPiecesWithPos(chocolate->Column, chocolate->Row), nullptr);
        }
        EXPECT_EQ(target(MissionTypeEnum::Mission_Chocolate) - before, c.targetRise);
        director().exitGame();
    }
}

TEST_F(SkillHandlerPlaceElementTest,
       ColourStonesTakeThePieceColourAndSpecialPiecesServeOnlyTheKindsThatAllowThem) {
    ElementLevel level = board();
    loadLevel(level, {{1, 1, PT::PiecesType_C, PE::PiecesEffect_None}});
    // Covers everywhere but (1, 1) and (3, 3), where a line piece stands.
    pool().getPiecesWithPos(3, 3)->changePiecesEffect(PE::PiecesEffect_Vertical);
    for (std::int32_t col = 0; col < 5; ++col) {
        for (std::int32_t row = 0; row < 5; ++row) {
            if (!((col == 1 && row == 1) || (col == 3 && row == 3))) {
                ASSERT_NE(pool().createElementAtColumnRow(col, row, MyElement::Ele_Vine, 1, 0, 0, 0, 0),
                          nullptr);
            }
        }
    }
    // The order matters: the stone takes the plain piece at (1, 1) first. A vine accepts a plain
    // piece as well as a line piece, so vines fired first would use both cells and leave the stone
    // none. The limit of 5 is above what the board offers, so the cover rules alone decide the
    // counts.
    declare(K::SkillType_Create_ColourStone, 2, 5);
    declare(K::SkillType_Create_Vine, 2, 5);
    fireAll();
    const SkillPost stones = only(MsgDispatchType::Msg_SkillColourStoneCreatedHandle);
    ASSERT_EQ(stones.objects.size(), 1u) << "a colour stone never replaces a special piece";
    const auto* stone = static_cast<const ItemColourStone*>(stones.objects[0]);
    EXPECT_EQ(stone->Column, 1);
    EXPECT_EQ(stone->Row, 1);
    EXPECT_EQ(stone->MatchPiecesType, PT::PiecesType_C);
    const SkillPost vines = only(MsgDispatchType::Msg_SkillVineHandle);
    ASSERT_EQ(vines.objects.size(), 1u) << "the stone's cell has a piece no more; covered cells never";
    EXPECT_EQ(vines.objects[0]->Column, 3);
    EXPECT_EQ(vines.objects[0]->Row, 3);
}

// A chocolate target already raised to the top from outside stays there.
TEST_F(SkillHandlerPlaceElementTest, AChocolateTargetAtTheTopStaysThereAsChocolateIsPlaced) {
    ElementLevel level = board();
    level.mission = "[11, 999]";
    loadLevel(level);
    // From here three more would wrap to a negative number if they were added without a bound.
    director().addMissionTargetNum(MissionTypeEnum::Mission_Chocolate,
                                   std::numeric_limits<std::int32_t>::max());
    declare(K::SkillType_Create_Chocolate, 2, 3);
    fireAll();
    ASSERT_EQ(only(MsgDispatchType::Msg_SkillChocolateCreateHandle).objects.size(), 3u);
    EXPECT_EQ(target(MissionTypeEnum::Mission_Chocolate), std::numeric_limits<std::int32_t>::max());
}

// A cell under a piece spawner never receives a new element, even with room left in the count.
TEST_F(SkillHandlerPlaceElementTest, ASpawnerCellNeverReceivesANewElement) {
    ElementLevel level = board();
    level.spawners = true;  // on the top row
    loadLevel(level);
    // The limit equals the 25 cells, so it never stops the skill. The 5 cells of the top row are
    // under spawners, which leaves 5 x 4 = 20, all below row 4.
    declare(K::SkillType_Create_Vine, 2, 25);
    fireAll();
    const SkillPost vines = only(MsgDispatchType::Msg_SkillVineHandle);
    EXPECT_EQ(vines.objects.size(), 20u);
    for (const BlockBase* vine : vines.objects) {
        EXPECT_LT(vine->Row, 4) << vine->Column;
    }
}

}  // namespace skill_handler_place_element_test
}  // namespace m3
