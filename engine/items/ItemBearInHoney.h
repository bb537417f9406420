#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemBearInHoney: a bear stuck under honey, collected when the honey above it breaks. Nothing
// hits the bear itself.
class ItemBearInHoney : public ItemBase {
public:
    ItemBearInHoney(MatchUUIDCreator& uuidCreator, std::int32_t level);
};

}  // namespace m3
