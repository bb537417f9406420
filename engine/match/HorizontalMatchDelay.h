#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// HorizontalMatchDelay: a horizontal line spreading left and right from its origin, one cell
// per side and gap, then releasing the cells it locked, nearest first. The base matchInfo is
// the left half's hit; matchInfoRight the right half's, so each half carries jam on its own.
class HorizontalMatchDelay : public MatchEffectDelay {
public:
    // First wait Cof_HorizontalMatchWaitTime_1; gap Cof_HorizontalMatchGapTime; MatchType_Horizontal
    // on both halves under one match id; the half ids are drawn after it, left then right.
    HorizontalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                         MatchUUIDCreator& uuidCreator);

    MatchInfoDef& getLeftMatchInfo() { return matchInfo; }
    MatchInfoDef& getRightMatchInfo() { return matchInfoRight; }
    std::vector<CoordinateInt>& getLeftLockDropList() { return leftLockDropList; }
    std::vector<CoordinateInt>& getRightLockDropList() { return rightLockDropList; }
    void setEliminateMatchID(std::uint64_t id);  // the match id of both halves

    std::int32_t MatchProcessTag = 0;  // 0 spreading, 1 releasing, 2 done
    std::int32_t MatchTimes = 0;       // steps taken in the current phase
    std::uint64_t LeftUUID = 0;        // id of the left half, as the views know it
    std::uint64_t RightUUID = 0;
    bool LeftComplete = false;  // the left half has finished its phase
    bool RightComplete = false;
    bool OriginalPosUnlock = false;               // the origin's lock has been released
    float GapTimeEachSpread = 0.0f;               // seconds between two steps of either phase
    MatchInfoDef matchInfoRight;                  // the right half's hit
    std::vector<CoordinateInt> leftLockDropList;  // cells the left half locked, nearest first
    std::vector<CoordinateInt> rightLockDropList;
};

}  // namespace m3
