#pragma once

// Button: a press-and-release target. onClick runs on a click while the button is interactable
// (its own switch and every canvas group above it). The target graphic is the one that shows it.

#include "platform/base/CallbackList.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace m3::plat {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool isInteractable() const;  // own switch and the canvas groups above
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void setTargetGraphic(Graphic* g) { targetGraphic_ = g ? Ref<Graphic>(*g) : Ref<Graphic>(); }

protected:
    Selectable() = default;
    Selectable(const Selectable& o)
        : Component(o), interactable_(o.interactable_), targetGraphic_(o.targetGraphic_) {}
    void remapReferences(const RefRemap& remap) override { targetGraphic_ = remap(targetGraphic_); }

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
};

class Button : public Cloneable<Button, Selectable> {
public:
    CallbackList<>& onClick() { return onClick_; }
    uint32_t handledEvents() const override { return EventKind::PointerClick | EventKind::PointerDown; }
    void onPointerClick(PointerEventData& data) override;
    void press();  // what a click does

private:
    UiEvent<> onClick_;
};

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // fires onValueChanged when it changes
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    CallbackList<bool>& onValueChanged() { return onValueChanged_; }
    uint32_t handledEvents() const override { return EventKind::PointerClick | EventKind::PointerDown; }
    void onPointerClick(PointerEventData& data) override;

private:
    bool isOn_ = false;
    UiEvent<bool> onValueChanged_;
};

}  // namespace m3::plat
