#pragma once

// What the profile pages share: localised texts, the centred toast, a page's view and button
// bindings, and opening a page by name.

#include "ui/framework/UIBase.h"

#include "core/app/LocalizeHandler.h"

#include "platform/base/Ref.h"

#include <string>
#include <string_view>

namespace m3::plat {
class Button;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::profile {

std::string Localized(std::string_view key, const LocalizeParams& params = {});
// A centred toast of the text as given; a log line when the toast window is missing.
void ShowCenterToast(const std::string& text);
// A player's text as typed: never read as markup.
void SetPlainText(plat::Text* text, std::string_view value);
void Show(const plat::Ref<plat::Node>& node, bool on);
void Show(plat::Node* node, bool on);
// The button's clicks run the page's close operation; nothing without the button.
void BindClose(const plat::Ref<plat::Button>& button, ui::UIBase& page);
// Opens a page by name; false (logged) without a window handler.
bool OpenPage(const std::string& name, ui::WindowArgs args = {}, ui::WindowCallback onClosed = {});

}  // namespace m3::profile
