#include "platform/ui/Button.h"

#include "platform/Platform.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <exception>

namespace m3::plat {

bool Selectable::isInteractable() const {
    return interactable_ && hasNode() && groupStateOf(node()).interactable;
}

void Button::onPointerClick(PointerEventData& data) {
    (void)data;
    press();
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick_.runGuarded([this](std::string_view failure) {
        platform().log().error("Button '" + node().path() + "' onClick failed: " + std::string(failure));
    });
}

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    onValueChanged_.runGuarded(
        [this](std::string_view failure) {
            platform().log().error("Toggle onValueChanged: " + std::string(failure));
        },
        on);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn_);
}

void Dropdown::setValueWithoutNotify(int v) {
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    value_ = std::clamp(v, 0, last);
}

void Dropdown::setValue(int v) {
    const int before = value_;
    setValueWithoutNotify(v);
    if (value_ == before) return;
    onValueChanged_.runGuarded(
        [this](std::string_view failure) {
            platform().log().error("Dropdown onValueChanged: " + std::string(failure));
        },
        value_);
}

}  // namespace m3::plat
