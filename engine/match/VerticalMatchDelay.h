#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/core/CoordinateInt.h"
#include "engine/match/LineMatchDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// VerticalMatchDelay: a line along a column; its halves are the top (upper, first) and the
// bottom one. It releases its cells one per gap, or all at once with Cof_VerticalMatchUnlockType 1.
class VerticalMatchDelay : public LineMatchDelay {
public:
    // First wait Cof_VerticalMatchWaitTime_1; gap Cof_VerticalMatchGapTime; MatchType_Vertical on
    // both halves under one match id; the half ids are drawn after it, top then bottom.
    VerticalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                       MatchUUIDCreator& uuidCreator);

    MatchInfoDef& getTopMatchInfo() { return matchInfo; }
    MatchInfoDef& getBottomMatchInfo() { return secondMatchInfo; }
    BlockVector<CoordinateInt>& getTopLockDropList() { return half(Side::Upper).lockDropList; }
    BlockVector<CoordinateInt>& getBottomLockDropList() { return half(Side::Lower).lockDropList; }
    std::uint64_t topUUID() const { return half(Side::Upper).uuid; }
    std::uint64_t bottomUUID() const { return half(Side::Lower).uuid; }
    void setHalfUUIDs(std::uint64_t top, std::uint64_t bottom);
};

}  // namespace m3
