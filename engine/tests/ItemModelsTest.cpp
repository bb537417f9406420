// Construction defaults, answers and hit rules of the board element models.
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/items/ItemBearInHoney.h"
#include "engine/items/ItemBlackCandy.h"
#include "engine/items/ItemBowling.h"
#include "engine/items/ItemButter.h"
#include "engine/items/ItemCat.h"
#include "engine/items/ItemCatNest.h"
#include "engine/items/ItemCeramicTile.h"
#include "engine/items/ItemChocMachine.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemCollectionCreator.h"
#include "engine/items/ItemCollectionHole.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemCupHolder.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemDogFood.h"
#include "engine/items/ItemDoubleBox.h"
#include "engine/items/ItemDrill.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemFruitDish.h"
#include "engine/items/ItemHardStone.h"
#include "engine/items/ItemHoney.h"
#include "engine/items/ItemIceBox.h"
#include "engine/items/ItemIceBrick.h"
#include "engine/items/ItemIceCake.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/items/ItemJam.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemJellyCake.h"
#include "engine/items/ItemLamp.h"
#include "engine/items/ItemMagicBox.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/items/ItemMailBox.h"
#include "engine/items/ItemMarshmallowLump.h"
#include "engine/items/ItemMarshmallowNet.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/items/ItemMushroom.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemPoppingCandy.h"
#include "engine/items/ItemPotion.h"
#include "engine/items/ItemRoadFinal.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/items/ItemSafeBox.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/items/ItemTransBoard.h"
#include "engine/items/ItemTransmit.h"
#include "engine/items/ItemVine.h"
#include "engine/items/ItemWhiteChoc.h"
#include "engine/items/ItemWoodBox.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace m3 {
namespace item_models_test {

using C = MatchConfig;
using Make = std::function<std::unique_ptr<ItemBase>(MatchUUIDCreator&)>;

// Returns a factory instead of a model, so the case tables can list constructor arguments before
// an id creator is at hand. Calling the factory builds a fresh T from the id creator followed by
// the stored arguments.
template <class T, class... Args>
Make make(Args... args) {
    // The arguments are captured by copy because the lambda outlives this call, and references to
    // the parameters would dangle. The id creator comes in by reference at call time, so models
    // built in one test draw on the same creator.
    return
        [=](MatchUUIDCreator& ids) -> std::unique_ptr<ItemBase> { return std::make_unique<T>(ids, args...); };
}

// Every score and time setting gets its own value, so a model reading the wrong one is caught.
class ItemModelsTest : public testing::Test {
protected:
    // Runs after the members are built, so context_ already exists, and before the test body, so a
    // model built there finds the settings in place. Values written here are what the tables
    // compare against through config().
    ItemModelsTest() {
        MatchConfig& c = context_.config();
        // The first field gets 1001 and the last of the 24 gets 1024. None is 0, so a table row
        // that expects no score cannot pass by reading one of these fields.
        int score = 1000;
        // Walks pointers to members, so one loop can write many differently named fields. A score
        // setting that a table row names has to be listed here too; otherwise it keeps its default
        // and may equal another one.
        for (int C::*field : {&C::Cof_Score_Common,
                              &C::Cof_Score_ItemSnowCake,
                              &C::Cof_Score_ItemHardStone,
                              &C::Cof_Score_ItemLamp,
                              &C::Cof_Score_ItemVine,
                              &C::Cof_Score_ItemIceBrick,
                              &C::Cof_Score_ItemChocolate,
                              &C::Cof_Score_ItemFly,
                              &C::Cof_Score_ItemIceBox,
                              &C::Cof_Score_ItemIceCake,
                              &C::Cof_Score_ItemEgg,
                              &C::Cof_Score_ItemColourStone,
                              &C::Cof_Score_ItemBearBottomIce,
                              &C::Cof_Score_BearInHoney,
                              &C::Cof_Score_ItemJellyCake,
                              &C::Cof_Score_ItemMagicBox,
                              &C::Cof_Score_ItemMarshmallow,
                              &C::Cof_Score_ItemMailBox,
                              &C::Cof_Score_ItemSafeBox,
                              &C::Cof_Score_ItemPotion,
                              &C::Cof_Score_ItemCatNest,
                              &C::Cof_Score_ItemCat,
                              &C::Cof_Score_ItemCollectionCreate,
                              &C::Cof_Score_ItemCupHolder}) {
            // The increment comes before the write, so Cof_Score_Common becomes 1001 and
            // Cof_Score_ItemSnowCake 1002.
            c.*field = ++score;
        }
        // The 43 times run from 1.0 to 22.0 in steps of one half. Such steps are exact in a float,
        // so the values stay distinct and EXPECT_FLOAT_EQ can tell neighbours apart.
        float seconds = 1.0f;
        // Position in this list fixes the value: Cof_MatchTime_ItemIceCake gets 1.0,
        // Cof_MatchTime_ItemSnowCake 1.5 and Cof_Time_CatHide, the last, 22.0. The tests name the
        // fields and not the numbers, so entries can be added or moved freely.
        for (float C::*field : {&C::Cof_MatchTime_ItemIceCake,
                                &C::Cof_MatchTime_ItemSnowCake,
                                &C::Cof_MatchTime_ItemLamp,
                                &C::Cof_MatchTime_ItemChocolate,
                                &C::Cof_MatchTime_ItemColourStone,
                                &C::Cof_MatchTime_ItemIceBrick,
                                &C::Cof_MatchTime_ItemBlackCandy,
                                &C::Cof_MatchTime_ItemHardStone,
                                &C::Cof_MatchTime_ItemVine,
                                &C::Cof_MatchTime_ItemHoney,
                                &C::Cof_MatchTime_ItemFly,
                                &C::Cof_MatchTime_ItemMarshmallow_Lump,
                                &C::Cof_MatchTime_ItemMarshmallow_Net,
                                &C::Cof_MatchTime_ItemFence,
                                &C::Cof_MatchTime_ItemFruitDish,
                                &C::Cof_MatchTime_ItemMushroom,
                                &C::Cof_MatchTime_ItemIceBox,
                                &C::Cof_MatchTime_ItemSafeBox,
                                &C::Cof_MatchTime_ItemCatNest,
                                &C::Cof_MatchTime_ItemMailBox,
                                &C::Cof_MatchTime_ItemPotion,
                                &C::Cof_MatchTime_ItemCollectionCreate,
                                &C::Cof_MatchTime_ItemDrill,
                                &C::Cof_MatchTime_ItemPoppingCandy,
                                &C::Cof_MatchTime_ItemCupHolder,
                                &C::Cof_MatchTime_ItemBowlingBox,
                                &C::Cof_MatchTime_ItemBowlingDoor,
                                &C::Cof_MatchTime_ItemButter,
                                &C::Cof_MatchTime_ItemCeramicTile,
                                &C::Cof_MatchTime_ItemDogFood,
                                &C::Cof_MatchTime_ItemIceCrusher,
                                &C::Cof_MatchRecoverTime_Egg,
                                &C::Cof_MatchRecoverTime_RocketShell,
                                &C::Cof_MatchRecoverTime_PoppingCandy,
                                &C::Cof_MatchRecoverTime_MagicStone,
                                &C::Cof_MatchRecoverTime_MagicBox,
                                &C::Cof_MatchRecoverTime_JellyCake,
                                &C::Cof_MatchRecoverTime_FruitDish,
                                &C::Cof_MatchRecoverTime_JellyBomb,
                                &C::Cof_MatchRecoverTime_DogFood,
                                &C::Cof_MagicBoxWaitStrikeTime,
                                &C::Cof_RocketShellWaitLuanchTime,
                                &C::Cof_Time_CatHide}) {
            // Here the write comes before the step, unlike the scores above, so the starting value
            // itself is used.
            c.*field = seconds;
            seconds += 0.5f;
        }
    }

    // Hands out the same object the constructor filled, but read-only, so a test cannot change a
    // setting by accident halfway through.
    const MatchConfig& config() const { return context_.config(); }

    // Builds a 2x2 element the factory's way: main part, then corners 2, 3, 4 linked in order.
    template <class T, class MakePart>
    std::array<T*, 4> square(MakePart makePart) {
        // Value-initialised to null pointers. Slot 0 is the main part and is filled first, because
        // the other three need its address.
        std::array<T*, 4> parts{};
        // The corners run clockwise, so index 2 is the right bottom and index 3 the left bottom.
        // Tests that think in reading order have to swap those two, as the potion test does.
        const std::array corners{
            SquareCornerTypeEnum::SquareCorner_LeftTop, SquareCornerTypeEnum::SquareCorner_RightTop,
            SquareCornerTypeEnum::SquareCorner_RightBottom, SquareCornerTypeEnum::SquareCorner_LeftBottom};
        for (std::size_t i = 0; i < 4; ++i) {
            // A null main pointer marks the part that is to be the main one; the later parts get
            // parts[0]. The callback decides what else goes into the constructor, such as a
            // different level for the main part.
            auto part = makePart(i == 0 ? nullptr : parts[0], corners[i]);
            // The raw pointer is taken before the move below empties the unique_ptr. It stays
            // valid afterwards, since moving ownership does not move the object, even when owned_
            // grows and reallocates.
            parts[i] = part.get();
            // Ownership goes to the fixture, so the returned pointers live until the test object
            // is destroyed.
            owned_.push_back(std::move(part));
        }
        // Linking waits until all four parts exist. The order matters: a later test expects the
        // main part at index 0 of the full list and the fourth corner at index 3.
        for (std::size_t i = 1; i < 4; ++i) {
            parts[0]->addLinkedObject(*parts[i]);
        }
        return parts;
    }

    // Does for single parts what square does for a whole 2x2 element: the fixture takes ownership
    // and the test works with a plain reference. Used for elements built from another number of
    // cells.
    template <class T>
    T& keep(std::unique_ptr<T> item) {
        // Bound before the move, because afterwards item is null and dereferencing it would be
        // undefined.
        T& ref = *item;
        owned_.push_back(std::move(item));
        return ref;
    }

