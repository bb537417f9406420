#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// BombWithLineMatchDelay: a bomb and a line fire three rows, then three columns, around the
// centre.
class BombWithLineMatchDelay : public MatchEffectDelay {
public:
    // First wait Cof_BombWithLineWaitTime_1; the centre jam timer Cof_BombWithLineCenterBombWaitTime;
    // twelve fresh ids, left_1 .. bottom_3.
    BombWithLineMatchDelay(std::int32_t centerColumn, std::int32_t centerRow, std::int32_t otherColumn,
                           std::int32_t otherRow, const MatchConfig& config, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::int32_t OtherColumn = -1;
    std::int32_t OtherRow = -1;
    std::int32_t MatchStep = 0;
    float centerRoundMatchRemainTime = 0.0f;        // seconds until the centre's jam spreads
    std::vector<CoordinateInt> centerRoundPosList;  // the 3 x 3 block, centre first (set by the creator)
    std::uint64_t left_1_id = 0;
    std::uint64_t left_2_id = 0;
    std::uint64_t left_3_id = 0;
    std::uint64_t right_1_id = 0;
    std::uint64_t right_2_id = 0;
    std::uint64_t right_3_id = 0;
    std::uint64_t top_1_id = 0;
    std::uint64_t top_2_id = 0;
    std::uint64_t top_3_id = 0;
    std::uint64_t bottom_1_id = 0;
    std::uint64_t bottom_2_id = 0;
    std::uint64_t bottom_3_id = 0;
};

}  // namespace m3
