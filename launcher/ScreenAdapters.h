#pragma once

// The launcher's screen adaptation against the portrait design size of 1080 by 1920: the camera's
// orthographic size, the canvas scaler's reference and match, an element's cover scale, and a
// component that only keeps its object across scene changes. Each acts once, when first enabled.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::launcher {

struct CanvasFit {
    plat::Vec2 reference;
    float match = 0.0F;  // 0 width, 1 height
};

class ScreenAdapterCamera_Hotfix : public plat::Component {
public:
    static constexpr float kReferenceAspect = 1920.0F / 1080.0F;
    // Half the design height in world units (100 pixels a unit).
    static float FitOrthographicSize(float width, float height);
    void ResetOrthographicSize();
    float OrthographicSize() const { return _orthographicSize; }

protected:
    void onEnable() override;

private:
    plat::Task FitNextFrame();
    float _orthographicSize = 0.0F;
    bool fitted_ = false;
};

class ScreenAdapterCanvas_Hotfix : public plat::Component {
public:
    static CanvasFit Fit(float width, float height);

protected:
    void onEnable() override;

private:
    bool fitted_ = false;
};

class UIFullScreen_Hotfix : public plat::Component {
public:
    bool FitOnlyTheScaleIncrease = true;
    bool IsFitHeight = false;
    bool IsFitWidth = false;
    bool IsFitHeightOrWidth = true;

    // The factor the first set flag chooses; 1 with none set, or when only growth is allowed and
    // the factor is not above 1.
    float FitScale(plat::Vec2 rootSize, plat::Vec2 elementSize) const;
};

class DontDestroy_Hotfix : public plat::Component {
protected:
    void awake() override;
};

}  // namespace m3::launcher
