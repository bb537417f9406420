/*
 * Enabling creates the image and publishes it to both the materials and the camera, and disabling
 * undoes this. screenCopyRT is also the sign that there is something to undo: without a camera it
 * stays null and onDisable returns at once.
 */
#include "ui/effects/ScreenGrab.h"

#include "platform/Platform.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

namespace m3 {

namespace {
constexpr const char* kGlobal = "_BackgroundTexture";
}  // namespace

void ScreenGrab::onEnable() {
    plat::Camera* camera = node().getComponent<plat::Camera>();
    if (!camera) return;
    cam = plat::Ref<plat::Camera>(*camera);
    screenCopyRT = std::make_shared<plat::RenderTexture>();
    screenCopyRT->width = platform().app().screenWidth();
    screenCopyRT->height = platform().app().screenHeight();
    screenCopyRT->depthBits = 16;
    platform().ui().graphics().setGlobalTexture(kGlobal, screenCopyRT);
    camera->setTargetTexture(screenCopyRT);
}

void ScreenGrab::onDisable() {
    if (!screenCopyRT) return;
    plat::GraphicsSettings& graphics = platform().ui().graphics();
    // Another instance may have published its own image since, and the comparison keeps that one
    // in place.
    if (graphics.globalTexture(kGlobal) == screenCopyRT) graphics.setGlobalTexture(kGlobal, nullptr);
    if (plat::Camera* camera = cam.get(); camera && camera->targetTexture() == screenCopyRT)
        camera->setTargetTexture(nullptr);
    screenCopyRT->release();
    screenCopyRT.reset();
}

}  // namespace m3
