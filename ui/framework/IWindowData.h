#pragma once

// IWindowData: the display policy a page and its window entry share: how it loads, what it hides
// or closes when it opens, its shade and sounds. The window handler reads the entry's values;
// the page's own values count only for the cache list, the back key, the shade and animation
// rows (the entry's values reach the page only with custom window arguments, CopyWindowData).
// Window layers and load states live here too, as both sides name them.

#include "core/app/ESceneType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace m3::ui {

// A window's layer; also the base of its sorting orders.
enum class EWindowType : std::int32_t {
    SceneBaseWindow = 900,
    FullScreen = 1000,
    Popup = 2000,
    AutoPopup = 3000,
    FloatTips = 4000,
    Guide = 4500,
    SingletonWidow = 5000,
    Emergency = 6000,
    Tips = 7000,
    Loading = 8000,
    Internet = 9000,
    GoldenFinger = 10000,
    Top = 20000,
};

enum class EWindowLoadState : std::int32_t { None = 0, Loading = 1, Loaded = 2 };

// True when the scene mask holds the scene.
inline bool SceneAllowed(ESceneType mask, ESceneType scene) {
    return (static_cast<std::int32_t>(scene) & ~static_cast<std::int32_t>(mask)) == 0;
}

// The 25 policy values, with the page's defaults (the window entry changes two of them).
struct IWindowData {
    bool IsShowLoading = false;
    bool IsHideAllFormerWindow = false;
    bool IsHideLastOneFormerWindow = false;
    bool IsHideSameWindowTypeWindow = true;
    bool IsDestroyAllFormerWindow = false;
    bool IsDestroyLastOneFormerWindow = false;
    std::vector<std::string> CacheAssets;  // loaded with the template on an asynchronous load
    ESceneType LoadScene = ESceneType::All;
    bool IsBlockOpenWindow = false;
    bool IsCallSystemBack = false;
    bool IsAsyncLoad = false;
    bool IsPlayLeftTopCornerInAnimation = false;
    bool IsPlayLeftTopCornerOutAnimation = false;
    bool IsPlayCommonInAnimation = false;
    bool IsPlayCommonOutAnimation = false;
    bool IsShowShade = false;
    bool IsHandleShadeClick = false;
    float ShadeAlpha = 0.85f;
    float ShadeInTime = 0.096f;   // seconds
    float ShadeOutTime = 0.096f;  // seconds
    bool IsPlayShadeInAnimation = false;
    bool IsPlayShadeOutAnimation = false;
    bool IsPlayFullScreenAudio = false;
    bool IsPlayFullScreenInAudio = false;
    bool IsPlayFullScreenOutAudio = false;
};

// Copies the values that are set (a true flag, a present list, a scene mask other than the
// start scene alone, a float above 0) from one side to the other; nothing when the flag is off.
// An unset value never clears the target's.
void CopyWindowData(const IWindowData& from, IWindowData& to, bool isUseCustomWindowArgs);

}  // namespace m3::ui
