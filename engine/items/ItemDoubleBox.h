#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemDoubleBox: a cell marker: a collected normal piece on it counts twice for its mission.
class ItemDoubleBox : public ItemBase {
public:
    ItemDoubleBox(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row);
};

}  // namespace m3
