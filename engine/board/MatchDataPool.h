#pragma once

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/BlockRef.h"
#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/BoardGrid.h"
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/board/ElementDropControlData.h"
#include "engine/board/ElementRegistry.h"
#include "engine/board/FenceRecord.h"
#include "engine/board/GiftPiecesRandomEle.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchTile.h"
#include "engine/board/MissionLimitTypeEnum.h"
#include "engine/board/MultiCBRandomEle.h"
#include "engine/board/OrderedMap.h"
#include "engine/board/PiecesIdIndex.h"
#include "engine/board/RecordPiecesEffect.h"
#include "engine/board/RecordScore.h"
#include "engine/board/StatisticTypeEnum.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchVec2.h"
#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"
#include "engine/core/Result.h"
#include "engine/core/SortedMap.h"
#include "engine/items/DirectionTypeEnum.h"
#include "engine/items/DropElementTypeEnum.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace m3 {

class EngineContext;
class ItemCurtain;
class ItemFence;
class MatchConfig;
class MatchSwap;
class MatchUUIDCreator;

// MatchDataPool: the board model of the one level being played. It holds the grids of pieces,
// tiles, cell item stacks and per-cell state counters, the level's limits, scores and mission
// tables, the element registry and the per-frame record lists; the director, the level loader
// and every control read and write its fields directly. Its operations are bookkeeping: the
// life cycle, random streams and colour choice, element creation and registry, move lines,
// board queries and swaps, steps and mission state.
//
// Ownership: the pool owns every piece and item placed through it (unique_ptr); grids, stacks,
// the registry and everything else refer to them by PiecesRef / ItemRef or object id. A deleted
// object leaves the board at once but stays alive until releaseDeletedObjects() or until the
// pool is dropped: the rules read deleted pieces later on (a matched gift waits in a list after
// its piece left the board), and refs to them turn null only when they are freed.
//
// Class-wide fields (size, bounds, colour count, stream states) live in the engine context
// (BoardGlobals). A live pool uses the context's; a staging pool (createStaging) keeps its own
// copy of the size and bounds until commitStaging(), so a level can be read and checked without
// disturbing the board in play. The random streams are always the context's: they run on from
// level to level and a load never resets them.
//
// Cells: every operation that takes a cell accepts any cell. Outside the board (or on a hole,
// where a tile is needed) a query answers none / false / 0 and a write does nothing.
class MatchDataPool {
public:
    // ==== [SECTION] Construction, staging and commit ====

    // A live pool: the class-wide fields are the context's. Sets the board to 9 by 9 with
    // bounds 0..8 (a level's size replaces them before initData).
    explicit MatchDataPool(EngineContext& context);
    // A staging pool: size and bounds copied from the context, then set to 9 by 9 as above, kept
    // apart until commitStaging(). Object ids still come from the context's counter.
    static std::unique_ptr<MatchDataPool> createStaging(EngineContext& context);
    ~MatchDataPool();
    MatchDataPool(const MatchDataPool&) = delete;
    MatchDataPool& operator=(const MatchDataPool&) = delete;
    MatchDataPool(MatchDataPool&&) noexcept;             // refs to owned objects stay valid
    MatchDataPool& operator=(MatchDataPool&&) noexcept;  // the old contents are dropped

    bool isStaging() const { return stagedGlobals_ != nullptr; }
    // Checks that a staged (or live) level can be played: the grids exist, every transmitter end
    // and focus point is a board cell with a tile, and the move lines can be built (no feeder
    // cycle). The error names what is wrong. Call it before commitStaging.
    Result<> validateLevel();
    // Writes the staged size, bounds and colour count into the context and makes this pool live.
    // Nothing happens on a live pool. Stream states and fixedSeed are left alone.
    void commitStaging();

    EngineContext& context() { return *context_; }
    BoardStamp boardStamp() const;  // the board revision of this pool's context (BoardRevision.h)
    BoardStamp matchStateStamp() const;
    const MatchConfig& config() const;
    MatchUUIDCreator& uuidCreator();
    // The class-wide fields this pool uses (its staged copy while staging).
    BoardGlobals& boardGlobals() { return *globals_; }
    const BoardGlobals& boardGlobals() const { return *globals_; }

    // Largest board side a level may ask for; larger sizes are refused by setBoardSize.
    static constexpr std::int32_t kMaxBoardSide = m3::kMaxBoardSide;

    // ==== [SECTION] Life cycle ====

