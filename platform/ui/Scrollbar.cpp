/*
 * Turns a value and a size, both held in 0..1, into the handle's anchors, and a pointer position
 * back into a value. A setter that changes a field places the handle again at once; the public
 * direction is a plain field, so a new one shows only at the next placement.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

namespace {
float unit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

void Scrollbar::setValue(float v) {
    const float next = unit(v);
    if (next == value_) return;
    value_ = next;
    placeHandle();
    onValueChanged_.runGuarded(
        [this](std::string_view f) { platform().log().error("Scrollbar onValueChanged: " + std::string(f)); },
        value_);
}

void Scrollbar::setValueWithoutNotify(float v) {
    value_ = unit(v);
    placeHandle();
}

void Scrollbar::setSize(float s) {
    size_ = unit(s);
    placeHandle();
}

void Scrollbar::setHandleRect(RectTransform* h) {
    handle_ = h ? Ref<RectTransform>(*h) : Ref<RectTransform>();
    placeHandle();
}

void Scrollbar::placeHandle() {
    RectTransform* h = handle_.get();
    if (!h) return;
    float lo = value_ * (1.0f - size_);
    float hi = lo + size_;
    if (direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom) {
        // Mirrors the span: value 0.25 with size 0.2 gives 0.2..0.4, which becomes 0.6..0.8.
        const float flipped = 1.0f - hi;
        hi = 1.0f - lo;
        lo = flipped;
    }
    Vec2 amin = h->anchorMin();
    Vec2 amax = h->anchorMax();
    if (vertical()) {
        amin = {0.0f, lo};
        amax = {1.0f, hi};
    } else {
        amin = {lo, 0.0f};
        amax = {hi, 1.0f};
    }
    h->setAnchorMin(amin);
    h->setAnchorMax(amax);
}

void Scrollbar::setFromPointer(Vec2 screen) {
    if (!isInteractable()) return;
    const Rect r = screenRectOf(platform(), node());
    const float length = vertical() ? r.height : r.width;
    const float travel = length * (1.0f - size_);
    // A handle as long as its track cannot move, and its zero travel must not become a divisor;
    // the negated test also stops NaN.
    if (!(travel > 0.0f)) return;
    const float along = vertical() ? screen.y - r.y : screen.x - r.x;
    // On a bar 200 long with size 0.2, travel is 160, so a press at 100 gives (100 - 20) / 160 =
    // 0.5. Presses near the ends fall outside 0..1 and setValue clamps them.
    float t = (along - length * size_ * 0.5f) / travel;
    if (direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom)
        t = 1.0f - t;
    setValue(t);
}

}  // namespace m3::plat
