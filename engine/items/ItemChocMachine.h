#pragma once

#include "engine/blocks/ItemBase.h"

#include <cstdint>

namespace m3 {

// ItemChocMachine: an indestructible chocolate source in the place of a piece.
class ItemChocMachine : public ItemBase {
public:
    ItemChocMachine(MatchUUIDCreator& uuidCreator, std::int32_t column, std::int32_t row);

    // ---- Answers ----
    bool getBreakJamSpread() const override { return true; }
};

}  // namespace m3
