#include "engine/refill/DropControlV2.h"

#include "engine/blocks/BlockBase.h"
#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchTile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemPiecesCreate.h"
#include "engine/items/ItemTransmit.h"
#include "engine/refill/DropControlHost.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace m3 {

namespace {

constexpr std::array<CoordinateInt, 4> kDiagonals{
    CoordinateInt{-1, 1},   // top left
    CoordinateInt{1, 1},    // top right
    CoordinateInt{-1, -1},  // bottom left
    CoordinateInt{1, -1},   // bottom right
};

bool isMatchingV2(const Pieces& pieces) {
    return pieces.MatchState != MatchState::MatchState_None;
}
bool isDroppingV2(const Pieces& pieces) {
    return pieces.DropState == DropState::DropState_Dropping;
}

// The four diagonals in random order. The same draws as the board model's GetRandomList over
// the four (distinct) directions, without building lists.
std::array<CoordinateInt, 4> randomDiagonals(MatchDataPool& level) {
    std::array<CoordinateInt, 4> work = kDiagonals;
    std::array<CoordinateInt, 4> result{};
    std::int32_t left = 4;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto k = static_cast<std::size_t>(level.RandomIntInRange(0, left - 1));
        result[i] = work[k];
        for (std::size_t j = k; j + 1 < static_cast<std::size_t>(left); ++j) {
            work[j] = work[j + 1];
        }
        --left;
    }
    return result;
}

// The lookup bounds kept in a ScanBounds (its first four) are the live ones: the bytes compared
// at once, as boundsAre does for all eight.
bool sameLookupBounds(const ScanBounds& kept, const BoardGlobals& g) {
    static_assert(std::is_standard_layout_v<BoardGlobals>);
    static_assert(offsetof(BoardGlobals, S_EndColumn) == offsetof(BoardGlobals, S_StartColumn) + 4 &&
                  offsetof(BoardGlobals, S_StartRow) == offsetof(BoardGlobals, S_StartColumn) + 8 &&
                  offsetof(BoardGlobals, S_EndRow) == offsetof(BoardGlobals, S_StartColumn) + 12);
    const unsigned char* live =
        reinterpret_cast<const unsigned char*>(&g) + offsetof(BoardGlobals, S_StartColumn);
    return std::memcmp(kept.data(), live, 4 * sizeof(std::int32_t)) == 0;
}

}  // namespace

DropControlV2::DropControlV2(MatchDataPool& level, DropControlHost* host) : DropControlBase(level, host) {
    DropVersionCode = 2;
}

DropControlV2::~DropControlV2() = default;

void DropControlV2::initData() {
    DropControlBase::initData();
    // Every list holds at most a few entries per cell: sized now, play does not allocate for them.
    const BoardGlobals& g = _level.boardGlobals();
    const auto cells = static_cast<std::size_t>(std::max(0, g.TotalNumColumns)) *
                       static_cast<std::size_t>(std::max(0, g.TotalNumRows));
    recordMovedOverJustList.reserve(cells);
    recordMovingList.reserve(cells);
    movePosLockList.reserve(cells);
    sourceBuffer_.reserve(8);
    createBuffer_.reserve(cells);
    movedBuffer_.reserve(cells * 2);
}

// ---- Frame ----

bool DropControlV2::movesKeptAtRest() {
    const BoardGlobals& g = _level.boardGlobals();
    assert(restDrawOnly_ == (fullLinesMemo_.valid && spawnersHeld_ && linesAtRest_));
    // Of the bounds only the lookups' own: the answer is read through getPiecesWithPos alone,
    // which the match zone does not change.
    if (restDrawOnly_) {  // the common case, read first: no spawner pass, one draw
        if (!(fullLinesMemo_.stamp == _level.boardStamp()) || !sameLookupBounds(fullLinesMemo_.bounds, g)) {
            return false;
        }
        assert(everyLineCellHeld());
        assert(everySpawnerHeld());
        assert(!_level.totalMoveLineList.empty());
        if (!g.fixedSeed) {
            _level.RandomIntInRange(0, static_cast<std::int32_t>(_level.totalMoveLineList.size()) - 1);
        }
        return true;
    }
    if (!fullLinesMemo_.valid || !(fullLinesMemo_.stamp == _level.boardStamp()) ||
        !sameLookupBounds(fullLinesMemo_.bounds, g)) {
        return false;
    }
    assert(everyLineCellHeld());
    assert(!spawnersHeld_ || everySpawnerHeld());
    // Every line is full: the pulls find no gap and the diagonal pass no segment; only the
    // spawners and the diagonal pass's draw of its first line remain, and the spawners only
    // when one stood on an empty cell.
    if (!spawnersHeld_) {
        checkPiecesCreate();
    }
    assert(linesAtRest_ == (static_cast<std::int32_t>(_level.totalMoveLineList.size()) > 0));
    if (linesAtRest_ && !g.fixedSeed) {
        _level.RandomIntInRange(0, static_cast<std::int32_t>(_level.totalMoveLineList.size()) - 1);
    }
    return true;
}

#ifndef NDEBUG
bool DropControlV2::everyLineCellHeld() const {
    for (const auto& line : _level.totalMoveLineList) {
        for (const CoordinateInt cell : line) {
            if (_level.getPiecesWithPos(cell.column, cell.row) == nullptr) {
                return false;
            }
        }
    }
    return true;
}
#endif

void DropControlV2::update(float dTime) {
    if (!movePosLockList.empty()) {
        updateMovePosUnlock(dTime);
    }
    updatePiecesMove(dTime);
    if (!_level.transmitCopyList.empty()) {
        updateTransmitCopyPiecesMove();
    }
    if (DropControlHost* host = dropControlHost()) {
        host->checkCollect();
    }
    // Pieces already moving finish their moves under a global drop lock; only new moves wait.
    // The kept answer is read here first: in most frames of a turn it is all there is to do.
    if (!_level.isGlobalDropLocked() && !movesKeptAtRest()) {
        walkMoveLines(_level.boardStamp());
    }
    if (!recordMovedOverJustList.empty()) {
        resumePiecesMovedOverJust();
    }
    if (recordMovingList.empty() && _level.transmitCopyList.empty()) {
        // Nothing to bring to rest and nothing moved: only the drop-over delay runs down, as
        // checkPiecesOverMove steps it.
        if (moveOverWaitTime > 0.0001f) {
            moveOverWaitTime -= dTime;
        }
        return;
    }
    checkPiecesOverMove(dTime);
}

bool DropControlV2::handleComplete() {
    // The drop-over delay first: it is what holds the refill open in most frames that ask.
    if (moveOverWaitTime > 0.001f || _level.isGlobalDropLocked() || !movePosLockList.empty() ||
        !recordMovedOverJustList.empty()) {
        return false;
    }
    // Only piecesStartingMove makes a piece dropping, and it lists the piece; a piece leaves the
    // list only once it is no longer dropping. So the dropping pieces on the board are all here.
    for (const PiecesRef& ref : recordMovingList) {
        const Pieces* pieces = ref.get();
        if (pieces != nullptr && isDroppingV2(*pieces) &&
            _level.getPiecesWithPos(pieces->Column, pieces->Row) == pieces) {
            return false;
        }
    }
    return true;
}

void DropControlV2::piecesStartingMove(Pieces& pieces, CoordinateInt moveDirection) {
    pieces.DropState = DropState::DropState_Dropping;
    pieces.MoveDirection = moveDirection;
    pieces.MoveSpeed = _level.config().Cof_VerticalDropSpeedStart;
    recordMovingList.emplace_back(&pieces);
}

// ---- Cell locks ----

void DropControlV2::setOffFrom(Pieces& pieces, CoordinateInt source, CoordinateInt direction, bool fromRest) {
    if (fromRest) {
        piecesStartingMove(pieces, direction);
        increaseMovePosLock(source);
    } else {
        // Goes on at its speed, without stopping and without locking the cell behind it.
        pieces.ArriveTargetPos = false;
        pieces.MoveDirection = direction;
    }
}

void DropControlV2::increaseMovePosLock(CoordinateInt lockPos) {
    movePosLockList.push_back(LockPosTime{lockPos, kMovePosLockTime});
    _level.increaseStateAtColumnRow(lockPos.column, lockPos.row,
                                    ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
}

void DropControlV2::updateMovePosUnlock(float dTime) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < movePosLockList.size(); ++i) {
        LockPosTime lock = movePosLockList[i];
        lock.time -= dTime;
        if (lock.time <= kMovePosUnlockBelow) {
            _level.decreaseStateAtColumnRow(lock.pos.column, lock.pos.row,
                                            ChessBoardStateEnum::ChessBoardState_ForbidFill, 1);
            continue;
        }
        movePosLockList[kept++] = lock;
    }
    movePosLockList.resize(kept);
}

// ---- Movement and rest ----

inline void DropControlV2::refreshPoints() {
    const MatchConfig& config = _level.config();
    const BoardGlobals& g = _level.boardGlobals();
    const PointKey key{config.Cof_TileWidth,     config.Cof_TileHeight, g.TotalNumColumns,
                       g.TotalNumRows,           _level.CenterPos,      _level._chessBoard.columns(),
                       _level._chessBoard.rows()};
    if (pointsMade_ && pointKey_.sameAs(key)) [[likely]] {
        return;
    }
    makePoints(key);
}

