/*
 * Checks that the element views follow the engine's items: which view a kind gets, how it answers
 * a hit, when it leaves, and what it tells the mission bus and the engine. The engine's turn is
 * not played; a test writes the item's new state, sends the message to the control, and lets
 * frames run at 60 to the second. kKinds is shared by the table test and by the restart tests,
 * which use it to look over the whole board. The order of state, message and frames matters
 * throughout, because views read the item when the message comes and finish their effects later.
 */
#include "battle/BattleHelper.h"
#include "battle/tests/ElementStage.h"
#include "battle/tests/PieceKindStage.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/elements/ElementBearBottomIce.h"
#include "battle/views/elements/ElementBearInHoney.h"
#include "battle/views/elements/ElementBlackCandy.h"
#include "battle/views/elements/ElementBlackCandyControl.h"
#include "battle/views/elements/ElementBowling.h"
#include "battle/views/elements/ElementButter.h"
#include "battle/views/elements/ElementButterControl.h"
#include "battle/views/elements/ElementCatNest.h"
#include "battle/views/elements/ElementCeramicTile.h"
#include "battle/views/elements/ElementChocolate.h"
#include "battle/views/elements/ElementChocolateMachine.h"
#include "battle/views/elements/ElementCollectionCreator.h"
#include "battle/views/elements/ElementCollectionHole.h"
#include "battle/views/elements/ElementColorStone.h"
#include "battle/views/elements/ElementCupHolder.h"
#include "battle/views/elements/ElementCupHolderBg.h"
#include "battle/views/elements/ElementCupHolderControl.h"
#include "battle/views/elements/ElementCurtain.h"
#include "battle/views/elements/ElementEnginePort.h"
#include "battle/views/elements/ElementKindControl.h"
#include "battle/views/elements/ElementPieceBase.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemBowling.h"
#include "engine/items/ItemCatNest.h"
#include "engine/items/ItemCollectionCreator.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemCupHolder.h"
#include "engine/items/ItemCurtain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace m3::test {
namespace element_views_test {

class ElementViewsTest : public PieceKindStage {
protected:
    // Null when the control is missing or of another class, so callers assert on it. The restart
    // test asks again after the restart and does not rely on the pointer it had.
    ElementBlackCandyControl* candies() {
        return dynamic_cast<ElementBlackCandyControl*>(
            BattleManager::getInstance()->GetElementControl(ItemTypeEnum::ItemType_BlackCandy));
    }
    // Reads the engine's board, not the views, so its size can be held against what the level text
    // placed.
    std::vector<ItemBase*> blackCandies() {
        std::vector<ItemBase*> found;
        GameDirector& director = GameDirector::getInstance();
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 9; ++row)
                if (ItemBase* item = director.getFixedElement(MyElement::Ele_BlackCandy, column, row))
                    found.push_back(item);
        return found;
    }
};

// links is the number of side-by-side pairs in the shape, not the number of candies.
struct LinkCase {
    const char* name;
    std::vector<Placed> placed;
    std::size_t links;
};

class BlackCandyLinkTest : public ElementViewsTest, public testing::WithParamInterface<LinkCase> {};

// Neighbours in a row or column are linked once per pair; diagonal ones never.
TEST_P(BlackCandyLinkTest, EachOrthogonalPairIsLinkedOnce) {
    const LinkCase& c = GetParam();
    enterKinds(elementLevel(c.placed));
    ElementBlackCandyControl* control = candies();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->LinkSprites().size(), c.links);
    // Guards the link count: a candy the level failed to place would also lower the number of
    // links.
    EXPECT_EQ(blackCandies().size(), c.placed.size());
    for (ItemBase* candy : blackCandies())
        EXPECT_NE(BattleManager::getInstance()->GetElementObject<ElementBlackCandy>(candy->ObjUUID()),
                  nullptr)
            << "each candy has its own view, not a neutral one";
    for (const BlackCandyLinkData& link : control->LinkSprites()) {
        ASSERT_NE(link.LinkSprite.get(), nullptr);
        // A layer is twenty sorting orders wide, so the link's order is its layer times 20 with no
        // lift inside the band.
        EXPECT_EQ(link.LinkSprite.get()->_sprite.get()->sortingOrder(),
                  ElementBlackCandyControl::kLinkLayer * 20);
    }
}

// In the plus, the centre at (4, 4) pairs with each of its four arms and the arms touch one
// another only diagonally: 4 links for 5 candies. The row of three has 2, the diagonal 0. The name
// becomes the end of the test's name, so it must be unique and made of letters or digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BlackCandyLinkTest,
    testing::Values(
        LinkCase{"row", {{2, 2, 42, 1}, {3, 2, 42, 1}, {4, 2, 42, 1}}, 2},
        LinkCase{"plus", {{4, 4, 42, 1}, {3, 4, 42, 1}, {5, 4, 42, 1}, {4, 3, 42, 1}, {4, 5, 42, 1}}, 4},
        LinkCase{"diagonal", {{2, 2, 42, 1}, {3, 3, 42, 1}, {4, 4, 42, 1}}, 0}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Breaking one candy of a pair takes their link away; a restart leaves none behind.
TEST_F(ElementViewsTest, ABrokenCandyDropsItsLinksAndARestartLeavesNone) {
    enterKinds(elementLevel({{2, 2, 42, 1}, {3, 2, 42, 1}, {4, 2, 42, 1}}));
    ElementBlackCandyControl* control = candies();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->LinkSprites().size(), 2u);
    std::vector<ItemBase*> all = blackCandies();
    ASSERT_EQ(all.size(), 3u);
    // The end candy at column 2 has one neighbour, so one link goes; the middle one at column 3
    // would take both.
    ItemBase* end = nullptr;
    for (ItemBase* candy : all)
        if (candy->Column == 2) end = candy;
    ASSERT_NE(end, nullptr);
    // Only the link is removed. The engine still holds three candies, which is why the board drawn
    // after the restart has two links again.
    control->DeleteLink(end);
    EXPECT_EQ(control->LinkSprites().size(), 1u);
    // Taken with one link already gone. The redraw brings that link back, hence the room for one
    // more object below.
    const std::size_t before = pools().SpawnedCount(false);
    BattleManager::getInstance()->RestartGame();
    frames(2);
    // Drawn again from the engine: the same two links, and nothing left over from before.
    EXPECT_EQ(candies()->LinkSprites().size(), 2u);
    EXPECT_LE(pools().SpawnedCount(false), before + 1);
    // insert reports false for an id it already holds, so a view registered twice under one id
    // fails here.
    std::set<std::uint64_t> ids;
    for (std::uint64_t id : BattleManager::getInstance()->ElementObjectIds())
        EXPECT_TRUE(ids.insert(id).second);
}

