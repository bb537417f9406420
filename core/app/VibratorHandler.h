#pragma once

// VibratorHandler: fixed haptic patterns behind one stored switch ("VibratorState"). A pattern
// starts only when none is running and the switch is on; its pulses and the end of its busy time
// are delayed calls on real time, so a paused game does not hold them. Calls made while busy or
// switched off are dropped, not queued.
//
// A component on the application object's object; main thread only.

#include "core/app/Vibrator.h"

#include "platform/scene/Component.h"

#include <memory>
#include <utility>
#include <vector>

namespace m3 {

class VibratorHandler : public plat::Component {
public:
    static constexpr int kMaxPulses = 10000;  // a train longer than this is cut

    bool CanVibrator();
    bool IsVibratorOpen() const { return _isVibratorOpen; }
    void IsVibratorOpen(bool value);
    virtual void OnVibratorChanged(bool value);  // stores "VibratorState"

    void SingleLightVibrate();                 // 16 ms at 90
    void SingleHeavyVibrate();                 // 18 ms at 150
    void ButtonVibrate();                      // 13 ms at 80
    void RepeatThreeTimesVibrate();            // 18 ms at 150 at 0, 0.08 and 0.16 s; busy 0.25 s
    void VibrateWithDuration(float duration);  // 15 ms at 170 every 0.08 s, floor(d / 0.095) pulses; busy d

    bool IsVibrating() const { return isVibrating; }
    virtual void LogOut() {}

protected:
    void awake() override;

private:
    struct Pulse {
        int duration;
        int amplitude;
        double at;
    };
    void Play(const std::vector<Pulse>& pulses, double busyFor, bool scheduleFirst);
    Vibrator& Bridge();

    bool _isVibratorOpen = true;
    bool isVibrating = false;
    std::unique_ptr<Vibrator> vibrator_;
};

}  // namespace m3
