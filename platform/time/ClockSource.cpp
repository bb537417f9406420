/*
 * Reads the system's clocks for the rest of the platform: steady time since construction, UTC,
 * time since boot, and the local offset, both as sampled at construction and for a given instant.
 */
#include "platform/time/ClockSource.h"

#include <time.h>

namespace m3::plat {

namespace {
std::chrono::seconds currentLocalOffset() {
    const time_t now = ::time(nullptr);
    struct tm local {};
    if (!localtime_r(&now, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}
}  // namespace

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()), localOffset_(currentLocalOffset()) {}

double SystemClock::realSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

UtcTime SystemClock::utcNow() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::chrono::seconds SystemClock::localOffsetAt(UtcTime instant) const {
    // Rounding down keeps instants before 1970 in their own second: -1 ms falls in second -1, not
    // 0.
    const time_t at =
        static_cast<time_t>(std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count());
    struct tm local {};
    if (!localtime_r(&at, &local)) return localOffset_;
    return std::chrono::seconds(local.tm_gmtoff);
}

int64_t SystemClock::bootMillis() const {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return 0;
    // Whole milliseconds, the rest cut off: 12 s and 345678901 ns give 12345.
    return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace m3::plat
