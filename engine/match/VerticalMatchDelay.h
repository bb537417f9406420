#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// VerticalMatchDelay: a vertical line spreading down and up from its origin (bottom half
// first in each step), then releasing its cells one per gap or all at once
// (Cof_VerticalMatchUnlockType). The base matchInfo is the top half's hit; matchInfoBottom the
// bottom half's.
class VerticalMatchDelay : public MatchEffectDelay {
public:
    // First wait Cof_VerticalMatchWaitTime_1; gap Cof_VerticalMatchGapTime; MatchType_Vertical on
    // both halves under one match id; the half ids are drawn after it, top then bottom.
    VerticalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                       MatchUUIDCreator& uuidCreator);

    MatchInfoDef& getTopMatchInfo() { return matchInfo; }
    MatchInfoDef& getBottomMatchInfo() { return matchInfoBottom; }
    std::vector<CoordinateInt>& getTopLockDropList() { return topLockDropList; }
    std::vector<CoordinateInt>& getBottomLockDropList() { return bottomLockDropList; }
    void setEliminateMatchID(std::uint64_t id);  // the match id of both halves

    std::int32_t MatchProcessTag = 0;  // 0 spreading, 1 releasing, 2 done
    std::int32_t MatchTimes = 0;       // steps taken in the current phase
    std::uint64_t TopUUID = 0;         // id of the top half, as the views know it
    std::uint64_t BottomUUID = 0;
    bool TopComplete = false;  // the top half has finished its phase
    bool BottomComplete = false;
    bool OriginalPosUnlock = false;              // the origin's lock has been released
    float GapTimeEachSpread = 0.0f;              // seconds between two steps of either phase
    std::vector<CoordinateInt> topLockDropList;  // cells the top half locked, nearest first
    std::vector<CoordinateInt> bottomLockDropList;
    MatchInfoDef matchInfoBottom;  // the bottom half's hit
};

}  // namespace m3
