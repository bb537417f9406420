#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemRoadFinal: a cell marker that ends a move line.
class ItemRoadFinal : public ItemBase {
public:
    ItemRoadFinal(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row);
};

}  // namespace m3
