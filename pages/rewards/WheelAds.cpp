#include "pages/rewards/WheelAds.h"

namespace m3 {

namespace {

WheelAds*& installed() {
    static WheelAds* ads = nullptr;
    return ads;
}

}  // namespace

void WheelAds::Install(WheelAds* ads) {
    installed() = ads;
}

WheelAds* WheelAds::Current() {
    return installed();
}

}  // namespace m3
