#pragma once

// Vibrator: the app's Android vibration class, called through the native bridge with the current
// activity as every call's first argument. Without the class (not Android, or missing) every call
// does nothing and HasVibrator is false.

#include <cstdint>
#include <optional>
#include <string_view>

namespace m3 {

namespace plat {
class Services;
}

class Vibrator {
public:
    static constexpr std::string_view VibrateClass = "com.tolvane.utils.Vibrate";

    explicit Vibrator(plat::Services& platform) : platform_(platform) {}

    bool HasVibrator();
    void PlaySingleVibrate(std::int32_t duration, std::int32_t amplitude);
    void PlayWaveVibrate(std::int32_t duration, std::int32_t pauseTime, std::int32_t repeatTime,
                         std::int32_t amplitude);

private:
    bool Available();  // looked up once, at the first call

    plat::Services& platform_;
    std::optional<bool> available_;
};

}  // namespace m3
