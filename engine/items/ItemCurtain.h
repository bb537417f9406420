#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/core/CoordinateInt.h"

#include <cstdint>
#include <vector>

namespace m3 {

// ItemCurtain: a curtain anchored at a cell, covering Width columns from it rightwards and Height
// rows from it downwards; it opens once CollectCount pieces of CollectType were matched.
class ItemCurtain : public ItemBase {
public:
    ItemCurtain(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row, std::int32_t width,
                std::int32_t height, PiecesType collectType, std::int32_t collectCount);

    // The cells a curtain anchored at (column, row) covers: columns column .. column + width - 1 by
    // rows row - height + 1 .. row, column by column, each from the anchor row down. Empty when a
    // size is below 1.
    static std::vector<CoordinateInt> getCoverPosList(std::int32_t column, std::int32_t row,
                                                      std::int32_t width, std::int32_t height);
    bool isCoverColumnRow(std::int32_t column, std::int32_t row) const;

    // ---- Fields ----
    std::int32_t Width = 0;                                    // columns covered
    std::int32_t Height = 0;                                   // rows covered
    m3::PiecesType CollectType = PiecesType::PiecesType_None;  // the colour it collects
    std::int32_t CollectCount = 0;                             // pieces still to collect
};

}  // namespace m3