    // Declaration order is a rule here. Members are destroyed in reverse, so the owned models go
    // first, then the id creator, then the scope, and the context last; moving owned_ above the
    // others would let models outlive them.
    EngineContext context_;
    // Bound to context_ for the whole life of the fixture. The tests never pass context_ to a
    // model, yet they expect models to carry its settings, so the scope has to be open before the
    // first model is built.
    EngineContext::Scope scope_{context_};
    MatchUUIDCreator ids_;
    // Holds base pointers, so parts of different kinds can share one list. Tests that need a model
    // to die early keep it out of here and own it themselves.
    std::vector<std::unique_ptr<ItemBase>> owned_;
};

// ---- Construction: kind, layer, level, flags, score ----

enum Flag : unsigned { Occupy = 1, NoMatch = 2, Trans = 4, Drop = 8, Swap = 16, Multi = 32 };

// One expected result of construction. Rows fill the fields by position, so a new field belongs at
// the end or needs every row updated.
struct ConstructCase {
    const char* name;
    Make make;
    ItemTypeEnum itemType;
    MyElement element;
    // For kinds whose constructor takes a level this repeats the argument. Others have a fixed
    // start, such as 8 for JellyBomb and 6 for Bowling, and CollectionCreator built with 3 is
    // expected at 4.
    std::int32_t level;
    OrderTypeEnum order;
    // An OR of Flag bits. Honey, for example, is 1 + 4 + 8 + 16 + 2 = 31, and 0 means that all six
    // properties must be false.
    unsigned flags;
    int C::*score;  // null: 0
};

// Builds a fresh model per row and compares its public state with the row. Both set and cleared
// flags are checked, so a property that is wrongly on fails just like one that is missing.
TEST_F(ItemModelsTest, EveryModelConstructsWithItsKindLayerLevelFlagsAndScore) {
    using I = ItemTypeEnum;
    using E = MyElement;
    using O = OrderTypeEnum;
    // Rows for 2x2 kinds build one lone main part: main pointer null, corner left top, nothing
    // linked. That is enough here, since these properties are read from the main part itself.
    const auto LT = SquareCornerTypeEnum::SquareCorner_LeftTop;
    const auto A = PiecesType::PiecesType_A;
    // Some rows share a setting on purpose: WoodBox expects the snow cake score, Chocolate and
    // WhiteChoc one chocolate score, and the two marshmallow kinds one marshmallow score. Changing
    // such a setting therefore touches more than one kind.
    const ConstructCase cases[] = {
        {"IceCake", make<ItemIceCake>(2), I::ItemType_IceCake, E::Ele_Ice, 2, O::OrderType_Bottom, 0,
         &C::Cof_Score_ItemIceCake},
        {"CeramicTile", make<ItemCeramicTile>(2), I::ItemType_CeramicTile, E::Ele_CeramicTile, 2,
         O::OrderType_Bottom, 0, &C::Cof_Score_Common},
        {"SnowCake", make<ItemSnowCake>(3), I::ItemType_Snow, E::Ele_Snow, 3, O::OrderType_Pieces, Occupy,
         &C::Cof_Score_ItemSnowCake},
        {"WoodBox", make<ItemWoodBox>(3), I::ItemType_WoodBox, E::Ele_WoodBox, 3, O::OrderType_Pieces, Occupy,
         &C::Cof_Score_ItemSnowCake},
        {"HardStone", make<ItemHardStone>(2), I::ItemType_HardStone, E::Ele_HardStone, 2, O::OrderType_Pieces,
         Occupy, &C::Cof_Score_ItemHardStone},
        {"ColourStone", make<ItemColourStone>(2, A), I::ItemType_ColourStone, E::Ele_ColourStone, 2,
         O::OrderType_Pieces, Occupy, &C::Cof_Score_ItemColourStone},
        {"WhiteChoc", make<ItemWhiteChoc>(1), I::ItemType_WhiteChoc, E::Ele_WhiteChoc, 1, O::OrderType_Pieces,
         Occupy | Trans, &C::Cof_Score_ItemChocolate},
        {"Chocolate", make<ItemChocolate>(1), I::ItemType_Chocolate, E::Ele_Chocolate, 1, O::OrderType_Pieces,
         Occupy | Trans, &C::Cof_Score_ItemChocolate},
        {"ChocMachine", make<ItemChocMachine>(3, 4), I::ItemType_ChocMachine, E::Ele_ChocMachine, 1,
         O::OrderType_Pieces, Occupy | Trans, nullptr},
        {"PoppingCandy", make<ItemPoppingCandy>(2), I::ItemType_PoppingCandy, E::Ele_PoppingCandy, 2,
         O::OrderType_Pieces, Occupy, nullptr},
        {"MagicStone", make<ItemMagicStone>(1, DirectionTypeEnum::Direction_Top), I::ItemType_MagicStone,
         E::Ele_MagicStone, 1, O::OrderType_Pieces, Occupy, nullptr},
        {"IceBrick", make<ItemIceBrick>(2), I::ItemType_IceBrick, E::Ele_IceBrick, 2, O::OrderType_Top,
         Occupy | Drop | Swap | NoMatch, &C::Cof_Score_ItemIceBrick},
        {"Butter", make<ItemButter>(2), I::ItemType_Butter, E::Ele_Butter, 2, O::OrderType_Top,
         Swap | NoMatch, &C::Cof_Score_Common},
        {"Vine", make<ItemVine>(2), I::ItemType_Vine, E::Ele_Vine, 2, O::OrderType_Top, Drop | Swap,
         &C::Cof_Score_ItemVine},
        {"IceBox", make<ItemIceBox>(2), I::ItemType_IceBox, E::Ele_IceBox, 2, O::OrderType_Top, Swap,
         &C::Cof_Score_ItemIceBox},
        {"DoubleBox", make<ItemDoubleBox>(3, 4), I::ItemType_DoubleBox, E::Ele_DoubleBox, 1,
         O::OrderType_None, 0, nullptr},
        {"Jam", make<ItemJam>(3, 4), I::ItemType_Jam, E::Ele_Jam, 1, O::OrderType_None, 0, nullptr},
        {"RoadFinal", make<ItemRoadFinal>(3, 4), I::ItemType_RoadFinal, E::Ele_RoadFinal, 0,
         O::OrderType_None, 0, nullptr},
        {"CollectionHole", make<ItemCollectionHole>(3, 4), I::ItemType_CollectionHole, E::Ele_CollectOut, 0,
         O::OrderType_None, 0, nullptr},
        {"MarshmallowLump", make<ItemMarshmallowLump>(1), I::ItemType_Marshmallow_Lump,
         E::Ele_Marshmallow_Lump, 1, O::OrderType_Bottom, Trans, &C::Cof_Score_ItemMarshmallow},
        {"MarshmallowNet", make<ItemMarshmallowNet>(1), I::ItemType_Marshmallow_Net, E::Ele_Marshmallow_Net,
         1, O::OrderType_Top, Trans | Drop | Swap, &C::Cof_Score_ItemMarshmallow},
        {"Honey", make<ItemHoney>(2), I::ItemType_Honey, E::Ele_Honey, 2, O::OrderType_Top,
         Occupy | Trans | Drop | Swap | NoMatch, nullptr},
        {"BearInHoney", make<ItemBearInHoney>(1), I::ItemType_BearInHoney, E::Ele_BearInHoney, 1,
         O::OrderType_Pieces, Occupy | Trans, &C::Cof_Score_BearInHoney},
        {"BlackCandy", make<ItemBlackCandy>(2), I::ItemType_BlackCandy, E::Ele_BlackCandy, 2,
         O::OrderType_Pieces, Occupy, nullptr},
        {"Mushroom", make<ItemMushroom>(3), I::ItemType_Mushroom, E::Ele_Mushroom, 3, O::OrderType_Pieces,
         Occupy | Trans, nullptr},
        {"CatNest", make<ItemCatNest>(2, true), I::ItemType_CatNest, E::Ele_CatNest, 2, O::OrderType_Pieces,
         Occupy | Trans, &C::Cof_Score_ItemCatNest},
        {"Cat", make<ItemCat>(), I::ItemType_Cat, E::Ele_Cat, 1, O::OrderType_None, Trans,
         &C::Cof_Score_ItemCat},
        {"DogFood", make<ItemDogFood>(2), I::ItemType_DogFood, E::Ele_DogFood, 2, O::OrderType_Pieces,
         Occupy | Trans, &C::Cof_Score_Common},
        {"MailBox", make<ItemMailBox>(2), I::ItemType_MailBox, E::Ele_MailBox, 2, O::OrderType_Pieces,
         Occupy | Trans, &C::Cof_Score_ItemMailBox},
        {"CupHolder", make<ItemCupHolder>(2, 7), I::ItemType_CupHolder, E::Ele_CupHolder, 2,
         O::OrderType_Pieces, Occupy, &C::Cof_Score_ItemCupHolder},
        {"Lamp", make<ItemLamp>(1), I::ItemType_Lamp, E::Ele_Lamp, 1, O::OrderType_Pieces, Occupy | Trans,
         &C::Cof_Score_ItemLamp},
        {"Egg", make<ItemEgg>(3, 4, 2), I::ItemType_Egg, E::Ele_Egg, 2, O::OrderType_Pieces, Occupy | Trans,
         &C::Cof_Score_ItemEgg},
        {"MagicBox", make<ItemMagicBox>(2), I::ItemType_MagicBox, E::Ele_MagicBox, 2, O::OrderType_Pieces,
         Occupy | Trans, &C::Cof_Score_ItemMagicBox},
        {"RocketShell", make<ItemRocketShell>(2, PlaceTypeEnum::Place_Horizontal), I::ItemType_RocketShell,
         E::Ele_RocketShell, 2, O::OrderType_Pieces, Occupy, nullptr},
        {"Fly", make<ItemFly>(2), I::ItemType_Fly, E::Ele_Fly, 2, O::OrderType_Top, Swap | NoMatch,
         &C::Cof_Score_ItemFly},
        {"Fence", make<ItemFence>(3, 4, 2, CoordinateInt{1, 0}), I::ItemType_Fence, E::Ele_Fence, 2,
         O::OrderType_None, 0, nullptr},
        {"Curtain", make<ItemCurtain>(3, 4, 2, 2, A, 5), I::ItemType_Curtain, E::Ele_Curtain, 1,
         O::OrderType_None, 0, nullptr},
        {"TransBoard", make<ItemTransBoard>(3, 4, 1, 5, 6), I::ItemType_TransBoard, E::Ele_TransBoard, 0,
         O::OrderType_None, 0, nullptr},
        {"TransmitIn", make<ItemTransmit>(3, 4, 5, 6, ItemTransmitTypeEnum::TransmitType_In),
         I::ItemType_Transmit, E::Ele_Transmit_In, 0, O::OrderType_None, 0, nullptr},
        {"TransmitOut", make<ItemTransmit>(5, 6, 3, 4, ItemTransmitTypeEnum::TransmitType_Out),
         I::ItemType_Transmit, E::Ele_Transmit_Out, 0, O::OrderType_None, 0, nullptr},
        {"PiecesCreate", make<ItemPiecesCreate>(3, 4), I::ItemType_PiecesCreate, E::Ele_PiecesCreate, 0,
         O::OrderType_None, 0, nullptr},
        {"BearBottomIce", make<ItemBearBottomIce>(2), I::ItemType_BearBottomIce, E::Ele_BearBottomIce, 2,
         O::OrderType_None, 0, &C::Cof_Score_ItemBearBottomIce},
        {"JellyCake", make<ItemJellyCake>(static_cast<ItemJellyCake*>(nullptr), LT), I::ItemType_JellyCake,
         E::Ele_JellyCake, 2, O::OrderType_Pieces, Occupy | Multi, &C::Cof_Score_ItemJellyCake},
        {"JellyBomb", make<ItemJellyBomb>(static_cast<ItemJellyBomb*>(nullptr), LT), I::ItemType_JellyBomb,
         E::Ele_JellyBomb, 8, O::OrderType_Pieces, Occupy | Multi, nullptr},
        {"FruitDish", make<ItemFruitDish>(static_cast<ItemFruitDish*>(nullptr), LT), I::ItemType_FruitDish,
         E::Ele_FruitDish, 8, O::OrderType_Pieces, Occupy | Multi, nullptr},
        {"SafeBox", make<ItemSafeBox>(static_cast<ItemSafeBox*>(nullptr), 5, LT), I::ItemType_SafeBox,
         E::Ele_SafeBox, 5, O::OrderType_Pieces, Occupy | Multi, &C::Cof_Score_ItemSafeBox},
        {"Bowling", make<ItemBowling>(static_cast<ItemBowling*>(nullptr), LT), I::ItemType_Bowling,
         E::Ele_Bowling, 6, O::OrderType_Pieces, Occupy | Multi, &C::Cof_Score_Common},
        {"Potion", make<ItemPotion>(static_cast<ItemPotion*>(nullptr), LT), I::ItemType_Potion, E::Ele_Potion,
         4, O::OrderType_Pieces, Occupy | Multi, &C::Cof_Score_ItemPotion},
        {"CollectionCreator", make<ItemCollectionCreator>(static_cast<ItemCollectionCreator*>(nullptr), 3),
         I::ItemType_CollectionCreator, E::Ele_CollectionCreator, 4, O::OrderType_Pieces, Occupy | Multi,
         &C::Cof_Score_ItemCollectionCreate},
        {"Drill",
         make<ItemDrill>(static_cast<ItemDrill*>(nullptr), DirectionTypeEnum::Direction_Right, A, 5, 1),
         I::ItemType_Drill, E::Ele_Drill, 1, O::OrderType_Pieces, Occupy | Multi, nullptr},
        {"IceCrusher",
         make<ItemIceCrusher>(static_cast<ItemIceCrusher*>(nullptr), DirectionTypeEnum::Direction_Right, 3),
         I::ItemType_IceCrusher, E::Ele_IceCrusher, 3, O::OrderType_Pieces, Occupy | Multi,
         &C::Cof_Score_Common},
    };
    for (const ConstructCase& c : cases) {
        // Adds the row name to a failure message, as the expectations below are the same for all
        // rows and would not tell which model failed.
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ItemBase> item = c.make(ids_);
        EXPECT_EQ(item->BlockType, BlockTypeEnum::Block_Item);
        EXPECT_EQ(item->ItemType, c.itemType);
        EXPECT_EQ(item->ElementType(), c.element);
        EXPECT_EQ(item->ItemLevel(), c.level);
        EXPECT_EQ(item->OrderType(), c.order);
        // The parentheses are needed in these flag checks: != binds tighter than &, so without
        // them the mask would be compared with 0 first.
        EXPECT_EQ(item->IsOccupyTerrain, (c.flags & Occupy) != 0);
        EXPECT_EQ(item->IsForbidPiecesNormalMatch, (c.flags & NoMatch) != 0);
        EXPECT_EQ(item->EnableWithTransBoard, (c.flags & Trans) != 0);
        EXPECT_EQ(item->IsForbidPiecesDrop(), (c.flags & Drop) != 0);
        EXPECT_EQ(item->IsForbidPiecesSwap(), (c.flags & Swap) != 0);
        EXPECT_EQ(item->IsMultiLinkItem, (c.flags & Multi) != 0);
        // The null test has to come first, as applying a null member pointer is undefined. With a
        // field given, c.score is resolved first and then applied to the config, so the IceCake
        // row reads Cof_Score_ItemIceCake.
        EXPECT_EQ(item->MatchBaseScore, c.score != nullptr ? config().*c.score : 0);
        // A new model must be idle in both respects, neither matching nor inside a recover window,
        // since the later hit tests start from that state.
        EXPECT_TRUE(item->isMatchStateNone());
        EXPECT_TRUE(item->isMatchRecoverStateNone());
    }
}

// Uses different numbers for column and row, own cell and partner cell, width and height, so a
// constructor that swaps two of its arguments fails here.
TEST_F(ItemModelsTest, CellMarkersAndFixturesTakeTheirCellAtConstruction) {
    const ItemDoubleBox box(ids_, 3, 4);
    // The own cell comes first and the partner cell second: this end sits at 5,6 and points to
    // 1,2.
    const ItemTransmit exit(ids_, 5, 6, 1, 2, ItemTransmitTypeEnum::TransmitType_Out);
    // The arguments are column 2, row 7, width 3, height 2, the collected colour and the count 9.
    const ItemCurtain curtain(ids_, 2, 7, 3, 2, PiecesType::PiecesType_B, 9);
    const ItemFence fence(ids_, 1, 2, 3, CoordinateInt{0, -1});
    EXPECT_TRUE(CoordinateInt(box.Column, box.Row).equal(3, 4));
    EXPECT_TRUE(CoordinateInt(exit.Column, exit.Row).equal(5, 6));
    EXPECT_TRUE(CoordinateInt(exit.PartnerColumn, exit.PartnerRow).equal(1, 2));
    EXPECT_EQ(exit.TransmitType, ItemTransmitTypeEnum::TransmitType_Out);
    EXPECT_TRUE(exit.IsShowOnChessboard);
    EXPECT_FALSE(exit.IsTransmiting);
    EXPECT_EQ(curtain.Width, 3);
    EXPECT_EQ(curtain.Height, 2);
    EXPECT_EQ(curtain.CollectType, PiecesType::PiecesType_B);
    EXPECT_EQ(curtain.CollectCount, 9);
    // The result is optional, so this comparison demands both that a direction is present and that
    // it has this value.
    EXPECT_EQ(fence.fenceDirectionType(), CoordinateInt(0, -1));
    EXPECT_EQ(fence.ItemLevel(), 3);
}

// ---- Answers at rest ----

struct AnswerCase {
    // Rows fill this struct by position, and seven bools in a row can be swapped without a compile
    // error. Keep the order of the fields and of the row values in step.
    const char* name;
    Make make;
    bool effect;            // itemNeedEffectMatch
    bool roundA;            // itemNeedPiecesRoundMatch(A)
    bool colourBombA;       // itemNeedEffectRoundMatch(Color, A)
    bool lineA;             // itemNeedEffectRoundMatch(Horizontal, A)
    // Holds the expected return value as it is, without inversion.
    bool noJam;             // getBreakJamSpread
    bool fish;              // isFishFirstMatchTarget
    bool attach;            // isAttachPieces
    float C::*matchTime;    // null: 0
    float C::*recoverTime;  // null: 0
};

// Asks freshly built models the questions without hitting them first. Kinds whose answer depends
// on level or colour have two rows: a ripe and an unripe mushroom, a full and an empty cup holder,
// a fly at level 1 and 2, and a stone of the asked colour and of another.
TEST_F(ItemModelsTest, EveryModelGivesItsAnswersAtRest) {
    const auto LT = SquareCornerTypeEnum::SquareCorner_LeftTop;
    const auto A = PiecesType::PiecesType_A;
    // The loop asks about colour A throughout. B is there for the colour stone that has to refuse,
    // which shows that the stone compares colours instead of accepting whatever comes.
    const auto B = PiecesType::PiecesType_B;
    // The two time columns may differ. PoppingCandy has separate match and recover settings,
    // IceBox has a match time but no recover time, and MagicStone the reverse. A null column
    // demands exactly 0, so a kind that starts using a setting has to be changed here as well.
    const AnswerCase cases[] = {
        {"IceCake", make<ItemIceCake>(2), true, false, false, false, false, false, false,
         &C::Cof_MatchTime_ItemIceCake, &C::Cof_MatchTime_ItemIceCake},
        {"CeramicTile", make<ItemCeramicTile>(2), true, false, false, false, false, false, false,
         &C::Cof_MatchTime_ItemCeramicTile, &C::Cof_MatchTime_ItemCeramicTile},
        {"SnowCake", make<ItemSnowCake>(2), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemSnowCake, &C::Cof_MatchTime_ItemSnowCake},
        {"WoodBox", make<ItemWoodBox>(2), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemSnowCake, &C::Cof_MatchTime_ItemSnowCake},
        {"HardStone", make<ItemHardStone>(2), true, false, false, false, true, true, false,
         &C::Cof_MatchTime_ItemHardStone, &C::Cof_MatchTime_ItemHardStone},
        {"ColourStoneOwnColour", make<ItemColourStone>(2, A), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemColourStone, &C::Cof_MatchTime_ItemColourStone},
        {"ColourStoneOtherColour", make<ItemColourStone>(2, B), true, false, false, false, true, true, false,
         &C::Cof_MatchTime_ItemColourStone, &C::Cof_MatchTime_ItemColourStone},
        {"WhiteChoc", make<ItemWhiteChoc>(1), true, true, true, true, true, true, false,
         &C::Cof_MatchTime_ItemChocolate, &C::Cof_MatchTime_ItemChocolate},
        {"Chocolate", make<ItemChocolate>(1), true, true, true, true, true, true, false,
         &C::Cof_MatchTime_ItemChocolate, &C::Cof_MatchTime_ItemChocolate},
        {"ChocMachine", make<ItemChocMachine>(0, 0), false, false, false, false, true, false, false, nullptr,
         nullptr},
        {"PoppingCandy", make<ItemPoppingCandy>(2), true, true, true, false, true, false, false,
         &C::Cof_MatchTime_ItemPoppingCandy, &C::Cof_MatchRecoverTime_PoppingCandy},
        {"MagicStone", make<ItemMagicStone>(2, DirectionTypeEnum::Direction_Left), true, true, false, false,
         true, false, false, nullptr, &C::Cof_MatchRecoverTime_MagicStone},
        {"IceBrick", make<ItemIceBrick>(2), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemIceBrick, &C::Cof_MatchTime_ItemIceBrick},
        {"Butter", make<ItemButter>(2), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemButter, &C::Cof_MatchTime_ItemButter},
        {"Vine", make<ItemVine>(2), true, false, false, false, false, true, false, &C::Cof_MatchTime_ItemVine,
         &C::Cof_MatchTime_ItemVine},
        {"IceBox", make<ItemIceBox>(2), true, false, false, false, true, true, true,
         &C::Cof_MatchTime_ItemIceBox, nullptr},
        {"DoubleBox", make<ItemDoubleBox>(0, 0), false, false, false, false, false, false, false, nullptr,
         nullptr},
        {"Jam", make<ItemJam>(0, 0), false, false, false, false, false, false, false, nullptr, nullptr},
        {"RoadFinal", make<ItemRoadFinal>(0, 0), false, false, false, false, false, false, false, nullptr,
         nullptr},
        {"CollectionHole", make<ItemCollectionHole>(0, 0), false, false, false, false, false, false, false,
         nullptr, nullptr},
        {"MarshmallowLump", make<ItemMarshmallowLump>(1), true, false, false, false, false, true, false,
         nullptr, &C::Cof_MatchTime_ItemMarshmallow_Lump},
        {"MarshmallowNet", make<ItemMarshmallowNet>(1), true, false, false, false, false, true, false,
         &C::Cof_MatchTime_ItemMarshmallow_Net, nullptr},
        {"Honey", make<ItemHoney>(2), true, true, true, true, true, true, false, &C::Cof_MatchTime_ItemHoney,
         &C::Cof_MatchTime_ItemHoney},
        {"BearInHoney", make<ItemBearInHoney>(1), false, false, false, false, false, false, false, nullptr,
         nullptr},
        {"BlackCandy", make<ItemBlackCandy>(2), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemBlackCandy, &C::Cof_MatchTime_ItemBlackCandy},
        {"MushroomUnripe", make<ItemMushroom>(2), true, true, true, true, true, true, false,
         &C::Cof_MatchTime_ItemMushroom, &C::Cof_MatchTime_ItemMushroom},
        {"MushroomRipe", make<ItemMushroom>(1), true, true, true, true, true, false, false,
         &C::Cof_MatchTime_ItemMushroom, &C::Cof_MatchTime_ItemMushroom},
        {"CatNest", make<ItemCatNest>(2, false), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemCatNest, &C::Cof_MatchTime_ItemCatNest},
        {"Cat", make<ItemCat>(), false, false, false, false, false, false, false, nullptr, nullptr},
        {"DogFood", make<ItemDogFood>(2), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemDogFood, &C::Cof_MatchRecoverTime_DogFood},
        {"MailBox", make<ItemMailBox>(2), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemMailBox, &C::Cof_MatchTime_ItemMailBox},
        {"CupHolder", make<ItemCupHolder>(2, 1), true, true, true, false, true, true, false,
         &C::Cof_MatchTime_ItemCupHolder, &C::Cof_MatchTime_ItemCupHolder},
        {"CupHolderEmpty", make<ItemCupHolder>(0, 1), true, true, true, false, true, false, false,
         &C::Cof_MatchTime_ItemCupHolder, &C::Cof_MatchTime_ItemCupHolder},
        {"Lamp", make<ItemLamp>(1), true, true, true, false, true, true, false, &C::Cof_MatchTime_ItemLamp,
         &C::Cof_MatchTime_ItemLamp},
        {"Egg", make<ItemEgg>(0, 0, 2), true, true, true, false, true, false, false, nullptr,
         &C::Cof_MatchRecoverTime_Egg},
        {"MagicBox", make<ItemMagicBox>(2), true, true, false, false, true, false, false, nullptr,
         &C::Cof_MatchRecoverTime_MagicBox},
        {"RocketShell", make<ItemRocketShell>(2, PlaceTypeEnum::Place_Vertical), true, true, false, false,
         true, false, false, nullptr, &C::Cof_MatchRecoverTime_RocketShell},
        {"FlyLevel1", make<ItemFly>(1), true, true, true, false, true, true, true, &C::Cof_MatchTime_ItemFly,
         nullptr},
        {"FlyLevel2", make<ItemFly>(2), true, false, false, false, true, true, true,
         &C::Cof_MatchTime_ItemFly, nullptr},
        {"Fence", make<ItemFence>(0, 0, 1, CoordinateInt{1, 0}), false, false, false, false, false, false,
         false, &C::Cof_MatchTime_ItemFence, nullptr},
        {"Curtain", make<ItemCurtain>(0, 0, 1, 1, A, 1), false, false, false, false, false, false, false,
         nullptr, nullptr},
        {"TransBoard", make<ItemTransBoard>(0, 0, 1, 1, 0), false, false, false, false, false, false, false,
         nullptr, nullptr},
        {"Transmit", make<ItemTransmit>(0, 0, 1, 1, ItemTransmitTypeEnum::TransmitType_In), false, false,
         false, false, false, false, false, nullptr, nullptr},
        {"PiecesCreate", make<ItemPiecesCreate>(0, 0), false, false, false, false, false, false, false,
         nullptr, nullptr},
        {"BearBottomIce", make<ItemBearBottomIce>(1), false, false, false, false, false, false, false,
         nullptr, nullptr},
        {"JellyCake", make<ItemJellyCake>(static_cast<ItemJellyCake*>(nullptr), LT), true, true, true, false,
         true, true, false, nullptr, &C::Cof_MatchRecoverTime_JellyCake},
        {"JellyBomb", make<ItemJellyBomb>(static_cast<ItemJellyBomb*>(nullptr), LT), true, true, false, false,
         true, true, false, nullptr, &C::Cof_MatchRecoverTime_JellyBomb},
        {"FruitDish", make<ItemFruitDish>(static_cast<ItemFruitDish*>(nullptr), LT), true, true, true, false,
         true, false, false, &C::Cof_MatchTime_ItemFruitDish, &C::Cof_MatchRecoverTime_FruitDish},
        {"SafeBox", make<ItemSafeBox>(static_cast<ItemSafeBox*>(nullptr), 3, LT), true, false, false, false,
         true, false, false, &C::Cof_MatchTime_ItemSafeBox, &C::Cof_MatchTime_ItemSafeBox},
        {"BowlingDoorClosed", make<ItemBowling>(static_cast<ItemBowling*>(nullptr), LT), true, false, false,
         false, true, false, false, &C::Cof_MatchTime_ItemBowlingBox, nullptr},
        {"PotionNoBottles", make<ItemPotion>(static_cast<ItemPotion*>(nullptr), LT), true, false, false,
         false, true, false, false, &C::Cof_MatchTime_ItemPotion, nullptr},
        {"CollectionCreator", make<ItemCollectionCreator>(static_cast<ItemCollectionCreator*>(nullptr), 2),
         true, true, false, false, true, false, false, &C::Cof_MatchTime_ItemCollectionCreate,
         &C::Cof_MatchTime_ItemCollectionCreate},
        {"Drill",
         make<ItemDrill>(static_cast<ItemDrill*>(nullptr), DirectionTypeEnum::Direction_Top, A, 3, 0), false,
         false, false, false, true, false, false, &C::Cof_MatchTime_ItemDrill, nullptr},
        {"IceCrusher",
         make<ItemIceCrusher>(static_cast<ItemIceCrusher*>(nullptr), DirectionTypeEnum::Direction_Down, 2),
         true, true, true, false, true, false, false, &C::Cof_MatchTime_ItemIceCrusher, nullptr},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ItemBase> item = c.make(ids_);
        EXPECT_EQ(item->itemNeedEffectMatch(), c.effect);
        EXPECT_EQ(item->itemNeedPiecesRoundMatch(A), c.roundA);
        // The same question is put with two match types, because the answer can depend on the
        // type. A snow cake reacts to the colour effect beside it but not to the line effect;
        // WhiteChoc, Chocolate, Honey and Mushroom react to both.
        EXPECT_EQ(item->itemNeedEffectRoundMatch(MatchTypeEnum::MatchType_Color, A), c.colourBombA);
        EXPECT_EQ(item->itemNeedEffectRoundMatch(MatchTypeEnum::MatchType_Horizontal, A), c.lineA);
        EXPECT_EQ(item->getBreakJamSpread(), c.noJam);
        EXPECT_EQ(item->isFishFirstMatchTarget(), c.fish);
        EXPECT_EQ(item->isAttachPieces(), c.attach);
        // The fallback has to be chosen before the member pointer is applied, as with the score.
        // Because the fixture gave each time its own value, a model that reads a neighbouring
        // setting is off by at least 0.5.
        EXPECT_FLOAT_EQ(item->itemMatchProcessTime(), c.matchTime != nullptr ? config().*c.matchTime : 0.0f);
        EXPECT_FLOAT_EQ(item->itemMatchRecoverTime(),
                        c.recoverTime != nullptr ? config().*c.recoverTime : 0.0f);
    }
}

// These four kinds answer true in the table of answers at rest, so a false here can come only from
// the match state.
TEST_F(ItemModelsTest, IdleOnlyFishTargetsStopBeingTargetsWhileMatching) {
    // The initializer list keeps the four factories alive for the length of the loop, so the
    // reference m is valid in each pass.
    for (const Make& m :
         {make<ItemSnowCake>(1), make<ItemChocolate>(1), make<ItemHoney>(1), make<ItemLamp>(1)}) {
        std::unique_ptr<ItemBase> item = m(ids_);
        // These factories have no names, so the numeric item type marks the failing one.
        SCOPED_TRACE(static_cast<int>(item->ItemType));
        // Set directly instead of by a hit, so the level stays at 1 and the state is the one thing
        // that differs from rest.
        item->MatchState = MatchState::MatchState_Matching;
        EXPECT_FALSE(item->isFishFirstMatchTarget());
    }
}

TEST_F(ItemModelsTest, OnlyTheFenceAnswersASideAndOnlyFlyAndIceBoxHoldAPiece) {
    // Declared before the two holders, so it is destroyed after them and their references do not
    // point to a dead piece while they still exist.
    Pieces piece(ids_);
    ItemFly fly(ids_, 1);
    ItemIceBox box(ids_, 1);
    const ItemIceCake ice(ids_, 1);
    // The same piece goes into both holders, which is enough to show that each returns what it was
    // given.
    fly.AttachPieces = PiecesRef(&piece);
    box.AttachPieces = PiecesRef(&piece);
    EXPECT_EQ(fly.attachedPieces().get(), &piece);
    EXPECT_EQ(box.attachedPieces().get(), &piece);
    // A kind that holds nothing answers with an empty reference, so callers can ask any model here
    // and test the result for null.
    EXPECT_EQ(ice.attachedPieces().get(), nullptr);
    EXPECT_FALSE(ice.fenceDirectionType().has_value());
    EXPECT_EQ(ItemFence(ids_, 0, 0, 1, CoordinateInt{-1, 0}).fenceDirectionType(), CoordinateInt(-1, 0));
}

// ---- Hit rules ----

struct Hit {
    // The value 999 in the tables is far above the levels used, which shows whether a kind takes
    // all damage at once or limits itself to one level per hit.
    std::int32_t damage;
    // What itemMatchDecreaseLevel must return. True does not imply a lower level: DogFood and
    // MailBox accept hits and stay where they are.
    bool accepted;
    // Checked after refused hits as well, where it has to equal the level before.
    std::int32_t levelAfter;
};

// A model, the hits it receives in order, and the state it must be in at the end.
struct HitCase {
    const char* name;
    Make make;
    // All hits go to the same model, so each row is a running sequence. For IceCake at 2, hits of
    // 1 give 2 to 1, then 1 to 0, and the third is refused at 0.
    std::vector<Hit> hits;
    bool matchingAfter;  // in MatchState_Matching after the last hit
    // Optional look at fields that only the concrete kind has. It defaults to an empty function,
    // so most rows can leave it out.
    std::function<void(const ItemBase&)> check = {};
};

// Plays each hit sequence against a fresh model. The rows fall into groups: kinds that break at 0,
// kinds that stop at level 1 and arm something instead, kinds that wear down to 0 without
// matching, and kinds whose level does not move.
TEST_F(ItemModelsTest, EachKindTakesHitsByItsOwnRule) {
    // Multi-cell kinds appear here as a lone main part, which shows their own rule without linked
    // cells. Their shared behaviour is covered by the tests that build whole elements.
    const auto LT = SquareCornerTypeEnum::SquareCorner_LeftTop;
    // Kinds limited to one level per hit show it with 999: Mushroom goes 3 to 2, not to its floor.
    // A fly above level 1 keeps its level altogether and sets NeedBreakDown, and the next hit is
    // refused while that mark stands.
    const HitCase cases[] = {
        {"BaseRuleBreaksAtZero", make<ItemIceCake>(2), {{1, true, 1}, {1, true, 0}, {1, false, 0}}, true},
        {"BaseRuleTakesAllDamage", make<ItemSnowCake>(3), {{999, true, 0}}, true},
        {"BlackCandyNeverStartsItsMatch",
         make<ItemBlackCandy>(2),
         {{1, true, 1}, {5, true, 0}, {1, false, 0}},
         false},
        {"MushroomStopsRipeAtOneLevelPerHit",
         make<ItemMushroom>(3),
         {{999, true, 2}, {1, true, 1}, {1, false, 1}},
         false},
        {"CupHolderEmptiesButStays",
         make<ItemCupHolder>(2, 1),
         {{999, true, 1}, {1, true, 0}, {1, false, 0}},
         false},
        {"DogFoodNeverWearsOut", make<ItemDogFood>(2), {{1, true, 2}, {999, true, 2}}, false},
        {"MailBoxNeverWearsOut", make<ItemMailBox>(1), {{1, true, 1}, {1, true, 1}}, false},
        {"LampSurvivingAHitWaitsTwoChecks",
         make<ItemLamp>(2),
         {{1, true, 1}},
         false,
         [](const ItemBase& i) { EXPECT_EQ(static_cast<const ItemLamp&>(i).getRecoverCountDown(), 2); }},
        {"LampBreaksAtZero", make<ItemLamp>(1), {{1, true, 0}}, true},
        {"EggBroodsInsteadOfBreaking",
         make<ItemEgg>(0, 0, 3),
         {{1, true, 2}, {999, true, 1}, {1, false, 1}},
         false,
         [](const ItemBase& i) { EXPECT_TRUE(static_cast<const ItemEgg&>(i).NeedBrood); }},
        {"MagicStoneFiresAtLevelOne",
         make<ItemMagicStone>(2, DirectionTypeEnum::Direction_Top),
         {{999, true, 1}, {1, true, 1}, {1, false, 1}},
         false,
         [](const ItemBase& i) { EXPECT_TRUE(static_cast<const ItemMagicStone&>(i).NeedShowMagic); }},
        {"MagicBoxArmsAtLevelOne",
         make<ItemMagicBox>(3),
         {{1, true, 2}, {999, true, 1}, {1, true, 1}, {1, false, 1}},
         false,
         [this](const ItemBase& i) {
             // The cast is valid because this row's factory builds an ItemMagicBox. Keep the
             // factory and the cast in a row in step, since static_cast checks nothing at run
             // time.
             const auto& box = static_cast<const ItemMagicBox&>(i);
             // From level 3 the hits give 2, then 1. The third is accepted although the level
             // stays at 1, and the fourth is refused, so level 1 alone does not tell whether the
             // box still takes a hit; the state does.
             EXPECT_EQ(box.MagicBoxState, EleMBState::MB_State_WaitStrike);
             // The countdown must hold the full configured wait, 21.0 in this fixture, as no
             // update has run since the box was armed.
             EXPECT_FLOAT_EQ(box.CutDownTime, config().Cof_MagicBoxWaitStrikeTime);
         }},
        {"RocketShellLosesOneLevelPerHit",
         make<ItemRocketShell>(2, PlaceTypeEnum::Place_Horizontal),
         {{999, true, 1}, {1, true, 1}, {1, false, 1}},
         false,
         [this](const ItemBase& i) {
             // The shell follows the same pattern as the magic box but starts from 2: 999 takes it
             // to 1, the next hit is accepted at 1, and the last is refused.
             const auto& shell = static_cast<const ItemRocketShell&>(i);
             EXPECT_EQ(shell.RocketShellState, EleRSState::RS_State_WaitLaunch);
             // This wait has its own setting, 21.5 here, so reading the magic box value of 21.0
             // would fail.
             EXPECT_FLOAT_EQ(shell.CutDownTime, config().Cof_RocketShellWaitLuanchTime);
         }},
        {"FlyAboveLevelOneOnlyMarksBreakDown",
         make<ItemFly>(3),
         {{999, true, 3}, {1, false, 3}},
         false,
         [](const ItemBase& i) { EXPECT_TRUE(static_cast<const ItemFly&>(i).NeedBreakDown); }},
        {"FlyAtLevelOneBreaks", make<ItemFly>(1), {{1, true, 0}}, true},
        {"BearIsCountedOnce", make<ItemBearBottomIce>(2), {{1, true, 2}, {999, false, 2}}, false},
        {"CollectionCreatorChargesDownToOne",
         make<ItemCollectionCreator>(static_cast<ItemCollectionCreator*>(nullptr), 2),
         {{999, true, 1}, {1, false, 1}},
         false},
        {"JellyCakeCellEmptiesWithoutMatching",
         make<ItemJellyCake>(static_cast<ItemJellyCake*>(nullptr), LT),
         {{1, true, 1}, {999, true, 0}, {1, false, 0}},
         false},
        {"JellyBombPoolEmptiesWithoutMatching",
         make<ItemJellyBomb>(static_cast<ItemJellyBomb*>(nullptr), LT),
         {{3, true, 5}, {999, true, 0}, {1, false, 0}},
         false},
        {"IceCrusherHeadNeverMatchesByAHit",
         make<ItemIceCrusher>(static_cast<ItemIceCrusher*>(nullptr), DirectionTypeEnum::Direction_Right, 2),
         {{1, true, 1}, {5, true, 0}, {1, false, 0}},
         false},
    };
    // The outer trace names the row and the inner one the hit, so a failure in a sequence can be
    // found without a debugger.
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ItemBase> item = c.make(ids_);
        // No update runs between the hits. IceCake still accepts its second hit, although its
        // first one opens the recover window, so for that kind the level function does not itself
        // refuse on an open window.
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            SCOPED_TRACE(i);
            // Builds a new match info with just a type and no match id. IceCrusher takes two such
            // hits in a row although it skips repeated ids, so a hit without an id does not count
            // as a repeat.
            EXPECT_EQ(
                item->itemMatchDecreaseLevel(c.hits[i].damage, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)),
                c.hits[i].accepted);
            EXPECT_EQ(item->ItemLevel(), c.hits[i].levelAfter);
        }
        // Compares two bools, so the check works both ways: kinds that must not start matching
        // fail if they do.
        EXPECT_EQ(item->MatchState == MatchState::MatchState_Matching, c.matchingAfter);
        // The test is required, because calling an empty std::function throws.
        if (c.check) {
            c.check(*item);
        }
    }
}

