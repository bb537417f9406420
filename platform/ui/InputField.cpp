/*
 * Keeps an edited string, its caret and its focus state in step with the text and placeholder
 * components that show them. Typing and backspace each build a whole new string, move the caret
 * and hand over to setText(), which clips, stores, redraws and notifies. Both do nothing until
 * select() has given the field focus, and endEdit() takes it away. The caret and the limit count
 * code points, so the UTF-8 is decoded before it is counted or cut.
 */
#include "platform/ui/InputField.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace m3::plat {

namespace {
int codePoints(const std::string& s) {
    return static_cast<int>(decodeUtf8(s).size());
}
}  // namespace

// Cuts between code points, never inside a UTF-8 sequence: with a limit of 3, "añbc" becomes
// "añb". A limit of 0 or below means no limit.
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
    // A shorter text pulls the caret back to its end; a longer one leaves it where it was.
    caret_ = std::min(caret_, codePoints(text_));
    show();
}

void InputField::setText(std::string text) {
    std::string next = clip(std::move(text));
    // Compared after clipping: with a limit of 3, setting "abcd" over "abc" changes nothing and
    // fires no event.
    if (next == text_) return;
    text_ = std::move(next);
    caret_ = std::min(caret_, codePoints(text_));
    show();
    onValueChanged_.runGuarded(
        [this](std::string_view f) {
            platform().log().error("InputField onValueChanged: " + std::string(f));
        },
        text_);
}

void InputField::setCaretPosition(int position) {
    caret_ = std::clamp(position, 0, codePoints(text_));
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    // Focused for 1.3 s leaves 0.3, caret shown; 1.7 s leaves 0.7, caret hidden.
    const double since = platform().time().realtimeSinceStartup() - focusedAt_;
    return std::fmod(std::max(0.0, since), kCaretBlinkSeconds) < kCaretBlinkSeconds * 0.5;
}

Rect InputField::caretRect() const {
    const Text* t = textComponent_.get();
    if (!t) return {};
    // The caret counts code points; the text's quads count UTF-16 units.
    const std::u32string cps = decodeUtf8(text_);
    // A code point above 0xFFFF takes two UTF-16 units, so caret 2 in "a😀b" becomes unit 3.
    std::size_t unit = 0;
    for (std::size_t i = 0; i < cps.size() && i < static_cast<std::size_t>(caret_); ++i)
        unit += cps[i] > 0xFFFF ? 2 : 1;
    return t->caretRectAt(unit, kCaretWidth);
}

void InputField::backspace() {
    if (!focused_ || caret_ <= 0) return;
    std::u32string cps = decodeUtf8(text_);
    const int at = std::min(caret_, static_cast<int>(cps.size()));
    if (at <= 0) return;
    cps.erase(static_cast<std::size_t>(at - 1), 1);
    std::string next;
    for (char32_t c : cps) next += encodeUtf8(c);
    // Moved before setText(), because the listeners run inside it and may read the caret.
    caret_ = at - 1;
    setText(std::move(next));
}

void InputField::update() {
    if (focused_ && platform().input().keyDown(Key::Backspace)) backspace();
}

void InputField::select() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    // Selecting a field that already has focus does not restart the blink.
    if (!focused_) focusedAt_ = platform().time().realtimeSinceStartup();
    caret_ = codePoints(text_);
    focused_ = true;
    status_ = KeyboardStatus::Visible;
    platform().ui().eventSystem().setSelected(&node());
}

void InputField::typeText(const std::string& utf8) {
    if (!focused_) return;
    const std::u32string cps = decodeUtf8(text_);
    const auto at = static_cast<std::size_t>(std::clamp(caret_, 0, static_cast<int>(cps.size())));
    std::u32string typed = decodeUtf8(utf8);
    if (characterLimit > 0) {
        // The typed part is cut, not the result, so the text after the caret survives: limit 5,
        // "abcd", caret 2, typing "xyz" leaves room for 1 and gives "abxcd" with the caret at 3.
        const std::size_t room = cps.size() < static_cast<std::size_t>(characterLimit)
                                     ? static_cast<std::size_t>(characterLimit) - cps.size()
                                     : 0;
        if (typed.size() > room) typed.resize(room);  // what does not fit is not typed
    }
    std::string next;
    for (std::size_t i = 0; i < at; ++i) next += encodeUtf8(cps[i]);
    for (char32_t c : typed) next += encodeUtf8(c);
    for (std::size_t i = at; i < cps.size(); ++i) next += encodeUtf8(cps[i]);
    caret_ = static_cast<int>(at + typed.size());
    setText(std::move(next));
}

void InputField::endEdit(KeyboardStatus status) {
    if (!focused_) return;
    // Cleared before the listeners run, so a listener that calls endEdit() again returns at once.
    focused_ = false;
    status_ = status;
    onEndEdit_.runGuarded(
        [this](std::string_view f) { platform().log().error("InputField onEndEdit: " + std::string(f)); },
        text_);
}

}  // namespace m3::plat