    // Checks the size (1..kMaxBoardSide each), sets TotalNumColumns / TotalNumRows and runs
    // initData. On error nothing changes. The level loader's way to apply "column" and "row".
    Result<> setBoardSize(std::int32_t columns, std::int32_t rows);
    // Sizes and fills the grids for TotalNumColumns by TotalNumRows and resets the per-level
    // state. A size below 1 gives empty grids (every cell then counts as outside the board).
    void initData();
    void preHandleDataAfterLevelDataLoaded();  // CollectMinNum 0 when not a collect level
    // Starts play: limits, score, per-turn flags, clear-all targets, fence flag, record lists,
    // move lines. The error is setTotalMoveLine's (a feeder cycle); validateLevel finds it first.
    Result<> initGameStart();
    // Tears the grids down at the end of the level (onDelete on each piece, tile, stack); the
    // grids are empty afterwards. Nothing when initData never ran.
    void deleteData();

    // ==== [SECTION] Ownership ====

    // Takes ownership of a block made outside the factory (transmitters, curtains, mirror
    // pieces, pieces and items the controls create); returns it. Null gives null.
    template <class T>
    T* adopt(std::unique_ptr<T> block) {
        T* raw = block.get();
        if (raw != nullptr) {
            BlockBase& base = *raw;
            base.ownedIndex_ = static_cast<std::int32_t>(ownedBlocks_.size());
            base.releaseQueued_ = false;
            ownedBlocks_.emplace_back(std::move(block));
        }
        return raw;
    }
    // adopt, then addItemAtColumnRow. Outside the board the item is dropped and null returned.
    template <class T>
    T* addNewItemAtColumnRow(std::unique_ptr<T> item, std::int32_t column, std::int32_t row) {
        if (getItemsAtColumnRow(column, row) == nullptr || !item) {
            return nullptr;
        }
        T* raw = adopt(std::move(item));
        addItemAtColumnRow(*raw, column, row);
        return raw;
    }
    bool isOwned(const BlockBase* block) const {  // block must be alive
        return block != nullptr && block->ownedIndex_ >= 0 &&
               static_cast<std::size_t>(block->ownedIndex_) < ownedBlocks_.size() &&
               ownedBlocks_[static_cast<std::size_t>(block->ownedIndex_)].get() == block;
    }
    // Removes the item from its cell's stack and from the registry, and queues it for release.
    void deleteItem(ItemBase* item);
    // Frees the pieces and items deleted since the last call; refs to them then read null.
    // Call it only where no control still holds a deleted object (between turns, once every
    // control is at rest); otherwise they live until the pool is dropped.
    void releaseDeletedObjects();
    std::size_t ownedObjectCount() const { return ownedBlocks_.size(); }
    bool hasDeletedObjects() const { return !releaseQueue_.empty(); }  // releaseDeletedObjects has work
    // How many owned blocks releaseDeletedObjects has freed: while it stays put, every block a
    // scan saw on the board is still alive.
    std::uint64_t releasedObjectCount() const { return releasedObjects_; }
    // How far this pool's piece-type count (EngineContext::pieceTypeStamp) has moved on by the
    // types given to pieces made here before they were filed on a cell: while the two counts move
    // on together, no piece a scan saw on the board has changed its type.
    std::uint64_t newPieceTypeWrites() const { return newPieceTypeWrites_; }

    // ==== [SECTION] Global locks and per-cell state counters ====

    void increaseGlobalSwapLock() { ++globalLockSwapTimes; }
    void decreaseGlobalSwapLock() { --globalLockSwapTimes; }
    bool isGlobalSwapLocked() const { return globalLockSwapTimes > 0; }
    void increaseGlobalDropLock() { ++globalLockDropTimes; }
    void decreaseGlobalDropLock() { --globalLockDropTimes; }
    bool isGlobalDropLocked() const { return globalLockDropTimes > 0; }

    // The counter grows by times (added when missing). Nothing outside the board.
    void increaseStateAtColumnRow(std::int32_t column, std::int32_t row, ChessBoardStateEnum state,
                                  std::int32_t times);
    // Drops by times when present (not clamped at 0); a missing state stays missing.
    void decreaseStateAtColumnRow(std::int32_t column, std::int32_t row, ChessBoardStateEnum state,
                                  std::int32_t times);
    bool getExistStateAtColumnRow(std::int32_t column, std::int32_t row, ChessBoardStateEnum state) const;
    // The counter's value; 0 when it never existed.
    std::int32_t getStateCountAtColumnRow(std::int32_t column, std::int32_t row,
                                          ChessBoardStateEnum state) const;
    // getExistStateAtColumnRow inline, for the loops that ask it of many cells.
    bool hasStateAtColumnRow(std::int32_t column, std::int32_t row, ChessBoardStateEnum state) const {
        const CellStateCounters* states = _stateInChessBoard.at(column, row);
        const auto index = static_cast<std::size_t>(state);
        return states != nullptr && index < CellStateCounters::kStates && states->counts[index] > 0;
    }

    // ==== [SECTION] Checked cell access (null outside the board or, for tiles, on a hole) ====

