/*
 * Sets up a level's board, moves it from staging to play, and tears it down again. Size and bounds
 * are read and written through globals_, which points at the context's BoardGlobals or, while
 * staging, at a private copy. The usual path is construction, setBoardSize with initData, filling
 * by the loader, validateLevel, commitStaging for a staged pool, then initGameStart and finally
 * deleteData. Deleting an item takes it off the board and queues it, and releaseDeletedObjects
 * later frees the memory. Board writes also move revision marks on, because scans kept elsewhere
 * rely on them to notice a change.
 */
#include "engine/board/MatchDataPool.h"

#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/items/ItemTransmit.h"

#include <algorithm>
#include <string>

namespace m3 {

namespace {

// The element kinds registered in recordElementMap, in the order their lists are made.
constexpr MyElement kTrackedElements[] = {
    MyElement::Ele_PiecesCreate,
    MyElement::Ele_Transmit_In,
    MyElement::Ele_Transmit_Out,
    MyElement::Ele_CollectA,
    MyElement::Ele_CollectB,
    MyElement::Ele_Liquorice,
    MyElement::Ele_Waltnut,
    MyElement::Ele_Shell,
    MyElement::Ele_Coin,
    MyElement::Ele_Ice,
    MyElement::Ele_Vine,
    MyElement::Ele_Snow,
    MyElement::Ele_Chocolate,
    MyElement::Ele_WhiteChoc,
    MyElement::Ele_IceBrick,
    MyElement::Ele_Fly,
    MyElement::Ele_Egg,
    MyElement::Ele_ColourStone,
    MyElement::Ele_MagicBox,
    MyElement::Ele_ChocMachine,
    MyElement::Ele_BearBottomIce,
    MyElement::Ele_TransBoard,
    MyElement::Ele_JellyCake,
    MyElement::Ele_Marshmallow_Lump,
    MyElement::Ele_Marshmallow_Net,
    MyElement::Ele_PoppingCandy,
    MyElement::Ele_Honey,
    MyElement::Ele_BearInHoney,
    MyElement::Ele_BlackCandy,
    MyElement::Ele_HardStone,
    MyElement::Ele_RocketShell,
    MyElement::Ele_RoadFinal,
    MyElement::Ele_Fence,
    MyElement::Ele_Lamp,
    MyElement::Ele_FruitDish,
    MyElement::Ele_Mushroom,
    MyElement::Ele_Jam,
    MyElement::Ele_IceBox,
    MyElement::Ele_JellyBomb,
    MyElement::Ele_CatNest,
    MyElement::Ele_Cat,
    MyElement::Ele_MailBox,
    MyElement::Ele_SafeBox,
    MyElement::Ele_Curtain,
    MyElement::Ele_Potion,
    MyElement::Ele_CollectionCreator,
    MyElement::Ele_Drill,
    MyElement::Ele_WoodBox,
    MyElement::Ele_CupHolder,
    MyElement::Ele_Bowling,
    MyElement::Ele_Butter,
    MyElement::Ele_CeramicTile,
    MyElement::Ele_DogFood,
    MyElement::Ele_IceCrusher,
    MyElement::Ele_JadeRock,
};
// The array takes its length from its initialisers, so this stops the build when a kind is added
// or dropped without the count being looked at again.
static_assert(std::size(kTrackedElements) == 55);

// The fixed element kinds fish may aim at, in their order of preference.
constexpr MyElement kFishTargetElements[] = {
    MyElement::Ele_Snow,        MyElement::Ele_WoodBox,   MyElement::Ele_Vine,
    MyElement::Ele_Liquorice,   MyElement::Ele_Coin,      MyElement::Ele_Waltnut,
    MyElement::Ele_Chocolate,   MyElement::Ele_WhiteChoc, MyElement::Ele_Fly,
    MyElement::Ele_ColourStone, MyElement::Ele_JellyCake, MyElement::Ele_JellyBomb,
    MyElement::Ele_IceBrick,    MyElement::Ele_Honey,     MyElement::Ele_BlackCandy,
    MyElement::Ele_HardStone,   MyElement::Ele_Mushroom,  MyElement::Ele_IceBox,
    MyElement::Ele_CupHolder,   MyElement::Ele_Butter,    MyElement::Ele_IceCrusher,
};
static_assert(std::size(kFishTargetElements) == 21);

std::string cellText(std::int32_t column, std::int32_t row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

}  // namespace

// ---- Construction, staging and commit ----

MatchDataPool::MatchDataPool(EngineContext& context) : context_(&context), globals_(&context.boardGlobals()) {
    // globals_ is already the context's here, so making a live pool puts the 9 by 9 size into the
    // shared globals at once.
    construct();
}

MatchDataPool::MatchDataPool(EngineContext& context, StagingTag)
    : context_(&context),
      stagedGlobals_(std::make_unique<BoardGlobals>(context.boardGlobals())),
      globals_(nullptr) {
    // construct() writes through globals_, so the pointer has to be set to the private copy first.
    globals_ = stagedGlobals_.get();
    construct();
}

std::unique_ptr<MatchDataPool> MatchDataPool::createStaging(EngineContext& context) {
    // The staging constructor is private and std::make_unique could not call it, hence the plain
    // new, wrapped at once.
    return std::unique_ptr<MatchDataPool>(new MatchDataPool(context, StagingTag{}));
}

MatchDataPool::~MatchDataPool() = default;
// The staged globals live on the heap and keep their address when the unique_ptr moves, so the
// globals_ pointer copied into the new pool still points at them.
MatchDataPool::MatchDataPool(MatchDataPool&&) noexcept = default;
MatchDataPool& MatchDataPool::operator=(MatchDataPool&&) noexcept = default;

// Sets defaults only and makes no grid: until initData runs, _tiles and _items are empty, which is
// what validateLevel tests first. NormalPiecesTypeOrder must be filled here because initData
// builds its colour tables from it.
void MatchDataPool::construct() {
    NormalPiecesTypeOrder = {PiecesType::PiecesType_A,      PiecesType::PiecesType_B,
                             PiecesType::PiecesType_C,      PiecesType::PiecesType_D,
                             PiecesType::PiecesType_E,      PiecesType::PiecesType_F,
                             PiecesType::PiecesType_Balloon};
    CenterPos = MatchVec2(0.0f, 0.0f);
    globals_->TotalNumColumns = 9;
    globals_->TotalNumRows = 9;
    globals_->S_StartColumn = 0;
    globals_->S_EndColumn = 8;
    globals_->S_StartRow = 0;
    globals_->S_EndRow = 8;
}

Result<> MatchDataPool::validateLevel() {
    // Besides catching a missing initData, this protects the loop below: initData registers both
    // transmitter kinds when it sizes the grids, so their lists can be dereferenced without a null
    // test.
    if (_items.empty() || _tiles.empty()) {
        return makeError("the board was never sized (initData did not run)");
    }
    for (const MyElement kind : {MyElement::Ele_Transmit_In, MyElement::Ele_Transmit_Out}) {
        const auto* list = getElementList(kind);
        for (const auto& ref : *list) {
            const BlockBase* end = ref.get();
            // Both type tests have to pass before the static_cast to ItemTransmit further down; a
            // freed entry, or one of another type, is passed over and is not an error.
            if (end == nullptr || end->BlockType != BlockTypeEnum::Block_Item ||
                static_cast<const ItemBase*>(end)->ItemType != ItemTypeEnum::ItemType_Transmit) {
                continue;
            }
            if (!isExistTileAtColumnRow(end->Column, end->Row)) {
                return makeError("transmitter end at " + cellText(end->Column, end->Row) +
                                 " is outside the board or on a hole");
            }
            const auto* transmit = static_cast<const ItemTransmit*>(end);
            // An end at (3, 4) whose partner is also (3, 4) would feed itself, so the level is
            // refused.
            if (transmit->PartnerColumn == end->Column && transmit->PartnerRow == end->Row) {
                return makeError("transmitter at " + cellText(end->Column, end->Row) +
                                 " has its entrance and exit on one cell");
            }
        }
    }
    for (const CoordinateInt& focus : focusPointWithOverSizeChessboard) {
        if (!isValidColumnRow(focus.column, focus.row)) {
            return makeError("focus point " + cellText(focus.column, focus.row) + " is outside the board");
        }
    }
    // This step writes as well as checks: it rebuilds the tile marks and the move lines. As it
    // comes last, an error found above leaves those as they were.
    return setTotalMoveLine();
}

void MatchDataPool::commitStaging() {
    if (!stagedGlobals_) {
        return;
    }
    BoardGlobals& live = context_->boardGlobals();
    live.copyGeometryFrom(*stagedGlobals_);
    // globals_ must leave the staged copy before the reset below frees it. After that
    // stagedGlobals_ is null, so a second call returns at the top.
    globals_ = &live;
    stagedGlobals_.reset();
}

MatchUUIDCreator& MatchDataPool::uuidCreator() {
    return context_->uuidCreator();
}

BoardGlobals& MatchDataPool::streams() {
    // Goes to the context and not to globals_, so a draw made by a staging pool advances the same
    // random stream as the board in play.
    return context_->boardGlobals();
}

const BoardGlobals& MatchDataPool::streams() const {
    return context_->boardGlobals();
}

// ---- Life cycle ----

Result<> MatchDataPool::setBoardSize(std::int32_t columns, std::int32_t rows) {
    // The whole test comes before the first write, so a refused size leaves the globals and the
    // current grids alone.
    if (columns < 1 || columns > kMaxBoardSide || rows < 1 || rows > kMaxBoardSide) {
        return makeError("board size " + std::to_string(columns) + " x " + std::to_string(rows) +
                         " is outside 1.." + std::to_string(kMaxBoardSide) + " per side");
    }
    globals_->TotalNumColumns = columns;
    globals_->TotalNumRows = rows;
    // initData reads the two counts just stored, so it must follow them. It also empties the level
    // lists and mission tables, so the size has to be applied before other level data is loaded.
    initData();
    return {};
}

void MatchDataPool::initData() {
    BoardGlobals& g = *globals_;
    // The grids get counts clamped at 0, while the bounds below use the raw ones.
    const std::int32_t columns = std::max(g.TotalNumColumns, 0);
    const std::int32_t rows = std::max(g.TotalNumRows, 0);

    // 1. Bounds: the whole board, and the match zone with it.
    g.S_StartColumn = 0;
    // Bounds are inclusive: 7 columns give 0..6. With 0 columns the range is 0..-1, which no
    // column satisfies, so isValidColumnRow refuses every cell.
    g.S_EndColumn = g.TotalNumColumns - 1;
    g.S_StartRow = 0;
    g.S_EndRow = g.TotalNumRows - 1;
    g.MZ_StartColumn = g.S_StartColumn;
    g.MZ_EndColumn = g.S_EndColumn;
    g.MZ_StartRow = g.S_StartRow;
    g.MZ_EndRow = g.S_EndRow;
    currentFocusIndex = 0;
    CoinLevel = false;

    // 2. Grids: a tile, an empty stack and an empty state map on every cell.
    _chessBoard.assign(columns, rows);
    _tiles.assign(columns, rows);
    _items.assign(columns, rows);
    board_revision::noteItemStackChange();
    _stateInChessBoard.assign(columns, rows);
    for (std::int32_t c = 0; c < _tiles.columns(); ++c) {
        for (std::int32_t r = 0; r < _tiles.rows(); ++r) {
            // The loops run over the grid's own size, so at() finds a cell each time and its
            // result needs no null test.
            _tiles.at(c, r)->emplace(c, r);
        }
    }
    ++tileRevision_;  // fresh tiles: what was read from the old ones is stale

    // 3. Counters and flags.
    MoveStep = 0;
    NeedCreateCollectNum = 0;
    TimeLimit = 0;
    StepLimit = 0;
    OneStarScore = 0;
    TwoStarScore = 0;
    ThreeStarScore = 0;
    CurrentScore = 0;
    IsCollectMission = false;
    DoubleAmountFish = false;
    ExistJamNum = 0;
    MissionMaxPriority = MissionTypeEnum::Mission_None;
    HavePiecesObstacleMatched = false;
    NeedRemoveAllChocolate = false;
    NeedRemoveAllMarshmallow = false;
    globalLockDropTimes = 0;
    globalLockSwapTimes = 0;
    CollectMinNum = 1;
    EggCreateNum = 4;
    ChameleonStep = 0;
    ChameleonNum = 0;
    ExistFenceThisRound = false;
    SkillStrikedThisRound = false;
    // Both fence settings are copied from the config here, so a config change made later does not
    // reach this level.
    FenceMatchEnable = config().Cof_FenceMatchEnable;
    FenceBreakMatch = config().Cof_FenceBreakNormalRoundMatch;

    // 4. Level lists and mission tables.
    recordAddEffectList.clear();
    randomAddEffectList.clear();
    recordEmptyList.clear();
    recordWellSetPiecesPosList.clear();
    colorProbabilityList.clear();
    missionTargetList.clear();
    missionProgressList.clear();
    collectExpectList.clear();
    collectCurrentList.clear();
    magicboxMatchPriorityList.clear();
    transmitCopyList.clear();

    // 5. The registry with one empty list per tracked kind, and the fish target kinds.
    recordElementMap.clear();
    for (const MyElement kind : kTrackedElements) {
        // The bare subscript is what creates the empty list. Without it getElementList would
        // answer null for a tracked kind that has no element yet.
        recordElementMap[kind];
    }
    findTargetFixedOtherElementList.assign(std::begin(kFishTargetElements), std::end(kFishTargetElements));

    // 6. The rest of the level data and the frame lists.
    fenceRecordList.clear();
    randomBearDataList.clear();
    couldRandomBearPosList.clear();
    // Only an existing list is emptied; the optional itself keeps its state.
    if (couldRandomCollectionCreatePosList) {
        couldRandomCollectionCreatePosList->clear();
    }
    piecesNumberCache.clear();
    giftRandomDataList.clear();
    elementDropControlInfoMap.clear();
    fishFixedTargetConfigList.clear();
    scoreRecordList.clear();
    missionRecordList.clear();
    statisticList.clear();

    // 7. Colour tables: every colour of the order, all false.
    normalPiecesTypeEnable.clear();
    normalPiecesTypeColorAim.clear();
    for (const PiecesType type : NormalPiecesTypeOrder) {
        normalPiecesTypeEnable[type] = false;
        normalPiecesTypeColorAim[type] = false;
    }

    // 8. Room for the lists play fills, so they reach their high marks without allocating: a
    // piece and an item per cell at most, and every statistic kind in one frame.
    const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    // On a 9 by 9 board, 81 cells, this gives room for 340 ids (81 * 4 + 16), and the two lines
    // below for 178 queued releases and 340 owned blocks.
    piecesNumberCache.reserve(cells * 4 + 16);
    releaseQueue_.reserve(cells * 2 + 16);
    // The blocks it owns: a piece and up to three items a cell (spreaders add one per cell they cover).
    ownedBlocks_.reserve(cells * 4 + 16);
    statisticList.reserve(static_cast<std::size_t>(StatisticTypeEnumCount));
    // Dropping the key makes the cached feeders of the previous board count as stale.
    sourceCacheKey_.reset();
}

void MatchDataPool::preHandleDataAfterLevelDataLoaded() {
    // Must run after the loader has settled IsCollectMission: initData leaves it false and
    // CollectMinNum at 1, so calling too early would set the minimum to 0 on a collect level.
    if (!IsCollectMission) {
        CollectMinNum = 0;
    }
}

Result<> MatchDataPool::initGameStart() {
    CurrentScore = 0;
    NeedCreateChameleonNum = 0;
    HadChocolateMatched = false;
    HadMarshmallowMatched = false;
    HadWhiteChocMatched = false;
    CreateWhiteChocNum = 0;
    CreateChocolateNum = 0;
    CreateMarshmallowNum = 0;
    MoveStep = 0;

    RemainStep = StepLimit;
    RemainStepCompleteMission = 0;
    RemainTime = static_cast<float>(TimeLimit);

    // A step limit wins over a time limit: with StepLimit 25 and TimeLimit 60 the level counts
    // steps, though RemainTime still starts at 60. With neither set, MissionLimitType keeps the
    // value it had.
    if (StepLimit > 0) {
        MissionLimitType = MissionLimitTypeEnum::MissionLimit_Step;
    } else if (TimeLimit > 0) {
        MissionLimitType = MissionLimitTypeEnum::MissionLimit_Time;
    }

    // A target of 999 means "all of them": replaced by what stands on the board now.
    if (NeedRemoveAllChocolate) {
        // The counts come from the registry, so the board must be filled by now. Four
        // Ele_Chocolate and three Ele_WhiteChoc make a target of 7; both kinds count towards the
        // one mission.
        missionTargetList[MissionTypeEnum::Mission_Chocolate] =
            getElementCount(MyElement::Ele_Chocolate) + getElementCount(MyElement::Ele_WhiteChoc);
    }
    if (NeedRemoveAllMarshmallow) {
        // Only lumps are counted here; Ele_Marshmallow_Net does not add to the target.
        missionTargetList[MissionTypeEnum::Mission_Marshmallow] =
            getElementCount(MyElement::Ele_Marshmallow_Lump);
    }

    ExistFenceThisRound = checkElementExistInRecord(MyElement::Ele_Fence);

    scoreRecordList.clear();
    missionRecordList.clear();
    statisticList.clear();

    // The fields above are already reset when this reports an error, so a failed start does not
    // bring the earlier values back.
    return setTotalMoveLine();
}

void MatchDataPool::deleteData() {
    if (_chessBoard.empty() && _tiles.empty() && _items.empty()) {
        return;
    }
    // The loop covers the largest of the three grids, and at() gives null where a smaller one has
    // no such cell, so each grid is tested on its own.
    const std::int32_t columns = std::max({_chessBoard.columns(), _tiles.columns(), _items.columns()});
    const std::int32_t rows = std::max({_chessBoard.rows(), _tiles.rows(), _items.rows()});
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            if (PiecesRef* cell = _chessBoard.at(c, r)) {
                if (Pieces* pieces = cell->get()) {
                    pieces->onDelete();
                }
                // This drops only the cell's reference. The piece itself stays in ownedBlocks_, so
                // onDelete has to be called while the cell can still reach it.
                cell->reset();
            }
            if (std::optional<MatchTile>* tile = _tiles.at(c, r)) {
                if (tile->has_value()) {
                    (*tile)->onDelete();
                    tile->reset();
                }
            }
            if (MatchItem* stack = _items.at(c, r)) {
                stack->onDelete();
            }
        }
    }
    // The cells are gone: every later query answers "outside the board".
    _chessBoard.clear();
    _tiles.clear();
    _items.clear();
    board_revision::noteItemStackChange();
}

