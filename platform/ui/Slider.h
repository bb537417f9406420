#pragma once

// Slider: a value between minValue and maxValue (whole numbers when asked), set by code or by
// pressing and dragging along its rect. Setting value fires onValueChanged when it changes;
// setValueWithoutNotify does not.

#include "platform/base/CallbackList.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"

namespace m3::plat {

class Slider : public Cloneable<Slider, Selectable> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = clampValue(v); }
    float normalizedValue() const;
    CallbackList<float>& onValueChanged() { return onValueChanged_; }

    uint32_t handledEvents() const override {
        return EventKind::PointerDown | EventKind::Drag | EventKind::InitializePotentialDrag;
    }
    void onPointerDown(PointerEventData& data) override { setFromPointer(data.position); }
    void onDrag(PointerEventData& data) override { setFromPointer(data.position); }

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 screen);

    float value_ = 0.0f;
    UiEvent<float> onValueChanged_;
};

}  // namespace m3::plat
