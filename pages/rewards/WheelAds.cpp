/*
 * Holds one process-wide, unowned pointer that Install overwrites and Current reads back, null
 * until the first Install.
 */
#include "pages/rewards/WheelAds.h"

namespace m3 {

namespace {

WheelAds*& installedWheel() {
    static WheelAds* ads = nullptr;
    return ads;
}

}  // namespace

void WheelAds::Install(WheelAds* ads) {
    installedWheel() = ads;
}

WheelAds* WheelAds::Current() {
    return installedWheel();
}

}  // namespace m3