// ---- Ownership ----

void MatchDataPool::queueRelease(const BlockBase* block) {
    // releaseQueued_ keeps a block from being queued twice; a second entry would make
    // releaseDeletedObjects work on memory it had already freed.
    if (block != nullptr && isOwned(block) && !block->releaseQueued_) {
        // The argument is const, so the writable pointer is taken from the owning list, where
        // isOwned has just confirmed the same object.
        BlockBase* owned = ownedBlocks_[static_cast<std::size_t>(block->ownedIndex_)].get();
        owned->releaseQueued_ = true;
        releaseQueue_.push_back(owned);
    }
}

void MatchDataPool::deleteItem(ItemBase* item) {
    if (item == nullptr) {
        return;
    }
    // The stack is found through the item's own Column and Row, so these must still name the cell
    // it was filed under.
    if (MatchItem* stack = getItemsAtColumnRow(item->Column, item->Row)) {
        board_revision::bump();  // the stack changes; cached scans must look again
        board_revision::noteItemStackChange();
        if (!stack->removeItem(item)) {
            // The item may have changed layer since it was filed; drop any reference to it.
            if (stack->bottomOrderItem == item) stack->bottomOrderItem.reset();
            if (stack->piecesOrderItem == item) stack->piecesOrderItem.reset();
            if (stack->topOrderItem == item) stack->topOrderItem.reset();
            auto& others = stack->otherOrderItemList;
            others.erase(std::remove(others.begin(), others.end(), ItemRef(item)), others.end());
        }
    }
    // Done even when the cell is off the board, so the registry keeps no entry for an item about
    // to be freed. The item stays alive after this call, until the queue is released.
    removeElementRecord(*item);
    queueRelease(item);
}

