#pragma once

// RectTransform: the rectangle of a UI object inside its parent's rectangle. Canvas units, y up,
// anchor (0, 0) is the parent's lower-left corner. The anchors pick a sub-rectangle of the parent;
// sizeDelta is how much larger this rectangle is than that; anchoredPosition places the pivot
// relative to the anchors' reference point (the anchors lerped by the pivot).
//
// The node's Transform stays the one placement the scene composes: syncPlacement() writes the
// local x and y that these values give, so world corners, raycasts and drawing agree. Every query
// here sees a parent resized a moment ago at once.
//
// The rect is cached and recomputed only when stale: a setter here, a reparent, a canvas or rect
// component coming, going or switching, or a canvas resized marks the node and everything below
// (the layout flags on Transform); a new screen size makes every rect stale. A query brings the
// stale part of the chain above up to date first, so a clean node costs nothing to ask.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

#include <array>

namespace m3::plat {

enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };

class RectTransform : public Cloneable<RectTransform> {
public:
    static constexpr uint32_t kKind = ComponentKind::RectTransform;
    using KindClass = RectTransform;
    uint32_t kinds() const override { return kKind; }

public:
    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 v) { setShape(anchorMin_, v); }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 v) { setShape(anchorMax_, v); }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 v) { setShape(pivot_, v); }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 v);  // moves this node only: the rects below keep their values
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 v) { setShape(sizeDelta_, v); }

    // Edges relative to the anchors: lower-left and upper-right.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 v);
    void setSizeWithCurrentAnchors(Axis axis, float size);

    Rect rect() const;        // in this object's own space: the pivot is the origin
    Rect parentRect() const;  // the parent's rect; zero when the parent has no RectTransform
    // World corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> worldCorners() const;
    void syncPlacement() const;  // this node's local x, y from the values above (and the chain up)
    // This node's local x, y only, from the parent's current rect; the chain above is the
    // caller's (the draw list places top-down, the screen canvas first).
    void placeSelf() const;

private:
    void setShape(Vec2& field, Vec2 v);
    void ensureRect() const;  // rect_ current, the stale ancestors first
    Rect computeRect(const RectTransform* parent) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Rect rect_;
};

}  // namespace m3::plat