// The numbers the views pick by: chain and particle by height, skin by colour, tile lift.
TEST(ElementViewRulesTest, CurtainChainSkinAndTileLiftFollowTheirInputs) {
    struct Height {
        int height;
        BattleObjectType chain;
        BattleObjectType particle;
    };
    // Heights 2, 3 and 9 give 148 plus the height for the chain and 110 plus the height for the
    // particle: 3 gives 151 and 113. The heights 12, 0 and -4 fall back to the pair of height 2.
    for (const Height& h : {Height{2, 150, 112}, Height{3, 151, 113}, Height{9, 157, 119},
                            Height{12, 150, 112}, Height{0, 150, 112}, Height{-4, 150, 112}}) {
        SCOPED_TRACE(h.height);
        EXPECT_EQ(ElementCurtain::GetCurtainSpineType(h.height), h.chain);
        EXPECT_EQ(ElementCurtain::GetCurtainChainClearEffectType(h.height), h.particle);
    }
    // Colours count from 1: 1 is A, 6 is F, and 9, past the last letter, gives A again.
    EXPECT_EQ(ElementCurtain::GetCurtainSkinName(1), "A");
    EXPECT_EQ(ElementCurtain::GetCurtainSkinName(6), "F");
    EXPECT_EQ(ElementCurtain::GetCurtainSkinName(9), "A");
    // The tile's lift stays inside its own band however many layers it has.
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 1), -489 * 20);
    // The layer starts at -9780. Two levels add 1, forty add no more than 18, giving -9762, which
    // is still below -9760 where the next layer begins. Level 0 is drawn like level 1.
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 2), -489 * 20 + 1);
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 40), -489 * 20 + 18);
    EXPECT_EQ(ElementCeramicTile::SortingOrderFor(-489, 0), -489 * 20);
    // Colour stones: three bursts per colour, and A for what is out of range.
    const BattleObjectType a = toBattleObjectType(EBattleParticleType::Effect_Colorstone_A);
    // The first argument is the colour from 1, the second the burst from 0 to 2. Burst 0 is the
    // name without a number, so colour 2 with burst 2 is B_2. Either argument out of range gives
    // the plain A: colour 0 in one case, burst 5 in the other.
    EXPECT_EQ(ElementColorStone::ParticleType(1, 0), a);
    EXPECT_EQ(ElementColorStone::ParticleType(2, 2),
              toBattleObjectType(EBattleParticleType::Effect_Colorstone_B_2));
    EXPECT_EQ(ElementColorStone::ParticleType(6, 1),
              toBattleObjectType(EBattleParticleType::Effect_Colorstone_F_1));
    EXPECT_EQ(ElementColorStone::ParticleType(0, 1), a);
    EXPECT_EQ(ElementColorStone::ParticleType(3, 5), a);
    // Colour 4 is D and level 3 adds _03, while level 1 has no number. Colour 7 falls back to A,
    // but level 4 names no sprite at all.
    EXPECT_EQ(ElementColorStone::GetSpriteName(4, 3), "Item_ColourStone_D_03");
    EXPECT_EQ(ElementColorStone::GetSpriteName(7, 1), "Item_ColourStone_A");
    EXPECT_EQ(ElementColorStone::GetSpriteName(1, 4), "");
}

}  // namespace element_views_test
}  // namespace m3::test

namespace m3::test {
namespace element_views_test {

// The first hit opens the door and sends nothing; a drill from 6 to 0 sends all six pins 0.1 s
// apart and the box goes after its "out".
TEST_F(ElementScriptTest, BowlingOpensFirstThenADrillSendsSixPinsApart) {
    enterLevel("elem_bowling.json");
    targetIcon(MissionTypeEnum::Mission_Bowling);
    // The flights and the view hang on the real part, so the test must hit that one and not just
    // the first part found.
    ItemBase* real = nullptr;
    for (ItemBase* part : itemsOf(ItemTypeEnum::ItemType_Bowling))
        if (static_cast<ItemMultiLink*>(part)->isReality()) real = part;
    ASSERT_NE(real, nullptr);
    auto* view = BattleManager::getInstance()->GetElementObject<ElementBowling>(real->ObjUUID());
    ASSERT_NE(view, nullptr);
    // The box covers four cells and the engine has a part in each, but the three that are not real
    // have no view.
    EXPECT_EQ(itemsOf(ItemTypeEnum::ItemType_Bowling).size(), 4u);
    for (ItemBase* part : itemsOf(ItemTypeEnum::ItemType_Bowling)) {
        if (part != real) {
            EXPECT_EQ(BattleManager::getInstance()->GetElementObject(part->ObjUUID()), nullptr);
        }
    }

    // The level is left untouched here, so this message carries an open door and no pins lost.
    static_cast<ItemBowling*>(real)->doorOpen = true;  // the engine's first hit: the door only
    match(real, MatchTypeEnum::MatchType_Normal);
    EXPECT_TRUE(flightsOf("fly").empty());
    EXPECT_TRUE(std::find(ewatch.sounds.begin(), ewatch.sounds.end(), "sfx_bowling_opendoor") !=
                ewatch.sounds.end());

    // The level must drop before the message: the view works out the pins to send from the level
    // it finds on the item then.
    real->setItemLevel(0);
    match(real, MatchTypeEnum::MatchType_Drill);
    // Three frames are a twentieth of a second, yet six flights are expected. They are all
    // reported at the start, each with its own delay, rather than one by one as they leave.
    frames(3);
    const std::vector<std::string> pins = flightsOf("fly");
    ASSERT_EQ(pins.size(), 6u);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        SCOPED_TRACE(pins[i]);
        // The delay is matched as text with three decimals: pin 0 has "delay=0.000" and pin 5
        // "delay=0.500". The order of the reports is checked along with the spacing.
        EXPECT_NE(pins[i].find("delay=0." + std::to_string(i) + "00"), std::string::npos);
    }
    // Two seconds, well past the last pin's half second of delay and the box's closing animation.
    frames(120);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(real->ObjUUID()), nullptr) << "the box went";
}

// A level file's count beyond the six pins shows as six, logged.
TEST_F(ElementScriptTest, ABowlingLevelBeyondItsPinsShowsAsSixAndIsLogged) {
    enterLevel("elem_bowling.json");
    targetIcon(MissionTypeEnum::Mission_Bowling);
    const std::vector<ItemBase*> real = itemsOf(ItemTypeEnum::ItemType_Bowling, true);
    ASSERT_EQ(real.size(), 1u);
    // Nine is more than the box can show. The sound checked below proves that the hit is still
    // carried out after the level has been cut to six.
    real[0]->setItemLevel(9);
    match(real[0], MatchTypeEnum::MatchType_Normal);
    EXPECT_TRUE(logged("ElementBowling--OnClear,level = 9 shown as 6"));
    EXPECT_TRUE(std::find(ewatch.sounds.begin(), ewatch.sounds.end(), "sfx_bowling_opendoor") !=
                ewatch.sounds.end());
}