// Puts four kinds into a refusing state by writing the field directly. In the hit table the same
// kinds accept a first hit, so the refusal here comes from that field.
TEST_F(ItemModelsTest, RefusingKindsRefuseWhileBusyClosedOrFrozen) {
    // Level 1, as in the hit table, where an open mail box accepts hit after hit.
    ItemMailBox mailBox(ids_, 1);
    mailBox.IsClosed = true;
    // Level 3 leaves plenty to lose, so a refusal cannot be blamed on the level. The same goes for
    // the box and the shell at 2.
    ItemEgg egg(ids_, 0, 0, 3);
    egg.FreezeRound = 2;
    ItemMagicBox box(ids_, 2);
    box.MagicBoxState = EleMBState::MB_State_Recovering;
    ItemRocketShell shell(ids_, 2, PlaceTypeEnum::Place_Vertical);
    shell.RocketShellState = EleRSState::Rs_State_Recovering;
    const MatchInfoDef hit(MatchTypeEnum::MatchType_Bomb);
    // The list type is spelled out because the four pointers have different types, and the loop
    // could not deduce a common one by itself.
    for (ItemBase* item : std::initializer_list<ItemBase*>{&mailBox, &egg, &box, &shell}) {
        SCOPED_TRACE(static_cast<int>(item->ItemType));
        // Read before the hit, so the comparison works for all four starting levels. A refusal has
        // to leave the level alone and not just return false.
        const std::int32_t level = item->ItemLevel();
        EXPECT_FALSE(item->itemMatchDecreaseLevel(1, hit));
        EXPECT_EQ(item->ItemLevel(), level);
    }
}

