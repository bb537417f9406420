#pragma once

// InputAdaptation: sits next to a text input field and adapts it to a host's keyboard: it forwards
// the field's value changes and end of edit, gives the field's texts the localisation font, and
// shows or hides the host keyboard through the optional input service (none: no host keyboard).
// A click shows the keyboard; the pointer leaving hides it unless the field is taking input.

#include "shell/MiniGamePlatform.h"

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"

#include <functional>
#include <memory>
#include <string>

namespace m3 {

class InputAdaptation : public plat::Cloneable<InputAdaptation>, public plat::PointerHandler {
public:
    plat::Ref<plat::InputField> inputField;  // found on the same object when not set
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    std::shared_ptr<IInputService> input;

    std::string text() const;
    void setText(std::string value);
    bool interactable() const;
    void setInteractable(bool value);
    plat::KeyboardStatus touchScreenKeyboard() const;
    void ActivateInputField();
    void DeactivateInputField();

    std::uint32_t handledEvents() const override;
    void onPointerClick(plat::PointerEventData& data) override;
    void onPointerExit(plat::PointerEventData& data) override;

protected:
    void awake() override;
    void remapReferences(const plat::RefRemap& remap) override { inputField = remap(inputField); }
};

}  // namespace m3
