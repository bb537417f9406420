#pragma once

// The clock the stored-settings accessors read until the game's own time keeping exists: the
// running platform's wall clock in whole seconds since 1970-01-01 UTC, and the same-day check
// on local calendar dates (year, month and day; never the day of the month alone).

#include <chrono>
#include <cstdint>

namespace m3 {

// Seconds since 1970-01-01 UTC on the running platform's clock; 0 while no game runs.
int64_t StoreNowTimestamp();

// Whether the two times fall on the same local calendar date at the given offset from UTC.
bool IsSameLocalDay(int64_t firstSeconds, int64_t secondSeconds, std::chrono::seconds localOffset);

// IsSameLocalDay at the running platform's local offset (UTC while no game runs).
bool CheckIsTheSameDay(int64_t firstSeconds, int64_t secondSeconds);

}  // namespace m3