    // Inline: match detection and the drops ask these for every cell of every frame.
    MatchTile* getTileAtColumnRow(std::int32_t column, std::int32_t row) {
        std::optional<MatchTile>* tile = isValidColumnRow(column, row) ? _tiles.at(column, row) : nullptr;
        return (tile != nullptr && tile->has_value()) ? &**tile : nullptr;
    }
    const MatchTile* getTileAtColumnRow(std::int32_t column, std::int32_t row) const {
        const std::optional<MatchTile>* tile =
            isValidColumnRow(column, row) ? _tiles.at(column, row) : nullptr;
        return (tile != nullptr && tile->has_value()) ? &**tile : nullptr;
    }
    bool isExistTileAtColumnRow(std::int32_t column, std::int32_t row) const {
        return getTileAtColumnRow(column, row) != nullptr;
    }
    MatchItem* getItemsAtColumnRow(std::int32_t column, std::int32_t row) {
        return isValidColumnRow(column, row) ? _items.at(column, row) : nullptr;
    }
    const MatchItem* getItemsAtColumnRow(std::int32_t column, std::int32_t row) const {
        return isValidColumnRow(column, row) ? _items.at(column, row) : nullptr;
    }
    // The piece on the cell; null when it is empty or off the board.
    Pieces* getPiecesWithPos(std::int32_t column, std::int32_t row) const {
        const PiecesRef* cell = isValidColumnRow(column, row) ? _chessBoard.at(column, row) : nullptr;
        return cell != nullptr ? cell->get() : nullptr;
    }
    // getPiecesWithPos of the column's rows firstRow..lastRow into out[0 ..]: a column inside
    // the board is read straight from the grid.
    void readColumnPieces(std::int32_t column, std::int32_t firstRow, std::int32_t lastRow,
                          Pieces** out) const {
        if (firstRow > lastRow) {
            return;
        }
        if (isValidColumnRow(column, firstRow) && isValidColumnRow(column, lastRow) &&
            _chessBoard.contains(column, firstRow) && _chessBoard.contains(column, lastRow)) {
            const std::size_t base = _chessBoard.indexOf(column, firstRow);
            const auto count = static_cast<std::size_t>(lastRow - firstRow) + 1;
            for (std::size_t i = 0; i < count; ++i) {
                out[i] = _chessBoard.atIndex(base + i).get();
            }
            return;
        }
        for (std::int32_t r = firstRow; r <= lastRow; ++r) {
            out[r - firstRow] = getPiecesWithPos(column, r);
        }
    }
    // getPiecesWithPos and getItemsAtColumnRow of one cell, with one board test (the piece grid
    // read through its const side, so no write is noted).
    Pieces* getPiecesAndItemsAtColumnRow(std::int32_t column, std::int32_t row, MatchItem*& items) {
        if (!isValidColumnRow(column, row)) {
            items = nullptr;
            return nullptr;
        }
        items = _items.at(column, row);
        const PiecesRef* cell = std::as_const(_chessBoard).at(column, row);
        return cell != nullptr ? cell->get() : nullptr;
    }

    // ==== [SECTION] Random streams and piece-type choice ====

    std::int32_t Random();     // board stream: one step, output 0..32767
    std::int32_t Random_Ai();  // auto-play stream: the same generator
    // lo + Random() mod (hi - lo + 1); 0 without drawing when hi < lo.
    std::int32_t RandomInt(std::int32_t lo, std::int32_t hi);
    std::int32_t RandomInt_Ai(std::int32_t lo, std::int32_t hi);
    // RandomInt of a range that holds a value (lo <= hi): the same step of the board stream and
    // the same range rule, inline for the draws made every frame.
    std::int32_t RandomIntInRange(std::int32_t lo, std::int32_t hi);
    void setChessBoardSeed(std::uint64_t seed);
    void setMoveAiSeed(std::uint64_t seed);
    bool getFixedSeed() const;
    void setFixedSeed(bool value);

    // The colour of a new piece: from the probability rows when controlProbability, else
    // uniformly among the enabled colours other than excludePiecesType. None when no colour.
    std::optional<PiecesType> randomGetPiecesType(bool controlProbability, PiecesType excludePiecesType);
    // A level drawn by weight from (level, weight) pairs; one pair draws nothing; -1 when empty.
    std::int32_t randomGetLevelWithConfig(
        const std::vector<std::pair<std::int32_t, std::int32_t>>& configList);
    // The same elements in random order; n draws for n elements.
    template <class T>
    std::vector<T> GetRandomList(const std::vector<T>& inputList);
    static std::int32_t getEncodePiecesType(PiecesType piecesType);  // A 1, B 2, C 4 ... F 32; else 0

    // ==== [SECTION] Element creation, registry and placement ====

