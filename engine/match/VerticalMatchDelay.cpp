/*
 * Sets up a column line by passing the vertical axis and its configured first wait and gap to the
 * line base, and lets a caller overwrite both half ids together.
 */
#include "engine/match/VerticalMatchDelay.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

VerticalMatchDelay::VerticalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                                       MatchUUIDCreator& uuidCreator)
    : LineMatchDelay(LineAxis::Vertical, column, row, config.Cof_VerticalMatchWaitTime_1,
                     config.Cof_VerticalMatchGapTime, uuidCreator) {}

void VerticalMatchDelay::setHalfUUIDs(std::uint64_t top, std::uint64_t bottom) {
    half(Side::Upper).uuid = top;
    half(Side::Lower).uuid = bottom;
}

}  // namespace m3