void DropControlV2::updatePiecesMove(float dTime) {
    if (recordMovingList.empty()) {
        return;  // a board at rest: not even the point table is looked at
    }
    const MatchConfig& config = _level.config();
    // Read once: the writes to the pieces below could alias them for the compiler.
    const float maxSpeed = config.Cof_VerticalDropMaxSpeed;
    // The one product every accelerating piece adds, made once: the same float either way.
    const float speedStep = config.Cof_VerticalDropSpeedUp * dTime;
    refreshPoints();
    // The grid's size and the point table in locals: the writes to the pieces could alias them.
    const std::int32_t gridColumns = _level._chessBoard.columns();
    const std::int32_t gridRows = _level._chessBoard.rows();
    const MatchVec2* const points = points_.data();
    // Cleared where a listed piece is gone, not dropping or arrives; a member, not a local, so
    // that the loop's common path is what it was.
    fallingKnown_ = true;
    for (const PiecesRef& ref : recordMovingList) {
        Pieces* pieces = ref.get();
        if (pieces == nullptr) {
            fallingKnown_ = false;
            continue;
        }
        if (isMatchingV2(*pieces) && isDroppingV2(*pieces)) {
            pieces->DropState = DropState::DropState_None;  // stays listed until it is brought to rest
        }
        if (!isDroppingV2(*pieces)) {
            fallingKnown_ = false;
            continue;
        }
        if (pieces->MoveSpeed < maxSpeed) {
            pieces->MoveSpeed = std::min(pieces->MoveSpeed + speedStep, maxSpeed);
        }
        float moveDis = pieces->MoveSpeed * dTime;
        const CoordinateInt d = pieces->MoveDirection;
        if (d.column != 0 && d.row != 0) {
            moveDis = moveDis / kDiagonalLength;  // the diagonal step gets the straight length
        }
        pieces->CurrentPos.add(
            MatchVec2(moveDis * static_cast<float>(d.column), moveDis * static_cast<float>(d.row)));
        // Dropping and not matching here, as checkMovingPiecesArriveTargetPos asks; cellPoint's
        // answer, the table read where the grid has the cell.
        const std::int32_t column = pieces->Column;
        const std::int32_t row = pieces->Row;
        const bool inGrid = column >= 0 && row >= 0 && column < gridColumns && row < gridRows;
        assert(!inGrid ||
               points_.size() == static_cast<std::size_t>(gridColumns) * static_cast<std::size_t>(gridRows));
        const MatchVec2 target =
            inGrid ? points[static_cast<std::size_t>(column) * static_cast<std::size_t>(gridRows) +
                            static_cast<std::size_t>(row)]
                   : _level.pointForColumnRow(column, row);
#ifndef NDEBUG
        const MatchVec2 expected = cellPoint(column, row);
        assert(std::memcmp(&target, &expected, sizeof target) == 0);  // bytes: a NaN point is one too
#endif
        if (arrivedAt(*pieces, moveDis, target)) {
            fallingKnown_ = false;
        }
    }
    if (fallingKnown_) {
        fallingStamp_ = _level.boardStamp();
        fallingCount_ = recordMovingList.size();
    }
}

bool DropControlV2::checkMovingPiecesArriveTargetPos(Pieces* pieces, float moveDis) {
    if (pieces == nullptr || !isDroppingV2(*pieces) || isMatchingV2(*pieces)) {
        return false;
    }
    fallingKnown_ = false;  // the piece may arrive, which the kept answer says none has
    return arrivedAt(*pieces, moveDis, _level.pointForColumnRow(pieces->Column, pieces->Row));
}

bool DropControlV2::arrivedAt(Pieces& pieces, float moveDis, MatchVec2 target) {
    const float tolerance = 0.4f * moveDis;
    const float a = target.X();
    const float b = target.Y();
    const float x = pieces.CurrentPos.X();
    const float y = pieces.CurrentPos.Y();
    const CoordinateInt d = pieces.MoveDirection;
    const bool xArrived =
        (d.column > 0 && (x >= a || a - x <= tolerance)) || (d.column < 0 && (x <= a || x - a <= tolerance));
    const bool yArrived =
        (d.row > 0 && (y >= b || b - y <= tolerance)) || (d.row < 0 && (y <= b || y - b <= tolerance));
    if (!xArrived && !yArrived) {
        return false;
    }
    pieces.ArriveTargetPos = true;
    pieces.CurrentPos = target;
    return true;
}

void DropControlV2::makePoints(const PointKey& key) {
    pointsMade_ = true;
    pointKey_ = key;
    points_.clear();
    for (std::int32_t c = 0; c < key.gridColumns; ++c) {
        for (std::int32_t r = 0; r < key.gridRows; ++r) {
            points_.push_back(_level.pointForColumnRow(c, r));
        }
    }
}

MatchVec2 DropControlV2::cellPoint(std::int32_t column, std::int32_t row) const {
    const auto& grid = std::as_const(_level._chessBoard);
    if (grid.contains(column, row)) {
        // refreshPoints made one point per grid cell, so a cell of the grid has its point.
        assert(points_.size() ==
               static_cast<std::size_t>(grid.columns()) * static_cast<std::size_t>(grid.rows()));
        return points_[grid.indexOf(column, row)];  // the grid's order: column after column
    }
    return _level.pointForColumnRow(column, row);
}

void DropControlV2::checkPiecesOverMove(float dTime) {
    if (moveOverWaitTime > 0.0001f) {
        moveOverWaitTime -= dTime;
    }
    if (recordMovingList.empty() && _level.transmitCopyList.empty()) {
        return;  // nothing to bring to rest and nothing moved: no message
    }
    if (fallingKnown_ && _level.transmitCopyList.empty() && recordMovingList.size() == fallingCount_ &&
        _level.boardStamp() == fallingStamp_) {
        // No listed piece comes to rest and each is one of the moved, in the list's order,
        // which the buffer may already hold.
        if (!movedIsList_) {
            movedBuffer_.clear();
            for (const PiecesRef& ref : recordMovingList) {
                movedBuffer_.push_back(ref.get());
            }
            movedIsList_ = true;
        }
        assert(movedIsListNow());
        postMoved();
        return;
    }
    movedBuffer_.clear();
    // Held in locals: the pushes below grow other lists, which the compiler cannot tell apart
    // from this one, so it would read the list's size and storage again for every piece.
    PiecesRef* const moving = recordMovingList.data();
    const std::size_t movingCount = recordMovingList.size();
    const float dropOverDelay = _level.config().Cof_Time_DropOverDelay;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < movingCount; ++i) {
        Pieces* pieces = moving[i].get();
        if (pieces == nullptr) {
            continue;  // deleted while moving: nothing left to bring to rest
        }
        if (!isMatchingV2(*pieces)) {
            movedBuffer_.push_back(pieces);
        }
        // Arrived and not sent on by checkPiecesMove (or stopped by a match): at rest.
        if (!isDroppingV2(*pieces) || pieces->ArriveTargetPos) {
            pieces->ArriveTargetPos = false;
            pieces->CurrentPos = _level.pointForColumnRow(pieces->Column, pieces->Row);
            pieces->DropState = DropState::DropState_None;
            pieces->LastMoveDirection = pieces->MoveDirection;
            pieces->MoveSpeed = 0.0f;
            pieces->MovedOverJust = true;
            pieces->MoveDirection = CoordinateInt(0, 0);
            if (!isMatchingV2(*pieces)) {
                recordMovedOverJustList.push_back(moving[i]);
            }
            moveOverWaitTime = dropOverDelay;
            continue;
        }
        if (kept != i) {
            moving[kept] = moving[i];
        }
        ++kept;
    }
    recordMovingList.resize(kept);
    movedIsList_ = kept == movingCount && movedBuffer_.size() == movingCount;

    for (const BlockRef<BlockBase>& ref : _level.transmitCopyList) {
        BlockBase* block = ref.get();
        if (block != nullptr && block->BlockType == BlockTypeEnum::Block_Pieces) {
            movedBuffer_.push_back(static_cast<Pieces*>(block));
            movedIsList_ = false;
        }
    }
    postMoved();
}

void DropControlV2::postMoved() {
    if (!movedBuffer_.empty()) {
        MsgPiecesDrop& msg = _level.context().objectCache().MsgPiecesDrop_;
        msg.piecesDropList = &movedBuffer_;
        _level.context().msgDispatch().postMsg(msg.MsgType, msg);
        msg.Reset();
    }
}

#ifndef NDEBUG
bool DropControlV2::movedIsListNow() const {
    if (movedBuffer_.size() != recordMovingList.size()) {
        return false;
    }
    for (std::size_t i = 0; i < recordMovingList.size(); ++i) {
        const Pieces* pieces = recordMovingList[i].get();
        if (pieces == nullptr || pieces != movedBuffer_[i] || isMatchingV2(*pieces) ||
            !isDroppingV2(*pieces) || pieces->ArriveTargetPos) {
            return false;
        }
    }
    return true;
}
#endif

