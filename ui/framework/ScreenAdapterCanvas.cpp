/*
 * Fits the canvas scaler and an orthographic camera to the screen's shape. Both take the screen
 * size in pixels, pass it through DesignSize and use its answer, so canvas and camera agree on
 * which side stays fixed and how far the other extends.
 */
#include "ui/framework/ScreenAdapterCanvas.h"

#include "core/log/LogUtil.h"

#include "platform/app/Application.h"
#include "platform/base/Services.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/CanvasScaler.h"

namespace m3::ui {
namespace {

plat::Vec2 screenOf(plat::Services& platform) {
    return {static_cast<float>(platform.app().screenWidth()),
            static_cast<float>(platform.app().screenHeight())};
}

}  // namespace

plat::Vec2 ScreenDesign::DesignSize(float screenWidth, float screenHeight, bool* fixedHeight) {
    // The fixed side keeps its design length and the other grows: 1080 x 2400 has ratio 2.22, so
    // the result is {1080, 2400}; 1536 x 2048 has 1.33, giving {1440, 1920}. Exactly 9:16 counts
    // as not tall.
    const bool tall = screenHeight / screenWidth > Ratio;
    if (fixedHeight) *fixedHeight = !tall;
    if (tall) return {Width, screenHeight / (screenWidth / Width)};
    return {screenWidth / (screenHeight / Height), Height};
}

void ScreenAdapterCanvas::start() {
    auto* scaler = node().getComponent<plat::CanvasScaler>();
    if (!scaler) {
        LogUtil::LogWarning("ScreenAdapterCanvas: " + node().name() + " has no canvas scaler");
        return;
    }
    const plat::Vec2 screen = screenOf(platform());
    bool fixedHeight = false;
    scaler->setReferenceResolution(ScreenDesign::DesignSize(screen.x, screen.y, &fixedHeight));
    // 1 matches height and 0 matches width; this must follow the side DesignSize kept, or the
    // reference resolution is scaled along the wrong axis.
    scaler->setMatchWidthOrHeight(fixedHeight ? 1.0f : 0.0f);
    scaler->apply();
}

void ScreenAdapterCamera::start() {
    startTask(Set());
}

plat::Task ScreenAdapterCamera::Set() {
    // The size is computed only after this wait, so until then ResetOrthographicSize would apply
    // whatever _orthographicSize held before.
    co_await plat::nextFrame();
    const plat::Vec2 screen = screenOf(platform());
    bool fixedHeight = false;
    const plat::Vec2 design = ScreenDesign::DesignSize(screen.x, screen.y, &fixedHeight);
    LogUtil::LogFormat("ratio = {0},screenWidth = {1},screenHeight = {2}", ScreenDesign::Ratio, screen.x,
                       screen.y);
    if (fixedHeight) LogUtil::LogFormat("fixedHeight = {0}", true);
    // Half the design height in world units: 1920 gives 9.6, 2400 gives 12.
    _orthographicSize = design.y / ScreenDesign::PixelsPerUnit * 0.5f;
    ResetOrthographicSize();
    if (LogUtil::CanShowLog()) {
        LogUtil::LogFormat("designResolutionSize = ({0}, {1}),orthographicSize = {2}", design.x, design.y,
                           _orthographicSize);
    }
}

void ScreenAdapterCamera::ResetOrthographicSize() {
    if (auto* camera = node().getComponent<plat::Camera>()) camera->setOrthographicSize(_orthographicSize);
}

}  // namespace m3::ui
