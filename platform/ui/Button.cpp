/*
 * Turns pointer clicks into guarded callbacks: a click on an active, interactable button or toggle
 * runs its listeners, and a failure they report goes to the error log.
 */
#include "platform/ui/Button.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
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

// The new state is stored before the listeners run, so a listener that reads isOn() sees it, and
// one that sets the same value again stops at the equality test.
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

}  // namespace m3::plat
