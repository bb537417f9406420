#pragma once

// ScrollRect: moves its content inside the viewport by dragging and the wheel. Clamped keeps the
// content's edges inside the viewport; Elastic lets it stretch past and springs it back in late
// update; Unrestricted moves freely. After a drag it keeps moving with its velocity, slowing by
// decelerationRate per second (unscaled time). Every move goes through setContentAnchoredPosition.
// Its scrollbars show the normalized position and the viewport's share of the content; dragging
// a bar scrolls the content.

#include "platform/base/CallbackList.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiEvent.h"

namespace m3::plat {

enum class MovementType : uint8_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Cloneable<ScrollRect>, public PointerHandler {
public:
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;  // canvas units per wheel notch

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* c) { content_ = c ? Ref<RectTransform>(*c) : Ref<RectTransform>(); }
    RectTransform* viewport() const;  // the set one, else this object's rect
    void setViewport(RectTransform* v) { viewport_ = v ? Ref<RectTransform>(*v) : Ref<RectTransform>(); }

    Scrollbar* horizontalScrollbar() const { return horizontalBar_.get(); }
    void setHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* verticalScrollbar() const { return verticalBar_.get(); }
    void setVerticalScrollbar(Scrollbar* bar);

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    Vec2 normalizedPosition() const;  // 0..1 per axis; 0 is left / bottom
    void setNormalizedPosition(Vec2 p);
    CallbackList<Vec2>& onValueChanged() { return onValueChanged_; }

    uint32_t handledEvents() const override {
        return EventKind::InitializePotentialDrag | EventKind::BeginDrag | EventKind::Drag |
               EventKind::EndDrag | EventKind::Scroll;
    }
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;
    void onScroll(PointerEventData& data) override;

protected:
    virtual void setContentAnchoredPosition(Vec2 position);
    void lateUpdate() override;
    void onEnable() override;
    void onDisable() override;
    void remapReferences(const RefRemap& remap) override {
        content_ = remap(content_);
        viewport_ = remap(viewport_);
        horizontalBar_ = remap(horizontalBar_);
        verticalBar_ = remap(verticalBar_);
    }

    Vec2 pointerStartLocal_;     // pointer at drag start, canvas units
    Vec2 contentStartPosition_;  // content's anchored position at drag start

private:
    Vec2 offsetToBounds(Vec2 position) const;  // how far the content at position is outside
    float canvasScale() const;                 // screen pixels per canvas unit of the viewport
    void listen(Scrollbar* bar, bool on, int axis);
    void updateScrollbars();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> horizontalBar_;
    Ref<Scrollbar> verticalBar_;
    Vec2 velocity_;
    Vec2 previousPosition_;
    bool dragging_ = false;
    UiEvent<Vec2> onValueChanged_;
};

}  // namespace m3::plat
