#pragma once

#include "engine/core/BaseControl.h"

#include <cstdint>

namespace m3 {

class MatchDataPool;

// TileControl: counts the tiles of the part of the board being played. It keeps the default
// hooks: always at rest, never restarts the board.
class TileControl : public BaseControl {
public:
    explicit TileControl(MatchDataPool& level);
    CompleteTest completeTest() const override { return CompleteTest::ReadOnly; }

    // The cells of the current match zone (both ends included) that have a tile.
    std::int32_t getCurChessBoardTileCount() const;

private:
    MatchDataPool& level;
};

}  // namespace m3