void MatchDataPool::releaseDeletedObjects() {
    // Swap out first: a destructor never re-enters, but keep the queue consistent regardless.
    std::vector<BlockBase*> queue;
    queue.swap(releaseQueue_);
    // A cell still holding a piece freed here reads empty from now on: that counts as a write
    // of the cell, so the scans that follow the grid's writes read it again.
    const bool piecesFreed = std::any_of(queue.begin(), queue.end(), [](const BlockBase* block) {
        return block->BlockType == BlockTypeEnum::Block_Pieces;
    });
    const auto& grid = std::as_const(_chessBoard);
    // The grid is walked only when a piece is being freed; with items alone the count is 0 and the
    // loop is skipped.
    const std::size_t gridCells =
        piecesFreed ? static_cast<std::size_t>(grid.columns()) * static_cast<std::size_t>(grid.rows()) : 0;
    for (std::size_t i = 0; i < gridCells; ++i) {
        // This walk has to come before the blocks are destroyed: afterwards the refs read null and
        // the affected cells could no longer be told from empty ones.
        const Pieces* held = grid.atIndex(i).get();
        if (held != nullptr && held->releaseQueued_) {
            const auto rows = static_cast<std::size_t>(grid.rows());
            // The result is dropped on purpose: the non-const at() is called because it notes a
            // write of the cell, which the const view does not. Cells are stored column by column,
            // so with 9 rows index 31 is column 3, row 4.
            _chessBoard.at(static_cast<std::int32_t>(i / rows), static_cast<std::int32_t>(i % rows));
        }
    }
    for (BlockBase* block : queue) {
        // The last owned block takes the freed one's place.
        const auto index = static_cast<std::size_t>(block->ownedIndex_);
        // Example: with six blocks, freeing index 2 swaps the block at 5 into slot 2 and gives it
        // ownedIndex_ 2; the freed one is then last and pop_back destroys it. The index is read
        // afresh for each block because an earlier swap may have moved it. A block already last
        // needs no swap.
        if (index + 1 != ownedBlocks_.size()) {
            ownedBlocks_[index].swap(ownedBlocks_.back());
            ownedBlocks_[index]->ownedIndex_ = static_cast<std::int32_t>(index);
        }
        ownedBlocks_.pop_back();
        ++releasedObjects_;
    }
    queue.clear();
    // Anything queued while the blocks were being destroyed is kept for the next call; the emptied
    // buffer goes back only when there is nothing to overwrite.
    if (releaseQueue_.empty()) {
        releaseQueue_.swap(queue);  // keep the capacity for the next frame
    }
}

