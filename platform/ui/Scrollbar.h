#pragma once

// Scrollbar: a handle sliding along its rect. value (0..1) is where the handle sits along the
// direction, size (0..1) how much of the track it covers; the handle's anchors follow both.
// Pressing or dragging on the bar moves the handle's middle to the pointer. Setting value fires
// onValueChanged when it changes; setValueWithoutNotify does not. A scroll view drives the bars
// it is given and follows them when they are dragged.

#include "platform/base/CallbackList.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace m3::plat {

enum class ScrollbarDirection : uint8_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
};

class Scrollbar : public Cloneable<Scrollbar, Selectable> {
public:
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);
    RectTransform* handleRect() const { return handle_.get(); }
    void setHandleRect(RectTransform* h);
    CallbackList<float>& onValueChanged() { return onValueChanged_; }
    bool vertical() const {
        return direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
    }

    uint32_t handledEvents() const override {
        return EventKind::PointerDown | EventKind::Drag | EventKind::InitializePotentialDrag |
               EventKind::BeginDrag;
    }
    void onPointerDown(PointerEventData& data) override { setFromPointer(data.position); }
    void onDrag(PointerEventData& data) override { setFromPointer(data.position); }

protected:
    void remapReferences(const RefRemap& remap) override {
        Selectable::remapReferences(remap);
        handle_ = remap(handle_);
    }

private:
    void placeHandle();
    void setFromPointer(Vec2 screen);

    float value_ = 0.0f;
    float size_ = 0.2f;
    Ref<RectTransform> handle_;
    UiEvent<float> onValueChanged_;
};

}  // namespace m3::plat
