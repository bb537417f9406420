#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/CoordinateInt.h"
#include "engine/refill/DropControlBase.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace m3 {

class BlockBase;
class ItemPiecesCreate;
class MatchTile;

// LockPosTime: a timed lock on a cell against filling.
struct LockPosTime {
    CoordinateInt pos;  // the locked cell
    float time = 0.0f;  // seconds left
};

// DropControlV2: the directional drop model (Cof_DropModel other than 1). Every tile carries a
// move direction; pieces flow from cell to cell along the board's move lines, one cell at a
// time, at a speed (world units per second) that grows up to a maximum, slide diagonally into
// gaps their line cannot feed, and jump between transmitter pairs. A cell a piece has just left
// from rest is locked against filling for a moment, which spaces the pieces of a stream. New
// pieces come out of spawners (DropControlBase).
//
// Each frame posts Msg_PiecesDrop (the object cache's shared record, reset after the post) with
// the pieces that moved, MsgTransmitStart when a piece enters a transmitter and Msg_TransmitOver
// (a plain message with the object id) when a transmitter copy ends. The lists of the model are
// member buffers reused frame after frame.
class DropControlV2 : public DropControlBase {
public:
    static constexpr float kMovePosLockTime = 0.045f;     // seconds a vacated cell stays locked
    static constexpr float kMovePosUnlockBelow = 0.005f;  // a lock ends at this much time left
    static constexpr float kDiagonalLength = 1.4142135f;  // a diagonal step covers this many straight ones

    explicit DropControlV2(MatchDataPool& level, DropControlHost* host = nullptr);
    ~DropControlV2() override;

    // ==== [SECTION] BaseControl hooks ====

    void initData() override;           // the base rules only
    void update(float dTime) override;  // one frame of the model
    // The refill has settled: no global drop lock, no cell lock, nothing that came to rest in the
    // last frame, the drop-over delay spent and no piece in the board window dropping.
    bool handleComplete() override;
    CompleteTest completeTest() const override { return CompleteTest::ReadOnly; }

    // ==== [SECTION] Model slot ====

    // Dropping, in the direction, at Cof_VerticalDropSpeedStart; joins recordMovingList.
    void piecesStartingMove(Pieces& pieces, CoordinateInt moveDirection) override;

    // ==== [SECTION] Cell locks ====

    void increaseMovePosLock(CoordinateInt lockPos);  // ForbidFill +1 for kMovePosLockTime
    // A piece sent on from source towards direction: from rest it starts moving and locks
    // source; already moving, it goes on at its speed.
    void setOffFrom(Pieces& pieces, CoordinateInt source, CoordinateInt direction, bool fromRest);
    void updateMovePosUnlock(float dTime);  // ends the locks whose time ran out

    // ==== [SECTION] Movement and rest ====

    void updatePiecesMove(float dTime);
    // The piece has reached the centre of its cell (within 0.4 x moveDis): snaps it there.
    bool checkMovingPiecesArriveTargetPos(Pieces* pieces, float moveDis);
    void checkPiecesOverMove(float dTime);
    void resumePiecesMovedOverJust();
    // The last updatePiecesMove found every listed piece live, dropping, not matching and not
    // arrived; with the list's length and the board stamp it ended with. While both stay, none
    // of them changed (their drop and match states are tracked, a deletion moves the stamp, and
    // only the arrival tests, which clear the flag, set ArriveTargetPos).
    bool fallingKnown_ = false;
    BoardStamp fallingStamp_{};
    std::size_t fallingCount_ = 0;
    // The last checkPiecesOverMove listed every entry of recordMovingList in movedBuffer_, in
    // order, and nothing else: it kept every entry, none matched and no copy moved. Only that
    // pass writes the buffer and shortens the list; a start lengthens the list.
    bool movedIsList_ = false;

    // ==== [SECTION] Starting moves ====