// Two pieces arriving while "score" runs count twice and replay it once; the clear runs once and
// tells the engine once; a late piece changes nothing; the counter never shows below 0.
TEST_F(ElementScriptTest, ACurtainCountsItsPiecesClearsOnceAndTellsTheEngineOnce) {
    // Declared ahead of the level and alive to the end of the test, as the manager's views may
    // call it in any frame run below.
    RecordingPort port;
    ElementEnginePort::Install(&port);
    enterLevel("elem_curtain_colours.json");
    const std::vector<ItemBase*> curtains = itemsOf(ItemTypeEnum::ItemType_Curtain);
    ASSERT_FALSE(curtains.empty());
    auto* curtain =
        BattleManager::getInstance()->GetElementObject<ElementCurtain>(curtains.front()->ObjUUID());
    ASSERT_NE(curtain, nullptr);
    // Kept by value, because the last checks look for the view under this id once it has gone.
    const std::uint64_t id = curtains.front()->ObjUUID();
    // Brings the curtain to two pieces left whatever the level asks for. The 40 frames between
    // pieces let each "score" end, so that no replay is pending when the real check begins.
    while (curtain->_leftCount > 2) {
        curtain->OnPiecesCollect();
        frames(40);
    }
    // Drops the animations of the loop above; the counts below then belong to the last two pieces
    // alone.
    ewatch.animations.clear();
    curtain->OnPiecesCollect();
    // No frame runs between the two calls, so this piece lands while the first one's "score"
    // plays. The count goes from 2 to 0 at once, but only one "score" has been started.
    curtain->OnPiecesCollect();
    EXPECT_EQ(curtain->_leftCount, 0);
    EXPECT_EQ(ewatch.countAnimations("spine:score"), 1);
    // Half a second covers the replay and the start of the explosion. The curtain does not clear
    // in the call that brings the count to 0.
    frames(30);
    EXPECT_TRUE(curtain->_isCleared);
    EXPECT_EQ(ewatch.countAnimations("spine:explosion"), 1);
    curtain->OnPiecesCollect();  // late
    EXPECT_EQ(curtain->_leftCount, 0);
    EXPECT_EQ(curtain->CountText(), "0");
    frames(40);
    ASSERT_EQ(port.calls.size(), 1u);
    // The engine is told by the item's own id, which it needs to know which curtain has gone.
    EXPECT_EQ(port.calls.front(), id);
    // Runs on past the removal, so the second look at the port would show a repeated call.
    frames(80);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(id), nullptr) << "gone a second after the roll";
    EXPECT_EQ(port.calls.size(), 1u);
}

// A restart in the middle of the roll drops the pending calls: the engine is not told about the
// old curtain, and each engine item has one view again.
TEST_F(ElementScriptTest, ARestartDuringTheCurtainsRollDropsItsPendingCalls) {
    RecordingPort port;
    ElementEnginePort::Install(&port);
    enterLevel("elem_curtain_colours.json");
    auto* curtain = BattleManager::getInstance()->GetElementObject<ElementCurtain>(
        itemsOf(ItemTypeEnum::ItemType_Curtain).front()->ObjUUID());
    ASSERT_NE(curtain, nullptr);
    // Set by hand to skip the long count; a single piece now clears the curtain.
    curtain->_leftCount = 1;
    curtain->OnPiecesCollect();
    frames(12);  // the chain has broken; the cloth is rolling
    ASSERT_TRUE(curtain->_isCleared);
    BattleManager::getInstance()->RestartGame();
    // In the test above the engine has been told within 70 frames of the last piece. Here 12
    // frames went by before the restart and 120 follow, so a call that had survived would have
    // arrived.
    frames(120);
    EXPECT_TRUE(port.calls.empty());
    const std::vector<ItemBase*> curtains = itemsOf(ItemTypeEnum::ItemType_Curtain);
    for (ItemBase* item : curtains) {
        auto* view = BattleManager::getInstance()->GetElementObject<ElementCurtain>(item->ObjUUID());
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->_isCleared);
        // The new view must start from the engine's count, not from the 0 the old one had reached.
        EXPECT_EQ(view->_leftCount, static_cast<ItemCurtain*>(item)->CollectCount);
    }
}

}  // namespace element_views_test
}  // namespace m3::test

namespace m3::test {
namespace element_views_test {

// One row per kind: its control, whether it is tiled, the target kind that counts it, and the
// view each of its elements gets (none for the cat) with its layer.
struct KindRow {
    // The kind under which the control is asked for and the items are looked up.
    ItemTypeEnum kind;
    bool tiled;
    MissionTypeEnum mission;
    // A plain function pointer, so that each row can carry a check for its own class. It must
    // accept null, because an item without a view is passed in as well.
    bool (*isView)(const BattlePieceBase*);
    // Compared only when there is a view, so the cat's 0 is just a filler.
    std::int32_t layer;
};

// A null view casts to null and gives false, so a missing view fails the rows that expect a class.
template <class V>
bool is(const BattlePieceBase* view) {
    return dynamic_cast<const V*>(view) != nullptr;
}
// The opposite check, for a kind that must have no view: a neutral view put there in its place
// would fail it.
bool none(const BattlePieceBase* view) {
    return view == nullptr;
}

using I = ItemTypeEnum;
using M = MissionTypeEnum;
// Some rows name the mission outright, others take it from BattleHelper; for the latter the
// control is checked for agreement with that helper. A row added here is also covered by
// expectOneViewPerItem in the restart tests.
const KindRow kKinds[] = {
    {I::ItemType_BearBottomIce, false, M::Mission_BearBottomIce, &is<ElementBearBottomIce>, -491},
    {I::ItemType_BearInHoney, false, M::Mission_BearInHoney, &is<ElementBearInHoney>, -341},
    {I::ItemType_BlackCandy, false, BattleHelper::GetPiecesMissionType(I::ItemType_BlackCandy),
     &is<ElementBlackCandy>, -344},
    {I::ItemType_Bowling, false, M::Mission_Bowling, &is<ElementBowling>, -319},
    {I::ItemType_Butter, true, M::Mission_Butter, &is<ElementButter>, -293},
    {I::ItemType_Cat, false, M::Mission_Cat, &none, 0},
    {I::ItemType_CatNest, false, BattleHelper::GetPiecesMissionType(I::ItemType_CatNest), &is<ElementCatNest>,
     -349},
    {I::ItemType_CeramicTile, false, M::Mission_CeramicTile, &is<ElementCeramicTile>, -489},
    {I::ItemType_ChocMachine, false, BattleHelper::GetPiecesMissionType(I::ItemType_ChocMachine),
     &is<ElementChocolateMachine>, -345},
    {I::ItemType_Chocolate, true, M::Mission_Chocolate, &is<ElementChocolate>, -347},
    {I::ItemType_CollectionCreator, false, BattleHelper::GetPiecesMissionType(I::ItemType_CollectionCreator),
     &is<ElementCollectionCreator>, -325},
    {I::ItemType_CollectionHole, false, BattleHelper::GetPiecesMissionType(I::ItemType_CollectionHole),
     &is<ElementCollectionHole>, -316},
    {I::ItemType_ColourStone, false, M::Mission_ColourStone, &is<ElementColorStone>, -335},
    {I::ItemType_CupHolder, false, BattleHelper::GetPiecesMissionType(I::ItemType_CupHolder),
     &is<ElementCupHolder>, -333},
    {I::ItemType_Curtain, false, BattleHelper::GetPiecesMissionType(I::ItemType_Curtain), &is<ElementCurtain>,
     0},
};

// The parameter is a level file's name. Each level is held against the whole table, not only
// against the kind it is named after.
class ElementKindTableTest : public ElementScriptTest, public testing::WithParamInterface<const char*> {};

// Every element of these kinds on a shipped level gets its own view through CreateElement, of
// the kind's class and in its layer; the real cell of a multi-cell element has the only one; the
// cat has none and no stand-in; each control answers for its kind as the table says.
TEST_P(ElementKindTableTest, EachKindGetsItsOwnViewInItsLayer) {
    enterLevel(GetParam());
    BattleManager& battle = *BattleManager::getInstance();
    int seen = 0;
    // The control is checked even for kinds the level does not hold; for those the inner loop
    // simply has no items.
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        auto* control = dynamic_cast<BattleElementControlBase*>(battle.GetElementControl(row.kind));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ItemType(), row.kind);
        EXPECT_EQ(control->IsTiledElement(), row.tiled);
        EXPECT_EQ(control->MissionType(), row.mission);
        for (ItemBase* item : itemsOf(row.kind)) {
            const auto* part = dynamic_cast<const ItemMultiLink*>(item);
            BattlePieceBase* view = battle.GetElementObject(item->ObjUUID());
            if (part != nullptr && !part->isReality()) {
                EXPECT_EQ(view, nullptr) << "only the real cell has a view";
                continue;
            }
            // Counted before the view is looked at, so cats count too, and a level with cats alone
            // still passes the last check.
            ++seen;
            EXPECT_TRUE(row.isView(view)) << "item " << item->ObjUUID();
            if (view != nullptr) {
                EXPECT_EQ(view->_sortingOrder(), row.layer);
            }
        }
    }
    // Without this, a level holding none of the kinds would pass with no view ever looked at.
    EXPECT_GT(seen, 0) << "the level holds kinds of this table";
}

