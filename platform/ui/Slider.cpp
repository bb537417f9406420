#include "platform/ui/Slider.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    float c = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    if (wholeNumbers) c = std::round(c);
    return c;
}

void Slider::setValue(float v) {
    const float next = clampValue(v);
    if (next == value_) return;
    value_ = next;
    onValueChanged_.runGuarded(
        [this](std::string_view failure) {
            platform().log().error("Slider onValueChanged: " + std::string(failure));
        },
        value_);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::setFromPointer(Vec2 screen) {
    if (!isInteractable()) return;
    const Rect r = screenRectOf(platform(), node());
    if (!(r.width > 0.0f)) return;
    const float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

}  // namespace m3::plat
