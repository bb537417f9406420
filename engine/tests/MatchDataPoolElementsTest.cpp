/*
 * Checks how MatchDataPool turns element codes and piece types into objects on the board, and how
 * it lists and forgets them. A test places something through the fixture's element or piece
 * helper, then reads the same pool_ back in several ways: the item stack of the cell, the tile,
 * the registry list kept per element code and, for pieces, the lookups by cell and by id. Tests
 * that run through a table size the board again for each case when a registry count or an empty
 * board is expected, because the case before would otherwise still be there.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/items/ItemBearBottomIce.h"
#include "engine/items/ItemCatNest.h"
#include "engine/items/ItemDrill.h"
#include "engine/items/ItemFence.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemIceBox.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemPotion.h"
#include "engine/items/ItemSafeBox.h"
#include "engine/items/ItemVine.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3 {
namespace match_data_pool_elements_test {

using MatchDataPoolElementsTest = MatchDataPoolFixture;
using E = MyElement;
using PT = PiecesType;

// Keeps the parts in the order the main part lists them, so a comparison with a fixed vector
// checks the order of the cells as well as the cells.
std::vector<CoordinateInt> cellsOf(const std::vector<ItemMultiLinkRef>& parts) {
    std::vector<CoordinateInt> cells;
    for (const auto& part : parts) {
        cells.emplace_back(part->Column, part->Row);
    }
    return cells;
}

bool holds(const std::vector<ItemBase*>& items, const ItemBase* item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

TEST_F(MatchDataPoolElementsTest, SingleCellElementsArePlacedAndRegisteredUnderTheirCode) {
    struct Case {
        E code;
        std::int32_t level;
        // A negative value leaves the level unchecked. The two marshmallow rows ask for level 3
        // and expect 1, so the level given is not what every kind ends up with.
        std::int32_t expectedLevel;
        // False for kinds the registry keeps no list for; they still reach the cell's stack, but
        // their count stays 0.
        bool tracked;
    };
    const Case cases[] = {
        {E::Ele_Ice, 2, 2, true},
        {E::Ele_Snow, 3, 3, true},
        {E::Ele_Chocolate, 1, 1, true},
        {E::Ele_Egg, 2, 2, true},
        {E::Ele_ChocMachine, 1, -1, true},
        {E::Ele_WhiteChoc, 2, 2, true},
        {E::Ele_IceBrick, 2, 2, true},
        {E::Ele_MagicBox, 3, 3, true},
        {E::Ele_PoppingCandy, 1, 1, true},
        {E::Ele_Honey, 2, 2, true},
        {E::Ele_BearInHoney, 1, 1, true},
        {E::Ele_BlackCandy, 2, 2, true},
        {E::Ele_HardStone, 3, 3, true},
        {E::Ele_RoadFinal, 0, -1, true},
        {E::Ele_Lamp, 2, 2, true},
        {E::Ele_Mushroom, 2, 2, true},
        {E::Ele_MailBox, 2, 2, true},
        {E::Ele_WoodBox, 2, 2, true},
        {E::Ele_CupHolder, 1, 1, true},
        {E::Ele_Butter, 2, 2, true},
        {E::Ele_CeramicTile, 2, 2, true},
        {E::Ele_DogFood, 1, 1, true},
        {E::Ele_Cat, 1, 1, true},
        {E::Ele_CollectOut, 0, -1, false},
        {E::Ele_DoubleBox, 0, -1, false},
        {E::Ele_MagicStone, 2, 2, false},
        {E::Ele_Marshmallow_Lump, 3, 1, true},
        {E::Ele_Marshmallow_Net, 3, 1, true},
        {E::Ele_TransBoard, 2, -1, true},
        {E::Ele_Jam, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        ItemBase* made = element(4, 6, c.code, c.level, 1);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ElementType(), c.code);
        EXPECT_EQ(made->Column, 4);
        EXPECT_EQ(made->Row, 6);
        EXPECT_TRUE(made->CurrentPos == pool_.pointForColumnRow(4, 6));
        EXPECT_TRUE(holds(itemsAt(4, 6), made));
        if (c.expectedLevel >= 0) {
            EXPECT_EQ(made->ItemLevel(), c.expectedLevel);
        }
        EXPECT_EQ(pool_.getElementCount(c.code), c.tracked ? 1 : 0);
        if (c.tracked) {
            EXPECT_EQ(pool_.getElementList(c.code)->front().get(), made);
        }
    }
}

// A null result is the normal answer for these codes and not a refusal, so the pointer alone can't
// tell the two apart; what happened shows in the tile, the empty-cell mark or the position lists.
TEST_F(MatchDataPoolElementsTest, CodesThatMakeNoItemChangeTheBoardOnly) {
    EXPECT_EQ(element(2, 3, E::Ele_Hole), nullptr);
    EXPECT_EQ(pool_.getTileAtColumnRow(2, 3), nullptr);
    EXPECT_NE(pool_.getItemsAtColumnRow(2, 3), nullptr);  // the stack stays

    EXPECT_EQ(element(1, 1, E::Ele_Empty), nullptr);
    EXPECT_TRUE(pool_.isEmptyPiecesAtColumnRow(1, 1));
    EXPECT_FALSE(pool_.isEmptyPiecesAtColumnRow(1, 2));

    EXPECT_EQ(element(3, 3, E::Ele_RandomBearPos), nullptr);
    EXPECT_EQ(pool_.couldRandomBearPosList, (std::vector<CoordinateInt>{{3, 3}}));

    // Unlike the bear positions, this list is optional and has no value until a cell is added, so
    // it must be tested before it is read.
    EXPECT_FALSE(pool_.couldRandomCollectionCreatePosList.has_value());
    EXPECT_EQ(element(5, 5, E::Ele_CollectionCreatePos), nullptr);
    ASSERT_TRUE(pool_.couldRandomCollectionCreatePosList.has_value());  // made with its first cell
    EXPECT_EQ(*pool_.couldRandomCollectionCreatePosList, (std::vector<CoordinateInt>{{5, 5}}));

    for (const E code : {E::Ele_ColorA, E::Ele_Bomb, E::Ele_CollectA, E::Ele_Curtain, E::Ele_Transmit_In,
                         E::Ele_Transmit_Out, E::Ele_Balloon, E::Ele_Init, E::Ele_Fish}) {
        SCOPED_TRACE(static_cast<int>(code));
        EXPECT_EQ(element(6, 6, code), nullptr);
    }
    EXPECT_TRUE(itemsAt(6, 6).empty());
}

TEST_F(MatchDataPoolElementsTest, RoadLinesTurnTheTileByTheirOption) {
    struct Case {
        std::int32_t option;
        CoordinateInt direction;
    };
    // The rows share one tile and can't be reordered freely: placed right after option 1, option 7
    // would have to expect Top instead of Left.
    const Case cases[] = {
        {1, MatchDefine::CoorDirection_Top},    {2, MatchDefine::CoorDirection_Right},
        {3, MatchDefine::CoorDirection_Bottom}, {4, MatchDefine::CoorDirection_Left},
        {7, MatchDefine::CoorDirection_Left},   {0, MatchDefine::CoorDirection_Left},
    };
    for (const Case& c : cases) {  // in order: 7 and 0 leave the last direction
        SCOPED_TRACE(c.option);
        EXPECT_EQ(element(2, 2, E::Ele_RoadLine, 0, c.option), nullptr);
        EXPECT_EQ(pool_.getTileAtColumnRow(2, 2)->TileDirection, c.direction);
    }
    element(3, 3, E::Ele_Hole);
    EXPECT_EQ(element(3, 3, E::Ele_RoadLine, 0, 1), nullptr);  // a hole has no tile to turn
}

TEST_F(MatchDataPoolElementsTest, OptionsAndExtrasOfTheFactory) {
    auto* spawner = static_cast<ItemPiecesCreate*>(element(0, 8, E::Ele_PiecesCreate, 3));
    EXPECT_TRUE(spawner->checkDropAvailable(DropElementTypeEnum::DropElementType_Pieces));
    EXPECT_TRUE(spawner->checkDropAvailable(DropElementTypeEnum::DropElementType_Collect));
    EXPECT_FALSE(spawner->checkDropAvailable(DropElementTypeEnum::DropElementType_Liquorice));

    EXPECT_TRUE(static_cast<ItemVine*>(element(1, 1, E::Ele_Vine, 1, 0))->DirectionLeft);
    EXPECT_FALSE(static_cast<ItemVine*>(element(1, 2, E::Ele_Vine, 1, 1))->DirectionLeft);

    element(2, 2, E::Ele_Jam);
    element(2, 3, E::Ele_Jam);
    EXPECT_EQ(pool_.ExistJamNum, 2);

    auto* bear = static_cast<ItemBearBottomIce*>(element(1, 7, E::Ele_BearBottomIce, 2, 0));
    EXPECT_TRUE(bear->Rotate);  // rotated unless the option is 1
    // An upright bear of level 1 takes its own cell and the one below it, so (5, 7) also holds (5,
    // 6); its list starts with the cell it was placed on.
    auto* upright = static_cast<ItemBearBottomIce*>(element(5, 7, E::Ele_BearBottomIce, 1, 1));
    EXPECT_FALSE(upright->Rotate);
    EXPECT_EQ(upright->holdPositionList, (std::vector<CoordinateInt>{{5, 7}, {5, 6}}));
}

TEST_F(MatchDataPoolElementsTest, FliesAndIceBoxesHoldThePieceOfTheirCell) {
    // The piece has to be on the cell before the fly is placed, because the fly picks up the piece
    // it finds there. The ice box on an empty cell is still made, with nothing attached.
    Pieces* p = piece(3, 3);
    auto* fly = static_cast<ItemFly*>(element(3, 3, E::Ele_Fly, 2));
    EXPECT_EQ(fly->AttachPieces.get(), p);
    auto* box = static_cast<ItemIceBox*>(element(4, 4, E::Ele_IceBox, 1));
    EXPECT_FALSE(box->AttachPieces);  // no piece on that cell
}

// The option numbers run right, bottom, left, top from 1 to 4, which differs from road lines,
// where 1 is top and 2 is right.
TEST_F(MatchDataPoolElementsTest, FencesStandOnTheSideTheirOptionNames) {
    struct Case {
        std::int32_t side;
        // With 1 the fence is still placed and registered, but fenceRecordList gets no entry for
        // it.
        std::int32_t noRecord;
        std::optional<CoordinateInt> direction;
        bool recorded;
    };
    const Case cases[] = {
        {1, 0, MatchDefine::CoorDirection_Right, true},
        {2, 0, MatchDefine::CoorDirection_Bottom, true},
        {3, 0, MatchDefine::CoorDirection_Left, true},
        {4, 0, MatchDefine::CoorDirection_Top, true},
        {4, 1, MatchDefine::CoorDirection_Top, false},
        {5, 0, std::nullopt, false},
        {0, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " o2 " << c.noRecord);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        auto* fence = static_cast<ItemFence*>(element(3, 4, E::Ele_Fence, 1, c.side, c.noRecord));
        if (!c.direction) {
            EXPECT_EQ(fence, nullptr);
            EXPECT_EQ(pool_.getElementCount(E::Ele_Fence), 0);
            continue;
        }
        ASSERT_NE(fence, nullptr);
        EXPECT_EQ(fence->DirectionType, *c.direction);
        EXPECT_EQ(pool_.getElementCount(E::Ele_Fence), 1);
        ASSERT_EQ(pool_.fenceRecordList.size(), c.recorded ? 1u : 0u);
        if (c.recorded) {
            EXPECT_EQ(pool_.fenceRecordList[0].posType, *c.direction);
            EXPECT_EQ(pool_.fenceRecordList[0].column, 3);
        }
    }
}

TEST_F(MatchDataPoolElementsTest, TwoByTwoBlocksCoverTheirCellsFromTheLeftTop) {
    const E codes[] = {E::Ele_JellyCake, E::Ele_FruitDish, E::Ele_JellyBomb,        E::Ele_SafeBox,
                       E::Ele_Potion,    E::Ele_Bowling,   E::Ele_CollectionCreator};
    for (const E code : codes) {
        SCOPED_TRACE(static_cast<int>(code));
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        auto* main = static_cast<ItemMultiLink*>(element(0, 5, code, 3, 1, 2, 3, 4));
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isReality());
        // The parts run clockwise from the left top cell. Rows count upwards, so the lower half of
        // a block placed on row 5 is row 4.
        EXPECT_EQ(cellsOf(main->getAllObject()),
                  (std::vector<CoordinateInt>{{0, 5}, {1, 5}, {1, 4}, {0, 4}}));
        // Every part lies in the stack of its own cell, but only the main one stands for the
        // block; the other three lead back to it through RealityObject.
        for (const auto& part : main->getAllObject()) {
            EXPECT_TRUE(holds(itemsAt(part->Column, part->Row), part.get()));
            if (part.get() != main) {
                EXPECT_EQ(part->RealityObject.get(), main);
            }
        }
        EXPECT_EQ(pool_.getElementCount(code), 1);  // the main part only
        EXPECT_EQ(pool_.getElementList(code)->front().get(), main);
    }
}

TEST_F(MatchDataPoolElementsTest, PotionMainPartTakesTheFourColours) {
    // The four options after the level are read as piece types in order: 1, 3, 0 and 6 give A, C,
    // None and F. A 0 keeps its place in the list as None rather than being dropped.
    auto* potion = static_cast<ItemPotion*>(element(2, 5, E::Ele_Potion, 4, 1, 3, 0, 6));
    const ItemPotion::PotionTypeList expected{PT::PiecesType_A, PT::PiecesType_C, PT::PiecesType_None,
                                              PT::PiecesType_F};
    EXPECT_EQ(potion->getPotionTypeList(), expected);
}

TEST_F(MatchDataPoolElementsTest, CatNestWithItsCatHoldsBothAndRegistersTheCatFirst) {
    // Option 1 makes two objects out of one call, yet only the nest is returned; the cat has to be
    // fetched from the registry.
    auto* nest = static_cast<ItemCatNest*>(element(4, 4, E::Ele_CatNest, 2, 1));
    ASSERT_NE(nest, nullptr);
    EXPECT_TRUE(nest->ExistCat);
    ASSERT_EQ(pool_.getElementCount(E::Ele_Cat), 1);
    EXPECT_EQ(pool_.getElementCount(E::Ele_CatNest), 1);
    const BlockBase* cat = pool_.getElementList(E::Ele_Cat)->front().get();
    EXPECT_TRUE(holds(itemsAt(4, 4), static_cast<const ItemBase*>(cat)));
    EXPECT_TRUE(holds(itemsAt(4, 4), nest));

    auto* empty = static_cast<ItemCatNest*>(element(5, 5, E::Ele_CatNest, 2, 0));
    EXPECT_FALSE(empty->ExistCat);
    EXPECT_EQ(pool_.getElementCount(E::Ele_Cat), 1);
}

TEST_F(MatchDataPoolElementsTest, IceCrusherAndDrillPartsFollowTheirDirection) {
    // The level is the number of cells added to the starting one: level 3 to the right from (1, 1)
    // covers columns 1 to 4. The whole row of parts counts as one crusher in the registry.
    auto* crusher = static_cast<ItemIceCrusher*>(element(1, 1, E::Ele_IceCrusher, 3, 2));  // 2: right
    ASSERT_NE(crusher, nullptr);
    EXPECT_EQ(cellsOf(crusher->getAllObject()), (std::vector<CoordinateInt>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(pool_.getElementCount(E::Ele_IceCrusher), 1);

    auto* drill = static_cast<ItemDrill*>(element(6, 6, E::Ele_Drill, 1, 3, 2, 5, 1));  // 3: down
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(cellsOf(drill->getAllObject()), (std::vector<CoordinateInt>{{6, 6}, {6, 5}}));
    EXPECT_EQ(pool_.getElementCount(E::Ele_Drill), 1);
}

TEST_F(MatchDataPoolElementsTest, PlacementsReachingOffTheBoardAreRefusedWhole) {
    struct Case {
        const char* name;
        std::int32_t column, row;
        E code;
        std::int32_t level, o1;
        bool ok;
    };
    // Several rows sit right at the edge: a crusher of level 3 going right from column 6 would
    // need column 9, while one of level 7 going up from row 1 ends on row 8, the last row. The
    // huge levels must end in an ordinary refusal too, although twice 2000000000 no longer fits in
    // std::int32_t.
    const Case cases[] = {
        {"block at the right edge", 8, 5, E::Ele_JellyCake, 1, 0, false},
        {"block on the bottom row", 3, 0, E::Ele_Bowling, 1, 0, false},
        {"block just inside", 7, 1, E::Ele_FruitDish, 1, 0, true},
        {"crusher running off the right", 6, 1, E::Ele_IceCrusher, 3, 2, false},
        {"crusher of a huge level", 0, 0, E::Ele_IceCrusher, 1000000000, 1, false},
        {"crusher without a direction", 1, 1, E::Ele_IceCrusher, 1, 0, false},
        {"crusher pointing up inside", 1, 1, E::Ele_IceCrusher, 7, 1, true},
        {"drill into the bottom edge", 4, 0, E::Ele_Drill, 1, 3, false},
        {"drill with direction 9", 4, 4, E::Ele_Drill, 1, 9, false},
        {"bear wider than the board is", 8, 7, E::Ele_BearBottomIce, 2, 1, false},
        {"rotated bear running below row 0", 1, 0, E::Ele_BearBottomIce, 2, 0, false},
        {"bear of a huge level", 0, 8, E::Ele_BearBottomIce, 2000000000, 1, false},
        {"upright bear inside", 1, 7, E::Ele_BearBottomIce, 2, 1, true},
        {"single cell off the board", 9, 0, E::Ele_Ice, 1, 0, false},
        {"hole off the board", -1, 4, E::Ele_Hole, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        const Result<> check = pool_.checkElementPlacement(c.column, c.row, c.code, c.level, c.o1);
        ASSERT_EQ(check.ok(), c.ok);
        // Items are constructed with the pool's id creator, so a changed counter would reveal an
        // object that was built and then thrown away.
        const std::uint64_t idsBefore = pool_.uuidCreator().currentUUID();
        ItemBase* made = element(c.column, c.row, c.code, c.level, c.o1);
        if (c.ok) {
            continue;
        }
        EXPECT_NE(check.error().find("element " + std::to_string(static_cast<int>(c.code))),
                  std::string::npos)
            << check.error();
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(pool_.uuidCreator().currentUUID(), idsBefore);  // nothing was even built
        EXPECT_EQ(pool_.getElementCount(c.code), 0);
        // Looks at the entire board, since a partly placed block would leave parts on cells that
        // are valid, and a refused hole must not have taken away a tile elsewhere.
        for (std::int32_t col = 0; col < 9; ++col) {
            for (std::int32_t row = 0; row < 9; ++row) {
                EXPECT_TRUE(itemsAt(col, row).empty());
                EXPECT_NE(pool_.getTileAtColumnRow(col, row), nullptr);
            }
        }
    }
}

TEST_F(MatchDataPoolElementsTest, FootprintsListEveryCoveredCell) {
    struct Case {
        const char* name;
        E code;
        std::int32_t level, o1;
        std::vector<CoordinateInt> cells;
    };
    // The starting cell comes first in each list, and the order is part of the result. A level 0
    // crusher still has that one cell. A bear of level 1 reaches down when upright and to the
    // right when rotated.
    const Case cases[] = {
        {"single", E::Ele_Honey, 3, 0, {{4, 4}}},
        {"block", E::Ele_SafeBox, 1, 0, {{4, 4}, {5, 4}, {5, 3}, {4, 3}}},
        {"drill left", E::Ele_Drill, 1, 4, {{4, 4}, {3, 4}}},
        {"crusher up, level 2", E::Ele_IceCrusher, 2, 1, {{4, 4}, {4, 5}, {4, 6}}},
        {"crusher level 0", E::Ele_IceCrusher, 0, 1, {{4, 4}}},
        {"bear level 1 upright", E::Ele_BearBottomIce, 1, 1, {{4, 4}, {4, 3}}},
        {"bear level 1 rotated", E::Ele_BearBottomIce, 1, 0, {{4, 4}, {5, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pool_.getElementFootprint(4, 4, c.code, c.level, c.o1), c.cells);
    }
}

TEST_F(MatchDataPoolElementsTest, PiecesAreCachedByIdAndOnlyKindsWithAnElementAreRegistered) {
    Pieces* collect = piece(2, 2, PT::PiecesType_CollectA);
    Pieces* plain = piece(3, 3, PT::PiecesType_A);
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(pool_.getElementCount(E::Ele_CollectA), 1);
    EXPECT_EQ(pool_.getPiecesWithID(plain->ObjUUID()), plain);
    EXPECT_EQ(pool_.getPiecesWithPos(3, 3), plain);
    EXPECT_EQ(plain->Column, 3);
    EXPECT_TRUE(plain->CurrentPos == pool_.pointForColumnRow(3, 3));
    for (const auto& [kind, list] : pool_.recordElementMap) {
        for (const auto& ref : list) {
            EXPECT_NE(ref.get(), plain) << static_cast<int>(kind);
        }
    }
    // The type is set before the effect, so a collectable refuses it; a walnut keeps its level.
    Pieces* walnut =
        pool_.createPiecesAtColumnRow(4, 4, PT::PiecesType_Walnut, PiecesEffectType::PiecesEffect_Bomb, 3);
    EXPECT_EQ(walnut->EffectType(), PiecesEffectType::PiecesEffect_None);
    EXPECT_EQ(walnut->ItemLevel(), 3);
    EXPECT_EQ(pool_.createPiecesAtColumnRow(9, 4, PT::PiecesType_A, PiecesEffectType::PiecesEffect_None, 0),
              nullptr);

    // One deletion has to clear three places: the registry list, the cell and the id lookup. The
    // id is read from the piece after it was deleted, so the object itself must still exist at
    // this point.
    pool_.deletePieces(collect);
    EXPECT_EQ(pool_.getElementCount(E::Ele_CollectA), 0);
    EXPECT_EQ(pool_.getPiecesWithPos(2, 2), nullptr);
    EXPECT_EQ(pool_.getPiecesWithID(collect->ObjUUID()), nullptr);
    pool_.deletePieces(nullptr);
}

TEST_F(MatchDataPoolElementsTest, DeletingAPieceOutsideTheCacheStillEmptiesItsCell) {
    // adopt hands the object to the pool but does not enter it in the id lookup, which the
    // creating call does; the cell therefore has to be cleared without finding the piece by its
    // id.
    Pieces* loose = pool_.adopt(std::make_unique<Pieces>(pool_.uuidCreator()));
    ASSERT_TRUE(pool_.addPiecesAtColumnRow(loose, 5, 5));
    EXPECT_EQ(pool_.getPiecesWithID(loose->ObjUUID()), nullptr);
    pool_.deletePieces(loose);
    EXPECT_EQ(pool_.getPiecesWithPos(5, 5), nullptr);
}

TEST_F(MatchDataPoolElementsTest, DeletingAPieceWithAStaleCellLeavesTheOccupantAlone) {
    Pieces* moved = piece(1, 1);
    Pieces* occupant = piece(1, 2);
    moved->Row = 2;  // the piece claims a cell it is not in
    // The occupant of (1, 2) must be compared with the piece before the cell is emptied; going by
    // Column and Row alone would remove the wrong one.
    pool_.deletePieces(moved);
    EXPECT_EQ(pool_.getPiecesWithPos(1, 2), occupant);
}

// Asking about an untracked kind is allowed: the counts are 0 and the existence check is false,
// but the list itself is null, not empty.
TEST_F(MatchDataPoolElementsTest, UntrackedKindsHaveNoRegistryList) {
    EXPECT_EQ(pool_.getElementList(E::Ele_Balloon), nullptr);
    EXPECT_EQ(pool_.getElementCount(E::Ele_Balloon), 0);
    EXPECT_EQ(pool_.getElementCountInMatchZone(E::Ele_Balloon), 0);
    EXPECT_FALSE(pool_.checkElementExistInRecord(E::Ele_Balloon));
    EXPECT_FALSE(MatchDataPool::isTrackedElement(E::Ele_MagicStone));
    EXPECT_TRUE(MatchDataPool::isTrackedElement(E::Ele_JadeRock));
}

TEST_F(MatchDataPoolElementsTest, RegistryEntriesComeAndGoInOrder) {
    ItemBase* a = element(0, 0, E::Ele_Snow);
    ItemBase* b = element(1, 0, E::Ele_Snow);
    ItemBase* c = element(2, 0, E::Ele_Snow);
    // Taking b out closes the gap and leaves a, c; recording it again appends it, giving a, c, b.
    // The object outlives its registry entry, which is why it can be recorded again.
    pool_.removeElementRecord(*b);
    ASSERT_EQ(pool_.getElementCount(E::Ele_Snow), 2);
    EXPECT_EQ(pool_.getElementList(E::Ele_Snow)->at(0).get(), a);
    EXPECT_EQ(pool_.getElementList(E::Ele_Snow)->at(1).get(), c);
    pool_.recordElement(*b);
    EXPECT_EQ(pool_.getElementList(E::Ele_Snow)->at(2).get(), b);
    ItemBase* stone = element(3, 0, E::Ele_MagicStone, 1, 1);
    pool_.recordElement(*stone);  // an untracked kind is never registered
    EXPECT_EQ(pool_.getElementList(E::Ele_MagicStone), nullptr);
}

TEST_F(MatchDataPoolElementsTest, MatchZoneCountsOnlyWhatTheZoneShows) {
    ASSERT_TRUE(pool_.setBoardSize(9, 17).ok());
    // Rows 2 and 14 each lie in one of the two windows used below, and row 8 lies in both.
    element(4, 2, E::Ele_Ice);
    element(4, 14, E::Ele_Ice);
    element(4, 8, E::Ele_Ice);
    config().Cof_ColumnNum = 9;
    config().Cof_RowNum = 9;
    pool_.focusPointWithOverSizeChessboard = {{4, 4}, {4, 12}};
    // Index 1 picks the focus at row 12. Nine rows around it are 12 - 4 to 12 + 4, so the ice at
    // row 2 is left out.
    pool_.changeFocusPoint(1);
    EXPECT_EQ(pool_.getElementCountInMatchZone(E::Ele_Ice), 2);  // rows 8..16, overlap included
    config().Cof_RowNum = 17;  // the window covers the board: everything counts
    EXPECT_EQ(pool_.getElementCountInMatchZone(E::Ele_Ice), 3);
}

TEST_F(MatchDataPoolElementsTest, GiftsThatCanReleaseAnElement) {
    // Being listed is not enough: chocolate has an entry with probability 0 and counts as
    // impossible, just like the lump, which has no entry.
    pool_.giftRandomDataList = {{E::Ele_Chocolate, 1, 0}, {E::Ele_Bomb, 1, 5}};
    EXPECT_FALSE(pool_.getCreateElementPossibleInGiftPieces(E::Ele_Chocolate));  // probability 0
    EXPECT_TRUE(pool_.getCreateElementPossibleInGiftPieces(E::Ele_Bomb));
    EXPECT_FALSE(pool_.getCreateElementPossibleInGiftPieces(E::Ele_Marshmallow_Lump));
}

TEST_F(MatchDataPoolElementsTest, ItemListsArePlacedTogether) {
    auto* one = pool_.adopt(std::make_unique<ItemBase>(pool_.uuidCreator()));
    auto* two = pool_.adopt(std::make_unique<ItemBase>(pool_.uuidCreator()));
    // The null entry is passed over and does not stop the item after it, so the cell ends with two
    // items.
    EXPECT_TRUE(pool_.addItemsAtColumnRow({one, nullptr, two}, 6, 2));
    EXPECT_EQ(one->Column, 6);
    EXPECT_EQ(two->Row, 2);
    EXPECT_EQ(itemsAt(6, 2).size(), 2u);
    // Row 9 is off the board, so the list is refused and the item keeps the row it already had.
    EXPECT_FALSE(pool_.addItemsAtColumnRow({one}, 6, 9));
    EXPECT_EQ(one->Row, 2);
    EXPECT_EQ(pool_.addNewItemAtColumnRow(std::make_unique<ItemBase>(pool_.uuidCreator()), 6, 9), nullptr);
}

}  // namespace match_data_pool_elements_test
}  // namespace m3
