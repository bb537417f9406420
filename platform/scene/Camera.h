#pragma once

// Camera: an orthographic camera. The main camera is the first active, enabled camera tagged
// "MainCamera" (roots in order, depth-first; the active scene before the kept one), looked up again
// only after the tree, an active or enabled flag or a tag changed. Without one,
// the view is the fitted default: centre (0, 0), orthographic size 9.6 (a 1920-unit-high design).
//
// CameraView is the value a frame projects with: screen pixels, origin bottom-left, y up.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Material.h"

#include <memory>

namespace m3::plat {

class Services;

struct CameraView {
    Vec2 center;                    // world
    float orthographicSize = 9.6f;  // half the view height, world units
    float screenWidth = 1080.0f;    // pixels
    float screenHeight = 1920.0f;

    float pixelsPerUnit() const { return screenHeight / (2.0f * orthographicSize); }
    Vec2 worldToScreen(Vec3 world) const {
        const float k = pixelsPerUnit();
        return {(world.x - center.x) * k + screenWidth * 0.5f,
                (world.y - center.y) * k + screenHeight * 0.5f};
    }
    Vec3 screenToWorld(Vec2 screen) const {
        const float k = pixelsPerUnit();
        return {(screen.x - screenWidth * 0.5f) / k + center.x,
                (screen.y - screenHeight * 0.5f) / k + center.y, 0.0f};
    }
};

class Camera : public Cloneable<Camera> {
public:
    static constexpr uint32_t kKind = ComponentKind::Camera;
    using KindClass = Camera;
    uint32_t kinds() const override { return kKind; }

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) {
        if (size > 0.0f && size != orthographicSize_) {
            orthographicSize_ = size;
            noteChange();
        }
    }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color) { backgroundColor_ = color; }

    // Where the camera renders when not to the screen; the front end draws only the main camera.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }

    static Camera* main(Services& platform);
    static CameraView mainView(Services& platform);  // the main camera's view, or the default one

private:
    float orthographicSize_ = 9.6f;
    Color backgroundColor_{0.0f, 0.0f, 0.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace m3::plat
