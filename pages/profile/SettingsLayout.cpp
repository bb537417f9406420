/*
 * Starts from the full frame and applies each missing feature as an adjustment, with the mini-game
 * case decided first and alone.
 */
#include "pages/profile/SettingsLayout.h"

namespace m3::settings_layout {

Frame Compute(bool miniGame, bool canVibrate, bool consentAvailable, float buttonsY) {
    Frame f;
    f.buttonsY = buttonsY;
    if (miniGame) {
        f.miniGame = true;
        f.size = {kWidth, kMiniGameHeight};
        f.secondRow = false;
        return f;
    }
    float height = kFullHeight;
    if (!canVibrate) {
        f.secondRow = false;
        f.buttonsY += kNoVibrationRaise;
        height = kNoVibrationHeight;
    }
    f.consentButton = consentAvailable;
    // Both adjustments add up: without vibration and consent form the height is 1436 - 50 = 1386
    // and buttonsY changes by 82 - 25 = 57.
    if (!consentAvailable) {
        f.buttonsY -= kNoConsentLower;
        height -= kNoConsentShorter;
    }
    f.size = {kWidth, height};
    return f;
}

}  // namespace m3::settings_layout
