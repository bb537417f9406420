#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemCollectionHole: a cell marker where collectable pieces leave the board.
class ItemCollectionHole : public ItemBase {
public:
    ItemCollectionHole(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row);
};

}  // namespace m3
