/*
 * Sets up a line blast along a row by handing LineMatchDelay the horizontal axis and the row's own
 * times.
 */
#include "engine/match/HorizontalMatchDelay.h"

#include "engine/core/MatchConfig.h"

namespace m3 {

HorizontalMatchDelay::HorizontalMatchDelay(std::int32_t column, std::int32_t row, const MatchConfig& config,
                                           MatchUUIDCreator& uuidCreator)
    : LineMatchDelay(LineAxis::Horizontal, column, row, config.Cof_HorizontalMatchWaitTime_1,
                     config.Cof_HorizontalMatchGapTime, uuidCreator) {}

// Replaces the ids of both halves; swapping the arguments would swap leftUUID() and rightUUID().
void HorizontalMatchDelay::setHalfUUIDs(std::uint64_t left, std::uint64_t right) {
    half(Side::Lower).uuid = left;
    half(Side::Upper).uuid = right;
}

}  // namespace m3