    void checkPiecesMove();
    void checkPiecesCreate();
    // checkPiecesCreate while the flags are exact and the spawners' line cells are listed:
    // each spawner's cell read by its flag and the layout.
    void checkPiecesCreateByFlags();
    // The spawner at cell fills it now: the cell is empty and needs filling, and no source of it
    // can pass pieces (each asked of the board).
    bool spawnerWantsPiece(CoordinateInt cell);
    // The last walk found every move-line cell holding a piece and changed nothing: while the
    // board stamp and the lookup bounds (the four S_ ones) are the same, no line has a gap to pull
    // or slide into. The match zone bounds it also keeps are not read.
    ScanMemo fullLinesMemo_;
    bool spawnersHeld_ = false;  // with the memo: every spawner's cell held a piece, so none makes one
    // With the memo: there were lines, so the diagonal pass draws. Only setTotalMoveLine writes
    // the lines, and it moves the stamp.
    bool linesAtRest_ = false;
    // The memo's common answer in one field: valid && spawnersHeld_ && linesAtRest_, set with
    // them wherever they are written. Then only the draw is left to make.
    bool restDrawOnly_ = false;
#ifndef NDEBUG
    bool everyLineCellHeld() const;  // the memo's answer read from the board
#endif
    // The walk of checkPiecesMove when the memo does not answer; stampBefore: the board stamp
    // at its start.
    void walkMoveLines(BoardStamp stampBefore);
    // The walk past its full-lines answer (the flags exact): pulls, spawners, diagonal moves.
    // Out of line, so that a walk that finds every line full saves the large one's entry.
    void walkGaps(BoardStamp stampBefore);
    // checkPiecesMove while the memo answers (false, having done nothing, when it does not).
    // Inline: update asks it every frame.
    inline bool movesKeptAtRest();
    // At most one diagonal move into the empty segment line[startIdx..endIdx], the most upstream cell first.
    bool checkPiecesSlatMove(const std::vector<CoordinateInt>& linePosList, std::int32_t startIdx,
                             std::int32_t endIdx);

    // ==== [SECTION] Transmitters ====

    void piecesIntoTransmit(Pieces& transPieces);  // the copy shown past the entrance
    void updateTransmitCopyPiecesMove();

    // ==== [SECTION] Cell and piece questions ====

    bool checkMoveAtSourcePosBlockByFence(std::int32_t sourceColumn, std::int32_t sourceRow) const;
    bool isNeedFillColumnRow(std::int32_t column, std::int32_t row) const;
    bool isCouldPassPieces(std::int32_t column, std::int32_t row) const;
    bool piecesCouldDropDown(const Pieces& pieces) const;

    // ==== [SECTION] Fields ====

    std::vector<PiecesRef> recordMovedOverJustList;  // came to rest in the last frame
    std::vector<PiecesRef> recordMovingList;         // moving now
    std::vector<LockPosTime> movePosLockList;        // cells locked against filling

private:
    bool isInWindow(std::int32_t column, std::int32_t row) const;
    // checkItemFenceExist on the cell's own move direction; most cells and their neighbours
    // hold no layerless item at all, which answers without the full search.
    bool isFenceOnMoveDirection(CoordinateInt cell) const;
    // isHavePiecesCreate of the cell's stack (which must exist).
    bool isSpawnerCell(CoordinateInt cell) const;
    // The arrival test of checkMovingPiecesArriveTargetPos against a known centre.
    // Inline: it runs for every moving piece every frame.
    static inline bool arrivedAt(Pieces& pieces, float moveDis, MatchVec2 target);
    // pointForColumnRow of every grid cell, made again when what it reads has changed.
    struct PointKey {
        float tileWidth = 0.0f;
        float tileHeight = 0.0f;
        std::int32_t columns = 0;
        std::int32_t rows = 0;
        MatchVec2 centre;
        std::int32_t gridColumns = 0;
        std::int32_t gridRows = 0;
        friend bool operator==(const PointKey& a, const PointKey& b) {
            return a.tileWidth == b.tileWidth && a.tileHeight == b.tileHeight && a.columns == b.columns &&
                   a.rows == b.rows && a.centre.X() == b.centre.X() && a.centre.Y() == b.centre.Y() &&
                   a.gridColumns == b.gridColumns && a.gridRows == b.gridRows;
        }
        // The same bytes are the same inputs, so the table made from them holds. Floats that
        // compare equal with other bytes (0 and -0) only make the table again.
        bool sameAs(const PointKey& other) const {
            static_assert(sizeof(PointKey) == 6 * sizeof(std::int32_t) + sizeof(MatchVec2), "no padding");
            return std::memcmp(this, &other, sizeof(PointKey)) == 0;
        }
    };
    // Inline: every frame with a moving piece asks it, and the table nearly always stands.
    inline void refreshPoints();
    void makePoints(const PointKey& key);
    MatchVec2 cellPoint(std::int32_t column, std::int32_t row) const;  // after refreshPoints
    bool pointsMade_ = false;
    PointKey pointKey_;
    std::vector<MatchVec2> points_;
    // Moves the piece on the board from its cell into the target cell (no position change).
    // Built into moveAndNote, its one caller, which runs for every move.
    [[gnu::always_inline]] inline void movePiecesOnBoard(Pieces& pieces, CoordinateInt target);
    void postTransmitStart(CoordinateInt entrance, CoordinateInt exit);
    void postMoved();  // Msg_PiecesDrop of movedBuffer_, when it holds any

