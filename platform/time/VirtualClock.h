#pragma once

// VirtualClock: a ClockSource a test drives by hand. advance() moves the monotonic, UTC and boot
// clocks together; each can also be set on its own (a changed device clock, a time-zone, a reboot).

#include "platform/time/ClockSource.h"

#include <functional>

namespace m3::plat {

class VirtualClock final : public ClockSource {
public:
    // Starts at real 0 s, UTC 2024-01-01 00:00:00, offset 0, boot 0.
    VirtualClock();

    double realSeconds() const override { return real_; }
    UtcTime utcNow() const override { return utc_; }
    std::chrono::seconds localOffset() const override { return offset_; }
    int64_t bootMillis() const override { return boot_; }
    // The rule set by setLocalOffsetAt, else the fixed offset.
    std::chrono::seconds localOffsetAt(UtcTime instant) const override {
        return offsetAt_ ? offsetAt_(instant) : offset_;
    }

    void advance(double seconds);  // moves every clock forward together
    void setUtc(UtcTime utc) { utc_ = utc; }
    void jumpUtc(std::chrono::milliseconds by) { utc_ += by; }  // the wall clock alone
    void setLocalOffset(std::chrono::seconds offset) { offset_ = offset; }
    void setBootMillis(int64_t millis) { boot_ = millis; }
    void setLocalOffsetAt(std::function<std::chrono::seconds(UtcTime)> rule) { offsetAt_ = std::move(rule); }

private:
    double real_ = 0.0;
    double utcRemainder_ = 0.0;   // fractions of a millisecond not yet added to utc_
    double bootRemainder_ = 0.0;  // likewise for boot_
    UtcTime utc_;
    std::chrono::seconds offset_{0};
    int64_t boot_ = 0;
    std::function<std::chrono::seconds(UtcTime)> offsetAt_;
};

}  // namespace m3::plat
