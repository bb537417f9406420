/*
 * Derives a node's rectangle and its local x and y from the anchors, pivot, size and anchored
 * position, on demand. Setters store the value and mark the node's Transform dirty; a query then
 * goes through ensureRect, which refreshes stale ancestors before the node itself. Placement is a
 * second step on top of current rects: syncPlacement starts at the top of the unbroken chain of
 * RectTransforms and placeSelf writes one node. computeRect and placeSelf read the parent's cached
 * rect_ directly, so a parent has to be current before its children.
 */
#include "platform/ui/RectTransform.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace m3::plat {

namespace {
const RectTransform* parentRectTransform(const Node& node) {
    const Node* parent = node.parent();
    return parent ? parent->getComponent<RectTransform>() : nullptr;
}

// Stale for either of two reasons: the node's layout was marked dirty, or its rect was computed
// under another epoch. A changed epoch makes all rects stale at once without visiting the nodes.
bool staleRect(const Node& node, std::uint64_t epoch) {
    const Transform& t = node.transform();
    return t.layoutDirty() || t.layoutEpoch() != epoch;
}

const Canvas* screenCanvasOn(const Node& node) {
    const Canvas* canvas = node.getComponent<Canvas>();
    return canvas && canvas->coversScreen() ? canvas : nullptr;
}
}  // namespace

void RectTransform::setShape(Vec2& field, Vec2 v) {
    if (field == v) return;
    field = v;
    if (!hasNode()) return;
    node().transform().markLayoutDirty();  // every rect below may follow this one
    notePlacementChange();
}

// Marks the placement only, because computeRect does not read anchoredPosition_.
void RectTransform::setAnchoredPosition(Vec2 v) {
    if (anchoredPosition_ == v) return;
    anchoredPosition_ = v;
    if (!hasNode()) return;
    node().transform().markPlacementDirty();
    notePlacementChange();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vec2::scale(sizeDelta_, pivot_);
}

// Moves the lower-left edges and leaves offsetMax as it was. With pivot 0.5, sizeDelta 100 and
// anchored position 0 on an axis, offsetMin is -50; setting -30 gives offset 20, size 80 and
// position 10, so the edges become 10 - 40 = -30 and 10 + 40 = 50.
void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    setShape(sizeDelta_, sizeDelta_ - offset);
    setAnchoredPosition(anchoredPosition_ + Vec2::scale(offset, Vec2{1.0f, 1.0f} - pivot_));
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vec2::scale(sizeDelta_, Vec2{1.0f, 1.0f} - pivot_);
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    setShape(sizeDelta_, sizeDelta_ + offset);
    setAnchoredPosition(anchoredPosition_ + Vec2::scale(offset, pivot_));
}

// Solves computeRect for sizeDelta: with a parent 800 wide and anchors 0 to 1, asking for 600
// stores 600 - 800 = -200.
void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 parentSize = parentRect().size();
    Vec2 sd = sizeDelta_;
    if (axis == Axis::Horizontal) {
        sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    setShape(sizeDelta_, sd);
}

Rect RectTransform::parentRect() const {
    if (!hasNode()) return {};
    const RectTransform* parent = parentRectTransform(node());
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::computeRect(const RectTransform* parent) const {
    Vec2 size = sizeDelta_;
    if (const Canvas* canvas = screenCanvasOn(node())) {
        size = canvas->size();  // a screen canvas is as large as the screen allows
    } else {
        const Vec2 parentSize = parent ? parent->rect_.size() : Vec2{};
        size = size + Vec2::scale(parentSize, anchorMax_ - anchorMin_);
    }
    // The origin is the pivot: a size of 200 by 100 with pivot 0.5 gives x = -100 and y = -50.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ensureRect() const {
    const Node& self = node();
    const std::uint64_t epoch = platform().scenes().layoutEpoch();
    if (!staleRect(self, epoch)) return;
    const Node* above = self.parent();
    if (!above || !staleRect(*above, epoch)) {  // the common case: the parent is current
        rect_ = computeRect(parentRectTransform(self));
        self.transform().markRectClean(epoch);
        return;
    }
    // The stale chain, this node first; the node above its top is current (clean nodes have
    // clean ancestors), so one pass down brings it all up to date.
    std::vector<const Node*> chain;
    for (const Node* n = &self; n && staleRect(*n, epoch); n = n->parent()) chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& n = **it;
        if (const RectTransform* rt = n.getComponent<RectTransform>())
            rt->rect_ = rt->computeRect(parentRectTransform(n));
        // Nodes without a RectTransform are marked too, or they would stay stale and break the
        // rule that clean nodes have clean ancestors.
        n.transform().markRectClean(epoch);
    }
}

Rect RectTransform::rect() const {
    // Without a node there is no parent to stretch over, so sizeDelta_ is the whole size.
    if (!hasNode()) return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
    ensureRect();
    return rect_;
}

void RectTransform::placeSelf() const {
    if (!hasNode()) return;
    ensureRect();
    Node& self = node();
    Transform& t = self.transform();
    if (!t.placementDirty()) return;
    const RectTransform* parent = parentRectTransform(self);
    if (!parent || screenCanvasOn(self)) {  // nothing to place in, or the camera places it
        t.markPlaced();
        return;
    }
    const Rect pr = parent->rect_;  // current: ensureRect brought the chain above up to date
    const Vec2 lo = pr.min() + Vec2::scale(pr.size(), anchorMin_);
    const Vec2 hi = pr.min() + Vec2::scale(pr.size(), anchorMax_);
    // Per axis, in a parent spanning -400 to 400, anchors 0.25 and 0.75 give lo = -200 and hi =
    // 200; pivot 0 picks -200, and an anchored position of 10 then puts the pivot at -190.
    const Vec2 reference = Vec2{lerp(lo.x, hi.x, pivot_.x), lerp(lo.y, hi.y, pivot_.y)};
    const Vec2 position = reference + anchoredPosition_;
    t.placeFromLayout(position.x, position.y);
}

void RectTransform::syncPlacement() const {
    if (!hasNode()) return;
    // The rects above first, up to one whose parent has none (a screen canvas on the camera's
    // plane); by recursion, so a frame that asks for placements allocates nothing.
    if (const RectTransform* parent = parentRectTransform(node())) parent->syncPlacement();
    if (const Canvas* canvas = screenCanvasOn(node())) {
        ensureRect();
        canvas->syncRootPlacement();
    } else {
        placeSelf();
    }
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    // transformPoint works from the Transform, which may not hold the latest x and y until this
    // call.
    syncPlacement();
    const Rect r = rect();
    if (!hasNode()) return {};
    const Transform& t = node().transform();
    return {t.transformPoint({r.xMin(), r.yMin(), 0.0f}), t.transformPoint({r.xMin(), r.yMax(), 0.0f}),
            t.transformPoint({r.xMax(), r.yMax(), 0.0f}), t.transformPoint({r.xMax(), r.yMin(), 0.0f})};
}

}  // namespace m3::plat
