/*
 * Checks, for each engine item kind, that the battle hands out the right control and that the
 * kind's elements in a level are drawn by the expected view class, pool template and layer. A
 * single table drives a parameterised test: each row enters a level, looks up the control by kind,
 * then walks the level's items of that kind and compares each view with the row. Rows listed as
 * the second half may skip while their control is not yet of the drawing type; other rows fail
 * instead. A separate plain test reads the same table and fails when a kind value has no row.
 */
#include "battle/BattleHelper.h"
#include "battle/BattlePoolManager.h"
#include "battle/tests/ElementStage.h"
#include "battle/views/elements/ElementKindControl.h"

#include "engine/items/ItemMultiLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace m3::test {
namespace element_kind_rows_test {

using I = ItemTypeEnum;
using M = MissionTypeEnum;

// One row per engine kind: its control, the view each of its elements gets (none: no view and
// no stand-in) with the template it comes from and its layer, the target kind that counts it,
// and whether a tap reaches the view (-1: not said here). A level that holds the kind, or none.
struct KindRow {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores; GoogleTest rejects other parameter names when it registers
    // the suite.
    const char* name;
    I kind;
    // Appears only in the skip and failure messages. The control itself is checked through
    // ItemType() and MissionType(), not by this text.
    const char* control;
    // The bare class name without a namespace, because isClass puts the name's length directly in
    // front of it when searching. Must not be null, since the test builds a std::string from it.
    const char* view;  // "" for none
    // Compared with what the pools report as the spawned type of the view. Rows without a view
    // leave it and the layer at 0, and neither is read for them.
    int templateKey;
    int layer;
    // Checked against the control even when the row names no level.
    M mission;
    // 1 means a click on the control must reach the view, 0 that it must not; a negative value
    // leaves the click out.
    int taps;
    // When null, the test still enters a level to have a battle to ask, but stops after the
    // control checks.
    const char* level;
};

// Rows filled from here test that the control agrees with BattleHelper, not that it has a fixed
// mission. It runs while kRows is initialised, before main and before a level is entered.
M helperMission(I kind) {
    return BattleHelper::GetPiecesMissionType(kind);
}

// Reading one row: Snow enters elem_snow.json, expects a control that reports Mission_Snow, and
// for its items an ElementSnow view spawned from template 197 on layer -339 that a tap does not
// reach. Kinds drawn by the shared ElementLevelSprite view all carry 234 and -339. Row order does
// not matter to either test.
const KindRow kRows[] = {
    {"None", I::ItemType_None, "ElementGiftControl", "", 0, 0, M::Mission_None, -1, nullptr},
    {"IceCake", I::ItemType_IceCake, "ElementIceCakeControl", "ElementIceCake", 196, -490, M::Mission_Ice, 0,
     "elem_ice.json"},
    {"Snow", I::ItemType_Snow, "ElementSnowControl", "ElementSnow", 197, -339, M::Mission_Snow, 0,
     "elem_snow.json"},
    {"Vine", I::ItemType_Vine, "ElementVineControl", "ElementVine", 219, -330, M::Mission_None, 1,
     "elem_passive_vine.json"},
    {"Transmit", I::ItemType_Transmit, "ElementTransmitControl", "ElementTransmit", 218, -290,
     M::Mission_None, 0, nullptr},
    {"PiecesCreate", I::ItemType_PiecesCreate, "", "", 0, 0, helperMission(I::ItemType_PiecesCreate), -1,
     "elem_spawner_coin.json"},
    {"CollectionHole", I::ItemType_CollectionHole, "ElementCollectionHoleControl", "ElementCollectionHole",
     206, -316, helperMission(I::ItemType_CollectionHole), -1, "elem_passive_collection_hole.json"},
    {"RoadFinal", I::ItemType_RoadFinal, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_RoadFinal), 0, nullptr},
    {"Chocolate", I::ItemType_Chocolate, "ElementChocolateControl", "ElementChocolate", 198, -347,
     M::Mission_Chocolate, -1, "elem_chocolate.json"},
    {"DoubleBox", I::ItemType_DoubleBox, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_DoubleBox), 0, "elem_passive_double_box.json"},
    {"Fly", I::ItemType_Fly, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_Fly), 0, "mission_flies.json"},
    {"Egg", I::ItemType_Egg, "ElementEggControl", "ElementEgg", 207, -337, M::Mission_None, 0,
     "elem_egg.json"},
    {"ChocMachine", I::ItemType_ChocMachine, "ElementChocolateMachineControl", "ElementChocolateMachine", 205,
     -345, helperMission(I::ItemType_ChocMachine), -1, "elem_chocolate.json"},
    {"ColourStone", I::ItemType_ColourStone, "ElementColorStoneControl", "ElementColorStone", 224, -335,
     M::Mission_ColourStone, -1, "mission_colour_stones.json"},
    {"BearBottomIce", I::ItemType_BearBottomIce, "ElementBearBottomIceControl", "ElementBearBottomIce", 168,
     -491, M::Mission_BearBottomIce, -1, "elem_bear_under_ice.json"},
    {"TransBoard", I::ItemType_TransBoard, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_TransBoard), 0, "elem_conveyor.json"},
    {"WhiteChoc", I::ItemType_WhiteChoc, "ElementWhiteChocControl", "ElementWhiteChoc", 199, -346,
     M::Mission_Chocolate, 1, "elem_passive_white_choc.json"},
    {"JellyCake", I::ItemType_JellyCake, "ElementJellyCakeControl", "ElementJellyCake", 225, -338,
     M::Mission_None, 0, "elem_jelly_cake.json"},
    {"Jam", I::ItemType_Jam, "ElementJamControl", "ElementJam", 226, -493, M::Mission_Jam, 0,
     "elem_passive_jam.json"},
    {"MagicStone", I::ItemType_MagicStone, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_MagicStone), 0, "elem_passive_magic_stone.json"},
    {"MagicBox", I::ItemType_MagicBox, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_MagicBox), 0, "elem_magic_box.json"},
    {"IceBrick", I::ItemType_IceBrick, "ElementIceBrickControl", "ElementIceBrick", 209, -331,
     M::Mission_None, 1, "elem_passive_ice_brick.json"},
    {"MarshmallowLump", I::ItemType_Marshmallow_Lump, "ElementMarshmallow_LumpControl",
     "ElementMarshmallow_Lump", 213, -488, M::Mission_Marshmallow, 0, "elem_marshmallow.json"},
    {"MarshmallowNet", I::ItemType_Marshmallow_Net, "ElementMarshmallow_NetControl", "ElementMarshmallow_Net",
     214, -329, M::Mission_Marshmallow, 0, nullptr},
    {"PoppingCandy", I::ItemType_PoppingCandy, "ElementPoppingCandyControl", "ElementPoppingCandy", 216, -321,
     M::Mission_PoppingCandy, 1, "elem_passive_popping_candy.json"},
    {"Honey", I::ItemType_Honey, "ElementHoneyControl", "ElementHoney", 201, -342, M::Mission_None, 0,
     "elem_honey.json"},
    {"BearInHoney", I::ItemType_BearInHoney, "ElementBearInHoneyControl", "ElementBearInHoney", 202, -341,
     M::Mission_BearInHoney, -1, "elem_honey.json"},
    {"BlackCandy", I::ItemType_BlackCandy, "ElementBlackCandyControl", "ElementBlackCandy", 203, -344,
     helperMission(I::ItemType_BlackCandy), -1, "elem_black_candy.json"},
    {"HardStone", I::ItemType_HardStone, "ElementHardStoneControl", "ElementHardStone", 208, -334,
     M::Mission_HardStone, 0, "elem_passive_hard_stone.json"},
    {"RocketShell", I::ItemType_RocketShell, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_RocketShell), 0, "elem_rocket_shell.json"},
    {"Fence", I::ItemType_Fence, "ElementFenceControl", "ElementFence", 195, -289, M::Mission_None, 0,
     "elem_fence_sides.json"},
    {"Lamp", I::ItemType_Lamp, "ElementLampControl", "ElementLamp", 210, -323, M::Mission_Lamp, 0,
     "elem_lamp.json"},
    {"FruitDish", I::ItemType_FruitDish, "ElementFruitDishControl", "ElementFruitDish", 221, 0,
     M::Mission_FruitDish, 1, "elem_fruit_dish.json"},
    {"Mushroom", I::ItemType_Mushroom, "ElementMushroomControl", "ElementMushroom", 215, -322,
     M::Mission_None, 1, "elem_mushroom.json"},
    {"IceBox", I::ItemType_IceBox, "ElementIceBoxControl", "ElementIceBox", 165, 0, M::Mission_None, 1,
     "elem_passive_ice_box.json"},
    {"JellyBomb", I::ItemType_JellyBomb, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_JellyBomb), 0, "elem_jelly_bomb.json"},
    {"CatNest", I::ItemType_CatNest, "ElementCatNestControl", "ElementCatNest", 204, -349,
     helperMission(I::ItemType_CatNest), -1, "elem_cat.json"},
    {"Cat", I::ItemType_Cat, "ElementCatControl", "", 0, 0, M::Mission_Cat, -1, "elem_cat.json"},
    {"MailBox", I::ItemType_MailBox, "ElementMailBoxControl", "ElementMailBox", 211, -318, M::Mission_Mail, 1,
     "elem_mail_box.json"},
    {"SafeBox", I::ItemType_SafeBox, "ElementSafeBoxControl", "ElementSafeBox", 217, -320, M::Mission_SafeBox,
     0, "elem_safe_box.json"},
    {"Curtain", I::ItemType_Curtain, "ElementCurtainControl", "ElementCurtain", 222, 0,
     helperMission(I::ItemType_Curtain), -1, "elem_curtain_colours.json"},
    {"Potion", I::ItemType_Potion, "ElementPotionControl", "ElementPotion", 223, -291, M::Mission_Potion, 1,
     "elem_potion.json"},
    {"CollectionCreator", I::ItemType_CollectionCreator, "ElementCollectionCreatorControl",
     "ElementCollectionCreator", 220, -325, helperMission(I::ItemType_CollectionCreator), -1,
     "elem_collection_creator.json"},
    {"Drill", I::ItemType_Drill, "ElementDrillControl", "ElementDrill", 227, -336, M::Mission_None, 1,
     "elem_drill.json"},
    {"WoodBox", I::ItemType_WoodBox, "ElementLevelSpriteControl", "ElementLevelSprite", 234, -339,
     helperMission(I::ItemType_WoodBox), 0, "elem_passive_wood_box.json"},
    {"CupHolder", I::ItemType_CupHolder, "ElementCupHolderControl", "ElementCupHolder", 229, -333,
     helperMission(I::ItemType_CupHolder), -1, "elem_cup_holder.json"},
    {"Bowling", I::ItemType_Bowling, "ElementBowlingControl", "ElementBowling", 230, -319, M::Mission_Bowling,
     -1, "elem_bowling.json"},
    {"Butter", I::ItemType_Butter, "ElementButterControl", "ElementButter", 231, -293, M::Mission_Butter, -1,
     "elem_passive_butter.json"},
    {"CeramicTile", I::ItemType_CeramicTile, "ElementCeramicTileControl", "ElementCeramicTile", 232, -489,
     M::Mission_CeramicTile, -1, "elem_passive_ceramic_tile.json"},
    {"DogFood", I::ItemType_DogFood, "ElementDogFoodControl", "ElementDogFood", 212, -317, M::Mission_DogFood,
     1, "elem_dog_food.json"},
    {"IceCrusher", I::ItemType_IceCrusher, "ElementIceCrusherControl", "ElementIceCrusher", 233, -332,
     M::Mission_IceCrusher, 0, "elem_ice_crusher.json"},
};

