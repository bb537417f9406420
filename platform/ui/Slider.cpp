/*
 * Keeps a clamped value and shows it through the fill rect, either as an image's fill amount or as
 * anchors. Pointer positions become a fraction of the rect and then a value passed to setValue, so
 * they clamp, round and notify as a call from code does. The range fields and wholeNumbers are
 * public, and changing them alone touches neither value_ nor the fill.
 */
#include "platform/ui/Slider.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

float Slider::clampValue(float v) const {
    // A range may run backwards: minValue 10 with maxValue 0 clamps to 0..10, as std::clamp needs
    // its bounds in order. NaN becomes the lower bound.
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
    placeFill();
    onValueChanged_.runGuarded(
        [this](std::string_view failure) {
            platform().log().error("Slider onValueChanged: " + std::string(failure));
        },
        value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    placeFill();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. A backward range still works: 7.5 between 10 and 0 is
    // -2.5 / -10 = 0.25.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::setDirection(SliderDirection d) {
    direction_ = d;
    placeFill();
}

void Slider::setFillRect(RectTransform* fill) {
    fill_ = fill ? Ref<RectTransform>(*fill) : Ref<RectTransform>();
    placeFill();
}

void Slider::placeFill() {
    RectTransform* fill = fill_.get();
    if (!fill) return;
    const float n = normalizedValue();
    const float t = std::isnan(n) ? 0.0f : std::clamp(n, 0.0f, 1.0f);  // a range with no finite width
    Vec2 amin{0.0f, 0.0f};
    Vec2 amax{1.0f, 1.0f};
    Image* image = fill->node().getComponent<Image>();
    if (image != nullptr && image->type() == ImageType::Filled) {
        // The anchors keep the full area in this case, so the value is not applied twice.
        image->setFillAmount(t);
    } else {
        // At t 0.25 a reversed fill spans 0.75..1, any other 0..0.25.
        const bool reversed =
            direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
        float& lo = vertical() ? amin.y : amin.x;
        float& hi = vertical() ? amax.y : amax.x;
        if (reversed) {
            lo = 1.0f - t;
        } else {
            hi = t;
        }
    }
    fill->setAnchorMin(amin);
    fill->setAnchorMax(amax);
}

void Slider::setFromPointer(Vec2 screen) {
    if (!isInteractable()) return;
    const Rect r = screenRectOf(platform(), node());
    const float length = vertical() ? r.height : r.width;
    if (!(length > 0.0f)) return;
    const float along = vertical() ? screen.y - r.y : screen.x - r.x;
    float t = std::clamp(along / length, 0.0f, 1.0f);
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom)
        t = 1.0f - t;
    // From 10 to 20, t 0.25 gives 12.5, which setValue rounds to 13 when wholeNumbers is set.
    setValue(minValue + (maxValue - minValue) * t);
}

}  // namespace m3::plat
