#pragma once

#include "engine/match/MatchEffectDelay.h"

#include <cstdint>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// LineWithLineMatchDelay: two swapped lines fire a cross from the centre (the moved piece).
class LineWithLineMatchDelay : public MatchEffectDelay {
public:
    // First wait Cof_LineWithLineWaitTime_1; four fresh ids for the cross's arms.
    LineWithLineMatchDelay(std::int32_t centerColumn, std::int32_t centerRow, std::int32_t otherColumn,
                           std::int32_t otherRow, const MatchConfig& config, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::int32_t OtherColumn = -1;  // the partner's cell
    std::int32_t OtherRow = -1;
    std::int32_t MatchStep = 0;
    std::uint64_t left_id = 0;  // drawn in this order at construction
    std::uint64_t right_id = 0;
    std::uint64_t top_id = 0;
    std::uint64_t bottom_id = 0;
};

}  // namespace m3