    // The move lines as the grid's cells (null: a cell the board lookups refuse), rebuilt when
    // the lines, the bounds or the grid change.
    struct LineCellsKey {
        std::uint64_t version = 0;
        std::size_t lines = 0;
        ScanBounds bounds{};
        std::int32_t gridColumns = 0;
        std::int32_t gridRows = 0;
        const PiecesRef* gridCells = nullptr;      // the grid's storage
        std::uint64_t tiles = 0;                   // the tiles' presence, directions and line marks
        std::uint64_t roadFinals = 0;              // the road ends (the feeders)
        std::array<std::int32_t, 6> otherGrids{};  // columns and rows of the tile, item and state grids
        friend bool operator==(const LineCellsKey&, const LineCellsKey&) = default;
        // The same bytes (there is no padding): the debug check of the field-by-field compare.
        bool sameAs(const LineCellsKey& other) const {
            static_assert(std::has_unique_object_representations_v<LineCellsKey>);
            return std::memcmp(this, &other, sizeof(LineCellsKey)) == 0;
        }
    };
    // The layout as it stands, made again when the kept key is not the live one.
    // Inline: every walk asks it.
    inline void refreshLineCells();
    inline bool lineCellsCurrent() const;  // the kept key (which must exist) is the live one
    LineCellsKey lineCellsKeyNow() const;
    void rebuildLineCells();
    std::optional<LineCellsKey> lineCellsKey_;

