#include "platform/ui/RectTransform.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

namespace m3::plat {

namespace {
const RectTransform* parentRectTransform(const Node& node) {
    const Node* parent = node.parent();
    return parent ? parent->getComponent<RectTransform>() : nullptr;
}
}  // namespace

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vec2::scale(sizeDelta_, pivot_);
}

void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    sizeDelta_ = sizeDelta_ - offset;
    anchoredPosition_ = anchoredPosition_ + Vec2::scale(offset, Vec2{1.0f, 1.0f} - pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vec2::scale(sizeDelta_, Vec2{1.0f, 1.0f} - pivot_);
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta_ = sizeDelta_ + offset;
    anchoredPosition_ = anchoredPosition_ + Vec2::scale(offset, pivot_);
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 parentSize = parentRect().size();
    if (axis == Axis::Horizontal) {
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
}

Rect RectTransform::parentRect() const {
    if (!hasNode()) return {};
    const RectTransform* parent = parentRectTransform(node());
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Vec2 size = sizeDelta_;
    if (hasNode()) {
        if (const Canvas* canvas = node().getComponent<Canvas>(); canvas && canvas->coversScreen()) {
            size = canvas->size();  // a screen canvas is as large as the screen allows
        } else {
            const Vec2 parentSize = parentRect().size();
            size = size + Vec2::scale(parentSize, anchorMax_ - anchorMin_);
        }
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::syncPlacement() const {
    if (!hasNode()) return;
    Node& self = node();
    if (const Canvas* canvas = self.getComponent<Canvas>(); canvas && canvas->coversScreen()) {
        canvas->syncRootPlacement();
        return;
    }
    const RectTransform* parent = parentRectTransform(self);
    if (!parent) return;
    parent->syncPlacement();
    const Rect pr = parent->rect();
    const Vec2 lo = pr.min() + Vec2::scale(pr.size(), anchorMin_);
    const Vec2 hi = pr.min() + Vec2::scale(pr.size(), anchorMax_);
    const Vec2 reference = Vec2{lerp(lo.x, hi.x, pivot_.x), lerp(lo.y, hi.y, pivot_.y)};
    const Vec2 position = reference + anchoredPosition_;
    Vec3 local = self.transform().localPosition();
    local.x = position.x;
    local.y = position.y;
    self.transform().setLocalPosition(local);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    syncPlacement();
    const Rect r = rect();
    if (!hasNode()) return {};
    const Transform& t = node().transform();
    return {t.transformPoint({r.xMin(), r.yMin(), 0.0f}), t.transformPoint({r.xMin(), r.yMax(), 0.0f}),
            t.transformPoint({r.xMax(), r.yMax(), 0.0f}), t.transformPoint({r.xMax(), r.yMin(), 0.0f})};
}

}  // namespace m3::plat