// The kinds are spread over these levels, so a new row in the table needs a level here that holds
// its kind, or only its control is tested.
INSTANTIATE_TEST_SUITE_P(
    Levels, ElementKindTableTest,
    testing::Values("elem_black_candy.json", "elem_bowling.json", "elem_curtain_colours.json",
                    "mission_wood_box_cups.json", "elem_chocolate.json", "elem_collection_creator.json",
                    "elem_cat.json", "elem_bear_under_ice.json", "mission_ceramic_dog_food.json",
                    "mission_bowling_butter.json", "mission_colour_stones.json", "elem_honey.json"),
    [](const testing::TestParamInfo<const char*>& info) {
        // elem_black_candy.json: ElemBlackCandy
        std::string name;
        // True at the start and after each underscore: the next letter is raised and the
        // underscore dropped. "elem_cat.json" gives "ElemCat", the walk ending at the dot.
        bool upper = true;
        for (const char* ch = info.param; *ch != '\0' && *ch != '.'; ++ch) {
            if (*ch == '_') {
                upper = true;
                continue;
            }
            // toupper is defined only for values of an unsigned char, so the character is cast
            // before the call and back after it.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*ch))) : *ch;
            upper = false;
        }
        return name;
    });

}  // namespace element_views_test
}  // namespace m3::test

namespace m3::test {
namespace element_views_test {

// A chocolate, a cup or a fence of two levels keeps its view through its first hit, at the level
// it is left with, and loses it with its last one.
struct LayeredCase {
    // The file only has to hold an item of the kind; the test sets the levels itself.
    const char* level;
    ItemTypeEnum kind;
};

// One body serves kinds with different controls, which works because it touches the view only
// through BattlePieceBase.
class LayeredElementTest : public ElementBusTest, public testing::WithParamInterface<LayeredCase> {};

TEST_P(LayeredElementTest, KeepsItsViewUntilItsLastLevel) {
    enterLevel(GetParam().level);
    const std::vector<ItemBase*> items = itemsOf(GetParam().kind);
    ASSERT_FALSE(items.empty());
    ItemBase* item = items.front();
    BattleManager& battle = *BattleManager::getInstance();
    BattlePieceBase* view = battle.GetElementObject(item->ObjUUID());
    ASSERT_NE(view, nullptr);
    // Sets the start by hand, and RefreshData makes the view take it in. Without that the view
    // could still hold the level the file gave it, and the next hit would not be a step from 2 to
    // 1.
    item->setItemLevel(2);
    view->RefreshData();
    item->setItemLevel(1);
    match(item);
    frames(5);
    // The same pointer is expected, so a view that was dropped and made anew would fail even if it
    // looked right.
    EXPECT_EQ(battle.GetElementObject(item->ObjUUID()), view);
    EXPECT_TRUE(view->node().activeInHierarchy());
    // The level recorded by the view has followed the item, ready for the next hit to be measured
    // from 1.
    EXPECT_EQ(view->GetRecordCurrentLevel(), 1);
    // With no level left the same message takes the view out of the registry, within five frames.
    item->setItemLevel(0);
    match(item);
    frames(5);
    EXPECT_EQ(battle.GetElementObject(item->ObjUUID()), nullptr);
}

// No name function is given, so the cases are known by number: 0 chocolate, 1 cup, 2 fence. The
// fence is not in kKinds, which makes this the place where its view is tested here.
INSTANTIATE_TEST_SUITE_P(Kinds, LayeredElementTest,
                         testing::Values(LayeredCase{"elem_chocolate.json", ItemTypeEnum::ItemType_Chocolate},
                                         LayeredCase{"mission_wood_box_cups.json",
                                                     ItemTypeEnum::ItemType_CupHolder},
                                         LayeredCase{"fences.json", ItemTypeEnum::ItemType_Fence}));

// A level-2 bear is drawn at two thirds; freed, it rises above the in-level screen, starts, and
// flies to the bear target in 0.8 s, counted once there.
TEST_F(ElementBusTest, AFreedBearRisesStartsAndFliesToItsTarget) {
    enterLevel("elem_bear_under_ice.json");
    listenAll();
    targetIcon(MissionTypeEnum::Mission_BearBottomIce);
    // The freed bear takes its order from this value: 100 for the screen gives 110 for the bear
    // and its light, ten above it.
    BattleManager::getInstance()->CurrentBattleUIData.SortingOrder = 100;
    const std::vector<ItemBase*> bears = itemsOf(ItemTypeEnum::ItemType_BearBottomIce);
    ASSERT_FALSE(bears.empty());
    ItemBase* bear = bears.front();
    auto* view = BattleManager::getInstance()->GetElementObject<ElementBearBottomIce>(bear->ObjUUID());
    ASSERT_NE(view, nullptr);
    // The level is set on the item first and then read by RefreshData; the scale would not change
    // on the setter alone.
    bear->setItemLevel(2);
    view->RefreshData();
    EXPECT_NEAR(view->node().transform().localScale().x, 2.0f / 3.0f, 1e-5f);
    // The item still has level 2 at this call; it is the hit itself that frees the bear.
    match(bear, MatchTypeEnum::MatchType_Normal);
    EXPECT_EQ(view->_bearSprites.get()->sortingOrder(), 110);
    EXPECT_EQ(view->_lightSprites.get()->sortingOrder(), 110);
    // 40 frames are 0.67 s, so the bear is about 0.17 s into its 0.8 s flight. Its view must still
    // be there and the target not yet counted.
    frames(40);  // the start (0.5 s) has ended: flying
    EXPECT_NE(BattleManager::getInstance()->GetElementObject(bear->ObjUUID()), nullptr);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m24 1"), 0);
    // 100 frames in all are 1.67 s, past the 1.3 s that start and flight take together. The count
    // and the removal are both due by now.
    frames(60);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE m24 1"), 1);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(bear->ObjUUID()), nullptr);
}

// Without a bear target the freed bear does not hang over the screen: it goes after its start.
TEST_F(ElementBusTest, AFreedBearWithoutATargetGoesAfterItsStart) {
    enterLevel("elem_bear_under_ice.json");
    listenAll();
    // No targetIcon call comes before this hit; that is the whole difference from the test above.
    ItemBase* bear = itemsOf(ItemTypeEnum::ItemType_BearBottomIce).front();
    match(bear, MatchTypeEnum::MatchType_Normal);
    // One second outlasts the 0.5 s start, after which there is nowhere to fly.
    frames(60);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(bear->ObjUUID()), nullptr);
    EXPECT_TRUE(logged("冰下小熊收集飞行动画失败"));
    // The name alone is a prefix of the NO_FLY message too, so this shows that neither kind of
    // update was sent.
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE"), 0);
}

// A spread whose source is missing is logged by both controls and makes nothing; a spread
// covers the piece, whose view leaves once the spread ends, and adds one chocolate to the target.
TEST_F(ElementBusTest, AChocolateSpreadNeedsItsSourceAndReleasesTheCoveredPieceOnce) {
    enterLevel("elem_chocolate.json");
    listenAll();
    ItemBase* source = itemsOf(ItemTypeEnum::ItemType_Chocolate).front();
    // Takes the first piece going down the columns. Both loop conditions test for null, so the
    // search stops at once when one is found.
    Pieces* covered = nullptr;
    for (int column = 0; column < 9 && covered == nullptr; ++column)
        for (int row = 0; row < 9 && covered == nullptr; ++row)
            if (Pieces* p = GameDirector::getInstance().piecesAtColumnRow(column, row)) covered = p;
    ASSERT_NE(covered, nullptr);
    BattlePieceBase* coveredView = BattleManager::getInstance()->GetElementObject(covered->ObjUUID());
    ASSERT_NE(coveredView, nullptr);
    // Taken before the failing spreads, so that a view made by either of them would show in the
    // count.
    const std::size_t views = BattleManager::getInstance()->ElementObjectCount();

    MsgChocolateSpread spread;
    // sourceItem is left out on purpose and stays null, which is what both controls must turn
    // down.
    spread.beCoveredPieces = covered;
    spread.newChocolate = source;
    post(ItemTypeEnum::ItemType_Chocolate, MsgDispatchType::Msg_ChocolateSpread, spread);
    // The machine's control hears of the same spread and has its own check, so both are sent the
    // message and each must log its own line.
    post(ItemTypeEnum::ItemType_ChocMachine, MsgDispatchType::Msg_ChocolateSpread, spread);
    EXPECT_TRUE(logged("ElementChocolateControl--Msg_ChocolateSpread error,msg.sourceItem can not be null!"));
    EXPECT_TRUE(
        logged("ElementChocolateMachineControl--Msg_ChocolateSpread error,msg.sourceItem can not be null!"));
    EXPECT_EQ(BattleManager::getInstance()->ElementObjectCount(), views);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_ADD"), 0);

    // The same message is now complete: only the source was missing.
    spread.sourceItem = source;
    // A fixed target stays as it is when chocolate spreads: the counter too. A clear-them-all
    // target grows by one, and so does the counter.
    MatchDataPool& pool = GameDirector::getInstance().getMatchDataPool();
    // The flag is set in the engine's data, which is where the counting rule is read when a spread
    // arrives. It is switched between two otherwise equal messages, so the difference in the count
    // can come from nothing else.
    pool.NeedRemoveAllChocolate = false;
    post(ItemTypeEnum::ItemType_Chocolate, MsgDispatchType::Msg_ChocolateSpread, spread);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_ADD m11"), 0);
    // The sum goes from 0 to 1: the spread before this one left nothing behind to be counted late.
    pool.NeedRemoveAllChocolate = true;
    post(ItemTypeEnum::ItemType_Chocolate, MsgDispatchType::Msg_ChocolateSpread, spread);
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_ADD m11"), 1);
    EXPECT_NE(BattleManager::getInstance()->GetElementObject(covered->ObjUUID()), nullptr)
        << "until the spread ends";
    // 0.67 s lets the spread end. The piece was covered by two messages by now, and its view
    // leaves all the same.
    frames(40);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(covered->ObjUUID()), nullptr);
}