    // The element factory: builds the item model of the code, places it at the cell (the left-top
    // cell of a two by two block), registers it when the kind is tracked and returns it. Returns
    // null for codes that make no item (holes, empty marks, road lines ...) and refuses (null,
    // nothing written) a placement that checkElementPlacement rejects.
    ItemBase* createElementAtColumnRow(std::int32_t column, std::int32_t row, MyElement type,
                                       std::int32_t level, std::int32_t optionProperty_1,
                                       std::int32_t optionProperty_2, std::int32_t optionProperty_3,
                                       std::int32_t optionProperty_4);
    // Ok when the factory can place the element: every cell it covers (block, drill, ice
    // crusher, bear under ice) is on the board and its direction options are valid. The error
    // says which cell or option is wrong. The loader calls it before createElementAtColumnRow.
    Result<> checkElementPlacement(std::int32_t column, std::int32_t row, MyElement type, std::int32_t level,
                                   std::int32_t optionProperty_1) const;
    // The cells an element would cover, anchor first (empty for a drill or crusher without a
    // direction; only the anchor when it is off the board).
    std::vector<CoordinateInt> getElementFootprint(std::int32_t column, std::int32_t row, MyElement type,
                                                   std::int32_t level, std::int32_t optionProperty_1) const;
    // The same into cells (emptied first), for callers in play that keep their list.
    void getElementFootprint(std::int32_t column, std::int32_t row, MyElement type, std::int32_t level,
                             std::int32_t optionProperty_1, std::vector<CoordinateInt>& cells) const;

    // Makes a piece on the cell (replacing the grid's reference; callers empty the cell first),
    // caches it by id and registers it. Null outside the board.
    Pieces* createPiecesAtColumnRow(std::int32_t column, std::int32_t row, PiecesType piecesType,
                                    PiecesEffectType effectType, std::int32_t level);
    // Sets the item's cell and CurrentPos and adds it to the cell's stack; no registration.
    // False (nothing done) outside the board. The item must be owned by this pool.
    bool addItemAtColumnRow(ItemBase& item, std::int32_t column, std::int32_t row);
    bool addItemsAtColumnRow(const std::vector<ItemBase*>& items, std::int32_t column, std::int32_t row);
    // Puts the piece (or nothing) into the cell; a piece takes the cell and its point. The
    // previous occupant is not touched. False outside the board.
    bool addPiecesAtColumnRow(Pieces* pieces, std::int32_t column, std::int32_t row);
    void recordElement(BlockBase& element);              // appends under its tracked ElementType
    void removeElementRecord(const BlockBase& element);  // first occurrence; tracked kinds only
    // Empties the piece's cell (when it holds this piece), drops it from the id cache and the
    // registry and queues it for release. Null does nothing.
    void deletePieces(Pieces* pieces);
    Pieces* getPiecesWithID(std::uint64_t id) const;
    // The registry list of a tracked kind; null for an untracked kind. Entries are live objects.
    // Inline: every element control asks every frame. The registry lists tracked kinds only
    // (recordElementAs files no other), so its own answer is null for the others.
    const std::vector<BlockRef<BlockBase>>* getElementList(MyElement type) const {
        return recordElementMap.tryGet(type);
    }
    std::int32_t getElementCount(MyElement type) const;
    std::int32_t getElementCountInMatchZone(MyElement type) const;
    // Moves on each time an element is filed in the registry, the only way a list gains an
    // entry: a control asleep while its lists are empty wakes when it moves (BaseControl).
    std::uint64_t elementsRecorded() const { return elementsRecorded_; }
    // No element of the kind filed (an untracked kind has none).
    bool isElementListEmpty(MyElement type) const {
        const auto* list = recordElementMap.tryGet(type);
        return list == nullptr || list->empty();
    }
    bool checkElementExistInRecord(MyElement type) const;
    bool getCreateElementPossibleInGiftPieces(MyElement type) const;
    bool isEmptyPiecesAtColumnRow(std::int32_t column, std::int32_t row) const;
    static bool isTrackedElement(MyElement type);  // one of the 55 registry kinds

    // ==== [SECTION] Tile directions and move lines ====