void DropControlV2::resumePiecesMovedOverJust() {
    for (const PiecesRef& ref : recordMovedOverJustList) {
        if (Pieces* pieces = ref.get()) {
            pieces->MovedOverJust = false;
        }
    }
    recordMovedOverJustList.clear();
}

// ---- Starting moves ----

bool DropControlV2::lineCellsCurrent() const {
    // The fields of the key one by one, those that move most often first: the same answer as
    // building the key and comparing it, without building it each walk.
    const LineCellsKey& kept = *lineCellsKey_;
    const auto& grid = std::as_const(_level._chessBoard);
    // Each grid's columns and rows as one word, compared at once.
    const auto size = [](std::int32_t columns, std::int32_t rows) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(columns)) |
               (static_cast<std::uint64_t>(static_cast<std::uint32_t>(rows)) << 32U);
    };
    return kept.tiles == _level.tileRevision() && kept.roadFinals == _level.roadFinalRevision() &&
           kept.version == _level.moveLineVersion && kept.lines == _level.totalMoveLineList.size() &&
           boundsAre(kept.bounds, _level.boardGlobals()) &&
           size(kept.gridColumns, kept.gridRows) == size(grid.columns(), grid.rows()) &&
           kept.gridCells == (grid.empty() ? nullptr : &grid.atIndex(0)) &&
           size(kept.otherGrids[0], kept.otherGrids[1]) ==
               size(_level._tiles.columns(), _level._tiles.rows()) &&
           size(kept.otherGrids[2], kept.otherGrids[3]) ==
               size(_level._items.columns(), _level._items.rows()) &&
           size(kept.otherGrids[4], kept.otherGrids[5]) ==
               size(_level._stateInChessBoard.columns(), _level._stateInChessBoard.rows());
}

void DropControlV2::refreshLineCells() {
    if (lineCellsKey_.has_value() && lineCellsCurrent()) {
        assert(lineCellsKey_->sameAs(lineCellsKeyNow()));
        assert(lineSizesKept());
        return;
    }
    rebuildLineCells();
}

void DropControlV2::checkPiecesMove() {
    if (!movesKeptAtRest()) {
        walkMoveLines(_level.boardStamp());
    }
}

void DropControlV2::walkMoveLines(BoardStamp stampBefore) {
    refreshLineCells();
    if (!emptyKnown_) {
        rescanEmptyCells();
    } else if (_level.matchStateStamp() != emptyStamp_) {
        rescanWrittenSince(emptyMark_, emptyReleased_, emptyStamp_.stray);
    }
    assert(emptyFlagsCurrent());
    if (emptyCells_ == 0 && spawnerCellsHeld()) {
        // Every line cell holds a piece: the pulls visit nothing, no spawner makes a piece and
        // the diagonal pass finds no line with a gap. Only its draw of a first line is left.
        if (_level.boardStamp() == stampBefore) {
            fullLinesMemo_.record(_level.boardGlobals(), stampBefore);
            spawnersHeld_ = true;
            linesAtRest_ = static_cast<std::int32_t>(_level.totalMoveLineList.size()) > 0;
            restDrawOnly_ = linesAtRest_;
        } else {
            fullLinesMemo_.valid = false;
            restDrawOnly_ = false;
        }
        const auto lines = static_cast<std::int32_t>(_level.totalMoveLineList.size());
        if (lines > 0 && !_level.boardGlobals().fixedSeed) {
            _level.RandomIntInRange(0, lines - 1);
        }
        noteExact();
        return;
    }
    walkGaps(stampBefore);
}

void DropControlV2::walkGaps(BoardStamp stampBefore) {
    const bool fences = _level.ExistFenceThisRound;
    bool everyCellHeld = true;
    // 1. Pull along the move lines, each from its end upward: a gap pulls the piece above it.
    // Only the empty cells are visited, in line order then cell order; held cells need no
    // filling, so nothing happens and nothing is drawn there.
    // Every visit of every empty cell. The list is sized with the layout and keeps its storage
    // through the walk, which adds visits to it in place.
    assert(pending_.size() == visitEmpty_.size());
    std::copy(visitEmpty_.begin(), visitEmpty_.end(), pending_.begin());
    std::uint64_t* const pending = pending_.data();
    const std::size_t words = pending_.size();
    std::size_t word = 0;
    for (;;) {
        // Every visit added from here on lies past this one: the scan never goes back.
        while (word < words && pending[word] == 0) {
            ++word;
        }
        if (word == words) {
            break;
        }
        const std::size_t visit = word * 64 + static_cast<std::size_t>(std::countr_zero(pending[word]));
        pending[word] &= pending[word] - 1;
        // The visits are numbered line after line, cell after cell, like their keys.
        const std::uint32_t targetId = visitCells_[visit];
        const CoordinateInt target = cells_[targetId].at;
        assert(target == _level.totalMoveLineList[static_cast<std::size_t>(visitKeys_[visit] >> 32U)]
                                                 [static_cast<std::size_t>(visitKeys_[visit] & 0xFFFFFFFFU)]);
        // The flags are exact through the pulls: every move goes through moveAndNote, and a
        // transmitter's receivers are followed by a rescan.
        assert((cellEmpty_[targetId] != 0) ==
               (_level.getPiecesWithPos(target.column, target.row) == nullptr));
        if (cellEmpty_[targetId] == 0) {
            continue;  // filled since it was listed
        }
        everyCellHeld = false;
        if (!needFillAt(targetId, target)) {
            continue;
        }
        const auto [sources, count] = sourcesOf(targetId, target);
        if (count == 0) {
            continue;
        }
        // One source is considered per frame: a random one, or the next not fenced off.
        std::int32_t k = _level.RandomIntInRange(0, count - 1);
        if (fences) {
            std::int32_t tried = 0;
            while (tried < count && checkMoveAtSourcePosBlockByFence(sources[k].column, sources[k].row)) {
                k = (k + 1) % count;
                ++tried;
            }
            if (tried == count) {
                continue;
            }
        }
        const CoordinateInt source = sources[k];
        if (source == CoordinateInt(-1, -1)) {
            continue;
        }
        Pieces* pieces = sourcePiecesAt(targetId, k, source);
        if (pieces == nullptr) {
            continue;
        }
        const bool fromRest = !isDroppingV2(*pieces);
        if (fromRest ? !piecesCouldDropDown(*pieces) : (!pieces->ArriveTargetPos || pieces->isMoveLocked())) {
            continue;
        }
        const std::uint64_t key = visitKeys_[visit];
        moveAndNote(*pieces, target, &key, static_cast<std::int32_t>(targetId));

        // The tiles by the kept indexes where the layout has them: the same cells' tiles.
        const bool known = fastCell(targetId) && cells_[targetId].sourcesKnown;
        const MatchTile* sourceTile =
            known ? tileAtSlot(cells_[targetId].sourceSlots[static_cast<std::size_t>(k)])
                  : _level.getTileAtColumnRow(source.column, source.row);
        const MatchTile* targetTile = known ? tileAtSlot(static_cast<std::int64_t>(cells_[targetId].grid))
                                            : _level.getTileAtColumnRow(target.column, target.row);
        assert(sourceTile == _level.getTileAtColumnRow(source.column, source.row));
        assert(targetTile == _level.getTileAtColumnRow(target.column, target.row));
        const bool transmission = sourceTile != nullptr && targetTile != nullptr &&
                                  sourceTile->ExistTransmitIn && targetTile->ExistTransmitOut;
        // getMoveDirection of the source, read from its tile.
        CoordinateInt direction = sourceTile != nullptr ? sourceTile->TileDirection : CoordinateInt(0, 0);
        if (transmission) {
            // Out of the exit: it enters from one cell upstream of the exit cell.
            direction = targetTile->TileDirection;
            pieces->CurrentPos =
                _level.pointForColumnRow(target.column - direction.column, target.row - direction.row);
        }
        setOffFrom(*pieces, source, direction, fromRest);
        if (transmission) {
            piecesIntoTransmit(*pieces);
            postTransmitStart(source, target);
            // Its receivers are not ours: whatever they emptied is visited too.
            rescanEmptyCells();
            pushEmptyVisitsAfter(visit);
        }
    }

    // 2. Spawners.
    const BoardStamp beforeSpawners = _level.matchStateStamp();
    const std::uint64_t markBeforeSpawners = _level.boardStamp().context;
    const std::uint64_t releasedBeforeSpawners = _level.releasedObjectCount();
    assert(emptyFlagsCurrent());
    if (!spawnerCellsHeld()) {
        checkPiecesCreateByFlags();
    }
    if (_level.matchStateStamp() != beforeSpawners) {
        rescanWrittenSince(markBeforeSpawners, releasedBeforeSpawners, beforeSpawners.stray);
    }

    // 3. Diagonal moves into the gaps the lines cannot feed.
    const auto lineCount = static_cast<std::int32_t>(_level.totalMoveLineList.size());
    // Full lines that nothing touched during this walk stay full until the board changes.
    if (everyCellHeld && _level.boardStamp() == stampBefore) {
        fullLinesMemo_.record(_level.boardGlobals(), stampBefore);
        // The flags are exact here; only a spawner off the lines needs the board read.
        spawnersHeld_ = spawnerCellsHeld() || everySpawnerHeld();
        linesAtRest_ = lineCount > 0;
        restDrawOnly_ = spawnersHeld_ && linesAtRest_;
    } else {
        fullLinesMemo_.valid = false;
        restDrawOnly_ = false;
    }
    if (lineCount > 0) {
        const std::int32_t first =
            _level.boardGlobals().fixedSeed ? 0 : _level.RandomIntInRange(0, lineCount - 1);
        const auto lines = static_cast<std::size_t>(lineCount);
        const auto firstLine = static_cast<std::size_t>(first);
        // Where no line would slide anything in, no line draws or moves, so none changes what a
        // later one reads: the pass is done.
        const bool nothingToSlide = linesPlain() && gapLinesEndClosed();
        // From the first line to the last, then round from line 0. A line with every cell held
        // is passed over: each cell starts its segment again past itself and no segment is left
        // to slide into, wherever the line stops. The bits are read as the pass goes, since its
        // moves fill and empty cells of lines still to come.
        bool wrapped = false;
        for (std::size_t from = firstLine; !nothingToSlide;) {
            const std::size_t end = wrapped ? firstLine : lines;
            const std::size_t lineIndex = nextLineWithEmpty(from, end);
            if (lineIndex == end) {
                if (wrapped) {
                    break;
                }
                wrapped = true;
                from = 0;
                continue;
            }
            from = lineIndex + 1;
            assert(lineEmpty_[lineIndex] != 0);
            const std::vector<CoordinateInt>& line = _level.totalMoveLineList[lineIndex];
            const std::uint32_t* visitCell = visitCells_.data() + lineStarts_[lineIndex];
            const std::int32_t stop = lineStops_[lineIndex];
            std::int32_t s = 0;
            for (std::int32_t idx = 0; idx <= stop; ++idx) {
                if (s == idx) {
                    // Held cells with no gap before them in the segment each start it again past
                    // themselves and touch nothing: on to the next empty cell.
                    idx = nextEmptyVisit(lineStarts_[lineIndex], idx, stop);
                    s = idx;
                    if (idx > stop) {
                        break;
                    }
                }
                const CoordinateInt c = line[static_cast<std::size_t>(idx)];
                // The flags are exact here: every move of this pass goes through moveAndNote.
                const bool holdsPieces = cellEmpty_[visitCell[idx]] == 0;
                if (holdsPieces && s == idx) {
                    // A held cell with no gap before it in the segment: the segment starts again
                    // past it, whatever else the cell holds, and there is nothing to slide into.
                    s = idx + 1;
                } else if (couldPassAt(visitCell[idx], c)) {
                    if (fenceAheadAt(visitCell[idx], c)) {
                        checkPiecesSlatMove(line, s, idx - 1);
                        s = holdsPieces ? idx + 1 : idx;
                    } else if (holdsPieces || forbidFillAt(visitCell[idx], c) ||
                               spawnerAt(visitCell[idx], c)) {
                        s = idx + 1;  // the line feeds the cells below from here
                    }
                } else {
                    checkPiecesSlatMove(line, s, idx - 1);
                    s = idx + 1;
                }
            }
            if (stop >= 0) {
                checkPiecesSlatMove(line, s, stop);
            }
        }
    }
    assert(emptyFlagsCurrent());
    noteExact();
}

