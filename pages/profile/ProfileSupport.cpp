/*
 * Gives the profile pages small helpers that reach the localisation, toast and window services and
 * cope when one is missing. Null views are skipped quietly, while a missing toast window or window
 * handler leaves a log line.
 */
#include "pages/profile/ProfileSupport.h"

#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace m3::profile {

std::string Localized(std::string_view key, const LocalizeParams& params) {
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    // Without a localiser the key itself is returned, so a caller shows the key instead of an
    // empty text.
    return localize ? localize->GetLocalizeValue(key, params) : std::string(key);
}

void ShowCenterToast(const std::string& text) {
    ui::Permanent_FloatTips* tips = ui::Permanent_FloatTips::instance();
    if (!tips) {
        LogUtil::LogWarning("profile toast: " + LogUtil::ShortText(text, 80));  // no toast window
        return;
    }
    ui::FloatTipsData tip;
    tip.Content = text;
    tips->ShowFloatTips(tip);
}

void SetPlainText(plat::Text* text, std::string_view value) {
    if (!text) return;
    // Switched off before the text is set, so the value is not parsed as markup even for a moment.
    text->setRichText(false);
    DisplayExtensions::SetSimpleStr(*text, value);
}

void Show(const plat::Ref<plat::Node>& node, bool on) {
    Show(node.get(), on);
}

void Show(plat::Node* node, bool on) {
    if (node) node->setActive(on);
}

bool OpenPage(const std::string& name, ui::WindowArgs args, ui::WindowCallback onClosed) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (!windows) {
        LogUtil::LogError("no window handler to open " + name);
        return false;
    }
    windows->ShowWindow(name, std::move(args), {}, std::move(onClosed));
    // True means the request was handed to the window handler, not that the page is already
    // showing.
    return true;
}

void BindClose(const plat::Ref<plat::Button>& button, ui::UIBase& page) {
    // Every call adds another listener, so bind a button once per page.
    if (plat::Button* b = button.get())
        b->onClick().add(plat::Delegate<>::bind(page, &ui::UIBase::OnCloseBtnClick));
}

}  // namespace m3::profile