    // Rebuilds transmitter marks, final positions, move lines, line indices and start/end marks.
    // A feeder cycle reachable from a final position (or a runaway line count) is an error;
    // the lines built so far are then dropped.
    Result<> setTotalMoveLine();
    void clearStartEndTagInMatchTile();
    // Marks the transmitter pairs; a pair with an end off the board or on a hole is skipped.
    void setTansmitTagOnTile();
    void findFinalPosList(std::vector<CoordinateInt>& list) const;
    // Grows the lines upstream from a cell (depth first, as one feeder after another). A feeder
    // cycle on the way, or lines that branch past the level's limits (lines, and cells of lines
    // plus cells visited), stop the walk with an error.
    Result<> findMoveLine(std::int32_t fixedColumn, std::int32_t fixedRow,
                          std::vector<std::vector<CoordinateInt>>& lines) const;
    void findSourceColumnRow(std::int32_t fixedColumn, std::int32_t fixedRow,
                             std::vector<CoordinateInt>& list) const;
    void findSourceMoveLine(std::int32_t fixedColumn, std::int32_t fixedRow,
                            std::vector<std::vector<CoordinateInt>>& list) const;
    // Where a piece on the cell moves next; false on an end position, a hole or outside.
    bool findTargetColumnRow(std::int32_t fixedColumn, std::int32_t fixedRow, std::int32_t& targetColumn,
                             std::int32_t& targetRow) const;
    CoordinateInt getMoveDirection(std::int32_t column, std::int32_t row) const {  // (0, 0) without a tile
        const MatchTile* tile = getTileAtColumnRow(column, row);
        return tile != nullptr ? tile->TileDirection : CoordinateInt(0, 0);
    }
    bool isStartPosInMoveLine(std::int32_t column, std::int32_t row) const {
        const MatchTile* tile = getTileAtColumnRow(column, row);
        return tile != nullptr && tile->IsStartPosInLine;
    }
    bool isEndPosInMoveLine(std::int32_t column, std::int32_t row) const {
        const MatchTile* tile = getTileAtColumnRow(column, row);
        return tile != nullptr && tile->IsEndPosInLine;
    }
    // Moves on whenever a tile's direction, presence or line marks may have changed (the line
    // build moves moveLineVersion on too): answers read from the tiles hold while it stays.
    std::uint64_t tileRevision() const { return tileRevision_; }
    // Moves on whenever a road end is filed or dropped; findSourceColumnRow's answers depend on
    // it, the tiles and the line layout only.
    std::uint64_t roadFinalRevision() const { return roadFinalRevision_; }

    // ==== [SECTION] Cell queries of the battle screen (none on a hole or outside the board) ====

    std::optional<CoordinateInt> getMoveDiretionAtTile(std::int32_t column, std::int32_t row) const;
    ItemBase* getFixedElement(MyElement eleType, std::int32_t column, std::int32_t row) const;
    bool isExistFixedElement(MyElement eleType, std::int32_t column, std::int32_t row,
                             std::int32_t minLevel) const;
    MyElement getTopOrderElementTypeAtColumnRow(std::int32_t column,
                                                std::int32_t row) const;  // Ele_None if none

    // ==== [SECTION] Cells and zones ====

    bool isValidColumnRow(std::int32_t column, std::int32_t row) const {
        const BoardGlobals& g = *globals_;
        return column >= g.S_StartColumn && column <= g.S_EndColumn && row >= g.S_StartRow &&
               row <= g.S_EndRow;
    }
    bool isExistTileMatchZone(std::int32_t column, std::int32_t row) const;
    bool isMatchZoneColumnRow(std::int32_t column, std::int32_t row, bool includeOverLap) const;
    bool isInFixedFocusZoneColumnRow(std::int32_t column, std::int32_t row, std::int32_t focusIndex) const;
    void changeFocusPoint(std::int32_t focusIndex);
    void expandMatchZoneToWholeChessbard();
    // Appends a focus point; false (not added) for a cell off the board.
    bool addFocusPointInOverSizeChessboard(std::int32_t column, std::int32_t row);
    MatchVec2 pointForColumnRow(std::int32_t column, std::int32_t row) const;
    std::int32_t getEncodeColumnRow(std::int32_t column, std::int32_t row) const;
    // (-1, -1) when the board has no rows.
    void getDecodeColumnRow(std::int32_t encode, std::int32_t& column, std::int32_t& row) const;
    // Most boards hang no curtain: their answer is one table read.
    bool isUnderCurtain(std::int32_t column, std::int32_t row) const {
        const auto* curtains = recordElementMap.tryGet(MyElement::Ele_Curtain);
        return curtains != nullptr && !curtains->empty() && isUnderCurtainIn(*curtains, column, row);
    }
    bool isMatchValidAtColumnRow(std::int32_t column, std::int32_t row) const {
        return !isUnderCurtain(column, row);
    }
    // The curtain test over the board's curtain list.
    static bool isUnderCurtainIn(const std::vector<BlockRef<BlockBase>>& curtains, std::int32_t column,
                                 std::int32_t row);

    // ==== [SECTION] Pieces and swaps ====