inline bool DropControlV2::linesPlain() {
    const auto* curtains = _level.getElementList(MyElement::Ele_Curtain);
    if (curtains != nullptr && !curtains->empty()) {
        return false;
    }
    const BoardStamp now = _level.context().itemStackStamp();
    if (!plainKnown_ || plainStamp_ != now) {
        plainKnown_ = true;
        plainStamp_ = now;
        linesPlain_ = linesPlainNow();
    }
    assert(!linesPlain_ || linesPlainNow());
    return linesPlain_;
}

bool DropControlV2::linesPlainNow() const {
    for (std::size_t n = 0; n + 1 < lineStarts_.size(); ++n) {
        for (std::int32_t idx = 0; idx <= lineStops_[n]; ++idx) {
            const std::uint32_t id = visitCells_[lineStarts_[n] + static_cast<std::size_t>(idx)];
            if (!fastCell(id)) {
                return false;
            }
            // With both layers empty no item's own answer is asked, so none can change it.
            const MatchItem& stack = _level._items.atIndex(cells_[id].grid);
            if (stack.getPiecesOrderItem() != nullptr || stack.getTopOrderItem() != nullptr ||
                !couldPassAt(id, cells_[id].at) || fenceAheadAt(id, cells_[id].at)) {
                return false;
            }
        }
    }
    return true;
}

inline bool DropControlV2::gapLinesEndClosed() const {
    // The lines with a gap, bit by bit; nothing here writes, so the lists are read once.
    const std::uint64_t* words = linesWithEmpty_.data();
    const std::int32_t* stops = lineStops_.data();
    const std::size_t* starts = lineStarts_.data();
    const std::uint32_t* visitCells = visitCells_.data();
    const char* empty = cellEmpty_.data();
    for (std::size_t word = 0; word < linesWithEmpty_.size(); ++word) {
        for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1) {
            const std::size_t n = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            const std::int32_t stop = stops[n];
            if (stop < 0) {
                continue;
            }
            const std::uint32_t id = visitCells[starts[n] + static_cast<std::size_t>(stop)];
            if (empty[id] != 0 && !forbidFillAt(id, cells_[id].at) && !spawnerAt(id, cells_[id].at)) {
                return false;
            }
        }
    }
    return true;
}

bool DropControlV2::everySpawnerHeld() const {
    const auto* spawners = _level.getElementList(MyElement::Ele_PiecesCreate);
    return spawners == nullptr ||
           std::all_of(spawners->begin(), spawners->end(), [this](const BlockRef<BlockBase>& ref) {
               const BlockBase* block = ref.get();
               return block == nullptr || _level.getPiecesWithPos(block->Column, block->Row) != nullptr;
           });
}

inline bool DropControlV2::spawnerCellsHeld() {
    const auto* spawners = _level.getElementList(MyElement::Ele_PiecesCreate);
    if (spawners == nullptr) {
        return true;
    }
    if (!spawnerCellsKnown_ || spawnersRecorded_ != _level.elementsRecorded() ||
        spawnerCount_ != spawners->size()) {
        listSpawnerCells(*spawners);
    }
    if (spawnerOffLines_) {
        return false;
    }
    const bool held = emptySpawners_ == 0;
    assert(held == std::none_of(spawnerCells_.begin(), spawnerCells_.end(),
                                [this](std::uint32_t id) { return cellEmpty_[id] != 0; }));
    assert(!held || everySpawnerHeld());
    return held;
}

void DropControlV2::listSpawnerCells(const std::vector<BlockRef<BlockBase>>& spawners) {
    spawnerCellsKnown_ = true;
    spawnersRecorded_ = _level.elementsRecorded();
    spawnerCount_ = spawners.size();
    spawnerOffLines_ = false;
    spawnerCells_.clear();
    const auto& grid = std::as_const(_level._chessBoard);
    for (const BlockRef<BlockBase>& ref : spawners) {
        const BlockBase* block = ref.get();
        if (block == nullptr) {
            continue;
        }
        const std::int32_t id = grid.contains(block->Column, block->Row)
                                    ? gridToCell_[grid.indexOf(block->Column, block->Row)]
                                    : -1;
        if (id < 0) {
            spawnerOffLines_ = true;
            break;
        }
        spawnerCells_.push_back(static_cast<std::uint32_t>(id));
    }
    spawnersAt_.assign(cells_.size(), 0);
    emptySpawners_ = 0;
    for (const std::uint32_t id : spawnerCells_) {
        ++spawnersAt_[id];
        emptySpawners_ += cellEmpty_[id] != 0 ? 1 : 0;
    }
}

std::int32_t DropControlV2::nextEmptyVisit(std::size_t base, std::int32_t from, std::int32_t last) const {
    std::size_t at = base + static_cast<std::size_t>(from);
    const std::size_t end = base + static_cast<std::size_t>(last) + 1;
    while (at < end) {
        const std::uint64_t bits = visitEmpty_[at / 64] >> (at % 64);
        if (bits != 0) {
            at = std::min(end, at + static_cast<std::size_t>(std::countr_zero(bits)));
            break;
        }
        at = (at / 64 + 1) * 64;
    }
    return static_cast<std::int32_t>(std::min(at, end) - base);
}

std::size_t DropControlV2::nextLineWithEmpty(std::size_t from, std::size_t end) const {
    while (from < end) {
        const std::uint64_t bits = linesWithEmpty_[from / 64] >> (from % 64);
        if (bits != 0) {
            return std::min(end, from + static_cast<std::size_t>(std::countr_zero(bits)));
        }
        from = (from / 64 + 1) * 64;
    }
    return end;
}

void DropControlV2::noteExact() {
    emptyKnown_ = true;
    emptyStamp_ = _level.matchStateStamp();
    emptyMark_ = _level.boardStamp().context;
    emptyReleased_ = _level.releasedObjectCount();
}

