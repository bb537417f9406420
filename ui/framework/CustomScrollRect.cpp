#include "ui/framework/CustomScrollRect.h"

#include <cmath>
#include <limits>

namespace m3 {

namespace {
// Zero within 1e-6 relative or 8 times the smallest float: for a comparison with 0 only the
// absolute bound counts.
bool nearZero(float v) {
    return std::fabs(v) < std::numeric_limits<float>::denorm_min() * 8.0f;
}
}  // namespace

void CustomScrollRect::ManuallyChangeContentAnchoredPosition(plat::Vec2 offset) {
    plat::RectTransform* c = content();
    if (!c) return;
    c->setAnchoredPosition(c->anchoredPosition() + offset);
    // The drag places the content at start + (pointer - pointer start): a start pointer moved
    // back by offset keeps the content where it was put.
    pointerStartLocal_ = pointerStartLocal_ - offset;
}

void CustomScrollRect::setContentAnchoredPosition(plat::Vec2 position) {
    plat::RectTransform* c = content();
    if (!c) return;
    const plat::Vec2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (nearZero(contentDelta_.x) && nearZero(contentDelta_.y)) lastAnchoredPosition_ = current;
    const plat::Vec2 step = position - current;
    const bool moves = step.x * step.x + step.y * step.y >= 1e-10f;
    const plat::Vec2 after = moves ? position : current;
    // The delta is known before the move, so value-changed listeners read this change's delta.
    contentDelta_ = after - lastAnchoredPosition_;
    lastAnchoredPosition_ = after;
    if (moves) ScrollRect::setContentAnchoredPosition(position);
}

}  // namespace m3