    bool isPiecesCouldSwap(const Pieces* pieces) const;
    static bool checkTwoPosAdjacent(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB,
                                    std::int32_t rowB);
    static bool checkTwoPosAdjacent(CoordinateInt a, CoordinateInt b);
    static DirectionTypeEnum getDirectionWithTwoPos(CoordinateInt a, CoordinateInt b);
    void performSwap(MatchSwap& swap);
    void performSwap(Pieces& piecesA, Pieces& piecesB);
    void performSwap(Pieces& piecesA, CoordinateInt posB);
    static void performSwap(CoordinateInt& posA, CoordinateInt& posB);

    // ==== [SECTION] Fences and neighbours ====

    bool checkItemFenceExist(std::int32_t column, std::int32_t row, CoordinateInt direction) const;
    ItemFence* getItemFence(std::int32_t column, std::int32_t row, CoordinateInt direction) const;
    void getSingleRoundPos(CoordinateInt pos, std::vector<CoordinateInt>& list, bool checkFenceBlock) const;
    void getSingleTopDownPos(CoordinateInt pos, std::vector<CoordinateInt>& list, bool checkFenceBlock) const;
    void getSingleLeftRightPos(CoordinateInt pos, std::vector<CoordinateInt>& list,
                               bool checkFenceBlock) const;
    void getMultipleRoundPos(const std::vector<CoordinateInt>& fixedPosList,
                             std::vector<CoordinateInt>& getPosList, bool checkFenceBlock) const;
    static bool isContainCoordinate(const std::vector<CoordinateInt>& list, CoordinateInt pos);
    static bool isContainCoordinate(const std::vector<CoordinateInt>& list, std::int32_t column,
                                    std::int32_t row);
    static void removeSameCoordinate(std::vector<CoordinateInt>& operateList,
                                     const std::vector<CoordinateInt>& mirrorList);
    // The cells a bear under ice covers: level columns by 2 x level rows (exchanged when rotated),
    // from its left-top cell, columns left to right, rows top down. The list is emptied first.
    static void getBearBottomIceHoldPosList(CoordinateInt pos, std::int32_t level, bool rotate,
                                            std::vector<CoordinateInt>& holdPosList);

    // ==== [SECTION] Steps, time and mission state ====

    void consumeStep();  // one move; posts MsgStepConsume on a step level
    void decreaseRemainTime(float dTime);
    bool checkMissionComplete() const;
    bool checkMissionPossible() const;
    bool checkLimitOver() const;
    std::int32_t getCollectMissionTotalNeedNum() const;
    std::int32_t getCollectMissionCollectedNum() const;
    std::int32_t getCollectMissionCurrentNum() const;
    std::int32_t getFixedMissionTarget(MissionTypeEnum missionType) const;  // -1 when none
    MissionTypeEnum randomGetMissionCollectType();
    static PiecesType getPiecesTypeOfCollectMissionType(MissionTypeEnum missionType);
    static MissionTypeEnum getCollectMissionTypeOfPiecesType(PiecesType piecesType);

    // ==== [SECTION] Instance fields (declaration order of the board model) ====

