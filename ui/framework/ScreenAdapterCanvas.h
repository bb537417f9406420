#pragma once

// ScreenAdapterCanvas: when it starts, sets the canvas scaler on its object for the 1080 x 1920
// design at the screen's own aspect: screens taller than 9:16 match the width, the others the
// height, so the scale factor is W / 1080 or H / 1920. ScreenAdapterCamera fits an orthographic
// camera to the same rule (100 pixels a world unit), one frame after it starts.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace m3::ui {

struct ScreenDesign {
    static constexpr float Width = 1080.0f;
    static constexpr float Height = 1920.0f;
    static constexpr float Ratio = 1920.0f / 1080.0f;  // height over width
    static constexpr float PixelsPerUnit = 100.0f;

    // The design extended to the screen's aspect, and whether the height decides.
    static plat::Vec2 DesignSize(float screenWidth, float screenHeight, bool* fixedHeight = nullptr);
};

class ScreenAdapterCanvas : public plat::Cloneable<ScreenAdapterCanvas> {
protected:
    void start() override;
};

class ScreenAdapterCamera : public plat::Cloneable<ScreenAdapterCamera> {
public:
    void ResetOrthographicSize();
    float _orthographicSize = 0.0f;  // the fitted size

protected:
    void start() override;

private:
    plat::Task Set();
};

}  // namespace m3::ui