inline void DropControlV2::rescanWrittenSince(std::uint64_t mark, std::uint64_t released,
                                              std::uint64_t stray) {
    const auto& grid = std::as_const(_level._chessBoard);
    if (!emptyKnown_ || columnStarts_.size() != static_cast<std::size_t>(grid.columns()) + 1) {
        rescanEmptyCells();
        return;
    }
    // Any cell may read otherwise: each is read again against its flag, which costs less than
    // making every flag anew.
    // A piece freed since reads null where a cell still held it; the log lists that cell.
    const bool everyColumn = (released != _level.releasedObjectCount() && !grid.cellLogCovers(mark)) ||
                             stray != _level.matchStateStamp().stray || grid.wholeWrittenAt() > mark;
    if (!everyColumn && grid.lastWrittenAt() <= mark) {
        return;  // no column written: every ref is the same, and none was released
    }
    if (!everyColumn && grid.cellLogCovers(mark) &&
        gridToCell_.size() ==
            static_cast<std::size_t>(grid.columns()) * static_cast<std::size_t>(grid.rows())) {
        rescanLoggedSince(mark);  // a written column's other cells hold what they held
        return;
    }
    rescanColumnsSince(mark, everyColumn);
}

void DropControlV2::rescanLoggedSince(std::uint64_t mark) {
    const auto& grid = std::as_const(_level._chessBoard);
    const std::int32_t* const toCell = gridToCell_.data();
    const char* const flags = cellEmpty_.data();
    grid.forEachCellWrittenSince(mark, [&](std::size_t position) {
        const std::int32_t id = toCell[position];
        if (id < 0) {
            return;
        }
        const auto cell = static_cast<std::uint32_t>(id);
        // Flips are counts and bits: their order changes nothing.
        const char empty = *cells_[cell].piece ? 0 : 1;
        if (empty != flags[cell]) {
            flipEmpty(cell, empty != 0);
        }
    });
}

void DropControlV2::rescanColumnsSince(std::uint64_t mark, bool everyColumn) {
    const auto& grid = std::as_const(_level._chessBoard);
    // Held in locals: setEmpty writes through other lists, which the compiler cannot tell apart
    // from these, and none of them is resized here.
    const std::size_t* const starts = columnStarts_.data();
    const std::uint32_t* const ids = columnCells_.data();
    const PiecesRef* const* const slots = columnPieces_.data();
    const char* const flags = cellEmpty_.data();
    const std::int32_t columns = grid.columns();
    for (std::int32_t c = 0; c < columns; ++c) {
        if (!everyColumn && grid.columnWrittenAt(c) <= mark) {
            continue;
        }
        const auto column = static_cast<std::size_t>(c);
        for (std::size_t i = starts[column]; i < starts[column + 1]; ++i) {
            const std::uint32_t id = ids[i];
            assert(slots[i] == cells_[id].piece);
            // A flag is 0 or 1 (setEmpty writes no other), so it is compared as it stands.
            const char empty = *slots[i] ? 0 : 1;
            if (empty != flags[id]) {
                flipEmpty(id, empty != 0);
            }
        }
    }
}

void DropControlV2::flipEmpty(std::uint32_t id, bool empty) {
    setEmpty(id, empty);
}

DropControlV2::LineCellsKey DropControlV2::lineCellsKeyNow() const {
    LineCellsKey key;
    // Only setTotalMoveLine writes the lines, and it moves the version on: the version and the
    // line count stand for the cells, which are not summed each walk.
    key.version = _level.moveLineVersion;
    key.lines = _level.totalMoveLineList.size();
    key.bounds = scanBounds(_level.boardGlobals());
    const auto& grid = std::as_const(_level._chessBoard);
    key.gridColumns = grid.columns();
    key.gridRows = grid.rows();
    key.gridCells = grid.empty() ? nullptr : &grid.atIndex(0);
    key.tiles = _level.tileRevision();
    key.roadFinals = _level.roadFinalRevision();
    key.otherGrids = {_level._tiles.columns(),
                      _level._tiles.rows(),
                      _level._items.columns(),
                      _level._items.rows(),
                      _level._stateInChessBoard.columns(),
                      _level._stateInChessBoard.rows()};
    return key;
}

void DropControlV2::rebuildLineCells() {
    const auto& lines = _level.totalMoveLineList;
    const LineCellsKey key = lineCellsKeyNow();
    const auto& grid = std::as_const(_level._chessBoard);
    lineCellsKey_ = key;
    std::size_t cellCount = 0;
    for (const auto& line : lines) {
        cellCount += line.size();
    }
    emptyKnown_ = false;
    plainKnown_ = false;
    spawnerCellsKnown_ = false;
    spawnersAt_.clear();
    cells_.clear();
    cellVisits_.clear();
    visitCells_.clear();
    lineStarts_.clear();
    visitStart_.clear();
    gridToCell_.assign(static_cast<std::size_t>(key.gridColumns) * static_cast<std::size_t>(key.gridRows),
                       -1);
    lineEmpty_.assign(lines.size(), 0);
    linesWithEmpty_.assign((lines.size() + 63) / 64, 0);
    // Each visit's cell: one per grid cell; a cell the lookups refuse gets one per visit (it
    // reads empty whatever happens, so nothing needs to find it again).
    visitCells_.reserve(cellCount);
    visitStart_.reserve(cellCount);
    for (const auto& line : lines) {
        lineStarts_.push_back(visitCells_.size());
        for (const CoordinateInt cell : line) {
            visitStart_.push_back(_level.isStartPosInMoveLine(cell.column, cell.row) ? 1 : 0);
            const bool found =
                _level.isValidColumnRow(cell.column, cell.row) && grid.contains(cell.column, cell.row);
            if (!found) {
                visitCells_.push_back(static_cast<std::uint32_t>(cells_.size()));
                LineCell refused;
                refused.at = cell;
                cells_.push_back(refused);
                continue;
            }
            const std::size_t index = grid.indexOf(cell.column, cell.row);
            if (gridToCell_[index] < 0) {
                gridToCell_[index] = static_cast<std::int32_t>(cells_.size());
                LineCell made;
                made.piece = &grid.atIndex(index);
                made.at = cell;
                made.grid = index;
                made.tile = _level.isExistTileAtColumnRow(cell.column, cell.row);
                const CoordinateInt d = _level.getMoveDirection(cell.column, cell.row);
                const bool side = (d.column == 0) != (d.row == 0) && d.column >= -1 && d.column <= 1 &&
                                  d.row >= -1 && d.row <= 1;
                const CoordinateInt next(cell.column + (side ? d.column : 0), cell.row + (side ? d.row : 0));
                made.side = side;
                made.direction = d;
                if (side && _level.getItemsAtColumnRow(next.column, next.row) != nullptr) {
                    made.ahead = static_cast<std::int32_t>(_level._items.indexOf(next.column, next.row));
                }
                cells_.push_back(made);
            }
            visitCells_.push_back(static_cast<std::uint32_t>(gridToCell_[index]));
        }
    }
    lineStarts_.push_back(visitCells_.size());
    lineStops_.clear();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const auto size = static_cast<std::int32_t>(lines[n].size());
        std::int32_t stop = size - 1;
        for (std::int32_t idx = 0; idx < size; ++idx) {
            if (visitStart_[lineStarts_[n] + static_cast<std::size_t>(idx)] != 0) {
                stop = idx;
                break;
            }
        }
        lineStops_.push_back(stop);
    }
    for (const std::uint32_t id : visitCells_) {
        ++cells_[id].endVisit;  // the count, for now
    }
    std::uint32_t start = 0;
    for (LineCell& cell : cells_) {
        const std::uint32_t visits = cell.endVisit;
        cell.firstVisit = start;
        cell.endVisit = start;
        start += visits;
    }
    cellVisits_.resize(visitCells_.size());
    visitKeys_.clear();
    visitKeys_.reserve(visitCells_.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        for (std::size_t position = 0; position < lines[n].size(); ++position) {
            visitKeys_.push_back((static_cast<std::uint64_t>(n) << 32U) | position);
        }
    }
    cellVisitIndex_.resize(visitCells_.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        for (std::size_t position = 0; position < lines[n].size(); ++position) {
            LineCell& cell = cells_[visitCells_[lineStarts_[n] + position]];
            cellVisitIndex_[cell.endVisit] = static_cast<std::uint32_t>(lineStarts_[n] + position);
            cellVisits_[cell.endVisit++] = (static_cast<std::uint64_t>(n) << 32U) | position;
        }
    }
    sameGrids_ =
        key.otherGrids == std::array<std::int32_t, 6>{key.gridColumns, key.gridRows,    key.gridColumns,
                                                      key.gridRows,    key.gridColumns, key.gridRows};
    cellEmpty_.assign(cells_.size(), 0);
    emptyCells_ = 0;
    visitEmpty_.assign((visitCells_.size() + 63) / 64, 0);
    pending_.assign(visitEmpty_.size(), 0);
    // gridToCell_ is column-major like the grid, so its walk lists each column's cells in turn.
    columnCells_.clear();
    columnPieces_.clear();
    columnStarts_.clear();
    const auto gridRows = static_cast<std::size_t>(std::max(0, key.gridRows));
    for (std::size_t index = 0; index < gridToCell_.size(); ++index) {
        if (index % gridRows == 0) {
            columnStarts_.push_back(columnCells_.size());
        }
        if (gridToCell_[index] >= 0) {
            columnCells_.push_back(static_cast<std::uint32_t>(gridToCell_[index]));
            columnPieces_.push_back(cells_[static_cast<std::size_t>(gridToCell_[index])].piece);
        }
    }
    columnStarts_.push_back(columnCells_.size());
}

