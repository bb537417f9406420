#include "platform/ui/InputField.h"

#include "platform/Platform.h"
#include "platform/ui/Text.h"

namespace m3::plat {

std::string InputField::clip(std::string text) const {
    if (characterLimit <= 0) return text;
    const std::u32string cps = decodeUtf8(text);
    if (cps.size() <= static_cast<std::size_t>(characterLimit)) return text;
    std::string out;
    for (std::size_t i = 0; i < static_cast<std::size_t>(characterLimit); ++i) out += encodeUtf8(cps[i]);
    return out;
}

void InputField::show() {
    if (Text* t = textComponent_.get()) t->setText(text_);
    if (Text* p = placeholder_.get()) p->setEnabled(text_.empty());
}

void InputField::setTextComponent(Text* t) {
    textComponent_ = t ? Ref<Text>(*t) : Ref<Text>();
    show();
}

void InputField::setPlaceholder(Text* t) {
    placeholder_ = t ? Ref<Text>(*t) : Ref<Text>();
    show();
}

void InputField::setTextWithoutNotify(std::string text) {
    text_ = clip(std::move(text));
    show();
}

void InputField::setText(std::string text) {
    std::string next = clip(std::move(text));
    if (next == text_) return;
    text_ = std::move(next);
    show();
    onValueChanged_.runGuarded(
        [this](std::string_view f) {
            platform().log().error("InputField onValueChanged: " + std::string(f));
        },
        text_);
}

void InputField::select() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    focused_ = true;
    status_ = KeyboardStatus::Visible;
    platform().ui().eventSystem().setSelected(&node());
}

void InputField::typeText(const std::string& utf8) {
    if (focused_) setText(text_ + utf8);
}

void InputField::endEdit(KeyboardStatus status) {
    if (!focused_) return;
    focused_ = false;
    status_ = status;
    onEndEdit_.runGuarded(
        [this](std::string_view f) { platform().log().error("InputField onEndEdit: " + std::string(f)); },
        text_);
}

}  // namespace m3::plat