// Cups of a group share their floor's corners; the tray breaks only on the group message.
TEST_F(ElementBusTest, CupsShareTheirFloorAndTheTrayWaitsForTheGroupMessage) {
    enterLevel("mission_wood_box_cups.json");
    listenAll();
    auto* control = dynamic_cast<ElementCupHolderControl*>(
        BattleManager::getInstance()->GetElementControl(ItemTypeEnum::ItemType_CupHolder));
    ASSERT_NE(control, nullptr);
    ASSERT_FALSE(control->CupParents().empty());
    for (const auto& [group, data] : control->CupParents()) {
        SCOPED_TRACE(group);
        ASSERT_NE(data.Parent.get(), nullptr);
        // One tile per corner: a corner inside the group shows index 15 and is a single sprite.
        std::set<const PieceSprite*> tiles;
        int corners = 0;
        for (const auto& line : control->GroupTiles().at(group))
            for (const PieceSprite* tile : line)
                if (tile != nullptr) {
                    ++corners;
                    tiles.insert(tile);
                }
        EXPECT_EQ(static_cast<std::size_t>(corners), tiles.size());
        EXPECT_GT(corners, 0);
    }
    // Every cup but the last of a group breaks: the others breathe, the tray stays.
    const std::int32_t group = control->CupParents().begin()->first;
    // Gathered before anything breaks. GroupID ties a cup to its tray, and a level can hold
    // several groups.
    std::vector<ItemBase*> cups;
    for (ItemBase* cup : itemsOf(ItemTypeEnum::ItemType_CupHolder))
        if (static_cast<ItemCupHolder*>(cup)->GroupID == group) cups.push_back(cup);
    ASSERT_FALSE(cups.empty());
    // A bare pointer to the tray, used only while the group is still in the map.
    const ElementCupHolderBg* tray = control->CupParents().at(group).Parent.get();
    // Each cup of the group is taken to level 0 and hit in turn, with no group message sent yet.
    for (ItemBase* cup : cups) {
        cup->setItemLevel(0);  // its last level
        match(cup, MatchTypeEnum::MatchType_Normal);
    }
    // One update for each cup broken and none for the tray, sent within the calls themselves as no
    // frame has run.
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE_NO_FLY"), static_cast<int>(cups.size()));
    ASSERT_TRUE(control->CupParents().contains(group)) << "the tray waits for message 95";
    // The group has lost its cups but keeps its entry and its visible tray; an empty list alone
    // must not remove them.
    EXPECT_TRUE(control->CupParents().at(group).CupHolderList.empty());
    EXPECT_TRUE(tray->node().activeInHierarchy());
    MsgCupHolderBroken broken;
    broken.groupID = group;
    post(ItemTypeEnum::ItemType_CupHolder, MsgDispatchType::Msg_CupHolderBroken, broken);
    // The entry goes at once with the message, so the tray must not be looked up by its group
    // after this.
    EXPECT_FALSE(control->CupParents().contains(group));
    // The group's grid of tiles is still there to be read, with its slots set to null; at() would
    // throw if the grid had gone as well.
    for (const auto& line : control->GroupTiles().at(group))
        for (const PieceSprite* tile : line) EXPECT_EQ(tile, nullptr) << "the floor went with the tray";
}

