#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/core/CoordinateInt.h"

#include <cstdint>
#include <vector>

namespace m3 {

// ItemBearBottomIce: a bear hidden under a rectangle of ice cells, kept in its anchor cell's list
// of other items. The bear itself takes no damage: its control frees it once no covered cell
// holds ice, and the first hit that reaches it counts it (beFound); no later hit does.
class ItemBearBottomIce : public ItemBase {
public:
    ItemBearBottomIce(MatchUUIDCreator& uuidCreator, std::int32_t level);  // covers nothing until placed

    // First call: marks the bear found and accepts; every later call refuses. The level never changes.
    bool itemMatchDecreaseLevel(std::int32_t decreaseLevel, const MatchInfoDef& matchInfo) override;

    // Sets the anchor cell and rotation and rebuilds the covered cells (holdPositionList).
    void setPositionAndRotate(std::int32_t column, std::int32_t row, bool rotate);

    // The cells a bear of the level covers from its anchor: upright level columns by 2 x level
    // rows, the two exchanged when rotated; column by column from the anchor rightwards, each
    // column from the anchor row downwards. Empty for a level below 1.
    static std::vector<CoordinateInt> getHoldPosList(std::int32_t column, std::int32_t row,
                                                     std::int32_t level, bool rotate);

    // ---- Fields ----
    bool Rotate = false;                          // lies sideways
    std::int32_t holdColumn = 0;                  // width of the covered rectangle, in cells
    std::int32_t holdRow = 0;                     // height of the covered rectangle, in cells
    std::vector<CoordinateInt> holdPositionList;  // the covered cells, anchor first
    bool beFound = false;                         // already counted
};

}  // namespace m3
