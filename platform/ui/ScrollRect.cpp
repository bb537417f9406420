/*
 * Turns drags, wheel steps, gliding and scrollbar moves into anchored positions for the content.
 * Each source works out a wanted position, asks offsetToBounds for a correction where the movement
 * type calls for one, and hands the result to setContentAnchoredPosition, which updates the bars
 * and then notifies listeners. Drag handlers only track the pointer; lateUpdate measures the
 * velocity while dragging and does the spring and the glide afterwards. Bars are written without
 * notifying, so a bar that scrolls the content does not trigger itself again.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return hasNode() ? node().getComponent<RectTransform>() : nullptr;
}

// World units per canvas unit times pixels per world unit: a scale of 0.02 at 100 pixels per unit
// gives 2, so a 30 pixel drag moves the content by 15. Anything not above zero becomes 1, since
// callers divide by the result.
float ScrollRect::canvasScale() const {
    const RectTransform* v = viewport();
    if (!v) return 1.0f;
    const float k = v->node().transform().lossyScale().x * Camera::mainView(platform()).pixelsPerUnit();
    return k > 0.0f ? k : 1.0f;
}

// Returns the move to add to position, not a plain distance. It is found by really placing the
// content there, measuring its corners in the viewport's space and putting it back; both syncs are
// needed so that the Transform matches first the trial and then the saved position. The setter is
// called directly, so no listener hears of the trial.
Vec2 ScrollRect::offsetToBounds(Vec2 position) const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    const Vec2 saved = c->anchoredPosition();
    c->setAnchoredPosition(position);
    c->syncPlacement();
    // Content corners in the viewport's space.
    const auto corners = c->worldCorners();
    const Vec3 lo = v->node().transform().inverseTransformPoint(corners[0]);
    const Vec3 hi = v->node().transform().inverseTransformPoint(corners[2]);
    c->setAnchoredPosition(saved);
    c->syncPlacement();
    const Rect vr = v->rect();
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        if (cmax - cmin <= vmax - vmin) return vmax - cmax;  // smaller than the view: top / right edge kept
        // With a view of 0 to 100, content at 20 to 320 gives -20 here, and content at -250 to 50
        // gives 50 on the next line.
        if (cmin > vmin) return vmin - cmin;
        if (cmax < vmax) return vmax - cmax;
        return 0.0f;
    };
    Vec2 o{axis(lo.x, hi.x, vr.xMin(), vr.xMax()), axis(lo.y, hi.y, vr.yMin(), vr.yMax())};
    if (lo.x <= hi.x && hi.x - lo.x <= vr.width) o.x = vr.xMin() - lo.x;  // small content sits left
    if (!horizontal) o.x = 0.0f;
    if (!vertical) o.y = 0.0f;
    return o;
}

void ScrollRect::setContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    // lateUpdate calls this on every frame that is not a drag, so without this return listeners
    // would be called while nothing moves.
    if (position == c->anchoredPosition()) return;
    c->setAnchoredPosition(position);
    updateScrollbars();
    onValueChanged_.runGuarded(
        [this](std::string_view f) {
            platform().log().error("ScrollRect onValueChanged: " + std::string(f));
        },
        normalizedPosition());
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    // Pressing on gliding content stops it before any drag begins.
    velocity_ = {};
}

void ScrollRect::onBeginDrag(PointerEventData& data) {
    if (!content_.alive()) return;
    dragging_ = true;
    pointerStartLocal_ = data.position * (1.0f / canvasScale());
    contentStartPosition_ = content_->anchoredPosition();
    previousPosition_ = contentStartPosition_;
}

void ScrollRect::onDrag(PointerEventData& data) {
    if (!dragging_ || !content_.alive()) return;
    const Vec2 pointer = data.position * (1.0f / canvasScale());
    // Measured from the start of the drag rather than from the last event, so the elastic
    // resistance below is applied once to the full distance and does not build up from event to
    // event.
    Vec2 position = contentStartPosition_ + (pointer - pointerStartLocal_);
    const Vec2 offset = offsetToBounds(position);
    if (movementType == MovementType::Clamped) position = position + offset;
    // Content pulled 40 past its edge has an offset of -40 and is shown 20 past it.
    if (movementType == MovementType::Elastic) position = position + offset * 0.5f;  // resists past the edge
    setContentAnchoredPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) {
    // velocity_ is kept, and lateUpdate glides on with it.
    dragging_ = false;
}

void ScrollRect::onScroll(PointerEventData& data) {
    if (!content_.alive()) return;
    Vec2 delta = data.scrollDelta;
    delta.y = -delta.y;  // the wheel turned away from the user brings the earlier part of the list in
    if (vertical && !horizontal) {
        // A list that scrolls only vertically also follows a sideways wheel when that is the
        // stronger motion: (3, -1) becomes (0, 3).
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    Vec2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position = position + offsetToBounds(position);
    setContentAnchoredPosition(position);
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const float dt = static_cast<float>(platform().time().unscaledDeltaTime());
    // Written this way round to turn away NaN as well as zero; the velocity below divides by dt.
    if (!(dt > 0.0f)) return;
    Vec2 position = c->anchoredPosition();
    if (dragging_) {
        if (inertia) {
            const Vec2 v = (position - previousPosition_) * (1.0f / dt);
            // Blends towards the newest speed to smooth out uneven frames: a dt of 0.02 takes a
            // fifth of the way, and 0.1 or more takes the new value whole.
            velocity_ = Vec2::lerp(velocity_, v, std::min(1.0f, dt * 10.0f));
        }
        previousPosition_ = position;
        return;
    }
    const Vec2 offset = offsetToBounds(position);
    if (movementType == MovementType::Elastic && (offset.x != 0.0f || offset.y != 0.0f)) {
        // With elasticity 0.1 and dt 0.02, k is 0.2, so an offset of 50 shrinks to 40 in this
        // frame. The upper limit of 1 prevents overshooting the edge on a long frame, and the
        // floor under elasticity prevents division by zero.
        const float k = std::min(1.0f, dt / std::max(elasticity, 0.0001f));
        position = position + offset * k;
        velocity_ = {};
    } else if (inertia && (velocity_.x != 0.0f || velocity_.y != 0.0f)) {
        // The power makes the slowing independent of the frame rate: at 0.135, one second leaves
        // 13.5 percent of the speed however many frames it took.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (velocity_.length() < 1.0f) velocity_ = {};
        position = position + velocity_ * dt;
        if (movementType == MovementType::Clamped) {
            const Vec2 o = offsetToBounds(position);
            position = position + o;
            // Only the axis that met an edge stops; the other keeps gliding.
            if (o.x != 0.0f) velocity_.x = 0.0f;
            if (o.y != 0.0f) velocity_.y = 0.0f;
        }
    } else {
        velocity_ = {};
    }
    setContentAnchoredPosition(position);
    previousPosition_ = position;
    updateScrollbars();  // the content may have grown or shrunk
}

void ScrollRect::listen(Scrollbar* bar, bool on, int axis) {
    if (!bar) return;
    auto d = Delegate<float>::bind(*this, axis == 0 ? "horizontalScrollbar" : "verticalScrollbar",
                                   [this, axis](float v) {
                                       Vec2 p = normalizedPosition();
                                       (axis == 0 ? p.x : p.y) = v;
                                       setNormalizedPosition(p);
                                   });
    // Removing before adding keeps a repeated enable from listening twice. The delegate is built
    // anew on each call, so its object and name have to stay the same for remove to find the
    // earlier one.
    bar->onValueChanged().remove(d);
    if (on) bar->onValueChanged().add(d);
}

void ScrollRect::setHorizontalScrollbar(Scrollbar* bar) {
    // The old bar has to be released before the reference is overwritten. While this component is
    // inactive the new bar is only stored, and onEnable starts listening to it.
    listen(horizontalBar_.get(), false, 0);
    horizontalBar_ = bar ? Ref<Scrollbar>(*bar) : Ref<Scrollbar>();
    if (isActiveAndEnabled()) listen(bar, true, 0);
    updateScrollbars();
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar) {
    listen(verticalBar_.get(), false, 1);
    verticalBar_ = bar ? Ref<Scrollbar>(*bar) : Ref<Scrollbar>();
    if (isActiveAndEnabled()) listen(bar, true, 1);
    updateScrollbars();
}

void ScrollRect::onEnable() {
    listen(horizontalBar_.get(), true, 0);
    listen(verticalBar_.get(), true, 1);
}

void ScrollRect::onDisable() {
    listen(horizontalBar_.get(), false, 0);
    listen(verticalBar_.get(), false, 1);
}

void ScrollRect::updateScrollbars() {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    const Vec2 p = normalizedPosition();
    auto share = [](float view, float content) {
        // A view of 200 over content of 800 gives 0.25; content that fits gives a full bar.
        return content > view && content > 0.0f ? view / content : 1.0f;
    };
    if (Scrollbar* h = horizontalBar_.get()) {
        h->setSize(share(v->rect().width, c->rect().width));
        h->setValueWithoutNotify(p.x);
    }
    if (Scrollbar* b = verticalBar_.get()) {
        b->setSize(share(v->rect().height, c->rect().height));
        b->setValueWithoutNotify(p.y);
    }
}

// How far the content's lower-left corner lies before the viewport's, as a part of the surplus
// size. With content 800 and view 200 wide the range is 600, and a corner at -150 from the view's
// edge gives 0.25. An axis without surplus gives 0. The result is not clamped, so content
// stretched past an edge reads below 0 or above 1.
Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    const Rect cr = c->rect();
    const Rect vr = v->rect();
    const float rangeX = cr.width - vr.width;
    const float rangeY = cr.height - vr.height;
    c->syncPlacement();
    const auto corners = c->worldCorners();
    const Vec3 lo = v->node().transform().inverseTransformPoint(corners[0]);
    const float nx = rangeX > 0.0f ? (vr.xMin() - lo.x) / rangeX : 0.0f;
    const float ny = rangeY > 0.0f ? (vr.yMin() - lo.y) / rangeY : 0.0f;
    return {nx, ny};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    const Vec2 now = normalizedPosition();
    const float rangeX = std::max(0.0f, c->rect().width - v->rect().width);
    const float rangeY = std::max(0.0f, c->rect().height - v->rect().height);
    // Subtracted because a higher value means the content moves left or down: from 0.25 to 0.5
    // over a range of 600, x falls by 150. An axis with no range stays where it is.
    setContentAnchoredPosition(c->anchoredPosition() - Vec2{(p.x - now.x) * rangeX, (p.y - now.y) * rangeY});
}

}  // namespace m3::plat