TEST_F(ItemModelsTest, AHitThatLeavesLevelsOpensTheRecoverWindowOnlyWhenTheKindHasOne) {
    // Starts at 2 so that the hit leaves one level. At 1 the ice would break and start matching,
    // which is a different path.
    ItemIceCake ice(ids_, 2);
    ASSERT_TRUE(ice.itemMatchDecreaseLevel(1, MatchInfoDef(MatchTypeEnum::MatchType_Normal)));
    EXPECT_EQ(ice.MatchRecoverState, MatchRecoverState::MatchRecover_Ing);
    // The window opens with the full configured time, 1.0 in this fixture.
    EXPECT_FLOAT_EQ(ice.MatchRecoverTime, config().Cof_MatchTime_ItemIceCake);
    // The ice box has no window: several hits in one moment each take a level.
    ItemIceBox box(ids_, 3);
    // The hit takes the box from 3 to 2, so it survives just like the ice above; the missing
    // window is then due to the kind and not to the level.
    ASSERT_TRUE(box.itemMatchDecreaseLevel(1, MatchInfoDef(MatchTypeEnum::MatchType_Normal)));
    // Agrees with the recover time of 0 for the ice box in the table of answers at rest.
    EXPECT_TRUE(box.isMatchRecoverStateNone());
}

