#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/BoardGlobals.h"
#include "engine/core/CoordinateInt.h"
#include "engine/refill/DropControlBase.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

class BlockBase;
class ItemPiecesCreate;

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

    // ==== [SECTION] Model slot ====

    // Dropping, in the direction, at Cof_VerticalDropSpeedStart; joins recordMovingList.
    void piecesStartingMove(Pieces& pieces, CoordinateInt moveDirection) override;

    // ==== [SECTION] Cell locks ====

    void increaseMovePosLock(CoordinateInt lockPos);  // ForbidFill +1 for kMovePosLockTime
    void updateMovePosUnlock(float dTime);            // ends the locks whose time ran out

    // ==== [SECTION] Movement and rest ====

    void updatePiecesMove(float dTime);
    // The piece has reached the centre of its cell (within 0.4 x moveDis): snaps it there.
    bool checkMovingPiecesArriveTargetPos(Pieces* pieces, float moveDis);
    void checkPiecesOverMove(float dTime);
    void resumePiecesMovedOverJust();

    // ==== [SECTION] Starting moves ====

    void checkPiecesMove();
    void checkPiecesCreate();
    // The last walk found every move-line cell holding a piece and changed nothing: while the
    // board stamp and bounds are the same, no line has a gap to pull or slide into.
    ScanMemo fullLinesMemo_;
    bool spawnersHeld_ = false;  // with the memo: every spawner's cell held a piece, so none makes one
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
    // Moves the piece on the board from its cell into the target cell (no position change).
    void movePiecesOnBoard(Pieces& pieces, CoordinateInt target);
    void postTransmitStart(CoordinateInt entrance, CoordinateInt exit);

    // The move lines as the grid's cells (null: a cell the board lookups refuse), rebuilt when
    // the lines, the bounds or the grid change, so a line whose every cell holds a piece is seen
    // at a glance: neither the pulls nor the diagonal pass do anything on it.
    struct LineCellsKey {
        std::uint64_t version = 0;
        std::size_t lines = 0;
        std::size_t cells = 0;
        ScanBounds bounds{};
        std::int32_t gridColumns = 0;
        std::int32_t gridRows = 0;
        const PiecesRef* gridCells = nullptr;  // the grid's storage
        friend bool operator==(const LineCellsKey&, const LineCellsKey&) = default;
    };
    void refreshLineCells();
    bool isLineFull(std::size_t line) const;
    std::optional<LineCellsKey> lineCellsKey_;
    std::vector<const PiecesRef*> lineCells_;
    std::vector<std::size_t> lineStarts_;  // lineCells_ from lineStarts_[n] to lineStarts_[n + 1]
    std::vector<char> lineFull_;           // each line's isLineFull in this walk's pulls

    // Scratch buffers, reused every frame.
    std::vector<CoordinateInt> sourceBuffer_;
    std::vector<ItemPiecesCreate*> createBuffer_;
    std::vector<Pieces*> movedBuffer_;
    std::vector<const BlockBase*> doneCopyBuffer_;
};

}  // namespace m3