// The kinds whose views come with the other half of this work: their rows run once their
// controls draw views (until then each names the control it waits for).
const I kRowsOfTheSecondHalf[] = {
    I::ItemType_None,
    I::ItemType_Jam,
    I::ItemType_WhiteChoc,
    I::ItemType_Marshmallow_Lump,
    I::ItemType_Marshmallow_Net,
    I::ItemType_Drill,
    I::ItemType_Fence,
    I::ItemType_Transmit,
    I::ItemType_JellyCake,
    I::ItemType_Potion,
    I::ItemType_SafeBox,
    I::ItemType_Egg,
    I::ItemType_IceBox,
    I::ItemType_IceCrusher,
};

// Being listed only permits a skip. Once the control passes the check in the test, the row runs in
// full, so a kind can stay listed without losing its coverage.
bool ofTheSecondHalf(I kind) {
    return std::find(std::begin(kRowsOfTheSecondHalf), std::end(kRowsOfTheSecondHalf), kind) !=
           std::end(kRowsOfTheSecondHalf);
}

// The view's class is the named one (its mangled name holds the name with its length).
bool isClass(const BattlePieceBase& view, const std::string& name) {
    // typeid on a reference to a polymorphic object names its dynamic type, so a derived view is
    // told apart from BattlePieceBase. The search relies on the Itanium name scheme used by GCC
    // and Clang.
    const std::string mangled = typeid(view).name();
    // The length prefix keeps one name from matching a longer one that starts alike:
    // 16ElementChocolate is not found in 23ElementChocolateMachine.
    return mangled.find(std::to_string(name.size()) + name) != std::string::npos;
}