// Walks through the conditions one at a time: due, not frozen, no open window. After each refusal
// the field is put back before the next one is tried.
TEST_F(ItemModelsTest, EggBroodsOnlyWhenDueUnfrozenAndAtRest) {
    // Starts at the lowest level, so a single hit makes the egg due. It is accepted without
    // breaking the egg.
    ItemEgg egg(ids_, 0, 0, 1);
    EXPECT_FALSE(egg.isBroodEnable());
    ASSERT_TRUE(egg.itemMatchDecreaseLevel(1, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)));
    // True directly after the hit, so this last hit cannot have left a recover window open; with
    // one open the answer would be false, as shown below.
    EXPECT_TRUE(egg.isBroodEnable());
    egg.FreezeRound = 1;
    EXPECT_FALSE(egg.isBroodEnable());
    // Cleared so that the next check depends on the recover window alone.
    egg.FreezeRound = 0;
    egg.MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
    EXPECT_FALSE(egg.isBroodEnable());
    // The maximum belongs to the kind and not to this egg, which was built at level 1.
    EXPECT_EQ(egg.getMaxLevel(), 3);
}

// Covers the upgrade and the countdown. The upgrade reports whether it did anything, so a caller
// can tell a lamp already at the top from one that changed.
TEST_F(ItemModelsTest, LampUpgradesToTwoAndCountsDownToZero) {
    ItemLamp lamp(ids_, 1);
    EXPECT_TRUE(lamp.tryUpgrade());
    EXPECT_EQ(lamp.ItemLevel(), 2);
    // At level 2 the lamp refuses and keeps its level instead of climbing on.
    EXPECT_FALSE(lamp.tryUpgrade());
    EXPECT_EQ(lamp.ItemLevel(), 2);
    // Called twice and expected to end at exactly 0, not below.
    lamp.decreaseRecoverCountDown();
    lamp.decreaseRecoverCountDown();
    EXPECT_EQ(lamp.getRecoverCountDown(), 0);
    // A reset starts from 1, whereas a lamp that has just survived a hit waits for 2, as the hit
    // table expects.
    lamp.resetRecoverCountDown();
    EXPECT_EQ(lamp.getRecoverCountDown(), 1);
}

