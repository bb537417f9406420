#pragma once

// ClockSource: the one place every time value comes from, the device's calendar included. The
// frame loop, tasks, scheduled calls and game code all read it through Time, so a test that swaps
// in a VirtualClock controls every clock at once.

#include <chrono>
#include <cstdint>

namespace m3::plat {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

class ClockSource {
public:
    virtual ~ClockSource() = default;

    virtual double realSeconds() const = 0;                // monotonic, keeps running in the background
    virtual UtcTime utcNow() const = 0;                    // wall clock, UTC
    virtual std::chrono::seconds localOffset() const = 0;  // device local time minus UTC, fixed at start
    virtual int64_t bootMillis() const = 0;                // since the device booted, sleep included
    // Local time minus UTC in force at that instant (daylight saving included).
    virtual std::chrono::seconds localOffsetAt(UtcTime instant) const { return (void)instant, localOffset(); }
};

// The device's clocks.
class SystemClock final : public ClockSource {
public:
    SystemClock();

    double realSeconds() const override;
    UtcTime utcNow() const override;
    std::chrono::seconds localOffset() const override { return localOffset_; }
    int64_t bootMillis() const override;
    std::chrono::seconds localOffsetAt(UtcTime instant) const override;

private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::seconds localOffset_;
};

}  // namespace m3::plat