class ElementKindRowsTest : public ElementScriptTest, public testing::WithParamInterface<KindRow> {};

TEST_P(ElementKindRowsTest, EachKindIsDrawnAsItsRowSays) {
    const KindRow& row = GetParam();
    // A level has to be entered before the battle is asked for a control; a row without its own
    // level borrows this one for that alone.
    if (row.level != nullptr)
        enterLevel(row.level);
    else
        enterLevel("elem_honey.json");
    BattleManager& battle = *BattleManager::getInstance();
    // The cast yields null both when there is no control and when it is of an unrelated type, and
    // the checks below treat the two alike.
    auto* control = dynamic_cast<BattleElementControlBase*>(battle.GetElementControl(row.kind));
    // A row with no view can only wait for its control to exist, while a row with a view waits
    // until the control is an ElementKindControl. The cast of a null control is null too, so a
    // missing control also skips here. GTEST_SKIP returns from the test body.
    if (ofTheSecondHalf(row.kind) &&
        (std::string(row.view).empty() ? control == nullptr
                                       : dynamic_cast<ElementKindControl*>(control) == nullptr))
        GTEST_SKIP() << row.control << " draws no views yet";
    // This kind is expected to have no views, and its row names no control, so it must leave
    // before the control is asserted. A level with no such items passes.
    if (row.kind == I::ItemType_PiecesCreate) {
        for (ItemBase* item : itemsOf(row.kind)) EXPECT_EQ(battle.GetElementObject(item->ObjUUID()), nullptr);
        return;
    }
    // Fatal, because the lines below dereference the control.
    ASSERT_NE(control, nullptr) << row.control;
    EXPECT_EQ(control->ItemType(), row.kind);
    EXPECT_EQ(control->MissionType(), row.mission);
    // Without a level holding the kind there are no items to compare, so the row's view, template,
    // layer and tap values go unused.
    if (row.level == nullptr) return;
    int seen = 0;
    for (ItemBase* item : itemsOf(row.kind)) {
        const auto* part = dynamic_cast<const ItemMultiLink*>(item);
        BattlePieceBase* view = battle.GetElementObject(item->ObjUUID());
        // Some items are expected to have no view: those of a kind drawn without one, such as Cat,
        // and linked parts whose isReality() is false. They are not counted in seen.
        if (std::string(row.view).empty() || (part != nullptr && !part->isReality())) {
            EXPECT_EQ(view, nullptr) << "no view and no stand-in";
            continue;
        }
        ++seen;
        // Ends the whole test at the first missing view, since the checks after it dereference the
        // pointer.
        ASSERT_NE(view, nullptr) << "item " << item->ObjUUID();
        EXPECT_TRUE(isClass(*view, row.view)) << typeid(*view).name();
        EXPECT_EQ(pools().SpawnedType(*view), row.templateKey);
        EXPECT_EQ(view->_sortingOrder(), row.layer);
        if (row.taps >= 0) {
            // Emptied for each item, so a click recorded for an earlier one cannot count for this
            // one.
            ewatch.elements.clear();
            control->OnClick(item);
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test: a line with "click " further in does not count.
            const bool reached = std::any_of(ewatch.elements.begin(), ewatch.elements.end(),
                                             [](const std::string& l) { return l.rfind("click ", 0) == 0; });
            EXPECT_EQ(reached, row.taps == 1) << "tap forwarding";
        }
    }
    // Guards against an empty pass: if the level held no item that should have a view, the loop
    // would have compared nothing.
    if (!std::string(row.view).empty()) {
        EXPECT_GT(seen, 0) << row.level << " holds the kind";
    }
}

// Gives each row its own test, for example
// Kinds/ElementKindRowsTest.EachKindIsDrawnAsItsRowSays/IceCake, which can be run alone with a
// filter.
INSTANTIATE_TEST_SUITE_P(Kinds, ElementKindRowsTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<KindRow>& info) {
                             return std::string(info.param.name);
                         });

// Every engine kind has its row.
TEST(ElementKindRowsCoverageTest, EveryKindHasARow) {
    // ItemType_IceCrusher is taken as the highest kind value. A kind added after it needs this
    // bound moved along with its new row, because the unchecked index below must stay inside the
    // vector.
    std::vector<bool> has(static_cast<std::size_t>(I::ItemType_IceCrusher) + 1, false);
    // Indexes by kind value, so rows may stand in any order; two rows of the same kind simply set
    // the same flag twice.
    for (const KindRow& row : kRows) has[static_cast<std::size_t>(row.kind)] = true;
    // Non-fatal, so one run reports every kind number that lacks a row. A gap in the enum's values
    // up to the bound would be reported as well.
    for (std::size_t k = 0; k < has.size(); ++k) EXPECT_TRUE(has[k]) << "kind " << k;
}

}  // namespace element_kind_rows_test
}  // namespace m3::test
