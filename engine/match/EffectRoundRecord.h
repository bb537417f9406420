#pragma once

#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <cstdint>

namespace m3 {

// EffectRoundRecord: a plain piece hit by an effect this frame, whose neighbours are hit next
// (collected by MatchControl::tryMakePiecesMatch). Copied by value.
struct EffectRoundRecord {
    EffectRoundRecord() = default;
    EffectRoundRecord(std::int32_t column_, std::int32_t row_, MatchTypeEnum matchType_,
                      PiecesType piecesType_, std::uint64_t matchUUID_)
        : column(column_), row(row_), matchType(matchType_), piecesType(piecesType_), matchUUID(matchUUID_) {}

    std::int32_t column = -1;  // the piece's cell when it was hit
    std::int32_t row = -1;
    MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;  // the effect that hit it
    PiecesType piecesType = PiecesType::PiecesType_None;      // the piece's type then
    std::uint64_t matchUUID = 0;                              // the hit's match id
};

}  // namespace m3
