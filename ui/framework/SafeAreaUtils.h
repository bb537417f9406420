#pragma once

// SafeAreaUtils: the part of the screen that is safe to draw in. A notched phone of Android 8.1
// or older whose screen is taller than 2.05:1 loses 80 pixels at the top; everywhere else the
// platform's safe area counts. The native screen class is asked once and kept; where it does not
// exist there is no notch.
// SafeAreaPanel: keeps its rectangle inside the safe area: its anchors run from the left edge and
// the bottom (30 pixels up on screens at least twice as tall as wide) to the safe area's right
// and top.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::plat {
class RectTransform;
class Services;
}  // namespace m3::plat

namespace m3::ui {

class SafeAreaUtils {
public:
    static constexpr const char* kScreenAdapterClass = "com.kifa.didor3.free.games.android.ScreenAdapter";

    static plat::Rect Get(plat::Services& platform);  // pixels, origin bottom-left
    static bool HasNotchInScreen(plat::Services& platform);
    static int GetAndroidVersion(plat::Services& platform);
};

class SafeAreaPanel : public plat::Cloneable<SafeAreaPanel> {
public:
    static constexpr float xScreenRate = 2.0f;

    void ApplySafeArea();

    plat::RectTransform* target = nullptr;
    bool xScreenLike = false;
    float customBottomFixedOffsetY = 30.0f;  // pixels

protected:
    void awake() override;
    void start() override;
};

}  // namespace m3::ui