    std::vector<PiecesType> NormalPiecesTypeOrder;  // A, B, C, D, E, F, Balloon; never changed
    std::int32_t TimeLimit = 0;                     // seconds; 0 none
    std::int32_t StepLimit = 0;                     // moves; 0 none
    std::int32_t OneStarScore = 0;
    std::int32_t TwoStarScore = 0;
    std::int32_t ThreeStarScore = 0;
    std::int32_t CurrentScore = 0;
    std::int32_t MoveStep = 0;                   // moves consumed so far
    std::int32_t RemainStepCompleteMission = 0;  // moves left when all missions were completed
    std::int32_t RemainStep = 0;
    float RemainTime = 0.0f;  // seconds
    MatchVec2 CenterPos;      // world position of the board centre
    bool CoinLevel = false;
    OrderedMap<PiecesType, bool> normalPiecesTypeEnable;    // colours random creation may use
    OrderedMap<PiecesType, bool> normalPiecesTypeColorAim;  // colours a pending colour effect aims at
    MissionLimitTypeEnum MissionLimitType = MissionLimitTypeEnum::MissionLimit_None;
    MissionTypeEnum MissionMaxPriority = MissionTypeEnum::Mission_None;  // fish prefer this mission
    bool HavePiecesObstacleMatched = false;
    std::int32_t ChameleonStep = 0;
    std::int32_t ChameleonNum = 0;
    std::int32_t EggCreateNum = 4;
    std::int32_t MagicboxMatchNum = 0;
    bool FenceMatchEnable = false;
    bool FenceBreakMatch = false;  // fences block the neighbour searches
    std::int32_t NeedCreateChameleonNum = 0;
    std::int32_t CollectMinNum = 1;
    bool IsCollectMission = false;
    std::int32_t NeedCreateCollectNum = 0;
    bool HadChocolateMatched = false;
    bool HadMarshmallowMatched = false;
    std::int32_t CreateChocolateNum = 0;
    bool HadWhiteChocMatched = false;
    std::int32_t CreateWhiteChocNum = 0;
    bool NeedRemoveAllChocolate = false;
    std::int32_t CreateMarshmallowNum = 0;
    bool NeedRemoveAllMarshmallow = false;
    std::int32_t ExistJamNum = 0;
    bool ExistFenceThisRound = false;
    bool SkillStrikedThisRound = false;
    bool DoubleAmountFish = false;
    std::vector<RecordPiecesEffect> recordAddEffectList;
    std::vector<std::pair<PiecesEffectType, std::int32_t>> randomAddEffectList;  // (effect, count)
    std::vector<std::pair<PiecesEffectType, std::int32_t>>
        randomAddEffectCopyList;                            // first-board working copy
    std::vector<CoordinateInt> recordEmptyList;             // Ele_Empty cells
    std::vector<CoordinateInt> recordWellSetPiecesPosList;  // cells the level's colour data set
    std::vector<std::vector<std::int32_t>>
        colorProbabilityList;  // [start move, weight A, ...], largest start first
    OrderedMap<MissionTypeEnum, std::int32_t> missionTargetList;
    OrderedMap<MissionTypeEnum, std::int32_t> missionProgressList;
    std::map<std::int32_t, std::int32_t> collectExpectList;        // n-th collectable -> move it is due
    OrderedMap<MissionTypeEnum, std::int32_t> collectCurrentList;  // collectables on the board
    std::vector<std::pair<MyElement, std::int32_t>> magicboxMatchPriorityList;
    // Encoded spawner cell -> (1-based colour index, effect) pairs, taken from the front.
    OrderedMap<std::int32_t, std::deque<std::pair<std::int32_t, PiecesEffectType>>> fixedDropOutDataList;
    std::vector<BlockRef<BlockBase>>
        transmitCopyList;  // transmitter copies: pieces and the flies / ice boxes on them
    std::vector<std::pair<std::int32_t, std::int32_t>> randomBearDataList;  // (count, rotate) per bear level
    std::vector<CoordinateInt> couldRandomBearPosList;
    std::optional<std::vector<CoordinateInt>> couldRandomCollectionCreatePosList;  // made on first cell
    std::vector<GiftPiecesRandomEle> giftRandomDataList;
    ElementRegistry recordElementMap;  // the element registry
    std::vector<std::pair<std::int32_t, std::int32_t>>
        fishFixedTargetConfigList;                                  // (fish cell, target cell) encoded
    std::vector<RecordScore> scoreRecordList;                       // this frame's gains
    std::vector<std::unique_ptr<RecordMission>> missionRecordList;  // this frame's credits (pooled records)
    SortedMap<StatisticTypeEnum, std::int32_t> statisticList;       // this frame's statistic counts
    PiecesIdIndex piecesNumberCache;
    OrderedMap<DropElementTypeEnum, ElementDropControlData> elementDropControlInfoMap;
    std::int32_t globalLockDropTimes = 0;
    std::int32_t globalLockSwapTimes = 0;
    BoardGrid<PiecesRef, true> _chessBoard;      // the piece on each cell; tracked for cached scans
    BoardGrid<std::optional<MatchTile>> _tiles;  // the tile of each cell; empty for a hole
    BoardGrid<MatchItem> _items;                 // the item stack of each cell
    // Per-cell state counters. A counter exists once raised; lowering a missing one does nothing.
    struct CellStateCounters {
        static constexpr std::size_t kStates = 3;  // the values of ChessBoardStateEnum
        std::array<std::int32_t, kStates> counts{};
        std::array<bool, kStates> present{};
    };
    BoardGrid<CellStateCounters> _stateInChessBoard;
    std::vector<PiecesRef> giftPiecesMatchNoneHandleList;
    std::vector<CoordinateInt> totalFinalPosList;               // final positions of the move lines
    std::vector<std::vector<CoordinateInt>> totalMoveLineList;  // lines: final position first, upstream
    std::uint64_t moveLineVersion = 0;  // moves on each time setTotalMoveLine rebuilds the lines
    std::vector<MyElement> findTargetFixedOtherElementList;  // the 21 fixed kinds fish may aim at
    std::vector<FenceRecord> fenceRecordList;
    std::vector<PiecesType> randomPiecesEnableType;  // scratch of randomGetPiecesType
    std::vector<CoordinateInt> focusPointWithOverSizeChessboard;
    std::vector<std::vector<MultiCBRandomEle>> multiCBRandomElementConfigList;
    std::int32_t skillStartCollectedPieces = 0;
    std::vector<CoordinateInt> skillLaunchAtFixedPos;
    std::int32_t currentFocusIndex = 0;

private:
    struct StagingTag {};
    // What the move lines of a level may still take: lines, and cells of lines plus cells visited.
    struct MoveLineBudget {
        std::size_t lines;
        std::size_t cells;
    };
    Result<> growMoveLines(std::int32_t fixedColumn, std::int32_t fixedRow,
                           std::vector<std::vector<CoordinateInt>>& lines, MoveLineBudget& budget) const;
    MatchDataPool(EngineContext& context, StagingTag);
    void construct();

