#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/CoordinateInt.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class BlockBase;
class ItemMagicBox;
class MatchControl;

// MagicBoxControl: runs the magic boxes' strike and recovery timers, in registry order, and
// holds the turn while any box is armed or recovering. A box that strikes chooses
// MagicboxMatchNum cells: first elements of the level's priority groups, then pieces at rest,
// then falling pieces, then any cell without a magic box; every draw comes from the board
// stream, a start index followed by a circular scan.
class MagicBoxControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;
    bool handleComplete() override;      // every box is charging (MB_State_Normal)
    bool isUpdateIdle() const override;  // no box filed

    // Chooses the box's targets, hands them to the match control (none without one) and posts
    // Msg_MagicBoxStrikeMatch. Fewer targets than asked for when the board has too few cells.
    void strikeMatch(ItemMagicBox& magicBox);

private:
    using Target = std::pair<CoordinateInt, std::uint64_t>;  // (cell, id of the piece aimed at or 0)

    bool isFree(std::int32_t column, std::int32_t row) const;  // no single hit pending, zone, no curtain
    bool isFull() const;
    void choose(CoordinateInt cell, std::uint64_t piecesId);
    void pickPriorityElements();
    void pickPieces();
    void pickDroppingPieces();
    void pickFillers();

    // Working lists of one strike, kept to be reused.
    std::vector<Target> targets_;
    std::vector<BlockBase*> group_;
    std::vector<CoordinateInt> candidates_;
    std::vector<PiecesRef> dropping_;
    std::vector<std::uint8_t> chosenCells_;  // by encoded cell: already a target
};

}  // namespace m3
