/*
 * Works out the drawable rectangle in pixels and turns it into anchors for a panel. The native
 * screen adapter is consulted first for a notch; without one the platform's own safe area is used.
 * The panel measures and sets its anchors in awake, then clears its offsets in start.
 */
#include "ui/framework/SafeAreaUtils.h"

#include "core/log/LogUtil.h"

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/device/NativeBridge.h"
#include "platform/device/SystemInfo.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace m3::ui {
namespace {

// Created on first use and then shared by later calls; as long as it is empty, each call tries
// again.
plat::NativeObject& screenAdapter(plat::Services& platform) {
    static plat::NativeObject adapter;
    if (!adapter) {
        adapter = platform.bridge().newObject(SafeAreaUtils::kScreenAdapterClass).as<plat::NativeObject>();
        platform.log().info("SafeAreaUtils--Set _ajoCurrentActivity");
    }
    return adapter;
}

}  // namespace

int SafeAreaUtils::GetAndroidVersion(plat::Services& platform) {
    return platform.bridge().call(screenAdapter(platform), "GetAndroidVersion").as<int32_t>(0);
}

bool SafeAreaUtils::HasNotchInScreen(plat::Services& platform) {
    // No native class: an unknown version counts as new, so no notch.
    const plat::NativeAnswer version = platform.bridge().call(screenAdapter(platform), "GetAndroidVersion");
    // API level 27 is Android 8.1. A failed call also ends here, before the second native
    // question.
    if (!version.ok() || version.as<int32_t>(0) > 27) return false;
    const bool notch = platform.bridge().call(screenAdapter(platform), "GetHasNotchInScreen").as<bool>(false);
    const float ratio =
        static_cast<float>(platform.app().screenHeight()) / static_cast<float>(platform.app().screenWidth());
    // 2280 x 1080 gives 2.11 and passes; 2160 x 1080 gives 2.0 and does not, even if a notch is
    // reported.
    const bool fullScreen = ratio > 2.05f;
    LogUtil::LogFormat("safe area has notch in screen: {0}, display full screen: {1} {2}/2.05", notch,
                       fullScreen, ratio);
    return notch && fullScreen;
}

plat::Rect SafeAreaUtils::Get(plat::Services& platform) {
    if (HasNotchInScreen(platform)) {
        return {0.0f, 0.0f, static_cast<float>(platform.app().screenWidth()),
                static_cast<float>(platform.app().screenHeight()) - 80.0f};
    }
    return platform.systemInfo().safeArea;
}

void SafeAreaPanel::awake() {
    target = node().getComponent<plat::RectTransform>();
    const int w = platform().app().screenWidth();
    const int h = platform().app().screenHeight();
    // Whole-number division, matching the whole-number rate: 2340 / 1080 gives 2 and counts, 1920
    // / 1080 gives 1 and does not. The test for w comes first to avoid dividing by zero.
    xScreenLike = w > 0 && static_cast<float>(h / w) >= xScreenRate;
    ApplySafeArea();
}

void SafeAreaPanel::start() {
    if (!target) return;
    // With both offsets at zero the rectangle coincides with its anchors; any offset left from the
    // layout would push it off the safe area.
    target->setOffsetMin({0.0f, 0.0f});
    target->setOffsetMax({0.0f, 0.0f});
}

void SafeAreaPanel::ApplySafeArea() {
    if (!target) return;
    const plat::Rect safe = SafeAreaUtils::Get(platform());
    const float w = static_cast<float>(platform().app().screenWidth());
    const float h = static_cast<float>(platform().app().screenHeight());
    const float bottom = xScreenLike ? customBottomFixedOffsetY : 0.0f;
    // Anchors are fractions of the screen. On a notched 1080 x 2280 screen the bottom is 30 / 2280
    // = 0.013 and the top 2200 / 2280 = 0.965.
    target->setAnchorMin({0.0f, bottom / h});
    target->setAnchorMax({(safe.x + safe.width) / w, (safe.y + safe.height) / h});
    LogUtil::LogFormat("safe area applied: x={0}, y={1}, w={2}, h={3} on full extents w={4}, h={5}", 0, 0,
                       safe.width, safe.height, w, h);
}

}  // namespace m3::ui
