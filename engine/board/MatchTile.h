#pragma once

#include "engine/core/CoordinateInt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace m3 {

// MatchTile: the tile record of one cell, owned by the board model. The tile-direction and
// move-line code fills the direction and line fields; the drop models read them.
// A hole has no tile at all, so a tile that exists reads IsHole false.
class MatchTile {
public:
    MatchTile(std::int32_t column, std::int32_t row) : Column(column), Row(row) {}

    std::int32_t Column;                          // column of the cell
    std::int32_t Row;                             // row of the cell
    bool IsHole = false;                          // the cell is a hole
    bool IsStartPosInLine = false;                // first cell of a move line
    bool IsEndPosInLine = false;                  // last cell of a move line
    CoordinateInt TileDirection{0, -1};           // way a piece leaves this tile: one row down
    bool ExistTransmitIn = false;                 // a transmitter entrance stands here
    CoordinateInt PartnerTransmitOutPos{-1, -1};  // exit paired with that entrance
    bool ExistTransmitOut = false;                // a transmitter exit stands here
    CoordinateInt PartnerTransmitInPos{-1, -1};   // entrance paired with that exit

    // Records that a move line (its index in the board model's list) passes here; each once,
    // in the order added.
    void setBelongLineIndex(std::int32_t index) {
        if (std::find(belongLineIndexList_.begin(), belongLineIndexList_.end(), index) ==
            belongLineIndexList_.end()) {
            belongLineIndexList_.push_back(index);
        }
    }
    const std::vector<std::int32_t>& getBelongLineIndexList() const { return belongLineIndexList_; }

    void onDelete() {}  // nothing to release; called when the board is torn down

private:
    std::vector<std::int32_t> belongLineIndexList_;
};

}  // namespace m3
