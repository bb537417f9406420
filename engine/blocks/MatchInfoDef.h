#pragma once

#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <cstdint>

namespace m3 {

// MatchInfoDef: one hit as it travels to the cells it reaches: the kind of match, how it was
// set off, the swap combination behind it, whether it carries jam, the pieces' type behind a
// neighbour hit and the id of the match event (one event hits each multi-cell element once).
struct MatchInfoDef {
    MatchInfoDef() = default;  // MatchType_None, for records filled later
    explicit MatchInfoDef(MatchTypeEnum matchType_) : matchType(matchType_) {}
    MatchInfoDef(MatchTypeEnum matchType_, MatchWayEnum matchWay_)
        : matchType(matchType_), matchWay(matchWay_) {}
    MatchInfoDef(MatchTypeEnum matchType_, MatchWayEnum matchWay_, EffectSwapEnum effectSwapType_)
        : matchType(matchType_), matchWay(matchWay_), effectSwapType(effectSwapType_) {}

    MatchTypeEnum matchType = MatchTypeEnum::MatchType_None;          // kind of hit
    MatchWayEnum matchWay = MatchWayEnum::MatchWay_Normal;            // how it was set off
    EffectSwapEnum effectSwapType = EffectSwapEnum::EffectSwap_None;  // swap combination behind it
    bool attackJam = false;                                           // cells it reaches get jam
    PiecesType matchPiecesType = PiecesType::PiecesType_None;         // pieces behind a neighbour hit
    std::uint64_t matchUUID = 0;                                      // match event id; 0 none
};

}  // namespace m3
