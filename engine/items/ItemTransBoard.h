#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemTransBoard: one board of a conveyor belt; once per turn its control moves what stands on it
// to the board at its target cell.
class ItemTransBoard : public ItemBase {
public:
    ItemTransBoard(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row,
                   std::int32_t direction, std::int32_t transColumn, std::int32_t transRow);

    // ---- Fields ----
    std::int32_t Direction = 0;     // the level file's direction code of the board
    std::int32_t TransColumn = -1;  // the cell it sends its contents to
    std::int32_t TransRow = -1;
    bool HadTransOver = false;  // already moved in the current run
};

}  // namespace m3