    BoardGlobals& streams();  // the context's globals: the random stream states
    const BoardGlobals& streams() const;
    void recordElementAs(MyElement type, BlockBase& element);
    void queueRelease(const BlockBase* block);
    template <class T>
    T* placeNew(std::unique_ptr<T> item, std::int32_t column, std::int32_t row);
    ItemBase* createTwoByTwo(std::int32_t column, std::int32_t row, MyElement type, std::int32_t level,
                             std::int32_t o1, std::int32_t o2, std::int32_t o3, std::int32_t o4);
    void appendNeighbour(CoordinateInt pos, CoordinateInt direction, std::vector<CoordinateInt>& list,
                         bool checkFenceBlock) const;
    bool isInFocusWindow(std::int32_t column, std::int32_t row, CoordinateInt focus) const;

    EngineContext* context_;                               // never null
    std::unique_ptr<BoardGlobals> stagedGlobals_;          // present while staging
    BoardGlobals* globals_;                                // stagedGlobals_ or the context's
    std::vector<std::unique_ptr<BlockBase>> ownedBlocks_;  // each block knows its index
    std::vector<BlockBase*> releaseQueue_;                 // deleted, freed by releaseDeletedObjects

    // The feeders of each cell (findSourceColumnRow), worked out on a cell's first ask. They
    // read the tiles' directions and transmitter marks, which change only where the revisions
    // of the key move on, and the road ends among the neighbours' items.
    struct SourceCacheKey {
        std::uint64_t moveLines = 0;
        std::uint64_t tiles = 0;
        std::uint64_t roadFinals = 0;
        ScanBounds bounds{};
        std::int32_t columns = 0;
        std::int32_t rows = 0;
        friend bool operator==(const SourceCacheKey&, const SourceCacheKey&) = default;
    };
    static constexpr std::size_t kMaxSources = 5;  // a transmitter exit's entrance and four neighbours
    struct CellSources {
        bool known = false;
        std::uint8_t count = 0;
        std::array<CoordinateInt, kMaxSources> cells{};
    };
    void workOutSources(std::int32_t fixedColumn, std::int32_t fixedRow,
                        std::vector<CoordinateInt>& list) const;
    std::uint64_t tileRevision_ = 0;       // a tile's direction or presence written outside the line build
    std::uint64_t roadFinalRevision_ = 0;  // a road end filed or dropped
    std::uint64_t elementsRecorded_ = 0;   // see elementsRecorded
    mutable std::optional<SourceCacheKey> sourceCacheKey_;
    mutable std::vector<CellSources> sourceCache_;
    mutable std::vector<CoordinateInt> footprintCells_;  // checkElementPlacement's list, kept
    std::uint64_t releasedObjects_ = 0;                  // releasedObjectCount
    // newPieceTypeWrites
    std::uint64_t newPieceTypeWrites_ = 0;
};

// ---- Template definitions ----

template <class T>
std::vector<T> MatchDataPool::GetRandomList(const std::vector<T>& inputList) {
    std::vector<T> work = inputList;
    std::vector<T> result;
    result.reserve(work.size());
    while (!work.empty()) {
        const auto k = RandomInt(0, static_cast<std::int32_t>(work.size()) - 1);
        T picked = work[static_cast<std::size_t>(k)];
        // The first equal element leaves the work list, which may be an earlier duplicate.
        for (auto it = work.begin(); it != work.end(); ++it) {
            if (*it == picked) {
                work.erase(it);
                break;
            }
        }
        result.push_back(std::move(picked));
    }
    return result;
}

// Read every frame by the idle tests: inline, so a test costs no call.
inline BoardStamp MatchDataPool::boardStamp() const {
    return context_->boardStamp();
}

inline BoardStamp MatchDataPool::matchStateStamp() const {
    return context_->matchStateStamp();
}

inline const MatchConfig& MatchDataPool::config() const {
    return context_->config();
}

inline std::int32_t MatchDataPool::RandomIntInRange(std::int32_t lo, std::int32_t hi) {
    assert(lo <= hi);
    std::uint64_t& state = context_->boardGlobals().random_next;  // streams(), read in line
    state = state * 1103515245ULL + 12345ULL;
    const auto draw = static_cast<std::int64_t>((state >> 16) & 0x7FFFULL);
    return static_cast<std::int32_t>(lo + draw % (static_cast<std::int64_t>(hi) - lo + 1));
}

}  // namespace m3