// The return value tells whether time was left when the call began, not whether some is left after
// it. A caller that fires on false therefore fires one update after the countdown reaches 0.
TEST_F(ItemModelsTest, CountdownsRunOutOnlyOnTheUpdateAfterReachingZero) {
    ItemMagicBox box(ids_, 1);
    // Written by hand, so no hit has to arm the box first. One half is exact in a float, so
    // subtracting it once gives a true 0.
    box.CutDownTime = 0.5f;
    EXPECT_TRUE(box.decreaseCDTime(0.5f));  // brings it to 0
    EXPECT_FALSE(box.decreaseCDTime(0.5f));
    // The second call must not push the time below 0.
    EXPECT_FLOAT_EQ(box.CutDownTime, 0.0f);
    ItemRocketShell shell(ids_, 1, PlaceTypeEnum::Place_None);
    // The countdown of a new shell was never started, so it reads as already run out.
    EXPECT_FALSE(shell.decreaseCDTime(0.1f));
}

// A second call to intoHide must not restart the clock, or a cat that is sent into hiding again
// and again would stay hidden for good.
TEST_F(ItemModelsTest, CatHidesOnceAndKeepsItsRemainingTime) {
    ItemCat cat(ids_);
    EXPECT_FALSE(cat.getIsHide());
    cat.intoHide();
    EXPECT_TRUE(cat.getIsHide());
    EXPECT_FLOAT_EQ(cat.getHideRemainTime(), config().Cof_Time_CatHide);
    // Takes the remaining time from 22.0 to 21.75, which makes a restart visible in the next
    // check.
    cat.decreaseHideRemainTime(0.25f);
    cat.intoHide();
    EXPECT_FLOAT_EQ(cat.getHideRemainTime(), config().Cof_Time_CatHide - 0.25f);
    // Cancelling also drops the time that was left, so a later look at the remaining time does not
    // show a stale value.
    cat.cancleHide();
    EXPECT_FALSE(cat.getIsHide());
    EXPECT_FLOAT_EQ(cat.getHideRemainTime(), 0.0f);
}

// ---- Multi-cell elements ----

TEST_F(ItemModelsTest, PartsShareTheMainPartsLevelStateAndLists) {
    // The main part is built with level 5 and the others with 1, so a part that answers with its
    // own level gives itself away.
    const auto parts = square<ItemSafeBox>([this](ItemSafeBox* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemSafeBox>(ids_, main, main == nullptr ? 5 : 1, corner);
    });
    EXPECT_TRUE(parts[0]->isReality());
    // Only the main part counts as the real element; the others forward to it. Code that must
    // handle an element once can use this to skip the rest.
    EXPECT_FALSE(parts[2]->isReality());
    EXPECT_EQ(parts[2]->ItemLevel(), 5);  // the part's own 1 is never read
    // Compares addresses, so the part must return the main part's list itself and not an equal
    // copy.
    EXPECT_EQ(&parts[3]->getAllObject(), &parts[0]->allObjectList);
    // An ASSERT, because the lines below index into the list and would read out of bounds if it
    // were shorter.
    ASSERT_EQ(parts[3]->getAllObject().size(), 4u);
    EXPECT_EQ(parts[3]->getAllObject()[0].get(), parts[0]);
    EXPECT_EQ(parts[3]->getAllObject()[3].get(), parts[3]);
    // The linked list leaves out the main part, so it has three entries where the full list has
    // four.
    EXPECT_EQ(parts[1]->getLinkedObject().size(), 3u);

    // An effect on corner 3 takes the shared level and opens the shared window.
    ASSERT_TRUE(parts[2]->itemMatchDecreaseLevel(1, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)));
    // The hit went to parts[2] and is read through parts[1]: 5 became 4 in the one shared place.
    EXPECT_EQ(parts[1]->ItemLevel(), 4);
    for (const ItemSafeBox* part : parts) {
        EXPECT_FALSE(part->isMatchRecoverStateNone());
    }
    // Destroyed: every part matches with the main part's time.
    ASSERT_TRUE(parts[0]->itemMatchDecreaseLevel(999, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)));
    // Matching has to reach all four cells, though only the main part was hit this time.
    for (const ItemSafeBox* part : parts) {
        EXPECT_EQ(part->MatchState, MatchState::MatchState_Matching);
        // The time is copied to the parts as well, 9.5 for each in this fixture, so the cells
        // finish together.
        EXPECT_FLOAT_EQ(part->MatchProcessTime, config().Cof_MatchTime_ItemSafeBox);
    }
}

// The level is shared, but the recover window belongs to the quadrant. That is the difference from
// the safe box, where one hit opens the window for the whole element.
TEST_F(ItemModelsTest, FruitDishQuadrantsReactOnTheirOwn) {
    const auto parts = square<ItemFruitDish>([this](ItemFruitDish* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemFruitDish>(ids_, main, corner);
    });
    const MatchInfoDef effect(MatchTypeEnum::MatchType_Bomb);
    // The dish starts at 8, and the two hits on different quadrants bring it to 6.
    ASSERT_TRUE(parts[0]->itemMatchDecreaseLevel(1, effect));
    ASSERT_TRUE(parts[1]->itemMatchDecreaseLevel(1, effect));
    EXPECT_EQ(parts[3]->ItemLevel(), 6);  // two quadrants hit at once take two levels
    EXPECT_FALSE(parts[0]->isMatchRecoverStateNone());
    EXPECT_FALSE(parts[1]->isMatchRecoverStateNone());
    // This quadrant was not hit, so it stays free to react.
    EXPECT_TRUE(parts[2]->isMatchRecoverStateNone());
    // The hit lands on the quadrant that was still free and empties the shared level, after which
    // the whole dish matches, including the two quadrants with open windows.
    ASSERT_TRUE(parts[2]->itemMatchDecreaseLevel(999, effect));
    for (const ItemFruitDish* part : parts) {
        EXPECT_EQ(part->MatchState, MatchState::MatchState_Matching);
    }
}

// Here neither level nor window is shared, although the cells are linked like those of the other
// 2x2 kinds.
TEST_F(ItemModelsTest, JellyCakeCellsKeepTheirOwnLevels) {
    const auto parts = square<ItemJellyCake>([this](ItemJellyCake* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemJellyCake>(ids_, main, corner);
    });
    // The 999 removes the 2 levels of this cell and must not spill over into the others.
    ASSERT_TRUE(parts[1]->itemMatchDecreaseLevel(999, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)));
    EXPECT_EQ(parts[1]->ItemLevel(), 0);
    EXPECT_EQ(parts[0]->ItemLevel(), 2);
    EXPECT_FALSE(parts[1]->itemNeedEffectMatch());  // an empty cell lets effects pass
    EXPECT_TRUE(parts[0]->itemNeedEffectMatch());
    EXPECT_FALSE(parts[1]->isMatchRecoverStateNone());  // each cell its own window
    EXPECT_TRUE(parts[0]->isMatchRecoverStateNone());
}

// The opposite of the jelly cake: cell 3 is hit, and both the level on the main part and the
// window on cell 2 show it.
TEST_F(ItemModelsTest, JellyBombTakesHitsOnAnyCellIntoOnePool) {
    const auto parts = square<ItemJellyBomb>([this](ItemJellyBomb* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemJellyBomb>(ids_, main, corner);
    });
    // The pool starts at 8, so one hit of 1 leaves 7.
    ASSERT_TRUE(parts[3]->itemMatchDecreaseLevel(1, MatchInfoDef(MatchTypeEnum::MatchType_Normal)));
    EXPECT_EQ(parts[0]->ItemLevel(), 7);
    EXPECT_FALSE(parts[2]->isMatchRecoverStateNone());  // one window for the whole bomb
}