inline void DropControlV2::setEmpty(std::uint32_t id, bool empty) {
    cellEmpty_[id] = empty ? 1 : 0;
    emptyCells_ = empty ? emptyCells_ + 1 : emptyCells_ - 1;
    if (!spawnersAt_.empty()) {
        emptySpawners_ = empty ? emptySpawners_ + spawnersAt_[id] : emptySpawners_ - spawnersAt_[id];
    }
    const LineCell& cell = cells_[id];
    const std::uint64_t* const keys = cellVisits_.data();
    const std::uint32_t* const visits = cellVisitIndex_.data();
    std::uint32_t* const counts = lineEmpty_.data();
    std::uint64_t* const visitBits = visitEmpty_.data();
    std::uint64_t* const lineBits = linesWithEmpty_.data();
    for (std::uint32_t v = cell.firstVisit; v < cell.endVisit; ++v) {
        const auto line = static_cast<std::size_t>(keys[v] >> 32U);
        const std::size_t visit = visits[v];
        assert(visit == lineStarts_[line] + (keys[v] & 0xFFFFFFFFU));
        const std::uint64_t visitBit = std::uint64_t{1} << (visit % 64);
        const std::uint64_t lineBit = std::uint64_t{1} << (line % 64);
        // A line's bit is set exactly while its count is above 0: only a count that reaches 0
        // clears it, and any count above 0 has it set.
        if (empty) {
            ++counts[line];
            visitBits[visit / 64] |= visitBit;
            lineBits[line / 64] |= lineBit;
        } else {
            visitBits[visit / 64] &= ~visitBit;
            if (--counts[line] == 0) {
                lineBits[line / 64] &= ~lineBit;
            }
        }
    }
}

void DropControlV2::rescanEmptyCells() {
    std::fill(lineEmpty_.begin(), lineEmpty_.end(), 0);
    std::fill(linesWithEmpty_.begin(), linesWithEmpty_.end(), 0);
    std::fill(visitEmpty_.begin(), visitEmpty_.end(), 0);
    emptySpawners_ = 0;
    std::fill(cellEmpty_.begin(), cellEmpty_.end(), 0);
    emptyCells_ = 0;
    for (std::uint32_t id = 0; id < cells_.size(); ++id) {
        const LineCell& cell = cells_[id];
        if (cell.piece == nullptr || !*cell.piece) {
            setEmpty(id, true);
        }
    }
    emptyKnown_ = true;
}

#ifndef NDEBUG
bool DropControlV2::lineSizesKept() const {
    const auto& lines = _level.totalMoveLineList;
    if (lineStarts_.size() != lines.size() + 1) {
        return false;
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lineStarts_[n + 1] - lineStarts_[n] != lines[n].size()) {
            return false;
        }
    }
    return true;
}

bool DropControlV2::emptyFlagsCurrent() const {
    std::vector<std::uint32_t> counts(lineEmpty_.size(), 0);
    std::size_t emptyCells = 0;
    for (std::size_t id = 0; id < cells_.size(); ++id) {
        const LineCell& cell = cells_[id];
        const bool empty = cell.piece == nullptr || !*cell.piece;
        if (empty != (cellEmpty_[id] != 0)) {
            return false;
        }
        emptyCells += empty ? 1 : 0;
        if (empty) {
            for (std::uint32_t v = cell.firstVisit; v < cell.endVisit; ++v) {
                ++counts[static_cast<std::size_t>(cellVisits_[v] >> 32U)];
            }
        }
    }
    for (std::size_t line = 0; line < counts.size(); ++line) {
        if (((linesWithEmpty_[line / 64] >> (line % 64)) & 1U) != (counts[line] != 0 ? 1U : 0U)) {
            return false;
        }
    }
    for (std::size_t visit = 0; visit < visitCells_.size(); ++visit) {
        if (((visitEmpty_[visit / 64] >> (visit % 64)) & 1U) !=
            (cellEmpty_[visitCells_[visit]] != 0 ? 1U : 0U)) {
            return false;
        }
    }
    return counts == lineEmpty_ && emptyCells == emptyCells_;
}
#endif

bool DropControlV2::noteCell(CoordinateInt cell) {
    const auto& grid = std::as_const(_level._chessBoard);
    if (!grid.contains(cell.column, cell.row)) {
        return false;
    }
    const std::int32_t id = gridToCell_[grid.indexOf(cell.column, cell.row)];
    if (id < 0) {
        return false;  // on no line, or refused by the lookups: read as empty all along
    }
    const auto cellId = static_cast<std::uint32_t>(id);
    const bool empty = !*cells_[cellId].piece;
    if (empty == (cellEmpty_[cellId] != 0)) {
        return false;
    }
    setEmpty(cellId, empty);
    return empty;
}

void DropControlV2::pushVisitsAfter(std::uint32_t cellId, std::uint64_t after) {
    const LineCell& cell = cells_[cellId];
    for (std::uint32_t v = cell.firstVisit; v < cell.endVisit; ++v) {
        if (cellVisits_[v] >= after) {
            // The visit's bit, by its kept number.
            const std::size_t visit = cellVisitIndex_[v];
            pending_[visit / 64] |= std::uint64_t{1} << (visit % 64);
        }
    }
}

void DropControlV2::pushEmptyVisitsAfter(std::size_t visit) {
    // The visits are in key order, so those after this one are the bits above it.
    std::size_t word = visit / 64;
    const auto shift = static_cast<std::uint32_t>(visit % 64);
    const std::uint64_t above = shift == 63 ? 0 : ~std::uint64_t{0} << (shift + 1);
    pending_[word] |= visitEmpty_[word] & above;
    for (++word; word < pending_.size(); ++word) {
        pending_[word] |= visitEmpty_[word];
    }
}

void DropControlV2::noteCellId(std::uint32_t id) {
    const LineCell& cell = cells_[id];
    if (cell.piece == nullptr) {
        return;  // refused by the lookups: read as empty all along
    }
    const bool empty = !*cell.piece;
    if (empty != (cellEmpty_[id] != 0)) {
        setEmpty(id, empty);
    }
}

void DropControlV2::moveAndNote(Pieces& pieces, CoordinateInt target, const std::uint64_t* pullKey,
                                std::int32_t targetId) {
    const CoordinateInt from(pieces.Column, pieces.Row);
    movePiecesOnBoard(pieces, target);
    if (targetId >= 0) {
        assert(cells_[static_cast<std::size_t>(targetId)].at == target);
        noteCellId(static_cast<std::uint32_t>(targetId));
    } else {
        noteCell(target);
    }
    // noteCell of the cell left, keeping its index for the visits to add.
    const auto& grid = std::as_const(_level._chessBoard);
    if (!grid.contains(from.column, from.row)) {
        return;
    }
    const std::int32_t id = gridToCell_[grid.indexOf(from.column, from.row)];
    if (id < 0) {
        return;  // on no line, or refused by the lookups: read as empty all along
    }
    const auto fromId = static_cast<std::uint32_t>(id);
    const bool empty = !*cells_[fromId].piece;
    if (empty == (cellEmpty_[fromId] != 0)) {
        return;
    }
    setEmpty(fromId, empty);
    if (empty && pullKey != nullptr) {
        pushVisitsAfter(fromId, *pullKey + 1);
    }
}

void DropControlV2::checkPiecesCreate() {
    createBuffer_.clear();
    if (const auto* spawners = _level.getElementList(MyElement::Ele_PiecesCreate)) {
        for (const BlockRef<BlockBase>& ref : *spawners) {
            BlockBase* block = ref.get();
            if (block != nullptr && spawnerWantsPiece(CoordinateInt(block->Column, block->Row))) {
                createBuffer_.push_back(static_cast<ItemPiecesCreate*>(block));
            }
        }
    }
    if (!createBuffer_.empty()) {
        piecesCreateNew(createBuffer_);
    }
}

bool DropControlV2::spawnerWantsPiece(CoordinateInt cell) {
    // A held cell needs no filling: asked first, it spares the call on a settled board.
    if (_level.getPiecesWithPos(cell.column, cell.row) != nullptr ||
        !isNeedFillColumnRow(cell.column, cell.row)) {
        return false;
    }
    // A spawner under an open feeder waits for the pieces that come from there.
    _level.findSourceColumnRow(cell.column, cell.row, sourceBuffer_);
    return std::none_of(sourceBuffer_.begin(), sourceBuffer_.end(),
                        [this](CoordinateInt s) { return isCouldPassPieces(s.column, s.row); });
}

