#pragma once

// InputField: an editable text. Setting text (clipped to characterLimit code points when above 0)
// fires onValueChanged when it changes; endEdit() fires onEndEdit with the text. A click selects it
// (focus, keyboard Visible, the caret at the end); typed text goes in at the caret of the focused
// field; Backspace takes out the character before the caret; Enter ends the edit (Done). While
// focused the caret blinks on for the first half of every kCaretBlinkSeconds (real time).

#include "platform/base/CallbackList.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace m3::plat {

enum class KeyboardStatus : uint8_t { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

class InputField : public Cloneable<InputField, Selectable> {
public:
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    Text* textComponent() const { return textComponent_.get(); }
    void setTextComponent(Text* t);
    Text* placeholder() const { return placeholder_.get(); }
    void setPlaceholder(Text* t);

    static constexpr double kCaretBlinkSeconds = 1.0;
    static constexpr float kCaretWidth = 2.0f;  // canvas units

    int caretPosition() const { return caret_; }  // code points before the caret
    void setCaretPosition(int position);          // clamped to the text
    bool caretVisible() const;
    // The caret in the text component's space; (0, 0, 0, 0) without a text component.
    Rect caretRect() const;
    void backspace();  // the character before the caret, while focused

    bool isFocused() const { return focused_; }
    KeyboardStatus keyboardStatus() const { return status_; }
    void select();                           // focus, keyboard visible
    void typeText(const std::string& utf8);  // appended while focused
    void endEdit(KeyboardStatus status = KeyboardStatus::Done);
    CallbackList<std::string>& onValueChanged() { return onValueChanged_; }
    CallbackList<std::string>& onEndEdit() { return onEndEdit_; }

    uint32_t handledEvents() const override { return EventKind::PointerClick | EventKind::PointerDown; }
    void onPointerClick(PointerEventData&) override { select(); }

protected:
    void update() override;
    void remapReferences(const RefRemap& remap) override {
        Selectable::remapReferences(remap);
        textComponent_ = remap(textComponent_);
        placeholder_ = remap(placeholder_);
    }

private:
    std::string clip(std::string text) const;
    void show();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Text> placeholder_;
    bool focused_ = false;
    int caret_ = 0;
    double focusedAt_ = 0.0;
    KeyboardStatus status_ = KeyboardStatus::LostFocus;
    UiEvent<std::string> onValueChanged_;
    UiEvent<std::string> onEndEdit_;
};

}  // namespace m3::plat
