#pragma once

#include "engine/board/MatchSwap.h"
#include "engine/core/BaseControl.h"
#include "engine/core/CoordinateInt.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace m3 {

class MatchDataPool;

// PiecesOperateControl: turns the player's input into board operations. A swap of two side
// neighbours (or of a piece with an empty cell) is checked, performed on the board at once and
// timed; when its time is up the swapped board is tested: a match (or special pieces set off)
// hands the turn to the director, which spends a step unless the swap was forced; no match
// swaps the pieces back without a step. A double tap on a special piece is passed to the match
// control. Both cells of a swap are closed to refill while it runs.
//
// Third entry of the director's control list; the director also updates it while it waits for
// a swap. Overrides update and handleComplete.
class PiecesOperateControl : public BaseControl {
public:
    explicit PiecesOperateControl(MatchDataPool& level);
    ~PiecesOperateControl() override;

    // ==== [SECTION] Input (the director forwards the player's swaps, boosters and taps) ====

    // True when the swap was accepted and started. Refusals by the input mode, a global swap
    // lock, a met goal, cells that are not side neighbours or a piece that cannot move post
    // nothing; an obstructed target posts Msg_ChessBoardWillChange and MsgPiecesSwapBeObstruct.
    bool trySwapPieces(std::int32_t fromColumn, std::int32_t fromRow, std::int32_t toColumn,
                       std::int32_t toRow, bool forceSwap);
    // True when the double tap set off the special piece at the cell (a step is spent).
    bool tryClickEffectPiecesMatch(std::int32_t column, std::int32_t row);

    // ==== [SECTION] Control hooks ====

    void update(float dTime) override;  // advances every swap in progress; drops finished ones
    bool handleComplete() override;     // true when no swap is in progress
    CompleteTest completeTest() const override { return CompleteTest::ReadOnly; }
    bool isUpdateIdle() const override;  // no swap in progress

    // ==== [SECTION] Swap state and rules ====

    bool isCurrrentSwapPiecesEnable() const;        // the swap mode (Cof_SwapInMatching) allows input now
    bool isCurrentSwapHandling() const;             // a swap is in progress
    void handleSwapPieces(MatchSwap& matchSwap);    // the current step of the swap has ended
    bool isSwapTriggerMatch(MatchSwap& matchSwap);  // the swapped board sets something off
    // The piece at the cell stands in a line of three or more of its type (or a full 2x2 square
    // when squares count).
    bool isExistNormalMatchThreeAtColumnRow(std::int32_t column, std::int32_t row);
    void processColorMatchReady(MatchSwap& matchSwap);              // a colour bomb's aim, at the swap
    void colorPiecesLockSwap(MatchSwap& matchSwap);                 // swap-locks the pieces the aim will take
    void setBeInSwapping(MatchSwap& matchSwap, bool beInSwapping);  // on both pieces present

    // The swaps in progress, in order of acceptance (read-only view for the director and tests).
    const std::vector<std::unique_ptr<MatchSwap>>& getInSwappingList() const { return inSwappingList; }

private:
    void finishSwap(MatchSwap& matchSwap);  // step -1, swapping flags off, refill closure lifted

    MatchDataPool& level;  // the board model (not owned)
    // Swaps in progress, in order of acceptance; each is held by address while it runs.
    std::vector<std::unique_ptr<MatchSwap>> inSwappingList;
    // For each of the four 2x2 squares that contain a cell, the other three cells' offsets.
    std::array<std::array<CoordinateInt, 3>, 4> checkSquareMatchOffsetList;
};

}  // namespace m3