void DropControlV2::checkPiecesCreateByFlags() {
    const auto* spawners = _level.getElementList(MyElement::Ele_PiecesCreate);
    if (spawners == nullptr || !spawnerCellsKnown_ || spawnerOffLines_) {
        checkPiecesCreate();
        return;
    }
    createBuffer_.clear();
    // spawnerCells_ holds the live spawners' cells in the list's order; a spawner found
    // elsewhere than its listed cell ends the reading by index for the rest of the pass.
    std::size_t listed = 0;
    bool aligned = true;
    for (const BlockRef<BlockBase>& ref : *spawners) {
        BlockBase* block = ref.get();
        if (block == nullptr) {
            continue;
        }
        const CoordinateInt cell(block->Column, block->Row);
        aligned = aligned && listed < spawnerCells_.size() && cells_[spawnerCells_[listed]].at == cell;
        if (!aligned) {
            if (spawnerWantsPiece(cell)) {
                createBuffer_.push_back(static_cast<ItemPiecesCreate*>(block));
            }
            continue;
        }
        const std::uint32_t id = spawnerCells_[listed++];
        assert((cellEmpty_[id] == 0) == (_level.getPiecesWithPos(cell.column, cell.row) != nullptr));
        if (cellEmpty_[id] == 0) {
            continue;
        }
        const bool needFill = needFillAt(id, cell);
        assert(needFill == isNeedFillColumnRow(cell.column, cell.row));
        if (!needFill) {
            continue;
        }
        const auto [sources, count] = sourcesOf(id, cell);
        if (std::none_of(sources, sources + count,
                         [this](CoordinateInt s) { return isCouldPassPieces(s.column, s.row); })) {
            createBuffer_.push_back(static_cast<ItemPiecesCreate*>(block));
        }
    }
    if (!createBuffer_.empty()) {
        piecesCreateNew(createBuffer_);
    }
}

bool DropControlV2::checkPiecesSlatMove(const std::vector<CoordinateInt>& linePosList, std::int32_t startIdx,
                                        std::int32_t endIdx) {
    if (endIdx < startIdx || endIdx < 0) {
        return false;
    }
    const bool fences = _level.ExistFenceThisRound;
    for (std::int32_t idx = endIdx; idx >= startIdx; --idx) {
        const CoordinateInt t = linePosList[static_cast<std::size_t>(idx)];
        const CoordinateInt targetDirection = _level.getMoveDirection(t.column, t.row);
        for (const CoordinateInt d : randomDiagonals(_level)) {
            const CoordinateInt s(t.column + d.column, t.row + d.row);
            if (!_level.isValidColumnRow(s.column, s.row) ||
                !_level.isExistTileAtColumnRow(s.column, s.row)) {
                continue;
            }
            const CoordinateInt sourceDirection = _level.getMoveDirection(s.column, s.row);
            if (targetDirection.column == -sourceDirection.column &&
                targetDirection.row == -sourceDirection.row) {
                continue;  // the two tiles flow against each other
            }
            // Only from upstream: the source's flow points back across the target's row or column.
            if (d.column * sourceDirection.column + d.row * sourceDirection.row != -1) {
                continue;
            }
            if (fences) {
                const bool firstRoute =
                    _level.checkItemFenceExist(t.column, t.row, CoordinateInt(0, d.row)) ||
                    _level.checkItemFenceExist(s.column, s.row, CoordinateInt(-d.column, 0));
                const bool secondRoute =
                    _level.checkItemFenceExist(t.column, t.row, CoordinateInt(d.column, 0)) ||
                    _level.checkItemFenceExist(s.column, s.row, CoordinateInt(0, -d.row));
                if (firstRoute && secondRoute) {
                    continue;  // both ways round the corner are fenced
                }
            }
            Pieces* pieces = _level.getPiecesWithPos(s.column, s.row);
            if (pieces == nullptr) {
                continue;
            }
            const bool fromRest = !isDroppingV2(*pieces);
            if (fromRest ? !piecesCouldDropDown(*pieces)
                         : (!pieces->ArriveTargetPos || pieces->isMoveLocked())) {
                continue;
            }
            moveAndNote(*pieces, t, nullptr);
            const CoordinateInt direction(-d.column, -d.row);
            setOffFrom(*pieces, s, direction, fromRest);
            return true;
        }
    }
    return false;
}

// ---- Transmitters ----

void DropControlV2::piecesIntoTransmit(Pieces& transPieces) {
    const MatchTile* exitTile = _level.getTileAtColumnRow(transPieces.Column, transPieces.Row);
    if (exitTile == nullptr || !exitTile->ExistTransmitOut) {
        return;
    }
    const CoordinateInt entrance = exitTile->PartnerTransmitInPos;
    const CoordinateInt e = _level.getMoveDirection(entrance.column, entrance.row);

    // The copy slides from the entrance one cell onward; it never stands on the board.
    MatchUUIDCreator& ids = _level.uuidCreator();
    Pieces* copy = _level.adopt(std::make_unique<Pieces>(ids));
    copy->MirroringPieces = PiecesRef(&transPieces);
    copy->Column = entrance.column + e.column;
    copy->Row = entrance.row + e.row;
    copy->CurrentPos = _level.pointForColumnRow(entrance.column, entrance.row);
    copy->PiecesType = transPieces.PiecesType;
    copy->changePiecesEffect(transPieces.getEffectType());
    copy->changePiecesLevel(transPieces.ItemLevel());
    copy->DropState = transPieces.DropState;
    copy->MoveDirection = e;
    _level.transmitCopyList.emplace_back(copy);

    if (ItemBase* itemCopy = copyRidingItem(entrance, transPieces, *copy).copy) {
        _level.transmitCopyList.emplace_back(itemCopy);
    }
    _level.context().wakeTransmitCopyWatchers();  // they sleep while the list is empty
}

void DropControlV2::updateTransmitCopyPiecesMove() {
    auto& copies = _level.transmitCopyList;
    if (copies.empty()) {
        return;
    }
    // 1. Piece copies: slide on, or end with their piece.
    doneCopyBuffer_.clear();
    for (const BlockRef<BlockBase>& ref : copies) {
        BlockBase* block = ref.get();
        if (block == nullptr || block->BlockType != BlockTypeEnum::Block_Pieces) {
            continue;
        }
        auto* copy = static_cast<Pieces*>(block);
        const Pieces* real = copy->MirroringPieces.get();
        if (real == nullptr || isMatchingV2(*real) || !isDroppingV2(*real) || real->ArriveTargetPos) {
            doneCopyBuffer_.push_back(copy);
            continue;
        }
        const float dist = real->CurrentPos.distance(_level.pointForColumnRow(real->Column, real->Row));
        const CoordinateInt m = copy->MoveDirection;
        copy->CurrentPos = _level.pointForColumnRow(copy->Column, copy->Row) -
                           MatchVec2(dist * static_cast<float>(m.column), dist * static_cast<float>(m.row));
    }
    const auto isDoneCopy = [this](const BlockBase* block) {
        return std::find(doneCopyBuffer_.begin(), doneCopyBuffer_.end(), block) != doneCopyBuffer_.end();
    };

    // 2. Every element that is done (a fly or ice box ends with its piece copy) is announced,
    // leaves the list and is released; nothing else refers to a copy.
    MsgDispatch& dispatch = _level.context().msgDispatch();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        BlockBase* block = copies[i].get();
        bool done = block == nullptr;
        if (block != nullptr) {
            if (block->BlockType == BlockTypeEnum::Block_Pieces) {
                done = isDoneCopy(block);
            } else {
                const Pieces* attached = static_cast<ItemBase*>(block)->attachedPieces().get();
                done = attached == nullptr || isDoneCopy(attached);
            }
        }
        if (!done) {
            if (kept != i) {
                copies[kept] = copies[i];
            }
            ++kept;
            continue;
        }
        if (block == nullptr) {
            continue;
        }
        MsgBase msg(MsgDispatchType::Msg_TransmitOver);
        msg.commonData = block->ObjUUID();
        dispatch.postMsg(msg.MsgType, msg);
        if (block->BlockType == BlockTypeEnum::Block_Pieces) {
            _level.deletePieces(static_cast<Pieces*>(block));
        } else {
            _level.deleteItem(static_cast<ItemBase*>(block));
        }
    }
    copies.resize(kept);
}

// ---- Cell and piece questions ----

bool DropControlV2::checkMoveAtSourcePosBlockByFence(std::int32_t sourceColumn,
                                                     std::int32_t sourceRow) const {
    return isFenceOnMoveDirection(CoordinateInt(sourceColumn, sourceRow));
}

// The questions below only read, so they are asked cheapest and most often decisive first.

namespace {

constexpr auto kForbidFillState = static_cast<std::size_t>(ChessBoardStateEnum::ChessBoardState_ForbidFill);

// isHaveOccupyTerrain of the stack, inline.
bool occupiesTerrain(const MatchItem& stack) {
    const ItemBase* pieces = stack.getPiecesOrderItem();
    const ItemBase* top = stack.getTopOrderItem();
    return (pieces != nullptr && pieces->IsOccupyTerrain) || (top != nullptr && top->IsOccupyTerrain);
}

}  // namespace

bool DropControlV2::isNeedFillColumnRow(std::int32_t column, std::int32_t row) const {
    // A held cell is the common answer on a settled board, a locked one right behind a piece.
    if (!isInWindow(column, row) || _level.getPiecesWithPos(column, row) != nullptr ||
        _level.hasStateAtColumnRow(column, row, ChessBoardStateEnum::ChessBoardState_ForbidFill) ||
        !_level.isExistTileAtColumnRow(column, row)) {
        return false;
    }
    const MatchItem* stack = _level.getItemsAtColumnRow(column, row);
    return stack != nullptr && !occupiesTerrain(*stack) && !_level.isUnderCurtain(column, row);
}

