#include "core/storage/StoreClock.h"

#include "core/app/AppPlatform.h"

#include "platform/Platform.h"

namespace m3 {

namespace {

std::chrono::sys_days localDate(int64_t seconds, std::chrono::seconds offset) {
    // Clamped to about 3000 years either side of 1970, so that neither the offset nor the
    // calendar arithmetic can overflow on a hostile stored stamp.
    constexpr int64_t kLimit = 100'000'000'000;
    const int64_t clamped = seconds < -kLimit ? -kLimit : (seconds > kLimit ? kLimit : seconds);
    const std::chrono::sys_seconds local{std::chrono::seconds(clamped) + offset};
    return std::chrono::floor<std::chrono::days>(local);
}

}  // namespace

int64_t StoreNowTimestamp() {
    plat::Services* platform = AppPlatform::Current();
    if (!platform) return 0;
    return std::chrono::floor<std::chrono::seconds>(platform->time().utcNow()).time_since_epoch().count();
}

bool IsSameLocalDay(int64_t firstSeconds, int64_t secondSeconds, std::chrono::seconds localOffset) {
    const std::chrono::year_month_day first{localDate(firstSeconds, localOffset)};
    const std::chrono::year_month_day second{localDate(secondSeconds, localOffset)};
    return first.year() == second.year() && first.month() == second.month() && first.day() == second.day();
}

bool CheckIsTheSameDay(int64_t firstSeconds, int64_t secondSeconds) {
    plat::Services* platform = AppPlatform::Current();
    const std::chrono::seconds offset = platform ? platform->time().localOffset() : std::chrono::seconds(0);
    return IsSameLocalDay(firstSeconds, secondSeconds, offset);
}

}  // namespace m3
