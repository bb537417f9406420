/*
 * Fits the launcher's camera, canvas and elements to the screen's shape, measured as height over
 * width against 1920 to 1080. The camera and the canvas use the same threshold: a taller screen
 * keeps the design width of 1080 and gains height, while the rest keep the height of 1920. The
 * canvas is set at once on enabling, the camera one frame later. FitScale just returns a factor
 * and leaves applying it to the caller.
 */
#include "launcher/ScreenAdapters.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/loop/Task.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasScaler.h"

#include <algorithm>

namespace m3::launcher {

// A 1080 by 2400 screen is taller than the design, so its design height is 2400 and the size 12;
// 1536 by 2048 keeps 1920 and gets 9.6.
float ScreenAdapterCamera_Hotfix::FitOrthographicSize(float width, float height) {
    const bool taller = height / width > kReferenceAspect;
    const float designHeight = taller ? height / (width / 1080.0F) : 1920.0F;
    return designHeight / 100.0F * 0.5F;
}

void ScreenAdapterCamera_Hotfix::onEnable() {
    if (fitted_) return;
    // Set before the task starts, so disabling and enabling again starts no second fit.
    fitted_ = true;
    startTask(FitNextFrame());
}

plat::Task ScreenAdapterCamera_Hotfix::FitNextFrame() {
    co_await plat::nextFrame();
    const auto& app = platform().app();
    _orthographicSize =
        FitOrthographicSize(static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight()));
    ResetOrthographicSize();
}

void ScreenAdapterCamera_Hotfix::ResetOrthographicSize() {
    if (auto* camera = node().getComponent<plat::Camera>()) camera->setOrthographicSize(_orthographicSize);
}

CanvasFit ScreenAdapterCanvas_Hotfix::Fit(float width, float height) {
    if (height / width > ScreenAdapterCamera_Hotfix::kReferenceAspect)
        return {{1080.0F, height / (width / 1080.0F)}, 0.0F};
    // 1536 by 2048 gives a reference of 1440 by 1920, matched on height.
    return {{width / (height / 1920.0F), 1920.0F}, 1.0F};
}

void ScreenAdapterCanvas_Hotfix::onEnable() {
    if (fitted_) return;
    fitted_ = true;
    auto* scaler = node().getComponent<plat::CanvasScaler>();
    if (scaler == nullptr) return;
    const auto& app = platform().app();
    const CanvasFit fit = Fit(static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight()));
    scaler->setReferenceResolution(fit.reference);
    scaler->setMatchWidthOrHeight(fit.match);
}

float UIFullScreen_Hotfix::FitScale(plat::Vec2 root, plat::Vec2 element) const {
    if (element.x <= 0.0F || element.y <= 0.0F) return 1.0F;
    float scale = 1.0F;
    if (IsFitHeight) {
        scale = root.y / element.y;
    } else if (IsFitWidth) {
        scale = root.x / element.x;
    } else if (IsFitHeightOrWidth) {
        // The larger ratio covers the root on both axes: an element of 1080 by 1920 in a root of
        // 1080 by 2400 grows by 1.25.
        scale = std::max(root.x / element.x, root.y / element.y);
    } else {
        return 1.0F;
    }
    if (FitOnlyTheScaleIncrease && scale <= 1.0F) return 1.0F;
    return scale;
}

void DontDestroy_Hotfix::awake() {
    if (node().parent() == nullptr) platform().scenes().dontDestroyOnLoad(node());
}

}  // namespace m3::launcher