TEST_F(ItemModelsTest, BowlingOpensItsDoorFirstAndTakesOneLevelPerMatch) {
    // Named because both blocks below need it. Each builds its own bowling element, since the door
    // cannot be tested closed again once it is open.
    auto makeBowling = [this](ItemBowling* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemBowling>(ids_, main, corner);
    };
    {
        SCOPED_TRACE("door");
        const auto parts = square<ItemBowling>(makeBowling);
        // With the door closed the element ignores matches beside it, so the same question can be
        // asked again after the door opens and must change its answer.
        EXPECT_FALSE(parts[2]->itemNeedPiecesRoundMatch(PiecesType::PiecesType_A));
        // The first hit is spent on the door: it is accepted, but the level stays at 6.
        ASSERT_TRUE(parts[2]->itemMatchDecreaseLevel(1, MatchInfoDef(MatchTypeEnum::MatchType_Normal)));
        EXPECT_EQ(parts[0]->ItemLevel(), 6);
        // Asked of another cell than the one hit, so the door state has to be shared.
        EXPECT_TRUE(parts[3]->isDoorOpened());
        EXPECT_TRUE(parts[3]->itemNeedPiecesRoundMatch(PiecesType::PiecesType_A));
        // The window runs for the door time, 14.0 here, and not for the box time of 13.5.
        EXPECT_FLOAT_EQ(parts[0]->MatchRecoverTime, config().Cof_MatchTime_ItemBowlingDoor);

        // Four cells struck by one match event lose one level together.
        parts[0]->MatchRecoverState = MatchRecoverState::MatchRecover_None;
        // The match id is what ties the four hits together. Both the id and the type are the same
        // for all of them, as when one blast covers the whole element.
        MatchInfoDef bomb(MatchTypeEnum::MatchType_Bomb);
        bomb.matchUUID = 41;
        EXPECT_TRUE(parts[0]->itemMatchDecreaseLevel(1, bomb));
        // The remaining cells must refuse because the id was already recorded by the first hit;
        // without that record the level would fall to 2.
        for (std::size_t i = 1; i < 4; ++i) {
            EXPECT_FALSE(parts[i]->itemMatchDecreaseLevel(1, bomb));
        }
        EXPECT_EQ(parts[0]->ItemLevel(), 5);
    }
    {
        SCOPED_TRACE("closed door, heavy hit");
        // A fresh element, so the door is closed again and no match id has been recorded.
        const auto parts = square<ItemBowling>(makeBowling);
        // A hit of 1 was used up by the closed door, but this one goes through and takes the level
        // from 6 to 0.
        ASSERT_TRUE(
            parts[1]->itemMatchDecreaseLevel(999, MatchInfoDef(MatchTypeEnum::MatchType_StepToEffect)));
        EXPECT_EQ(parts[0]->ItemLevel(), 0);
        // Reaching 0 makes all four cells match, whichever cell took the hit.
        for (const ItemBowling* part : parts) {
            EXPECT_EQ(part->MatchState, MatchState::MatchState_Matching);
        }
    }
}

// The bottles are one list on the main part, filled and read through any cell. Each cell keeps
// just its index into that list.
TEST_F(ItemModelsTest, PotionBottlesLiveOnTheMainPartByReadingOrder) {
    const auto parts = square<ItemPotion>([this](ItemPotion* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemPotion>(ids_, main, corner);
    });
    using P = PiecesType;
    // Called on parts[2] on purpose, to show that the bottles end up on the main part. The last
    // bottle is left empty for the check on PiecesType_None.
    parts[2]->setPotionType(P::PiecesType_A, P::PiecesType_A, P::PiecesType_B, P::PiecesType_None);
    EXPECT_EQ(parts[0]->getPotionTypeList()[2], P::PiecesType_B);
    // Same address, so a change made through one cell is seen by the others without copying.
    EXPECT_EQ(&parts[3]->getPotionTypeList(), &parts[0]->getPotionTypeList());
    // Corners 1, 2, 3, 4 hold bottles 0, 1, 3, 2.
    EXPECT_EQ(parts[0]->SortIndex, 0);
    // The parts come clockwise, but bottles are counted left to right and top to bottom: right top
    // is 1, left bottom 2 and right bottom 3. Hence parts[2] has 3 and parts[3] has 2.
    EXPECT_EQ(parts[1]->SortIndex, 1);
    EXPECT_EQ(parts[2]->SortIndex, 3);
    EXPECT_EQ(parts[3]->SortIndex, 2);
    // The cell's own bottle, number 1, has colour A, yet the cell accepts B. The question is put
    // to all the bottles and not just to the one drawn in this cell.
    EXPECT_TRUE(parts[1]->itemNeedPiecesRoundMatch(P::PiecesType_B));
    EXPECT_FALSE(parts[1]->itemNeedPiecesRoundMatch(P::PiecesType_C));
    EXPECT_FALSE(parts[1]->itemNeedPiecesRoundMatch(P::PiecesType_None));  // an empty bottle is no colour
    // The colour counts only for the colour effect; the bomb with the same colour is turned down
    // next.
    EXPECT_TRUE(parts[1]->itemNeedEffectRoundMatch(MatchTypeEnum::MatchType_Color, P::PiecesType_A));
    EXPECT_FALSE(parts[1]->itemNeedEffectRoundMatch(MatchTypeEnum::MatchType_Bomb, P::PiecesType_A));
}

// Two parts are enough here, since what matters is that a write through one is seen through the
// other.
TEST_F(ItemModelsTest, CollectionCreatorCountLivesOnTheMainPart) {
    // The last argument is the number still to be created. The level is separate and starts at 4.
    ItemCollectionCreator& main = keep(std::make_unique<ItemCollectionCreator>(ids_, nullptr, 3));
    ItemCollectionCreator& part = keep(std::make_unique<ItemCollectionCreator>(ids_, &main, 3));
    main.addLinkedObject(part);
    EXPECT_EQ(part.getRemainCollectionCreateNum(), 3);
    // Written through the linked part and read back from the main one. A part with its own counter
    // would leave the main part at 3.
    part.setRemainCollectionCreateNum(1);
    EXPECT_EQ(main.getRemainCollectionCreateNum(), 1);
    // The full damage counts for this kind: 4 minus 2 leaves 2. It stops at 1, as the hit table
    // shows with 999.
    ASSERT_TRUE(part.itemMatchDecreaseLevel(2, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)));
    EXPECT_EQ(main.ItemLevel(), 2);
    EXPECT_FALSE(part.isMatchRecoverStateNone());  // the shared window
}

// The head holds the level and the record of match ids, while the match state stays with the cell.
// It therefore mixes the shared rule with the rule for single cells.
TEST_F(ItemModelsTest, IceCrusherHeadCountsOneLevelPerMatchEventAndCellsKeepTheirState) {
    // Built with a null main pointer, which makes it the head. It has to exist before the tail,
    // whose cells take its address.
    ItemIceCrusher& head =
        keep(std::make_unique<ItemIceCrusher>(ids_, nullptr, DirectionTypeEnum::Direction_Right, 3));
    // Plain pointers for access by index; keep has already given the ownership to the fixture.
    std::vector<ItemIceCrusher*> tail;
    for (int i = 0; i < 3; ++i) {
        tail.push_back(
            &keep(std::make_unique<ItemIceCrusher>(ids_, &head, DirectionTypeEnum::Direction_Right, 3)));
        head.addLinkedObject(*tail.back());
    }
    EXPECT_EQ(head.RemainIceCount, 3);
    // The ice count lives on the head, so the cells behind it start at 0.
    EXPECT_EQ(tail[0]->RemainIceCount, 0);
    EXPECT_EQ(head.Direction, CoordinateInt(1, 0));
    MatchInfoDef line(MatchTypeEnum::MatchType_Horizontal);
    // One line effect that strikes several cells carries the same id for all of them.
    line.matchUUID = 9;
    // The first cell struck passes the hit on to the head, going from 3 to 2; the next cell with
    // the same id is refused.
    EXPECT_TRUE(tail[1]->itemMatchDecreaseLevel(1, line));
    EXPECT_FALSE(tail[2]->itemMatchDecreaseLevel(1, line));
    EXPECT_EQ(head.ItemLevel(), 2);
    // Set on one tail cell only. The head must stay idle, unlike the safe box, where matching
    // spreads to the whole element.
    tail[0]->MatchState = MatchState::MatchState_Matching;
    EXPECT_TRUE(head.isMatchStateNone());
    EXPECT_FALSE(tail[0]->isMatchStateNone());
}

TEST_F(ItemModelsTest, DefaultMultiCellHitSkipsARecordedMatchAndBreaksEveryPart) {
    // The potion skips a recorded match id like the shared rule, with a record of four ids.
    const auto parts = square<ItemPotion>([this](ItemPotion* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemPotion>(ids_, main, corner);
    });
    MatchInfoDef bomb(MatchTypeEnum::MatchType_Bomb);
    bomb.matchUUID = 5;
    // Struck on one cell and then on another with the same id: the level drops from 4 to 3 once,
    // so the record is common to all the parts.
    EXPECT_TRUE(parts[1]->itemMatchDecreaseLevel(1, bomb));
    EXPECT_FALSE(parts[2]->itemMatchDecreaseLevel(1, bomb));
    EXPECT_EQ(parts[0]->ItemLevel(), 3);
    // A new match info without the id 5, so it is not taken for a repeat and removes the 3 levels
    // that are left.
    ASSERT_TRUE(parts[3]->itemMatchDecreaseLevel(999, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)));
    for (const ItemPotion* part : parts) {
        EXPECT_EQ(part->MatchState, MatchState::MatchState_Matching);
        // The match time of the potion, 11.0 here, must arrive on all the parts.
        EXPECT_FLOAT_EQ(part->MatchProcessTime, config().Cof_MatchTime_ItemPotion);
    }
}

