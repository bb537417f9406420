/*
 * Turns level data into board objects: it works out which cells an element covers, refuses one
 * that would leave the board, builds the items, stacks them on their cells and files them by type.
 * createElementAtColumnRow is the way in; it runs checkElementPlacement first, then builds through
 * createTwoByTwo or its own switch, and finishes in recordElementAs. Pieces take a separate path,
 * with a board cell, an id cache and the same registry to keep in step. The registry, the tiles
 * and the position lists are shared state, and revision counters are raised beside many of the
 * writes so that cached results can be noticed as stale. An element that attaches to a piece looks
 * it up while being made, so the piece has to be on the cell first.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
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
#include "engine/items/ItemMushroom.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemPoppingCandy.h"
#include "engine/items/ItemPotion.h"
#include "engine/items/ItemRoadFinal.h"
#include "engine/items/ItemRocketShell.h"
#include "engine/items/ItemSafeBox.h"
#include "engine/items/ItemSnowCake.h"
#include "engine/items/ItemTransBoard.h"
#include "engine/items/ItemVine.h"
#include "engine/items/ItemWhiteChoc.h"
#include "engine/items/ItemWoodBox.h"

#include <algorithm>
#include <string>

namespace m3 {

namespace {

std::string elementCellText(std::int32_t column, std::int32_t row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

bool isTwoByTwo(MyElement type) {
    return elementFootprint(type) == ElementFootprint::TwoByTwo;
}

// The drill and ice crusher direction option: 1 top, 2 right, 3 down, 4 left; anything else none.
std::optional<DirectionTypeEnum> pointingDirection(std::int32_t option) {
    // The option is cast straight to the enum, so DirectionTypeEnum must number its four sides in
    // this same order. The range test keeps other values from becoming an unnamed direction.
    if (option >= 1 && option <= 4) {
        return static_cast<DirectionTypeEnum>(option);
    }
    return std::nullopt;
}

// The fence side option (numbered apart from road lines): 1 right, 2 bottom, 3 left, 4 top.
std::optional<CoordinateInt> fenceSide(std::int32_t option) {
    // The same number means another side than in roadDirection: option 2 is the bottom here but
    // the right there, so the two tables cannot stand in for each other.
    switch (option) {
        case 1: return MatchDefine::CoorDirection_Right;
        case 2: return MatchDefine::CoorDirection_Bottom;
        case 3: return MatchDefine::CoorDirection_Left;
        case 4: return MatchDefine::CoorDirection_Top;
        default: return std::nullopt;
    }
}

// The road line option: 1 top, 2 right, 3 bottom, 4 left.
std::optional<CoordinateInt> roadDirection(std::int32_t option) {
    switch (option) {
        case 1: return MatchDefine::CoorDirection_Top;
        case 2: return MatchDefine::CoorDirection_Right;
        case 3: return MatchDefine::CoorDirection_Bottom;
        case 4: return MatchDefine::CoorDirection_Left;
        default: return std::nullopt;
    }
}

}  // namespace

bool MatchDataPool::isTrackedElement(MyElement type) {
    return isTrackedElementKind(type);
}

// ---- Footprints ----

std::vector<CoordinateInt> MatchDataPool::getElementFootprint(std::int32_t column, std::int32_t row,
                                                              MyElement type, std::int32_t level,
                                                              std::int32_t optionProperty_1) const {
    // Allocates a new vector on each call; the overload below fills the caller's buffer, which
    // checkElementPlacement uses to avoid that cost.
    std::vector<CoordinateInt> cells;
    getElementFootprint(column, row, type, level, optionProperty_1, cells);
    return cells;
}

// Replaces the contents of cells with the anchor first and the other covered cells after it. Cells
// may lie off the board, since judging them is the caller's task. A drill or ice crusher without a
// usable direction on a valid anchor leaves the list empty.
void MatchDataPool::getElementFootprint(std::int32_t column, std::int32_t row, MyElement type,
                                        std::int32_t level, std::int32_t optionProperty_1,
                                        std::vector<CoordinateInt>& cells) const {
    cells.clear();
    if (!isValidColumnRow(column, row)) {
        cells.emplace_back(column, row);  // off the board already; nothing further is named
        return;
    }
    if (isTwoByTwo(type)) {
        // The anchor is the left-top cell and rows count downwards to lower numbers: anchor (3, 5)
        // covers (3, 5), (4, 5), (4, 4) and (3, 4). createTwoByTwo uses the same four cells in the
        // same order, so a change here must be made there too.
        cells = {{column, row}, {column + 1, row}, {column + 1, row - 1}, {column, row - 1}};
        return;
    }
    switch (elementFootprint(type)) {
        case ElementFootprint::Drill: {
            const auto direction = pointingDirection(optionProperty_1);
            if (!direction) {
                return;
            }
            const CoordinateInt step = directionToCoordinate(*direction);
            cells = {{column, row}, {column + step.column, row + step.row}};
            return;
        }
        case ElementFootprint::IceCrusher: {
            const auto direction = pointingDirection(optionProperty_1);
            if (!direction) {
                return;
            }
            const CoordinateInt step = directionToCoordinate(*direction);
            // Beyond the largest board the far end lies off every board: list the two ends only.
            if (level > kMaxBoardSide) {
                // Capping the distance keeps a huge level from building a huge list or overflowing
                // the products in the loop below.
                cells = {{column, row},
                         {column + step.column * (kMaxBoardSide + 1), row + step.row * (kMaxBoardSide + 1)}};
                return;
            }
            // Lists level + 1 cells, the head included: from (4, 4) with step (1, 0) and level 2
            // these are (4, 4), (5, 4) and (6, 4). A zero or negative level still gives the head
            // alone, just as the factory then places only the first part.
            for (std::int32_t i = 0; i <= std::max(level, 0); ++i) {
                cells.emplace_back(column + step.column * i, row + step.row * i);
            }
            return;
        }
        case ElementFootprint::BearBottomIce: {
            if (level > kMaxBoardSide) {
                // Wider than any board: its far corner is enough to refuse it.
                cells = {{column, row}, {column + kMaxBoardSide + 1, row}};
                return;
            }
            // The flag optionProperty_1 != 1 is the one the factory passes to
            // setPositionAndRotate. Both must read the option alike, or the cells checked would
            // not be those of the bear that is placed.
            getBearBottomIceHoldPosList(CoordinateInt(column, row), level, optionProperty_1 != 1, cells);
            // A level that yields no held cells still names its anchor, so the caller has a cell
            // to test.
            if (cells.empty()) {
                cells.emplace_back(column, row);
            }
            return;
        }
        // Two-by-two kinds have returned before the switch, so in practice only single-cell kinds
        // reach the line below.
        case ElementFootprint::Cell:
        case ElementFootprint::TwoByTwo: break;
    }
    cells.emplace_back(column, row);
}

// Returns an empty success or an error text naming the element and the first problem found. It
// tests bounds and direction only, not what already lies on the cells, and places nothing. Though
// const, it overwrites the shared buffer footprintCells_, whose contents last only until the next
// check.
Result<> MatchDataPool::checkElementPlacement(std::int32_t column, std::int32_t row, MyElement type,
                                              std::int32_t level, std::int32_t optionProperty_1) const {
    // Spreaders are placed through here every turn: the text is made for a refusal only.
    const auto what = [&] {
        return "element " + std::to_string(static_cast<std::int32_t>(type)) + " at " +
               elementCellText(column, row);
    };
    if (getItemsAtColumnRow(column, row) == nullptr) {
        return makeError(what() + " is outside the " + std::to_string(globals_->TotalNumColumns) + " x " +
                         std::to_string(globals_->TotalNumRows) + " board");
    }
    // Must come before the footprint loop: a bad direction gives an empty footprint, and a loop
    // over no cells would let the element pass.
    if ((type == MyElement::Ele_Drill || type == MyElement::Ele_IceCrusher) &&
        !pointingDirection(optionProperty_1)) {
        return makeError(what() + ": direction " + std::to_string(optionProperty_1) + " is not 1 to 4");
    }
    if (elementFootprint(type) == ElementFootprint::Cell) {
        return {};  // its one cell is the anchor, on the board
    }
    // Reuses one member buffer, because a local vector would allocate on every multi-cell check.
    getElementFootprint(column, row, type, level, optionProperty_1, footprintCells_);
    for (const CoordinateInt& cell : footprintCells_) {
        if (getItemsAtColumnRow(cell.column, cell.row) == nullptr) {
            return makeError(what() + " reaches " + elementCellText(cell.column, cell.row) +
                             ", outside the board");
        }
    }
    return {};
}

// ---- Placement and registry ----

template <class T>
T* MatchDataPool::placeNew(std::unique_ptr<T> item, std::int32_t column, std::int32_t row) {
    // Ownership leaves the caller with the move. The returned pointer keeps the concrete type, so
    // the factory can go on setting fields such as AttachPieces without a cast.
    return addNewItemAtColumnRow(std::move(item), column, row);
}

// Returns false and leaves the item untouched when the cell is off the board. Otherwise the item's
// own column, row and point are set before it joins the stack, so whatever reads them from then on
// sees the new place.
bool MatchDataPool::addItemAtColumnRow(ItemBase& item, std::int32_t column, std::int32_t row) {
    MatchItem* stack = getItemsAtColumnRow(column, row);
    if (stack == nullptr) {
        return false;
    }
    item.Column = column;
    item.Row = row;
    item.CurrentPos = pointForColumnRow(column, row);
    board_revision::bump();  // the stack changes; cached scans must look again
    stack->addItem(item);
    return true;
}

// Places a whole group with one revision bump instead of one per item. Null entries get no
// position, but the list is handed to the stack as it is, so they are passed along too.
bool MatchDataPool::addItemsAtColumnRow(const std::vector<ItemBase*>& items, std::int32_t column,
                                        std::int32_t row) {
    MatchItem* stack = getItemsAtColumnRow(column, row);
    if (stack == nullptr) {
        return false;
    }
    const MatchVec2 point = pointForColumnRow(column, row);
    for (ItemBase* item : items) {
        if (item != nullptr) {
            item->Column = column;
            item->Row = row;
            item->CurrentPos = point;
        }
    }
    board_revision::bump();  // the stack changes; cached scans must look again
    stack->addItems(items);
    return true;
}

// Points the cell at the given piece, or empties it when pieces is null. The former occupant is
// neither released nor told: it keeps its old Column and Row, as well as its id and registry
// entries. deletePieces allows for such a piece by comparing the cell with the pointer.
bool MatchDataPool::addPiecesAtColumnRow(Pieces* pieces, std::int32_t column, std::int32_t row) {
    if (!isValidColumnRow(column, row)) {
        return false;
    }
    PiecesRef* cell = _chessBoard.at(column, row);
    if (cell == nullptr) {
        return false;
    }
    *cell = PiecesRef(pieces);
    if (pieces != nullptr) {
        pieces->Column = column;
        pieces->Row = row;
        pieces->CurrentPos = pointForColumnRow(column, row);
    }
    return true;
}

// Files an element under the given type and ignores untracked kinds. There is no test for
// duplicates, so filing twice lists and counts the element twice. Removal looks under
// ElementType(), so an element filed under a different type would not be found there.
void MatchDataPool::recordElementAs(MyElement type, BlockBase& element) {
    if (!isTrackedElement(type)) {
        return;
    }
    // Raised here and on removal, so a reader that kept the old number can tell that the set of
    // road ends changed. elementsRecorded_ below differs: it counts filings and does not go down
    // when a record is removed.
    if (type == MyElement::Ele_RoadFinal) {
        ++roadFinalRevision_;
    }
    ++elementsRecorded_;
    board_revision::noteControlWake();  // a filed element wakes every sleeping control
    auto& list = recordElementMap[type];
    // Zero capacity marks a list that has had no storage yet, so the reservation is not repeated
    // on later calls. A 9 x 9 board reserves 81 entries. The clamp to 0 matters because a negative
    // size cast to size_t would become enormous.
    if (list.capacity() == 0) {
        // Spreaders add to their list turn after turn: room for one on every cell from the start.
        list.reserve(static_cast<std::size_t>(std::max(0, globals_->TotalNumColumns)) *
                     static_cast<std::size_t>(std::max(0, globals_->TotalNumRows)));
    }
    list.emplace_back(&element);
}

void MatchDataPool::recordElement(BlockBase& element) {
    recordElementAs(element.ElementType(), element);
}

// Takes out the first entry that refers to this very object, compared by address, and keeps the
// order of the rest. An unknown type or an unfiled element changes nothing. The element itself is
// not released.
void MatchDataPool::removeElementRecord(const BlockBase& element) {
    auto* list = recordElementMap.tryGet(element.ElementType());
    if (list == nullptr) {
        return;
    }
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const BlockRef<BlockBase>& ref) { return ref.get() == &element; });
    if (it != list->end()) {
        list->erase(it);
        if (element.ElementType() == MyElement::Ele_RoadFinal) {
            ++roadFinalRevision_;
        }
    }
}

// Returns null off the board. Otherwise it sets the piece up completely before the pool adopts it,
// then enters it in the cell, the id cache and the registry, the three places deletePieces clears
// again. A piece already in the cell is replaced in the cell only, so a caller that wants it gone
// must delete it first.
Pieces* MatchDataPool::createPiecesAtColumnRow(std::int32_t column, std::int32_t row, PiecesType piecesType,
                                               PiecesEffectType effectType, std::int32_t level) {
    if (!isValidColumnRow(column, row) || _chessBoard.at(column, row) == nullptr) {
        return nullptr;
    }
    // Taken before the piece exists, so that the difference further down covers its own type
    // writes. If the stamp reads 40 here and 43 after the set-up, 3 is added to
    // newPieceTypeWrites_. Changing another piece between the two readings would be wrongly
    // counted as part of this one.
    const std::uint64_t typesBefore = context_->pieceTypeStamp().context;
    auto made = std::make_unique<Pieces>(uuidCreator());
    made->PiecesType = piecesType;
    made->Column = column;
    made->Row = row;
    // The type first: the effect rule depends on it.
    made->changePiecesEffect(effectType);
    made->changePiecesLevel(level);
    newPieceTypeWrites_ += context_->pieceTypeStamp().context - typesBefore;  // every one was the new piece's
    made->MatchState = MatchState::MatchState_None;
    made->CurrentPos = pointForColumnRow(column, row);
    // The pool owns the piece from here on and made is empty, so the remaining steps use the raw
    // pointer.
    Pieces* pieces = adopt(std::move(made));
    *_chessBoard.at(column, row) = PiecesRef(pieces);
    piecesNumberCache.set(pieces->ObjUUID(), pieces);
    recordElement(*pieces);
    return pieces;
}

// Undoes the cell, id cache and registry entries, then queues the piece for release. Queueing
// comes last because the earlier steps still read the position, id and type from it. Null is
// accepted and does nothing.
void MatchDataPool::deletePieces(Pieces* pieces) {
    if (pieces == nullptr) {
        return;
    }
    // Only the cell that holds this very piece: a stale cell must not lose its real occupant.
    if (getPiecesWithPos(pieces->Column, pieces->Row) == pieces) {
        _chessBoard.at(pieces->Column, pieces->Row)->reset();
    }
    piecesNumberCache.erase(pieces->ObjUUID());
    removeElementRecord(*pieces);
    queueRelease(pieces);
}

Pieces* MatchDataPool::getPiecesWithID(std::uint64_t id) const {
    return piecesNumberCache.get(id);
}

// A type that was never filed has no list and counts as 0. An element made of several linked parts
// counts once, since the factory files only its main part.
std::int32_t MatchDataPool::getElementCount(MyElement type) const {
    const auto* list = getElementList(type);
    return list != nullptr ? static_cast<std::int32_t>(list->size()) : 0;
}

std::int32_t MatchDataPool::getElementCountInMatchZone(MyElement type) const {
    const auto* list = getElementList(type);
    if (list == nullptr) {
        return 0;
    }
    // When the configured size equals the whole board, every cell belongs to the match zone, so
    // the list size answers without a scan.
    if (config().Cof_ColumnNum == globals_->TotalNumColumns &&
        config().Cof_RowNum == globals_->TotalNumRows) {
        return static_cast<std::int32_t>(list->size());
    }
    std::int32_t count = 0;
    // Each entry is judged by its own Column and Row, so a multi-cell element counts by its main
    // part even if other parts lie across the zone's edge. References that no longer resolve have
    // no position and are skipped.
    for (const auto& ref : *list) {
        const BlockBase* element = ref.get();
        if (element != nullptr && isMatchZoneColumnRow(element->Column, element->Row, true)) {
            ++count;
        }
    }
    return count;
}

bool MatchDataPool::checkElementExistInRecord(MyElement type) const {
    return getElementCount(type) > 0;
}

bool MatchDataPool::getCreateElementPossibleInGiftPieces(MyElement type) const {
    // An entry of the right type is not enough: one listed with probability 0 can't be drawn, so
    // it does not count.
    return std::any_of(
        giftRandomDataList.begin(), giftRandomDataList.end(),
        [&](const GiftPiecesRandomEle& gift) { return gift.type == type && gift.probability >= 1; });
}

bool MatchDataPool::isEmptyPiecesAtColumnRow(std::int32_t column, std::int32_t row) const {
    // Answers from the cells listed by Ele_Empty in the factory, not from whether a piece lies
    // there now.
    return isContainCoordinate(recordEmptyList, column, row);
}

// ---- The element factory ----

ItemBase* MatchDataPool::createTwoByTwo(std::int32_t column, std::int32_t row, MyElement type,
                                        std::int32_t level, std::int32_t o1, std::int32_t o2, std::int32_t o3,
                                        std::int32_t o4) {
    // Relies on the caller having checked all four cells. One linked object is built per cell; the
    // left-top one is the main part, which is returned and stands for the whole element.
    MatchUUIDCreator& ids = uuidCreator();
    // kCorners and cells share one index: 0 is left-top, 1 right-top, 2 right-bottom, 3
    // left-bottom. Reordering one list alone would give parts the wrong corner for their cell.
    constexpr SquareCornerTypeEnum kCorners[] = {
        SquareCornerTypeEnum::SquareCorner_LeftTop, SquareCornerTypeEnum::SquareCorner_RightTop,
        SquareCornerTypeEnum::SquareCorner_RightBottom, SquareCornerTypeEnum::SquareCorner_LeftBottom};
    const CoordinateInt cells[] = {
        {column, row}, {column + 1, row}, {column + 1, row - 1}, {column, row - 1}};

    // Main part at the left-top cell, then the three others with it as their reality object.
    auto build = [&](ItemMultiLink* main, std::size_t corner) -> std::unique_ptr<ItemMultiLink> {
        // The downcasts of main hold because it was built by this same switch for the same type.
        // For the first part main is null, and casting null gives null, which marks that part as
        // the main one.
        switch (type) {
            case MyElement::Ele_JellyCake:
                return std::make_unique<ItemJellyCake>(ids, static_cast<ItemJellyCake*>(main),
                                                       kCorners[corner]);
            case MyElement::Ele_FruitDish:
                return std::make_unique<ItemFruitDish>(ids, static_cast<ItemFruitDish*>(main),
                                                       kCorners[corner]);
            case MyElement::Ele_JellyBomb:
                return std::make_unique<ItemJellyBomb>(ids, static_cast<ItemJellyBomb*>(main),
                                                       kCorners[corner]);
            case MyElement::Ele_SafeBox:
                // Only the main part carries the real level: a level 3 box is built as 3, 1, 1, 1.
                return std::make_unique<ItemSafeBox>(ids, static_cast<ItemSafeBox*>(main),
                                                     main == nullptr ? level : 1, kCorners[corner]);
            case MyElement::Ele_Potion:
                return std::make_unique<ItemPotion>(ids, static_cast<ItemPotion*>(main), kCorners[corner]);
            case MyElement::Ele_Bowling:
                return std::make_unique<ItemBowling>(ids, static_cast<ItemBowling*>(main), kCorners[corner]);
            case MyElement::Ele_CollectionCreator:
                return std::make_unique<ItemCollectionCreator>(ids, static_cast<ItemCollectionCreator*>(main),
                                                               level);
            default: return nullptr;
        }
    };

    ItemMultiLink* main = placeNew(build(nullptr, 0), cells[0].column, cells[0].row);
    // Ends here for a two-by-two kind without a case above, before anything is linked or filed.
    if (main == nullptr) {
        return nullptr;
    }
    // The four options are piece types and go to the main part only, before the other parts are
    // built with a pointer to it.
    if (type == MyElement::Ele_Potion) {
        static_cast<ItemPotion*>(main)->setPotionType(
            static_cast<PiecesType>(o1), static_cast<PiecesType>(o2), static_cast<PiecesType>(o3),
            static_cast<PiecesType>(o4));
    }
    ItemMultiLink* parts[3] = {};
    for (std::size_t i = 1; i < 4; ++i) {
        parts[i - 1] = placeNew(build(main, i), cells[i].column, cells[i].row);
    }
    for (ItemMultiLink* part : parts) {
        if (part != nullptr) {
            main->addLinkedObject(*part);
        }
    }
    // The other three parts are reached through the main part's links. Filing them too would make
    // one element count as four.
    recordElementAs(type, *main);
    return main;
}

// Builds one element and returns its main item. Null does not always mean refusal: holes, empty
// cells, road lines and the random position kinds change tiles or lists, produce no item and
// return null as well. A caller that must tell these apart has to run checkElementPlacement
// itself.
ItemBase* MatchDataPool::createElementAtColumnRow(std::int32_t column, std::int32_t row, MyElement type,
                                                  std::int32_t level, std::int32_t optionProperty_1,
                                                  std::int32_t optionProperty_2,
                                                  std::int32_t optionProperty_3,
                                                  std::int32_t optionProperty_4) {
    // Check the whole footprint before writing anything: a refused element leaves no trace.
    if (!checkElementPlacement(column, row, type, level, optionProperty_1)) {
        return nullptr;
    }
    const std::int32_t o1 = optionProperty_1;
    MatchUUIDCreator& ids = uuidCreator();

    // Two-by-two kinds leave here and are filed inside createTwoByTwo, so they must not reach the
    // recording at the end, which would file them twice.
    if (isTwoByTwo(type)) {
        return createTwoByTwo(column, row, type, level, o1, optionProperty_2, optionProperty_3,
                              optionProperty_4);
    }

    ItemBase* made = nullptr;
    switch (type) {
        // The kinds made the same way from their cell and level expand from the element list.
#define M3_MAKE_Own(name, Item)
// The constructor arguments differ between these macros, but the cell is passed to placeNew in
// each, since that call does the stacking.
#define M3_MAKE_Level(name, Item)                                         \
    case MyElement::name:                                                 \
        made = placeNew(std::make_unique<Item>(ids, level), column, row); \
        break;
#define M3_MAKE_Cell(name, Item)                                                \
    case MyElement::name:                                                       \
        made = placeNew(std::make_unique<Item>(ids, column, row), column, row); \
        break;
#define M3_MAKE_CellLevel(name, Item)                                                  \
    case MyElement::name:                                                              \
        made = placeNew(std::make_unique<Item>(ids, column, row, level), column, row); \
        break;
// The make column of a list entry picks the macro: an entry marked Level becomes a case that
// builds Item(ids, level). Own expands to nothing, which leaves room for a handwritten case below;
// giving such a kind another mark would produce a duplicate case label.
#define M3_ELEMENT(name, number, footprint, tracked, make, Item, ...) M3_MAKE_##make(name, Item)
#include "engine/blocks/MyElement.def"
#undef M3_ELEMENT
#undef M3_MAKE_Own
#undef M3_MAKE_Level
#undef M3_MAKE_Cell
#undef M3_MAKE_CellLevel
        case MyElement::Ele_PiecesCreate: {
            auto* spawner = placeNew(std::make_unique<ItemPiecesCreate>(ids, column, row), column, row);
            spawner->setItemLevel(level);  // the set of kinds this spawner may drop
            made = spawner;
            break;
        }
        case MyElement::Ele_Hole:
            // A hole is a cell whose optional tile is empty. The revision goes up even if the tile
            // was already gone.
            if (std::optional<MatchTile>* tile = _tiles.at(column, row)) {
                tile->reset();
                ++tileRevision_;
            }
            return nullptr;
        case MyElement::Ele_Empty: recordEmptyList.emplace_back(column, row); return nullptr;
        case MyElement::Ele_Vine: {
            auto vine = std::make_unique<ItemVine>(ids, level);
            // Only option 0 means left; any other value clears the flag.
            vine->DirectionLeft = (o1 == 0);
            made = placeNew(std::move(vine), column, row);
            break;
        }
        case MyElement::Ele_Fly: {
            auto* fly = placeNew(std::make_unique<ItemFly>(ids, level), column, row);
            // Binds to the piece on the cell at this moment. If the fly is made before the piece,
            // the reference starts out empty and nothing here fills it in later.
            fly->AttachPieces = PiecesRef(getPiecesWithPos(column, row));
            made = fly;
            break;
        }
        case MyElement::Ele_ColourStone:
            made = placeNew(std::make_unique<ItemColourStone>(ids, level, static_cast<PiecesType>(o1)),
                            column, row);
            break;
        case MyElement::Ele_BearBottomIce: {
            auto bear = std::make_unique<ItemBearBottomIce>(ids, level);
            // Position and rotation are set before the item joins the stack. The bear may cover
            // several cells, yet it is a single item stacked at its anchor.
            bear->setPositionAndRotate(column, row, o1 != 1);
            made = placeNew(std::move(bear), column, row);
            break;
        }
        case MyElement::Ele_RandomBearPos: couldRandomBearPosList.emplace_back(column, row); return nullptr;
        case MyElement::Ele_TransBoard:
            made = placeNew(std::make_unique<ItemTransBoard>(ids, column, row, level, o1, optionProperty_2),
                            column, row);
            break;
        case MyElement::Ele_Jam:
            made = placeNew(std::make_unique<ItemJam>(ids, column, row), column, row);
            ++ExistJamNum;
            break;
        case MyElement::Ele_MagicStone:
            made = placeNew(std::make_unique<ItemMagicStone>(ids, level, static_cast<DirectionTypeEnum>(o1)),
                            column, row);
            break;
        case MyElement::Ele_Marshmallow_Lump:
            made = placeNew(std::make_unique<ItemMarshmallowLump>(ids, 1), column, row);  // always level 1
            break;
        case MyElement::Ele_RocketShell:
            made = placeNew(std::make_unique<ItemRocketShell>(ids, level, static_cast<PlaceTypeEnum>(o1)),
                            column, row);
            break;
        case MyElement::Ele_RoadLine:
            // An option outside 1 to 4, or a cell without a tile, changes nothing and leaves the
            // revision alone. A second line on the same tile overwrites the first direction.
            if (const auto direction = roadDirection(o1)) {
                if (MatchTile* tile = getTileAtColumnRow(column, row)) {
                    tile->TileDirection = *direction;
                    ++tileRevision_;
                }
            }
            return nullptr;
        case MyElement::Ele_Fence: {
            const auto side = fenceSide(o1);
            // The placement check does not look at the fence side, so a bad option is turned away
            // here, before an item exists.
            if (!side) {
                return nullptr;
            }
            made = placeNew(std::make_unique<ItemFence>(ids, column, row, level, *side), column, row);
            // A non-zero second option still makes and files the fence but keeps it out of
            // fenceRecordList.
            if (optionProperty_2 == 0) {
                fenceRecordList.emplace_back(column, row, *side);
            }
            break;
        }
        case MyElement::Ele_IceBox: {
            auto* box = placeNew(std::make_unique<ItemIceBox>(ids, level), column, row);
            // As with the fly, the piece has to be on the cell before the box is made.
            box->AttachPieces = PiecesRef(getPiecesWithPos(column, row));
            made = box;
            break;
        }
        case MyElement::Ele_CatNest: {
            made = placeNew(std::make_unique<ItemCatNest>(ids, level, o1 == 1), column, row);
            // The nest is already in the cell's stack when this nested call adds the cat to the
            // same cell. The cat is filed first, because the nest waits for the recording after
            // the switch.
            if (o1 == 1) {
                // The cat is made and registered before its nest.
                createElementAtColumnRow(column, row, MyElement::Ele_Cat, 1, 0, 0, 0, 0);
            }
            break;
        }
        case MyElement::Ele_CollectionCreatePos:
            // The list comes into being with the first such position, so an unset optional means
            // that none was given.
            if (!couldRandomCollectionCreatePosList) {
                couldRandomCollectionCreatePosList.emplace();
            }
            couldRandomCollectionCreatePosList->emplace_back(column, row);
            return nullptr;
        case MyElement::Ele_Drill: {
            // The unchecked cast holds because checkElementPlacement has already refused options
            // outside 1 to 4; the ice crusher below relies on the same.
            const auto direction = static_cast<DirectionTypeEnum>(o1);
            auto* first = placeNew(std::make_unique<ItemDrill>(ids, nullptr, direction,
                                                               static_cast<PiecesType>(optionProperty_2),
                                                               optionProperty_3, optionProperty_4),
                                   column, row);
            // The step comes from the first half's own Direction: at (4, 4) with Direction (1, 0)
            // the second half goes to (5, 4). The first half must therefore be built before this
            // cell is known.
            const CoordinateInt next(column + first->Direction.column, row + first->Direction.row);
            auto* second = placeNew(
                std::make_unique<ItemDrill>(ids, first, direction, static_cast<PiecesType>(optionProperty_2),
                                            optionProperty_3, optionProperty_4),
                next.column, next.row);
            if (second != nullptr) {
                first->addLinkedObject(*second);
            }
            made = first;
            break;
        }
        case MyElement::Ele_CupHolder:
            made = placeNew(std::make_unique<ItemCupHolder>(ids, level, o1), column, row);
            break;
        case MyElement::Ele_IceCrusher: {
            const auto direction = static_cast<DirectionTypeEnum>(o1);
            auto* first =
                placeNew(std::make_unique<ItemIceCrusher>(ids, nullptr, direction, level), column, row);
            // Adds one part per level beyond the head, so level 3 makes four objects in a line and
            // level 0 only the head. The parts are linked to the head, and the head alone is
            // filed.
            for (std::int32_t i = 1; i <= level; ++i) {
                const CoordinateInt cell(column + first->Direction.column * i,
                                         row + first->Direction.row * i);
                if (auto* part = placeNew(std::make_unique<ItemIceCrusher>(ids, first, direction, level),
                                          cell.column, cell.row)) {
                    first->addLinkedObject(*part);
                }
            }
            made = first;
            break;
        }
        case MyElement::Ele_Cat: made = placeNew(std::make_unique<ItemCat>(ids), column, row); break;
        case MyElement::Ele_Marshmallow_Net:
            made = placeNew(std::make_unique<ItemMarshmallowNet>(ids, 1), column, row);  // always level 1
            break;
        default:
            // Colours, special pieces, collectables, curtains and transmitters are made elsewhere.
            return nullptr;
    }
    // The single filing point for kinds made in the switch, so a new case should set made and
    // break rather than record by itself. recordElementAs ignores untracked types.
    if (made != nullptr) {
        recordElementAs(type, *made);
    }
    return made;
}

}  // namespace m3
