#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/CoordinateInt.h"
#include "engine/match/LineMatchDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// HorizontalMatchDelay: a line along a row; its halves are the left (lower, first) and the
// right one.
class HorizontalMatchDelay : public LineMatchDelay {
public:
    // First wait Cof_HorizontalMatchWaitTime_1; gap Cof_HorizontalMatchGapTime; MatchType_Horizontal
    // on both halves under one match id; the half ids are drawn after it, left then right.
    HorizontalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                         MatchUUIDCreator& uuidCreator);

    MatchInfoDef& getLeftMatchInfo() { return matchInfo; }
    MatchInfoDef& getRightMatchInfo() { return secondMatchInfo; }
    BlockVector<CoordinateInt>& getLeftLockDropList() { return half(Side::Lower).lockDropList; }
    BlockVector<CoordinateInt>& getRightLockDropList() { return half(Side::Upper).lockDropList; }
    std::uint64_t leftUUID() const { return half(Side::Lower).uuid; }
    std::uint64_t rightUUID() const { return half(Side::Upper).uuid; }
    void setHalfUUIDs(std::uint64_t left, std::uint64_t right);
};

}  // namespace m3
