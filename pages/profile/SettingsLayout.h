#pragma once

// The settings frame by channel and device: the mini-game channel keeps only the head, the first
// switch row and the user id; elsewhere a device without vibration folds the notification switch
// into the first row (82 higher, 1436 high) and a missing consent form takes 50 off the height and
// lowers the button row by 25.

#include "platform/base/Math.h"

namespace m3::settings_layout {

inline constexpr float kWidth = 1028.0f;
inline constexpr float kMiniGameHeight = 940.0f;
inline constexpr float kFullHeight = 1600.0f;
inline constexpr float kNoVibrationHeight = 1436.0f;
inline constexpr float kNoVibrationRaise = 82.0f;
inline constexpr float kNoConsentLower = 25.0f;
inline constexpr float kNoConsentShorter = 50.0f;
inline constexpr plat::Vec3 kMiniGameSwitchRow{0.0f, -170.0f, 0.0f};
inline constexpr plat::Vec3 kMiniGameUserId{0.0f, -320.0f, 0.0f};

struct Frame {
    plat::Vec2 size;
    float buttonsY = 0.0f;
    bool miniGame = false;
    bool secondRow = true;  // the notification and vibration row
    bool consentButton = false;
};

Frame Compute(bool miniGame, bool canVibrate, bool consentAvailable, float buttonsY);

}  // namespace m3::settings_layout
