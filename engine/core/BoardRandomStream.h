#pragma once

#include "engine/core/BoardGlobals.h"
#include "engine/core/EngineContext.h"

#include <cstdint>

namespace m3 {

// A draw from the board random stream for the item models, which sit below the board model and
// cannot call MatchDataPool::RandomInt. The same generator and range rule on the same state, so
// a draw here and one there advance one stream.
inline std::int32_t boardStreamRandomInt(std::int32_t lo, std::int32_t hi) {
    if (hi < lo) {
        return 0;  // no draw
    }
    std::uint64_t& state = EngineContext::current().boardGlobals().random_next;
    state = state * 1103515245ULL + 12345ULL;
    const auto draw = static_cast<std::int64_t>((state >> 16) & 0x7FFFULL);
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    return static_cast<std::int32_t>(lo + draw % span);
}

}  // namespace m3
