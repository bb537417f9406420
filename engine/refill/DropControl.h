#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/board/BoardGrid.h"
#include "engine/core/BoardGlobals.h"
#include "engine/refill/DropControlBase.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemPiecesCreate;
class ItemTransmit;

// DropControl: the gravity drop model (Cof_DropModel 1). Pieces fall straight down their column
// under acceleration, one board row at a time, slide diagonally into gaps that nothing can fill
// from above, and pass through transmitter pairs; new pieces come out of spawners
// (DropControlBase). Speeds are displacements per frame: SpeedX and SpeedY are added to
// CurrentPos once per update, unscaled by the frame time.
//
// Each frame posts Msg_PiecesDrop (the object cache's shared record, reset after each post) with
// the pieces that moved and again with the pieces that started to fall, and Msg_TransmitOver (a
// plain message carrying the object id) for each transmitter copy whose transfer ended. The
// lists are member buffers reused frame after frame.
class DropControl : public DropControlBase {
public:
    explicit DropControl(MatchDataPool& level, DropControlHost* host = nullptr);
    ~DropControl() override;

    // ==== [SECTION] BaseControl hooks ====

    void initData() override;           // all slant flags true, the lists emptied, then the base rules
    void update(float dTime) override;  // one frame; nothing at all while a global drop lock is held
    // The refill has settled: no global drop lock, the drop-over delay spent, and no piece in the
    // board window falling.
    bool handleComplete() override;
    CompleteTest completeTest() const override { return CompleteTest::ReadOnly; }

    // ==== [SECTION] Model slot ====

    // Starts a fall of a vertical or slant type; any other type is refused (the piece would never
    // move nor land). A transmitter fall is moved by its transmitter, not listed in normalDropList.
    // checkFollowBefore: a piece from row 2 up joins a vertical fall below it one tile above it.
    void piecesIntoDropping(Pieces& pieces, DropType dropType, bool transDrop,
                            bool checkFollowBefore) override;

    // ==== [SECTION] Movement ====

    void updatePiecesDrop(float dTime);
    void updateFixedPiecesDrop(Pieces& pieces, float dTime);  // one piece's step of one frame
    // Keeps a vertical fall clear of the vertical fall under it (the transmitter copy under an
    // entrance in transit, else the piece of the cell below).
    void fixedVecticalDropPosAndSpeed(Pieces& pieces);

    // ==== [SECTION] Starting falls ====

    void checkPiecesDrop();
    void checkTransmitDrop();
    void checkTransmitEnd();
    void checkPiecesCreate();  // spawners on an empty cell whose upper neighbour cannot pass pieces
    // Fills at most one cell of column between the blocker at startRow and the one at endRow
    // (both excluded), the first suitable one under startRow, from the upper right, else left.
    void checkSlantDrop(std::int32_t column, std::int32_t startRow, std::int32_t endRow);

    // ==== [SECTION] Cell and piece questions ====

    bool isNeedFillColumnRow(std::int32_t column, std::int32_t row) const;
    bool isCouldPassPieces(std::int32_t column, std::int32_t row) const;
    bool piecesCouldDropDown(const Pieces& pieces) const;

    // ==== [SECTION] Fields ====

    BoardGrid<std::uint8_t> _needSlantDrop;        // per cell, 1: may still take a slant drop in this check
    std::vector<PiecesRef> normalDropList;         // falling under the ordinary rules (vertical and slant)
    std::vector<PiecesRef> newCreateNeedDropList;  // started to fall in this frame (transmitter copies too)

private:
    // The entrance paired with the exit: an entrance at the exit's partner cell whose partner is
    // the exit's cell; null when the level has none there.
    ItemTransmit* entranceOf(const ItemTransmit& exit) const;
    // An entrance at the cell that is passing a piece; null when none.
    ItemTransmit* transmitingEntranceAt(std::int32_t column, std::int32_t row) const;
    // Moves the piece on the board from its cell into the target cell (no position change).
    void movePiecesOnBoard(Pieces& pieces, std::int32_t column, std::int32_t row);
    void landPieces(Pieces& pieces, MatchVec2 target);
    bool isDiagonalOpen(std::int32_t column, std::int32_t row, std::int32_t dx) const;
    bool needSlantDrop(std::int32_t column, std::int32_t row) const;
    void postPiecesDrop(std::vector<Pieces*>& list);
    void postTransmitOver(const BlockBase& copy);
    // Ends a transfer: its copies are announced, leave the copy list and are released.
    void endTransmit(ItemTransmit& exit, ItemTransmit* entrance);

    // The last drop check found every cell that can hold a piece holding one and changed nothing;
    // while the board stamp and bounds stay the same, no check can start a fall or a spawn.
    ScanMemo settledMemo_;
    bool slantFlagsCleared_ = false;  // some flag of _needSlantDrop is 0

    // Scratch buffers, reused every frame.
    std::vector<Pieces*> movedBuffer_;
    std::vector<Pieces*> startedBuffer_;
    std::vector<ItemPiecesCreate*> createBuffer_;
};

}  // namespace m3
