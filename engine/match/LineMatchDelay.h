#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <array>
#include <cstdint>
#include <vector>

namespace m3 {

class MatchUUIDCreator;

// LineAxis: the axis a line runs along.
enum class LineAxis : std::int8_t { Horizontal = 0, Vertical = 1 };

// LineMatchDelay: a line spreading both ways along its axis from its origin, one cell per side
// and gap, then releasing the cells it locked, nearest first. Every step takes the lower half
// (left, bottom) before the upper one (right, top). The base matchInfo is the first half's hit
// (left on a row, top on a column), secondMatchInfo the other's, so each half carries jam on
// its own.
class LineMatchDelay : public MatchEffectDelay {
public:
    enum class Side : std::uint8_t { Lower = 0, Upper = 1 };

    // The state one half keeps of its own.
    struct Half {
        BlockVector<CoordinateInt> lockDropList;  // cells the half locked, nearest first
        std::uint64_t uuid = 0;                   // id of the half, as the views know it
        bool complete = false;                    // the half has finished its phase
    };

    // The axis's match type and kind on both halves under one match id; the half ids are drawn
    // after it, the first half's first.
    LineMatchDelay(LineAxis axis, std::int32_t column, std::int32_t row, float waitTime1, float gapTime,
                   MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    Half& half(Side side) { return halves[static_cast<std::size_t>(side)]; }
    const Half& half(Side side) const { return halves[static_cast<std::size_t>(side)]; }
    MatchInfoDef& halfMatchInfo(Side side);      // the base matchInfo for the first half
    void setEliminateMatchID(std::uint64_t id);  // the match id of both halves

    const LineAxis axis;
    std::int32_t MatchProcessTag = 0;  // 0 spreading, 1 releasing, 2 done
    std::int32_t MatchTimes = 0;       // steps taken in the current phase
    bool OriginalPosUnlock = false;    // the origin's lock has been released
    float GapTimeEachSpread = 0.0f;    // seconds between two steps of either phase
    MatchInfoDef secondMatchInfo;      // the hit of the half that is not the first
    std::array<Half, 2> halves;        // by Side
};

}  // namespace m3
