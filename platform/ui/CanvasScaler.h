#pragma once

// CanvasScaler: sets its root canvas's scale factor from the screen size against a reference
// resolution: factor = 2 ^ lerp(log2(W / refW), log2(H / refH), match). Applied on enable and in
// every canvas phase, so a resized screen is followed.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::plat {

class CanvasScaler : public Cloneable<CanvasScaler> {
public:
    static constexpr uint32_t kKind = ComponentKind::CanvasScaler;
    using KindClass = CanvasScaler;
    uint32_t kinds() const override { return kKind; }

public:
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r) {
        if (r.x > 0.0f && r.y > 0.0f) referenceResolution_ = r;
    }
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match) { match_ = match; }

    static float scaleFor(Vec2 screen, Vec2 reference, float match);
    void apply();  // writes the factor into the canvas on this node (if it is a root canvas)

protected:
    void onEnable() override { apply(); }

private:
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
};

}  // namespace m3::plat