// A creator shows one lamp per collectable left; its last production despawns it after
// "level_1_0" and sounds 0.6 s after the start even while the game is paused.
TEST_F(ElementBusTest, ACreatorsLampsFollowItsCountAndItsLastSoundIgnoresThePause) {
    enterLevel("elem_collection_creator.json");
    // The creator spans several cells and only its real part has the view with the lamps.
    ItemBase* real = nullptr;
    for (ItemBase* part : itemsOf(ItemTypeEnum::ItemType_CollectionCreator))
        if (static_cast<ItemMultiLink*>(part)->isReality()) real = part;
    ASSERT_NE(real, nullptr);
    auto* creator = static_cast<ItemCollectionCreator*>(real);
    auto* view = BattleManager::getInstance()->GetElementObject<ElementCollectionCreator>(real->ObjUUID());
    ASSERT_NE(view, nullptr);
    creator->setRemainCollectionCreateNum(2);
    // The setter changes only the engine's item; the lamps follow when the view is told to read it
    // again.
    view->LoadLampInfo();
    EXPECT_EQ(view->ShownLamps(), 2);
    creator->setRemainCollectionCreateNum(9);
    view->LoadLampInfo();
    // Nine left and four lamps: the count is cut to what can be shown, and the item keeps its
    // nine.
    EXPECT_EQ(view->ShownLamps(), 4) << "clamped to the lamps it has";

    // The count is 0 before the message, which is what makes this production the last one.
    creator->setRemainCollectionCreateNum(0);
    MsgCollectionCreate produce;
    produce.itemCC = creator;
    post(ItemTypeEnum::ItemType_CollectionCreator, MsgDispatchType::Msg_ItemCollectionCreate, produce);
    EXPECT_EQ(view->ShownLamps(), 0);
    // Scale 0 stops game time, while frames go on passing real time. A sound that waited on game
    // time would not come.
    platform().time().setTimeScale(0.0f);  // paused
    // Cleared after the message, so the sound found below was played during the pause.
    ewatch.sounds.clear();
    frames(45);  // 0.75 s of real time
    EXPECT_TRUE(std::find(ewatch.sounds.begin(), ewatch.sounds.end(), "sfx_collectioncreator_1_0") !=
                ewatch.sounds.end());
    platform().time().setTimeScale(1.0f);
    // With the scale back at 1 the animation can run to its end, and the view leaves after it.
    frames(60);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(real->ObjUUID()), nullptr);
}

// A drill on a level-3 stone bursts the level-2 particle of its colour, then the level-0 one.
TEST_F(ElementBusTest, ADrillOnAStoneBurstsTheRecordedLevelThenTheLast) {
    enterLevel("mission_colour_stones.json");
    ItemBase* stone = itemsOf(ItemTypeEnum::ItemType_ColourStone).front();
    auto* view = BattleManager::getInstance()->GetElementObject<ElementColorStone>(stone->ObjUUID());
    ASSERT_NE(view, nullptr);
    // The stone's colour comes from the engine's item, as the level file decides it; ParticleType
    // wants it as a number.
    const std::int32_t colour =
        static_cast<std::int32_t>(static_cast<ItemColourStone*>(stone)->MatchPiecesType);
    // The view remembers level 3 while the item is already at 0, which is the gap a drill leaves.
    // The first burst is the remembered level less one, 2, and the second is that of level 0.
    view->SetRecordCurrentLevel(3);
    stone->setItemLevel(0);
    ewatch.spawns.clear();
    match(stone, MatchTypeEnum::MatchType_Drill);
    std::vector<BattleObjectType> bursts;
    // Other objects may be spawned by the hit as well, so only types in the span from A to F_2 are
    // kept. The filter holds as long as the stone particles stay together in the enum.
    for (BattleObjectType type : ewatch.spawns)
        if (type >= toBattleObjectType(EBattleParticleType::Effect_Colorstone_A) &&
            type <= toBattleObjectType(EBattleParticleType::Effect_Colorstone_F_2))
            bursts.push_back(type);
    ASSERT_EQ(bursts.size(), 2u);
    // The order counts: the upper layer bursts before the last one.
    EXPECT_EQ(bursts[0], ElementColorStone::ParticleType(colour, 2));
    EXPECT_EQ(bursts[1], ElementColorStone::ParticleType(colour, 0));
}

// A ceramic tile of level 2 draws one step above a level-1 tile, and steps down at its hit.
TEST_F(ElementBusTest, ACeramicTileLiftsOneStepPerLayer) {
    enterLevel("mission_ceramic_dog_food.json");
    listenAll();
    ItemBase* tile = itemsOf(ItemTypeEnum::ItemType_CeramicTile).front();
    // Looked up by its own class, as the test reads the sprite's order directly.
    auto* view = BattleManager::getInstance()->GetElementObject<ElementCeramicTile>(tile->ObjUUID());
    ASSERT_NE(view, nullptr);
    tile->setItemLevel(2);
    // The order is worked out when this is called, not when the level is set. At level 2 it gives
    // -9780 + 1 = -9779.
    view->SetDefaultSortingOrder();
    EXPECT_EQ(view->_sprite.get()->sortingOrder(), -489 * 20 + 1);
    tile->setItemLevel(1);
    match(tile, MatchTypeEnum::MatchType_Normal);
    // The hit at level 1 puts the tile back on -9780 by itself, with no call to
    // SetDefaultSortingOrder from the test.
    EXPECT_EQ(view->_sprite.get()->sortingOrder(), -489 * 20);
    tile->setItemLevel(0);
    match(tile, MatchTypeEnum::MatchType_Normal);
    // The two hits together count the tile once, without a flight. Its view is gone in the same
    // call, as no frame has run since the hit.
    EXPECT_EQ(bus.count("BATTLE_SINGLE_MISSION_UPDATE_NO_FLY m49"), 1);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(tile->ObjUUID()), nullptr);
}

// A cat comes into its nest and leaves with the nest's hit; the sounds follow who was there.
TEST_F(ElementBusTest, ACatComesInAndGoesOutWithTheNestsHit) {
    enterLevel("elem_cat.json");
    ItemBase* nestItem = itemsOf(ItemTypeEnum::ItemType_CatNest).front();
    auto* nest = static_cast<ItemCatNest*>(nestItem);
    auto* view = BattleManager::getInstance()->GetElementObject<ElementCatNest>(nestItem->ObjUUID());
    ASSERT_NE(view, nullptr);
    // The engine's flag goes up before the message, so the nest already holds a cat when the view
    // hears of it.
    nest->ExistCat = true;
    MsgCatAppear appear;
    appear.itemCatNest = nest;
    post(ItemTypeEnum::ItemType_CatNest, MsgDispatchType::Msg_CatAppear, appear);
    EXPECT_TRUE(view->_hasCat);
    // The name carries the nest's level: a nest of level 3 plays "in_3_cat".
    EXPECT_EQ(ewatch.countAnimations("spine:in_" + std::to_string(nest->ItemLevel()) + "_cat"), 1);
    // Lets the cat's entry end, so that the hit meets a nest at rest.
    frames(40);
    nest->ExistCat = false;
    // One level down, but not below 1, so that the nest survives the hit and can breathe
    // afterwards. A nest of level 3 goes to 2 and plays "reduce_3_2_cat", then "breath_2".
    const std::int32_t level = std::max(nest->ItemLevel() - 1, 1);
    nest->setItemLevel(level);
    // Only sounds of the hit count from here on; the animations are kept, as their names are
    // different for each step.
    ewatch.sounds.clear();
    match(nestItem, MatchTypeEnum::MatchType_Normal);
    EXPECT_FALSE(view->_hasCat);
    // The "_cat" ending must still be there although ExistCat is already false: the view goes by
    // the cat it had, and clears its own flag in the same call.
    EXPECT_EQ(ewatch.countAnimations("spine:reduce_" + std::to_string(level + 1) + "_" +
                                     std::to_string(level) + "_cat"),
              1);
    EXPECT_TRUE(std::find(ewatch.sounds.begin(), ewatch.sounds.end(), "sfx_cat_disappear") !=
                ewatch.sounds.end());
    frames(40);
    EXPECT_EQ(ewatch.countAnimations("spine:breath_" + std::to_string(level)), 1)
        << "breathes without the cat";
}