bool DropControlV2::isCouldPassPieces(std::int32_t column, std::int32_t row) const {
    if (!isInWindow(column, row) || !_level.isExistTileAtColumnRow(column, row)) {
        return false;
    }
    const MatchItem* stack = _level.getItemsAtColumnRow(column, row);
    if (stack == nullptr || occupiesTerrain(*stack)) {
        return false;
    }
    const ItemBase* top = stack->getTopOrderItem();
    return (top == nullptr || !top->IsForbidPiecesDrop()) && !_level.isUnderCurtain(column, row);
}

bool DropControlV2::isFenceOnMoveDirection(CoordinateInt cell) const {
    const CoordinateInt d = _level.getMoveDirection(cell.column, cell.row);
    const MatchItem* own = _level.getItemsAtColumnRow(cell.column, cell.row);
    const std::int64_t nextColumn = static_cast<std::int64_t>(cell.column) + d.column;
    const std::int64_t nextRow = static_cast<std::int64_t>(cell.row) + d.row;
    // A fence is a layerless item of this cell or of the neighbour it faces.
    if ((own == nullptr || own->otherOrderItemList.empty()) && nextColumn >= INT32_MIN &&
        nextColumn <= INT32_MAX && nextRow >= INT32_MIN && nextRow <= INT32_MAX) {
        const MatchItem* next = _level.getItemsAtColumnRow(static_cast<std::int32_t>(nextColumn),
                                                           static_cast<std::int32_t>(nextRow));
        if (next == nullptr || next->otherOrderItemList.empty()) {
            return false;
        }
    }
    return _level.checkItemFenceExist(cell.column, cell.row, d);
}

std::pair<const CoordinateInt*, std::int32_t> DropControlV2::sourcesOf(std::uint32_t id, CoordinateInt cell) {
    if (fastCell(id)) {
        LineCell& at = cells_[id];
        if (!at.sourcesKnown) {
            _level.findSourceColumnRow(cell.column, cell.row, sourceBuffer_);
            if (sourceBuffer_.size() > at.sources.size()) {
                return {sourceBuffer_.data(), static_cast<std::int32_t>(sourceBuffer_.size())};
            }
            at.sourcesKnown = true;
            at.sourceCount = static_cast<std::uint8_t>(sourceBuffer_.size());
            std::copy(sourceBuffer_.begin(), sourceBuffer_.end(), at.sources.begin());
            const auto& grid = std::as_const(_level._chessBoard);
            for (std::size_t k = 0; k < sourceBuffer_.size(); ++k) {
                const CoordinateInt s = sourceBuffer_[k];
                at.sourceSlots[k] = _level.isValidColumnRow(s.column, s.row) && grid.contains(s.column, s.row)
                                        ? static_cast<std::int32_t>(grid.indexOf(s.column, s.row))
                                        : -1;
            }
        }
#ifndef NDEBUG
        _level.findSourceColumnRow(cell.column, cell.row, sourceBuffer_);
        assert(std::equal(sourceBuffer_.begin(), sourceBuffer_.end(), at.sources.begin(),
                          at.sources.begin() + at.sourceCount));
#endif
        return {at.sources.data(), at.sourceCount};
    }
    _level.findSourceColumnRow(cell.column, cell.row, sourceBuffer_);
    return {sourceBuffer_.data(), static_cast<std::int32_t>(sourceBuffer_.size())};
}

Pieces* DropControlV2::sourcePiecesAt(std::uint32_t id, std::int32_t k, CoordinateInt source) const {
    if (!fastCell(id) || !cells_[id].sourcesKnown) {
        return _level.getPiecesWithPos(source.column, source.row);
    }
    const std::int32_t slot = cells_[id].sourceSlots[static_cast<std::size_t>(k)];
    Pieces* pieces = slot < 0 ? nullptr : _level._chessBoard.atIndex(static_cast<std::size_t>(slot)).get();
    assert(pieces == _level.getPiecesWithPos(source.column, source.row));
    return pieces;
}

const MatchTile* DropControlV2::tileAtSlot(std::int64_t slot) const {
    if (slot < 0) {
        return nullptr;
    }
    const std::optional<MatchTile>& tile = _level._tiles.atIndex(static_cast<std::size_t>(slot));
    return tile.has_value() ? &*tile : nullptr;
}

bool DropControlV2::needFillAt(std::uint32_t id, CoordinateInt cell) const {
    if (!fastCell(id)) {
        return isNeedFillColumnRow(cell.column, cell.row);
    }
    // Asked only of cells the flags hold empty, which they are: no piece to look for.
    const LineCell& at = cells_[id];
    assert(!*at.piece);
    if (!at.tile || _level._stateInChessBoard.atIndex(at.grid).counts[kForbidFillState] > 0) {
        return false;
    }
    return !occupiesTerrain(_level._items.atIndex(at.grid)) && !_level.isUnderCurtain(cell.column, cell.row);
}

bool DropControlV2::couldPassAt(std::uint32_t id, CoordinateInt cell) const {
    if (!fastCell(id)) {
        return isCouldPassPieces(cell.column, cell.row);
    }
    const LineCell& at = cells_[id];
    if (!at.tile) {
        return false;
    }
    const MatchItem& stack = _level._items.atIndex(at.grid);
    if (occupiesTerrain(stack)) {
        return false;
    }
    const ItemBase* top = stack.getTopOrderItem();
    return (top == nullptr || !top->IsForbidPiecesDrop()) && !_level.isUnderCurtain(cell.column, cell.row);
}

bool DropControlV2::fenceAheadAt(std::uint32_t id, CoordinateInt cell) const {
    if (!fastCell(id) || !cells_[id].side) {
        return isFenceOnMoveDirection(cell);
    }
    // A fence is a layerless item of the cell on its side, or of the neighbour it faces on the
    // side facing back; with no neighbour stack only the cell's own counts.
    const LineCell& at = cells_[id];
    const MatchItem& own = _level._items.atIndex(at.grid);
    bool fenced = !own.otherOrderItemList.empty() && own.getItemFence(at.direction) != nullptr;
    if (!fenced && at.ahead >= 0) {
        const MatchItem& next = _level._items.atIndex(static_cast<std::size_t>(at.ahead));
        fenced = !next.otherOrderItemList.empty() &&
                 next.getItemFence(CoordinateInt(-at.direction.column, -at.direction.row)) != nullptr;
    }
    assert(fenced == isFenceOnMoveDirection(cell));
    return fenced;
}

bool DropControlV2::forbidFillAt(std::uint32_t id, CoordinateInt cell) const {
    if (!fastCell(id)) {
        return _level.hasStateAtColumnRow(cell.column, cell.row,
                                          ChessBoardStateEnum::ChessBoardState_ForbidFill);
    }
    return _level._stateInChessBoard.atIndex(cells_[id].grid).counts[kForbidFillState] > 0;
}

bool DropControlV2::spawnerAt(std::uint32_t id, CoordinateInt cell) const {
    if (!fastCell(id)) {
        return isSpawnerCell(cell);
    }
    const MatchItem& stack = _level._items.atIndex(cells_[id].grid);
    return !stack.otherOrderItemList.empty() && stack.isHavePiecesCreate();
}

bool DropControlV2::isSpawnerCell(CoordinateInt cell) const {
    const MatchItem* stack = _level.getItemsAtColumnRow(cell.column, cell.row);
    return !stack->otherOrderItemList.empty() && stack->isHavePiecesCreate();  // a layerless item
}

bool DropControlV2::piecesCouldDropDown(const Pieces& pieces) const {
    if (isDroppingV2(pieces) || isMatchingV2(pieces) || pieces.BeInCombining || pieces.isMoveLocked() ||
        pieces.BeInSwapping) {
        return false;
    }
    const MatchItem* stack = _level.getItemsAtColumnRow(pieces.Column, pieces.Row);
    if (stack != nullptr && stack->isHaveForbidPiecesDrop()) {
        return false;
    }
    return !_level.isUnderCurtain(pieces.Column, pieces.Row);
}

bool DropControlV2::isInWindow(std::int32_t column, std::int32_t row) const {
    return _level.isValidColumnRow(column, row);
}

inline void DropControlV2::movePiecesOnBoard(Pieces& pieces, CoordinateInt target) {
    PiecesRef* from = _level._chessBoard.at(pieces.Column, pieces.Row);
    if (from != nullptr && from->get() == &pieces) {
        from->reset();
    }
    if (PiecesRef* to = _level._chessBoard.at(target.column, target.row)) {
        *to = PiecesRef(&pieces);
    }
    pieces.Column = target.column;
    pieces.Row = target.row;
}

void DropControlV2::postTransmitStart(CoordinateInt entrance, CoordinateInt exit) {
    MsgTransmitStart msg;
    msg.itemTransmitIn = static_cast<ItemTransmit*>(
        _level.getFixedElement(MyElement::Ele_Transmit_In, entrance.column, entrance.row));
    msg.itemTransmitOut = static_cast<ItemTransmit*>(
        _level.getFixedElement(MyElement::Ele_Transmit_Out, exit.column, exit.row));
    _level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace m3
