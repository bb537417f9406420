#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemJam: a cell marker of jam; jam spreads over the board from cells that hold it.
class ItemJam : public ItemBase {
public:
    ItemJam(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row);
};

}  // namespace m3
