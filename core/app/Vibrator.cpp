/*
 * Forwards vibration requests to static methods of the Android class, each behind the same
 * availability check. That check is settled once per object, while the activity is fetched anew
 * for each call.
 */
#include "core/app/Vibrator.h"

#include "core/app/MyAndroidHelper.h"

#include "platform/Platform.h"

namespace m3 {

bool Vibrator::Available() {
    // A negative answer is stored too: the optional then holds false, so the lookup is not
    // repeated.
    if (!available_)
        available_ = platform_.app().isMobileDevice() && platform_.bridge().hasClass(VibrateClass);
    return *available_;
}

bool Vibrator::HasVibrator() {
    if (!Available()) return false;
    // False is also the fallback when the reply holds no bool.
    return platform_.bridge()
        .callStatic(VibrateClass, "hasVibrator", {MyAndroidHelper::GetCurActivity(platform_)})
        .as<bool>(false);
}

void Vibrator::PlaySingleVibrate(std::int32_t duration, std::int32_t amplitude) {
    if (!Available()) return;
    platform_.bridge().callStatic(VibrateClass, "playSingleVibrate",
                                  {MyAndroidHelper::GetCurActivity(platform_), duration, amplitude});
}

void Vibrator::PlayWaveVibrate(std::int32_t duration, std::int32_t pauseTime, std::int32_t repeatTime,
                               std::int32_t amplitude) {
    if (!Available()) return;
    platform_.bridge().callStatic(
        VibrateClass, "playWaveVibrate",
        {MyAndroidHelper::GetCurActivity(platform_), duration, pauseTime, repeatTime, amplitude});
}

}  // namespace m3