// Parts can outlive their main part, so a part must not keep a dangling pointer to it. It falls
// back to its own data instead.
TEST_F(ItemModelsTest, APartWhoseMainPartIsGoneActsAlone) {
    // Owned locally and not by the fixture, because it has to be destroyed in the middle of the
    // test.
    auto main = std::make_unique<ItemSafeBox>(ids_, nullptr, 4, SquareCornerTypeEnum::SquareCorner_LeftTop);
    ItemSafeBox part(ids_, main.get(), 1, SquareCornerTypeEnum::SquareCorner_RightTop);
    // Linked first, so the main part is destroyed while it still lists this one, which is the case
    // that matters.
    main->addLinkedObject(part);
    main.reset();
    EXPECT_TRUE(part.isReality());
    // The part's own level of 1, ignored while the main part lived, now counts.
    EXPECT_EQ(part.ItemLevel(), 1);
    EXPECT_TRUE(part.getAllObject().empty());
    // The hit is taken by the part itself, with no main part to forward to.
    EXPECT_TRUE(part.itemMatchDecreaseLevel(1, MatchInfoDef(MatchTypeEnum::MatchType_Bomb)));
}

// Both lists have to be kept in step: the linked one goes from 3 to 2 entries, and the full one,
// which includes the main part, from 4 to 3.
TEST_F(ItemModelsTest, RemovingALinkedPartTakesItOutOfBothLists) {
    const auto parts = square<ItemJellyBomb>([this](ItemJellyBomb* main, SquareCornerTypeEnum corner) {
        return std::make_unique<ItemJellyBomb>(ids_, main, corner);
    });
    parts[0]->removeLinkedObject(parts[2]);
    EXPECT_EQ(parts[0]->linkedList.size(), 2u);
    EXPECT_EQ(parts[0]->allObjectList.size(), 3u);
    // Deleting the main part clears its list but does not destroy the linked parts, which the
    // fixture still owns.
    parts[0]->onDelete();
    EXPECT_TRUE(parts[0]->allObjectList.empty());
}

// ---- Spawner, bear, curtain, portal ----

TEST_F(ItemModelsTest, SpawnerLevelIsTheSetOfKindsItMayDrop) {
    using D = DropElementTypeEnum;
    // Column 2 and row 8, with no kinds allowed yet. The level is not a strength here but a set of
    // kinds.
    ItemPiecesCreate spawner(ids_, 2, 8);
    for (D kind : TotalDropAvailableList) {
        EXPECT_FALSE(spawner.checkDropAvailable(kind));  // nothing before setItemLevel
    }
    // The value 3 allows two kinds, Pieces and Collect, and 16 further down allows one, Walnut.
    spawner.setItemLevel(3);
    EXPECT_EQ(spawner.ItemLevel(), 3);
    EXPECT_TRUE(spawner.checkDropAvailable(D::DropElementType_Pieces));
    EXPECT_TRUE(spawner.checkDropAvailable(D::DropElementType_Collect));
    EXPECT_FALSE(spawner.checkDropAvailable(D::DropElementType_Walnut));
    EXPECT_FALSE(spawner.checkDropAvailable(D::DropElementType_None));
    // False because a second kind is allowed too; the question is whether this kind is the only
    // one.
    EXPECT_FALSE(spawner.checkDropElementOnly(D::DropElementType_Pieces));
    // Minus 1 means that no interval has been set, which keeps it apart from a real interval of 0.
    EXPECT_EQ(spawner.getIntervalWithElementDrop(D::DropElementType_Collect), -1);

    // Raises the running total to 4. The next call stores that total for Collect, so that later
    // drops can be measured from it.
    spawner.increaseCreateEleCount(4);
    spawner.setTotalDropWhenLastDrop(D::DropElementType_Collect, spawner.totalDropCount);
    spawner.setIntervalWithElementDrop(D::DropElementType_Collect, 3);
    spawner.increaseSumElementDrop(D::DropElementType_Collect);
    EXPECT_EQ(spawner.getTotalDropWhenLastDrop(D::DropElementType_Collect), 4);
    EXPECT_EQ(spawner.getIntervalWithElementDrop(D::DropElementType_Collect), 3);
    EXPECT_EQ(spawner.getSumElementDrop(D::DropElementType_Collect), 1);
    // A kind the spawner does not allow has no counters: reads 0, writes change nothing.
    spawner.increaseSumElementDrop(D::DropElementType_Coin);
    EXPECT_EQ(spawner.getSumElementDrop(D::DropElementType_Coin), 0);

    // Replaces the set instead of adding to it: Pieces is no longer allowed, and Walnut, new in
    // the set, starts with a count of 0.
    spawner.setItemLevel(16);
    EXPECT_TRUE(spawner.checkDropElementOnly(D::DropElementType_Walnut));
    EXPECT_FALSE(spawner.checkDropAvailable(D::DropElementType_Pieces));
    EXPECT_EQ(spawner.getSumElementDrop(D::DropElementType_Walnut), 0);
}

TEST_F(ItemModelsTest, BearCoversItsRectangleColumnByColumnFromTheAnchorDown) {
    struct Case {
        // The level sets the size: level 1 covers 1 column by 2 rows, and level 2, turned, covers
        // 4 columns by 2 rows.
        std::int32_t level;
        bool rotate;
        CoordinateInt anchor;
        // The order is part of the expectation, because vectors are compared element by element.
        // Columns run to the right, and within a column the rows go down from the anchor: for the
        // anchor 0,7 that is 0,7 then 0,6 then 1,7.
        std::vector<CoordinateInt> cells;
        std::int32_t holdColumn;
        std::int32_t holdRow;
    };
    const Case cases[] = {
        {1, false, {2, 5}, {{2, 5}, {2, 4}}, 1, 2},
        {2, true, {0, 7}, {{0, 7}, {0, 6}, {1, 7}, {1, 6}, {2, 7}, {2, 6}, {3, 7}, {3, 6}}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ItemBearBottomIce bear(ids_, c.level);
        // The covered cells are worked out here and not in the constructor, since a bear is built
        // without a position.
        bear.setPositionAndRotate(c.anchor.column, c.anchor.row, c.rotate);
        EXPECT_EQ(bear.holdPositionList, c.cells);
        // The expected sizes are those after turning, so they multiply to the number of cells: 4
        // by 2 gives 8.
        EXPECT_EQ(bear.holdColumn, c.holdColumn);
        EXPECT_EQ(bear.holdRow, c.holdRow);
        EXPECT_EQ(bear.Rotate, c.rotate);
        EXPECT_TRUE(CoordinateInt(bear.Column, bear.Row).equal(c.anchor));
    }
    // Input without a size gives an empty list, not a single cell.
    EXPECT_TRUE(ItemBearBottomIce::getHoldPosList(0, 0, 0, false).empty());
}

TEST_F(ItemModelsTest, CurtainCoversColumnsRightAndRowsDownFromItsAnchor) {
    // Width 2 and height 3 from the anchor 2,5 cover columns 2 to 3 and rows 5 down to 3.
    const ItemCurtain curtain(ids_, 2, 5, 2, 3, PiecesType::PiecesType_C, 4);
    EXPECT_TRUE(curtain.isCoverColumnRow(2, 5));
    // The corner opposite the anchor is still covered; the checks after it step just past the
    // right, bottom and top edges.
    EXPECT_TRUE(curtain.isCoverColumnRow(3, 3));
    EXPECT_FALSE(curtain.isCoverColumnRow(4, 5));
    // Row 2 is the anchor row 5 minus the height 3, the first row below the curtain.
    EXPECT_FALSE(curtain.isCoverColumnRow(2, 2));
    EXPECT_FALSE(curtain.isCoverColumnRow(2, 6));
    // Lists the same six cells column by column, the same order the bear uses.
    const std::vector<CoordinateInt> expected{{2, 5}, {2, 4}, {2, 3}, {3, 5}, {3, 4}, {3, 3}};
    EXPECT_EQ(ItemCurtain::getCoverPosList(2, 5, 2, 3), expected);
    EXPECT_TRUE(ItemCurtain::getCoverPosList(2, 5, 0, 3).empty());
}

// The portal end refers to passing items without owning them, so it must cope with one that is
// deleted on the way.
TEST_F(ItemModelsTest, PortalEndListsTheItemsPassingWithItsPiece) {
    ItemTransmit entrance(ids_, 1, 1, 4, 4, ItemTransmitTypeEnum::TransmitType_In);
    // On the heap and owned by the test, so that it can be deleted while it is still listed.
    auto fly = std::make_unique<ItemFly>(ids_, 1);
    entrance.addTransmitingItem(*fly);
    ASSERT_EQ(entrance.transmitingItemList.size(), 1u);
    fly.reset();
    // The entry stays in the list and reads as null, so whoever walks the list has to test each
    // entry before using it.
    EXPECT_EQ(entrance.transmitingItemList[0].get(), nullptr);  // a deleted item reads as gone
    // Clearing is what removes the entries, including those whose item is gone.
    entrance.clearTransmitingItems();
    EXPECT_TRUE(entrance.transmitingItemList.empty());
}

// Checks values at and just past the ends of each range. The result is optional, so the caller
// must handle a code that names nothing instead of casting it blindly.
TEST_F(ItemModelsTest, RawCodesFromOutsideConvertOnlyWhenInRange) {
    EXPECT_EQ(toDirectionTypeEnum(4), DirectionTypeEnum::Direction_Left);
    EXPECT_FALSE(toDirectionTypeEnum(5).has_value());
    // Down lowers the row number, which fits the bear and the curtain, whose rows go down from the
    // anchor.
    EXPECT_EQ(directionToCoordinate(DirectionTypeEnum::Direction_Down), CoordinateInt(0, -1));
    // No direction gives a step of 0,0, so adding it to a cell leaves the cell where it is.
    EXPECT_EQ(directionToCoordinate(DirectionTypeEnum::Direction_None), CoordinateInt(0, 0));
    EXPECT_EQ(toPlaceTypeEnum(2), PlaceTypeEnum::Place_Vertical);
    EXPECT_FALSE(toPlaceTypeEnum(3).has_value());
    EXPECT_EQ(toItemTransmitTypeEnum(2), ItemTransmitTypeEnum::TransmitType_Out);
    // For the portal end 0 is out of range, so a missing type cannot pass for an entrance or an
    // exit.
    EXPECT_FALSE(toItemTransmitTypeEnum(0).has_value());
    // The arguments after the main pointer are direction, collected colour, count and sort
    // position; the constructor turns the direction into a coordinate step.
    const ItemDrill drill(ids_, nullptr, DirectionTypeEnum::Direction_Down, PiecesType::PiecesType_D, 6, 2);
    EXPECT_EQ(drill.Direction, CoordinateInt(0, -1));
    EXPECT_EQ(drill.CollectCount, 6);
    EXPECT_EQ(drill.CollectSort, 2);
}

}  // namespace item_models_test
}  // namespace m3
