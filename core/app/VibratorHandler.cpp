/*
 * Turns named vibration patterns into lists of pulses, which all pass through Play. Play sends
 * them at once or schedules them, and holds a busy flag until a scheduled end call clears it. The
 * on/off setting is loaded on awake and stored again when it changes.
 */
#include "core/app/VibratorHandler.h"

#include "core/storage/SettingsKeys.h"

#include "platform/Platform.h"

#include <cmath>

namespace m3 {

void VibratorHandler::awake() {
    _isVibratorOpen = SettingsKeys::GetVibratorState();
}

Vibrator& VibratorHandler::Bridge() {
    if (!vibrator_) vibrator_ = std::make_unique<Vibrator>(platform());
    return *vibrator_;
}

bool VibratorHandler::CanVibrator() {
    return Bridge().HasVibrator();
}

void VibratorHandler::IsVibratorOpen(bool value) {
    if (value == _isVibratorOpen) return;
    _isVibratorOpen = value;
    OnVibratorChanged(value);
}

void VibratorHandler::OnVibratorChanged(bool value) {
    SettingsKeys::SetVibratorState(value);
}

void VibratorHandler::Play(const std::vector<Pulse>& pulses, double busyFor, bool scheduleFirst) {
    // A request made during a running pattern is dropped, not queued.
    if (isVibrating || !_isVibratorOpen) return;
    isVibrating = true;
    plat::CallScheduler& calls = platform().calls();
    for (const Pulse& pulse : pulses) {
        if (!scheduleFirst) {
            Bridge().PlaySingleVibrate(pulse.duration, pulse.amplitude);
            continue;
        }
        // The pulse is captured by copy because the caller's list is gone when the call runs.
        calls.invoke(
            *this, "VibratePulse", pulse.at,
            [this, pulse] { Bridge().PlaySingleVibrate(pulse.duration, pulse.amplitude); },
            plat::TimeBase::Realtime);
    }
    calls.invoke(
        *this, "VibrateEnd", busyFor, [this] { isVibrating = false; }, plat::TimeBase::Realtime);
}

void VibratorHandler::SingleLightVibrate() {
    Play({{16, 90, 0.0}}, 0.016, false);
}

void VibratorHandler::SingleHeavyVibrate() {
    Play({{18, 150, 0.0}}, 0.018, false);
}

void VibratorHandler::ButtonVibrate() {
    Play({{13, 80, 0.0}}, 0.013, false);
}

void VibratorHandler::RepeatThreeTimesVibrate() {
    // The busy time of 0.25 outlasts the last pulse's start at 0.16.
    Play({{18, 150, 0.0}, {18, 150, 0.08}, {18, 150, 0.16}}, 0.25, true);
}

void VibratorHandler::VibrateWithDuration(float duration) {
    const float d = std::isfinite(duration) ? duration : 0.0f;
    const double count = d > 0.0f ? std::floor(d / 0.095f) : 0.0;
    // Capping before the cast keeps a huge count from overflowing int. A duration of 1.0 gives
    // floor(10.5) = 10 pulses, the last at 0.72.
    const int n = count > kMaxPulses ? kMaxPulses : int(count);
    std::vector<Pulse> pulses;
    pulses.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) pulses.push_back({15, 170, i * 0.08});
    // Below 0.095 the list is empty, yet the handler still counts as busy for that time.
    Play(pulses, d, true);
}

}  // namespace m3
