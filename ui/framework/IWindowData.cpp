/*
 * Merges one window policy into another, field by field. Two helpers decide whether a flag or a
 * float counts as set, while the asset list and the scene mask have their own tests.
 */
#include "ui/framework/IWindowData.h"

namespace m3::ui {
namespace {

// Acts as a logical or: a false source cannot switch off IsHideSameWindowTypeWindow, which is true
// by default.
void copyFlag(bool from, bool& to) {
    if (from) to = true;
}
// Serves the shade's alpha as well as its times; a source of 0 cannot make the target's shade
// transparent.
void copyTime(float from, float& to) {
    if (from > 0.0f) to = from;
}

}  // namespace

void CopyWindowData(const IWindowData& from, IWindowData& to, bool isUseCustomWindowArgs) {
    if (!isUseCustomWindowArgs) return;
    copyFlag(from.IsShowLoading, to.IsShowLoading);
    copyFlag(from.IsHideAllFormerWindow, to.IsHideAllFormerWindow);
    copyFlag(from.IsHideLastOneFormerWindow, to.IsHideLastOneFormerWindow);
    copyFlag(from.IsHideSameWindowTypeWindow, to.IsHideSameWindowTypeWindow);
    copyFlag(from.IsDestroyAllFormerWindow, to.IsDestroyAllFormerWindow);
    copyFlag(from.IsDestroyLastOneFormerWindow, to.IsDestroyLastOneFormerWindow);
    // The list is replaced whole, not joined: {a} copied over {b, c} leaves {a}.
    if (!from.CacheAssets.empty()) to.CacheAssets = from.CacheAssets;
    if (from.LoadScene != ESceneType::StartScene) to.LoadScene = from.LoadScene;
    copyFlag(from.IsBlockOpenWindow, to.IsBlockOpenWindow);
    copyFlag(from.IsAsyncLoad, to.IsAsyncLoad);
    copyFlag(from.IsCallSystemBack, to.IsCallSystemBack);
    copyFlag(from.IsPlayLeftTopCornerInAnimation, to.IsPlayLeftTopCornerInAnimation);
    copyFlag(from.IsPlayLeftTopCornerOutAnimation, to.IsPlayLeftTopCornerOutAnimation);
    copyFlag(from.IsPlayCommonInAnimation, to.IsPlayCommonInAnimation);
    copyFlag(from.IsPlayCommonOutAnimation, to.IsPlayCommonOutAnimation);
    copyFlag(from.IsShowShade, to.IsShowShade);
    copyFlag(from.IsHandleShadeClick, to.IsHandleShadeClick);
    // A source left at its defaults still writes here: 0.85 is above 0, so it replaces a target
    // alpha of 0.5.
    copyTime(from.ShadeAlpha, to.ShadeAlpha);
    copyTime(from.ShadeInTime, to.ShadeInTime);
    copyTime(from.ShadeOutTime, to.ShadeOutTime);
    copyFlag(from.IsPlayShadeInAnimation, to.IsPlayShadeInAnimation);
    copyFlag(from.IsPlayShadeOutAnimation, to.IsPlayShadeOutAnimation);
    copyFlag(from.IsPlayFullScreenAudio, to.IsPlayFullScreenAudio);
    copyFlag(from.IsPlayFullScreenInAudio, to.IsPlayFullScreenInAudio);
    copyFlag(from.IsPlayFullScreenOutAudio, to.IsPlayFullScreenOutAudio);
}

}  // namespace m3::ui