// A view the pools hand out carries its battle's context; a view made outside the pools reads
// no battle even while one is up, and the context a view kept reads none once the battle is left.
TEST_F(ElementBusTest, AViewSpawnedByThePoolsGetsItsBattlesContext) {
    BattleManager& battle = enterLevel("mission_bowling_butter.json");
    const std::vector<ItemBase*> butter = itemsOf(ItemTypeEnum::ItemType_Butter);
    ASSERT_FALSE(butter.empty());
    auto* view = viewOf<ElementPieceBase>(butter.front());
    ASSERT_NE(view, nullptr);
    // A shared pointer, so the context can be read after the battle has been left, when the view
    // itself must not be touched.
    const BattleViewContextPtr context = view->SharedViewContext();
    EXPECT_EQ(context, battle.ViewContext());
    EXPECT_EQ(view->ViewContext().battle, &battle);
    EXPECT_NE(view->ViewContext().pools, nullptr);

    // The component is added straight to a node and so misses the step in which the pools hand
    // over the context. A running battle must not leak into it.
    plat::Node& loose = platform().scenes().activeScene().createRoot("Loose");
    EXPECT_EQ(loose.addComponent<ElementButter>().ViewContext().battle, nullptr);

    // Leaving the battle empties the shared context in place, so whoever still holds it sees null
    // and not an old address.
    battle.QuitGame();
    EXPECT_EQ(context->battle, nullptr);
    EXPECT_EQ(context->pools, nullptr);
}

// Two butter cells side by side share their edge corners; clearing one redraws them as the other's edge.
TEST_F(ElementBusTest, ButterCornersAreRedrawnWhenACellGoes) {
    enterLevel("mission_bowling_butter.json");
    auto* control = dynamic_cast<ElementButterControl*>(
        BattleManager::getInstance()->GetElementControl(ItemTypeEnum::ItemType_Butter));
    ASSERT_NE(control, nullptr);
    const std::vector<ItemBase*> butter = itemsOf(ItemTypeEnum::ItemType_Butter);
    ASSERT_FALSE(butter.empty());
    // The tile array is indexed by row first, and by corner, not by cell. A missing tile gives an
    // empty text, so the four names can be joined without a check at each call.
    auto spriteAt = [&](int column, int row) -> std::string {
        const PieceSprite* tile =
            control->TiledBlockArray()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        return tile != nullptr ? spriteName(tile->_sprite.get()) : "";
    };
    ItemBase* cell = butter.front();
    const int c = cell->Column;
    const int r = cell->Row;
    // A cell touches four corners: its own index and one further in column, row and both. The cell
    // at column 8 therefore reads index 9. Joined into one text, a change of a single corner is
    // enough to make a difference.
    const std::string before =
        spriteAt(c, r) + spriteAt(c + 1, r) + spriteAt(c, r + 1) + spriteAt(c + 1, r + 1);
    EXPECT_FALSE(before.empty());
    // Level 1 still counts as there, so the message must leave the tiles alone.
    cell->setItemLevel(1);
    match(cell, MatchTypeEnum::MatchType_Normal);
    EXPECT_EQ(spriteAt(c, r) + spriteAt(c + 1, r) + spriteAt(c, r + 1) + spriteAt(c + 1, r + 1), before)
        << "a cell hit but not gone keeps its tiles";
    // At level 0 the corners are drawn again for what is left around them: at least one of the
    // four must change or disappear.
    cell->setItemLevel(0);
    match(cell, MatchTypeEnum::MatchType_Normal);
    EXPECT_NE(spriteAt(c, r) + spriteAt(c + 1, r) + spriteAt(c, r + 1) + spriteAt(c + 1, r + 1), before);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(cell->ObjUUID()), nullptr)
        << "the view, which draws nothing, goes with the cell";
}

}  // namespace element_views_test
}  // namespace m3::test

