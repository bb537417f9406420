#pragma once

// Slider: a value between minValue and maxValue (whole numbers when asked), set by code or by
// pressing and dragging along its rect in its direction. Setting value fires onValueChanged when
// it changes; setValueWithoutNotify does not. The fill rect shows the normalised value: a Filled
// image there takes it as its fill amount, any other fill has its anchors cut to it along the
// direction (the other axis spans the whole area).

#include "platform/base/CallbackList.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace m3::plat {

enum class SliderDirection : uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Cloneable<Slider, Selectable> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    CallbackList<float>& onValueChanged() { return onValueChanged_; }

    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d);
    bool vertical() const {
        return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    }
    RectTransform* fillRect() const { return fill_.get(); }
    void setFillRect(RectTransform* fill);

    uint32_t handledEvents() const override {
        return EventKind::PointerDown | EventKind::Drag | EventKind::InitializePotentialDrag;
    }
    void onPointerDown(PointerEventData& data) override { setFromPointer(data.position); }
    void onDrag(PointerEventData& data) override { setFromPointer(data.position); }

protected:
    void remapReferences(const RefRemap& remap) override {
        Selectable::remapReferences(remap);
        fill_ = remap(fill_);
    }

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 screen);
    void placeFill();

    float value_ = 0.0f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    UiEvent<float> onValueChanged_;
};

}  // namespace m3::plat