    // Which line cells read as empty (getPiecesWithPos null), and how many per line, so a walk
    // visits only those. The distinct cells of the lines come with their visits (line << 32 |
    // position, ascending). The flags hold from the end of a walk while the match-state stamp
    // (every write of the piece grid and every destroyed block moves it) and the line layout
    // stay the same; within a walk every move it makes updates them, and anything else that
    // may write the grid (spawners, a transmitter message) is followed by a rescan.
    struct LineCell {
        const PiecesRef* piece = nullptr;  // null: off the grid or the board lookups: always empty
        CoordinateInt at;                  // the cell on the board
        std::uint32_t firstVisit = 0;
        std::uint32_t endVisit = 0;
        // With sameGrids_ and a piece slot: the cell's index in the tile, item and state grids
        // too, whether a tile stands there, and the item-grid index of the neighbour its tile
        // points to (-1: none, or not one of the four sides).
        std::size_t grid = 0;
        std::int32_t ahead = -1;
        bool tile = false;
        // With sameGrids_: the tile points to one of the four sides, which is `direction`; the
        // fence question then reads the two stacks without asking the board again.
        bool side = false;
        CoordinateInt direction;
        // findSourceColumnRow of the cell, asked once per layout (the layout follows all it reads).
        bool sourcesKnown = false;
        std::uint8_t sourceCount = 0;
        std::array<CoordinateInt, 5> sources{};
        // With the sources: each one's index in the grids (the same in all four with sameGrids_),
        // -1 where getPiecesWithPos refuses it (outside the bounds or the grid); the layout
        // follows the bounds and the grid size, so the index stands with it.
        std::array<std::int32_t, 5> sourceSlots{};
    };
    // The cell's feeders: from the layout for a line cell, else asked of the board.
    inline std::pair<const CoordinateInt*, std::int32_t> sourcesOf(std::uint32_t id, CoordinateInt cell);
    // getPiecesWithPos of the cell's source k (as sourcesOf listed it), by its kept index when
    // the layout holds one.
    inline Pieces* sourcePiecesAt(std::uint32_t id, std::int32_t k, CoordinateInt source) const;
    // getTileAtColumnRow of a cell by its grid index (-1: refused), with sameGrids_.
    inline const MatchTile* tileAtSlot(std::int64_t slot) const;
    bool sameGrids_ = false;  // the four grids have one size, so one index serves them all
    // The cell questions of the walks for a line cell, by its index; the same answers as
    // isNeedFillColumnRow, isCouldPassPieces, isFenceOnMoveDirection, the ForbidFill count
    // and isSpawnerCell, read from the layout above where it stands.
    bool fastCell(std::uint32_t id) const {
        return sameGrids_ && cells_[id].piece != nullptr;
    }
    // These and sourcesOf are inline: each is asked for cell after cell from one place in the
    // walk, and a call cost about as much as the answer.
    inline bool needFillAt(std::uint32_t id, CoordinateInt cell) const;  // of a cell flagged empty
    inline bool couldPassAt(std::uint32_t id, CoordinateInt cell) const;
    inline bool fenceAheadAt(std::uint32_t id, CoordinateInt cell) const;
    inline bool forbidFillAt(std::uint32_t id, CoordinateInt cell) const;
    inline bool spawnerAt(std::uint32_t id, CoordinateInt cell) const;
    void rescanEmptyCells();
    // Every line is plain: each of its cells up to its stop lets pieces pass, faces no fence and
    // holds no item in the pieces or top layer. On plain lines the diagonal pass has a segment to
    // slide into only where a line with a gap ends on an open cell (empty, not locked, no
    // spawner's). The answer is kept while the layout and the item stamp (every change of what a
    // stack holds moves it) stay the same; a released item only empties a layer or takes a fence
    // away, which leaves a plain line plain. A curtain on the board answers no.
    // Inline, with gapLinesEndClosed: each walk asks them once, and the call cost about as much
    // as the answer.
    inline bool linesPlain();
    bool linesPlainNow() const;  // the answer read from the board
    // Every line with a gap ends on a held, locked or spawner's cell.
    inline bool gapLinesEndClosed() const;
    bool plainKnown_ = false;
    bool linesPlain_ = false;
    BoardStamp plainStamp_{};
    // The cell's emptiness read again; true when it has just turned empty.
    bool noteCell(CoordinateInt cell);
    // noteCell of a line cell known by its index (the cell at cells_[id].at, on the grid).
    inline void noteCellId(std::uint32_t id);
    void pushVisitsAfter(std::uint32_t cellId, std::uint64_t after);
    // Every visit past the given one whose cell is flagged empty is made pending.
    void pushEmptyVisitsAfter(std::size_t visit);
    // Moves the piece (movePiecesOnBoard) and brings the flags up to date; during the pulls the
    // cell it left is visited where the walk has not passed yet.
    // targetId: the target's line cell when the caller knows it (-1: looked up).
    void moveAndNote(Pieces& pieces, CoordinateInt target, const std::uint64_t* pullKey,
                     std::int32_t targetId = -1);
    std::vector<LineCell> cells_;
    std::vector<std::uint64_t> cellVisits_;
    std::vector<std::uint32_t> cellVisitIndex_;  // each of cellVisits_ as its visit's number
    std::vector<std::uint32_t> visitCells_;      // each line's cells, line after line
    std::vector<std::size_t> lineStarts_;        // line n's visits from lineStarts_[n] to lineStarts_[n + 1]
    std::vector<char> visitStart_;               // isStartPosInMoveLine of each visit's cell
    // Where the diagonal pass ends each line: its first start cell, else its last cell (-1: empty).
    std::vector<std::int32_t> lineStops_;
    // Inline: every move and rescan that changes a flag comes through here.
    inline void setEmpty(std::uint32_t id, bool empty);
#ifndef NDEBUG
    bool emptyFlagsCurrent() const;  // the flags and counts against a fresh read
    bool lineSizesKept() const;      // every line as long as when the layout was made
    bool movedIsListNow() const;     // movedBuffer_ is what the pass would list, and none comes to rest
#endif
    std::vector<std::int32_t> gridToCell_;  // grid index -> cells_ index, -1 for none
    std::vector<char> cellEmpty_;
    std::size_t emptyCells_ = 0;            // the cells flagged in cellEmpty_ (kept by setEmpty)
    std::vector<std::uint32_t> lineEmpty_;  // empty cells per line
    // One bit per line, set while its lineEmpty_ count is above 0 (kept by setEmpty).
    std::vector<std::uint64_t> linesWithEmpty_;
    // One bit per visit, in the order of pending_, set while the visit's cell is flagged empty
    // (kept by setEmpty).
    std::vector<std::uint64_t> visitEmpty_;
    // The first position from `from` to `last` of the line whose visits start at `base` with
    // its cell flagged empty; last + 1 when none.
    std::int32_t nextEmptyVisit(std::size_t base, std::int32_t from, std::int32_t last) const;
    // The first line from `from` on (below `end`) with an empty cell; end when none.
    std::size_t nextLineWithEmpty(std::size_t from, std::size_t end) const;
    bool emptyKnown_ = false;
    BoardStamp emptyStamp_{};
    // With the flags: the board revision and released-object count when they were last made
    // exact. A piece-grid column written after that revision is read again; the rest hold the
    // same refs, which still read alike while no object was released since (a release can empty
    // a cell that nobody wrote) and no write was made without a context.
    std::uint64_t emptyMark_ = 0;
    std::uint64_t emptyReleased_ = 0;
    std::vector<std::uint32_t> columnCells_;      // the line cells on the grid, column after column
    std::vector<const PiecesRef*> columnPieces_;  // each of columnCells_'s grid slot (its cell's piece)
    std::vector<std::size_t> columnStarts_;       // grid column c's from columnStarts_[c] to [c + 1]
    // The flags read again for the columns written after mark only, when the marks can tell;
    // otherwise every cell.
    // Inline: most walks find nothing written and need no more than its first tests.
    inline void rescanWrittenSince(std::uint64_t mark, std::uint64_t released, std::uint64_t stray);
    void rescanColumnsSince(std::uint64_t mark, bool everyColumn);  // its reading of the columns
    void rescanLoggedSince(std::uint64_t mark);                     // its reading of the grid's cell log
    // setEmpty out of line, for the rescan: few of its cells change, and inline its writes
    // left too few registers for the loop over them.
    [[gnu::noinline]] void flipEmpty(std::uint32_t id, bool empty);
    void noteExact();  // the flags are exact now: the marks above recorded
    // The pulls' visits still to make, one bit per visit in line order then cell order (the
    // order of the visits' keys), so the next is the lowest set bit from the walk's place on.
    std::vector<std::uint64_t> pending_;
    std::vector<std::uint64_t> visitKeys_;  // each visit's key (line << 32 | position), in that order
    // Every live spawner's cell holds a piece (the spawner pass would do nothing), read from the
    // flags, which must be exact. The spawners' line cells are kept with the layout: a spawner
    // stays in the cell it was placed in, a new one is recorded (elementsRecorded moves on) and
    // one taken off shortens the list; any of these, or a new layout, lists them again. A spawner
    // off the lines has no flag, so the pass runs.
    inline bool spawnerCellsHeld();  // inline: each walk asks it twice
    void listSpawnerCells(const std::vector<BlockRef<BlockBase>>& spawners);
    bool everySpawnerHeld() const;  // the pass's own test, read from the board
    bool spawnerCellsKnown_ = false;
    bool spawnerOffLines_ = false;
    std::uint64_t spawnersRecorded_ = 0;
    std::size_t spawnerCount_ = 0;
    std::vector<std::uint32_t> spawnerCells_;
    // With the list: spawners per line cell (empty while not listed), and their sum over the
    // cells flagged empty, kept by setEmpty and rescanEmptyCells.
    std::vector<std::uint32_t> spawnersAt_;
    std::uint64_t emptySpawners_ = 0;

    // Scratch buffers, reused every frame.
    std::vector<CoordinateInt> sourceBuffer_;
    std::vector<ItemPiecesCreate*> createBuffer_;
    std::vector<Pieces*> movedBuffer_;
    std::vector<const BlockBase*> doneCopyBuffer_;
};

}  // namespace m3
