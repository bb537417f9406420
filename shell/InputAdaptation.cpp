/*
 * Links a text field to the owner's callbacks once, in awake, and passes later calls straight to
 * the field. Both the field and the input service may be missing: each method checks for them, and
 * the getters then answer an empty text, false or Done.
 */
#include "shell/InputAdaptation.h"

#include "core/app/GameManager.h"
#include "core/app/LocalizeHandler.h"

#include "platform/scene/Node.h"

namespace m3 {

void InputAdaptation::awake() {
    if (!inputField.get()) {
        // Searched for only when no field was assigned, so an assigned one wins.
        if (plat::InputField* field = node().getComponent<plat::InputField>())
            inputField = plat::Ref<plat::InputField>(*field);
    }
    plat::InputField* field = inputField.get();
    if (field == nullptr) return;
    // The font is optional: without a game, a localiser or a font the texts keep their own, and
    // the events below are still connected.
    if (GameManager* game = GameManager::instance()) {
        if (LocalizeHandler* localize = game->Localize()) {
            const LocalizeFont font = localize->GetLocalizeFont();
            if (!font.empty()) {
                if (plat::Text* t = field->textComponent()) t->setFont(font);
                if (plat::Text* t = field->placeholder()) t->setFont(font);
            }
        }
    }
    // Bound to this component under a name, as is the value-change handler below.
    field->onEndEdit().add(
        plat::Delegate<std::string>::bind(*this, "InputAdaptation.onEndEdit", [this](std::string value) {
            // The callback is read when the event fires, so it may be set or replaced after awake;
            // the check matters because calling an empty std::function throws.
            if (onEndEdit) onEndEdit(value);
        }));
    field->onValueChanged().add(
        plat::Delegate<std::string>::bind(*this, "InputAdaptation.onValueChanged", [this](std::string value) {
            if (onValueChanged) onValueChanged(value);
        }));
}

std::string InputAdaptation::text() const {
    const plat::InputField* field = inputField.get();
    return field != nullptr ? field->text() : std::string();
}

void InputAdaptation::setText(std::string value) {
    if (plat::InputField* field = inputField.get()) field->setText(std::move(value));
}

bool InputAdaptation::interactable() const {
    const plat::InputField* field = inputField.get();
    return field != nullptr && field->interactable();
}

void InputAdaptation::setInteractable(bool value) {
    if (plat::InputField* field = inputField.get()) field->setInteractable(value);
}

plat::KeyboardStatus InputAdaptation::touchScreenKeyboard() const {
    const plat::InputField* field = inputField.get();
    return field != nullptr ? field->keyboardStatus() : plat::KeyboardStatus::Done;
}

void InputAdaptation::ActivateInputField() {
    if (plat::InputField* field = inputField.get()) field->select();
    if (input) input->ShowKeyboard();
}

void InputAdaptation::DeactivateInputField() {
    // Only a focused field has its edit ended, while the host keyboard is hidden either way.
    if (plat::InputField* field = inputField.get(); field != nullptr && field->isFocused())
        field->endEdit(plat::KeyboardStatus::LostFocus);
    if (input) input->HideKeyboard();
}

std::uint32_t InputAdaptation::handledEvents() const {
    // Keep these flags in step with the pointer handlers overridden below.
    return plat::EventKind::PointerClick | plat::EventKind::PointerExit;
}

void InputAdaptation::onPointerClick(plat::PointerEventData& /*data*/) {
    if (input) input->ShowKeyboard();
}

void InputAdaptation::onPointerExit(plat::PointerEventData& /*data*/) {
    const plat::InputField* field = inputField.get();
    // A missing field counts as not focused, so the keyboard is hidden then too.
    if (input && !(field != nullptr && field->isFocused())) input->HideKeyboard();
}

}  // namespace m3