namespace m3::test {
namespace element_views_test {

// Declared ahead because StartEffect takes the fixture, RestartCase holds a StartEffect, and the
// fixture in turn needs RestartCase as its parameter.
class ElementRestartTest;
// How a restart case puts its element in the middle of its effect.
using StartEffect = void (*)(ElementRestartTest& stage, ItemBase& item);

// start is a plain function pointer, so the lambdas in the table can capture nothing and get what
// they need through their two arguments.
struct RestartCase {
    const char* name;
    const char* level;
    ItemTypeEnum kind;
    StartEffect start;
    // Must end inside the effect. Too many frames and the restart would find nothing left to drop,
    // and the test would pass without testing.
    int framesIn;  // frames of the effect before the restart
};

class ElementRestartTest : public ElementBusTest, public testing::WithParamInterface<RestartCase> {
public:
    // Public doors to the protected match, post and itemsOf, since the lambdas of kRestarts are
    // not members of the fixture.
    void hit(ItemBase& item, MatchTypeEnum kind) { match(&item, kind); }
    void send(ItemTypeEnum kind, MsgDispatchType type, const MsgBase& msg) { post(kind, type, msg); }
    std::vector<ItemBase*> all(ItemTypeEnum kind) { return itemsOf(kind); }

protected:
    // A single-cell item has no parts and is taken as it is. Null when the level does not hold the
    // kind; the test asserts on that.
    ItemBase* firstReal(ItemTypeEnum kind) {
        for (ItemBase* item : itemsOf(kind)) {
            const auto* part = dynamic_cast<const ItemMultiLink*>(item);
            if (part == nullptr || part->isReality()) return item;
        }
        return nullptr;
    }
    // Every element of the board, real cells only, with the view the registry holds for it.
    void expectOneViewPerItem() {
        BattleManager& battle = *BattleManager::getInstance();
        std::set<std::uint64_t> registered;
        for (std::uint64_t id : battle.ElementObjectIds())
            EXPECT_TRUE(registered.insert(id).second) << "view registered twice: " << id;
        // What the engine has on the board now: pieces and items, with the parts of multi-cell
        // items included. It may hold more ids than there are views, since the check below runs
        // from view to object.
        std::set<std::uint64_t> held;
        GameDirector& director = GameDirector::getInstance();
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 9; ++row) {
                if (Pieces* piece = director.piecesAtColumnRow(column, row)) held.insert(piece->ObjUUID());
                if (MatchItem* items = director.itemsAtColumnRow(column, row))
                    for (ItemBase* item : items->getWholeItems())
                        if (item != nullptr) held.insert(item->ObjUUID());
            }
        // An id that is registered but not held belongs to an object of the old board that the
        // restart should have taken along.
        for (std::uint64_t id : registered)
            EXPECT_TRUE(held.contains(id)) << "a view of a gone object: " << id;
        // The other direction, for the kinds of the table only: each real item must have a view of
        // its class, or none in the case of the cat.
        for (const KindRow& row : kKinds) {
            for (ItemBase* item : itemsOf(row.kind)) {
                const auto* part = dynamic_cast<const ItemMultiLink*>(item);
                if (part != nullptr && !part->isReality()) continue;
                SCOPED_TRACE(static_cast<int>(row.kind));
                EXPECT_TRUE(row.isView(battle.GetElementObject(item->ObjUUID())))
                    << "item " << item->ObjUUID();
            }
        }
    }
};

// A restart inside each kind's effect drops what the effect had out (flights, pins, links, trays,
// tiles, covered pieces), draws the board again from the engine with one view per item, and
// nothing of the old effect reaches the bus afterwards.
TEST_P(ElementRestartTest, ARestartInsideTheEffectLeavesOneViewPerItemAndNothingStray) {
    const RestartCase& c = GetParam();
    enterLevel(c.level);
    // Effects that fly need a target to fly to. A kind that has no row in the table gets none.
    for (const KindRow& row : kKinds)
        if (row.kind == c.kind) targetIcon(row.mission);
    listenAll();
    frames(2);
    // The pools' count for a board at rest, taken before the effect. The same level drawn again
    // must come back to this number exactly.
    const std::size_t atRest = pools().SpawnedCount(false);
    ItemBase* item = firstReal(c.kind);
    ASSERT_NE(item, nullptr) << "the level holds the kind";
    c.start(*this, *item);
    frames(c.framesIn);
    BattleManager::getInstance()->RestartGame();
    // Cleared after the restart, so messages the effect sent in its own time are forgiven; one
    // that comes later is from a call that was not dropped.
    bus.events.clear();
    frames(2);
    // Looked at twice: here for what the restart itself left, and again after four seconds for
    // what an old delayed call may have done to the new board.
    expectOneViewPerItem();
    frames(240);  // long past every flight, pin, breath and delayed call of the old effect
    // The text after << is built only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(bus.events.empty()) << bus.events.front();
    expectOneViewPerItem();
    EXPECT_EQ(pools().SpawnedCount(false), atRest) << "the same board as before, nothing stray";
}

using T = ElementRestartTest;
// Each row puts its item into the state the engine would leave, sends the message and gives the
// number of frames to wait. The 40 of the bear are 0.67 s, past its 0.5 s start and in the middle
// of its flight.
const RestartCase kRestarts[] = {
    {"BearUnderIce", "elem_bear_under_ice.json", I::ItemType_BearBottomIce,
     [](T& s, ItemBase& bear) { s.hit(bear, MatchTypeEnum::MatchType_Normal); }, 40},
    {"Bowling", "elem_bowling.json", I::ItemType_Bowling,
     [](T& s, ItemBase& box) {
         // Fifteen frames are 0.25 s. With pins 0.1 s apart, the ones delayed by 0.3 s and more
         // are still waiting when the restart comes.
         box.setItemLevel(0);
         s.hit(box, MatchTypeEnum::MatchType_Drill);
     },
     15},
    {"CupHolder", "mission_wood_box_cups.json", I::ItemType_CupHolder,
     [](T& s, ItemBase& first) {
         // The cup handed in only names the group. Its cups are hit first and the group message
         // follows, the order the tray's own test uses as well.
         const std::int32_t group = static_cast<ItemCupHolder&>(first).GroupID;
         for (ItemBase* cup : s.all(I::ItemType_CupHolder))
             if (static_cast<ItemCupHolder*>(cup)->GroupID == group)
                 s.hit(*cup, MatchTypeEnum::MatchType_Normal);
         MsgCupHolderBroken broken;
         broken.groupID = group;
         s.send(I::ItemType_CupHolder, MsgDispatchType::Msg_CupHolderBroken, broken);
     },
     10},
    {"CollectionCreator", "elem_collection_creator.json", I::ItemType_CollectionCreator,
     [](T& s, ItemBase& creator) {
         // No collectables left makes it the last production. The 20 frames are 0.33 s, so the
         // sound due at 0.6 s is still pending and must be dropped.
         static_cast<ItemCollectionCreator&>(creator).setRemainCollectionCreateNum(0);
         MsgCollectionCreate produce;
         produce.itemCC = static_cast<ItemCollectionCreator*>(&creator);
         s.send(I::ItemType_CollectionCreator, MsgDispatchType::Msg_ItemCollectionCreate, produce);
     },
     20},
    {"ColourStone", "mission_colour_stones.json", I::ItemType_ColourStone,
     [](T& s, ItemBase& stone) {
         // From the file's level straight to 0, so that the bursts are out in the pools when the
         // restart comes.
         stone.setItemLevel(0);
         s.hit(stone, MatchTypeEnum::MatchType_Drill);
     },
     5},
    {"CeramicTile", "mission_ceramic_dog_food.json", I::ItemType_CeramicTile,
     [](T& s, ItemBase& tile) {
         // The tile's view goes within the hit; the restart has to bring it back for the engine's
         // new item.
         tile.setItemLevel(0);
         s.hit(tile, MatchTypeEnum::MatchType_Normal);
     },
     5},
    {"CatNest", "elem_cat.json", I::ItemType_CatNest,
     [](T& s, ItemBase& nest) {
         // The flag comes before the message, as in the cat's own test. Ten frames stop the cat
         // during its entry, which that test gives 40.
         static_cast<ItemCatNest&>(nest).ExistCat = true;
         MsgCatAppear appear;
         appear.itemCatNest = static_cast<ItemCatNest*>(&nest);
         s.send(I::ItemType_CatNest, MsgDispatchType::Msg_CatAppear, appear);
     },
     10},
    {"Chocolate", "elem_chocolate.json", I::ItemType_Chocolate,
     [](T& s, ItemBase& source) {
         // One chocolate stands for both source and newcomer, which is enough to start the spread.
         // The loops rely on beCoveredPieces being null in a fresh message and stop at the first
         // piece found.
         MsgChocolateSpread spread;
         spread.sourceItem = &source;
         spread.newChocolate = &source;
         for (int column = 0; column < 9 && spread.beCoveredPieces == nullptr; ++column)
             for (int row = 0; row < 9 && spread.beCoveredPieces == nullptr; ++row)
                 spread.beCoveredPieces = GameDirector::getInstance().piecesAtColumnRow(column, row);
         // After ten frames the covered piece's view is still waiting for the spread to end, so
         // the restart must deal with it too.
         s.send(I::ItemType_Chocolate, MsgDispatchType::Msg_ChocolateSpread, spread);
     },
     10},
    {"ChocolateMachine", "mission_chocolate_all.json", I::ItemType_ChocMachine,
     [](T& s, ItemBase& machine) {
         MsgChocolateSpread spread;
         spread.sourceItem = &machine;
         std::vector<ItemBase*> chocolate = s.all(I::ItemType_Chocolate);
         // A level with no chocolate on the board yet would leave front() without an element, so
         // the machine takes its place.
         spread.newChocolate = chocolate.empty() ? &machine : chocolate.front();
         for (int column = 0; column < 9 && spread.beCoveredPieces == nullptr; ++column)
             for (int row = 0; row < 9 && spread.beCoveredPieces == nullptr; ++row)
                 spread.beCoveredPieces = GameDirector::getInstance().piecesAtColumnRow(column, row);
         // Sent to the machine's control, which handles the same message as the chocolate's but in
         // its own code.
         s.send(I::ItemType_ChocMachine, MsgDispatchType::Msg_ChocolateSpread, spread);
     },
     10},
    {"Butter", "mission_bowling_butter.json", I::ItemType_Butter,
     [](T& s, ItemBase& cell) {
         // The cell's corners are redrawn by the hit; after the restart the tiles must match the
         // full board, with no object more than at rest.
         cell.setItemLevel(0);
         s.hit(cell, MatchTypeEnum::MatchType_Normal);
     },
     5},
};

// The row's name ends the test's name, so names must be unique and without spaces or signs.
INSTANTIATE_TEST_SUITE_P(Kinds, ElementRestartTest, testing::ValuesIn(kRestarts),
                         [](const testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

}  // namespace element_views_test
}  // namespace m3::test