// ---- Global locks and per-cell state counters ----

namespace {

std::optional<std::size_t> stateIndex(ChessBoardStateEnum state) {
    const auto index = static_cast<std::size_t>(state);
    // The cast to an unsigned type turns a negative value into a huge one, so this single
    // comparison refuses values on both sides of 0..2.
    return index < MatchDataPool::CellStateCounters::kStates ? std::optional(index) : std::nullopt;
}

}  // namespace

void MatchDataPool::increaseStateAtColumnRow(std::int32_t column, std::int32_t row, ChessBoardStateEnum state,
                                             std::int32_t times) {
    CellStateCounters* states = _stateInChessBoard.at(column, row);
    const auto index = stateIndex(state);
    if (states != nullptr && index) {
        states->counts[*index] += times;
        // Marks the counter as raised, which is what lets decreaseStateAtColumnRow act on it from
        // now on.
        states->present[*index] = true;
    }
}

void MatchDataPool::decreaseStateAtColumnRow(std::int32_t column, std::int32_t row, ChessBoardStateEnum state,
                                             std::int32_t times) {
    CellStateCounters* states = _stateInChessBoard.at(column, row);
    const auto index = stateIndex(state);
    if (states != nullptr && index && states->present[*index]) {
        // The count may go below zero: raised by 1 and lowered by 3 it stands at -2, and it then
        // takes raises totalling 3 before getExistStateAtColumnRow answers true again.
        states->counts[*index] -= times;
    }
}

bool MatchDataPool::getExistStateAtColumnRow(std::int32_t column, std::int32_t row,
                                             ChessBoardStateEnum state) const {
    return getStateCountAtColumnRow(column, row, state) > 0;
}

std::int32_t MatchDataPool::getStateCountAtColumnRow(std::int32_t column, std::int32_t row,
                                                     ChessBoardStateEnum state) const {
    const CellStateCounters* states = _stateInChessBoard.at(column, row);
    const auto index = stateIndex(state);
    // Returns the raw count, which can be negative, so test for a state with > 0 and not with !=
    // 0.
    return (states != nullptr && index) ? states->counts[*index] : 0;
}

}  // namespace m3
