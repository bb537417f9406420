#include "platform/time/VirtualClock.h"

#include <cmath>

namespace m3::plat {

VirtualClock::VirtualClock()
    : utc_(std::chrono::sys_days(std::chrono::year(2024) / std::chrono::January / 1)) {}

void VirtualClock::advance(double seconds) {
    if (!(seconds > 0.0)) return;  // time never runs backwards (and NaN moves nothing)
    real_ += seconds;
    // Whole milliseconds go into the millisecond clocks; the rest waits for the next step.
    utcRemainder_ += seconds * 1000.0;
    const double utcWhole = std::floor(utcRemainder_);
    utc_ += std::chrono::milliseconds(static_cast<int64_t>(utcWhole));
    utcRemainder_ -= utcWhole;
    bootRemainder_ += seconds * 1000.0;
    const double bootWhole = std::floor(bootRemainder_);
    boot_ += static_cast<int64_t>(bootWhole);
    bootRemainder_ -= bootWhole;
}

}  // namespace m3::plat
