#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <cstdint>

namespace m3 {

// HandleRoundMatch: one neighbour cell a round of neighbour hits strikes next. The rounds keep
// them in reused lists and may rewrite an entry in place (a colour hit wins a shared cell).
struct HandleRoundMatch {
    HandleRoundMatch() = default;  // cell (-1, -1), no match, no colour, no id
    HandleRoundMatch(std::int32_t column, std::int32_t row) : coordinate(column, row) {}
    HandleRoundMatch(CoordinateInt coordinate_, MatchTypeEnum matchType_, PiecesType piecesType_,
                     std::uint64_t matchUUID_)
        : coordinate(coordinate_), matchType(matchType_), piecesType(piecesType_), matchUUID(matchUUID_) {}

    CoordinateInt coordinate;                                 // the cell to hit
    MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;  // what reached it
    PiecesType piecesType = PiecesType::PiecesType_None;      // the colour behind the hit
    std::uint64_t matchUUID = 0;                              // the match id of the hit; 0 none
};

}  // namespace m3
