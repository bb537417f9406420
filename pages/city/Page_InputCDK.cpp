/*
 * Takes a typed code from an input field and hands it to a replaceable exchange callback. The
 * constructor declares the three views by path, OnLoadedUIObj wires the buttons, and a click on
 * Btn_Ok reads the field and calls Exchange. Only the success callback closes the page after a
 * code is sent; without it the page stays as it is.
 */
#include "pages/city/Page_InputCDK.h"

#include "shell/PageHelpers.h"

#include "net/api/HttpWrapper.h"
#include "ui/overlays/Permanent_Tips.h"

#include "core/log/LogUtil.h"

#include "platform/registry/TypeRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"

namespace m3 {

Page_InputCDK::Page_InputCDK() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Ipt_CDKey", "SafePanel/Center/Input/Ipt_CDKey", Ipt_CDKey);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    Exchange = [](const std::string& code, std::function<void()> onSuccess) {
        HttpWrapper* http = HttpWrapper::instance();
        if (!http) {
            // onSuccess is dropped here, so the page stays open with its text; the message leaves
            // the code itself out.
            LogUtil::LogError("Page_InputCDK: no server client, the code is not sent");
            return;
        }
        http->RequestExchangeCDKey(code, std::move(onSuccess));
    };
}

void Page_InputCDK::OnLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_InputCDK::OnCloseBtnClick);
    BindClick(Btn_Ok, *this, &Page_InputCDK::OnOkBtnClick);
    // No code is longer; a template that allows more is held to it.
    if (plat::InputField* field = Ipt_CDKey.get())
        if (field->characterLimit <= 0 || field->characterLimit > kMaxCodeCharacters)
            field->characterLimit = kMaxCodeCharacters;
}

void Page_InputCDK::OnAutoRelease() {
    Ipt_CDKey = {};
    Btn_Ok = Btn_Close = {};
}

void Page_InputCDK::OnOkBtnClick() {
    const plat::InputField* field = Ipt_CDKey.get();
    // The text is taken untrimmed, so a single space counts as a code; a missing field reads as
    // empty and ends in the notice below.
    const std::string code = field ? field->text() : std::string();
    if (code.empty()) {
        if (ui::Permanent_Tips* tips = ui::Permanent_Tips::instance())
            tips->Show("common_notice", "cdk_003", {}, "common_ok");
        return;
    }
    // Exchange is public and may be set to an empty function, which would throw if called.
    if (!Exchange) return;
    // The page may be gone (closed by the player) when the award page closes.
    plat::Ref<Page_InputCDK> self(*this);
    Exchange(code, [self] {
        if (Page_InputCDK* page = self.get(); page && page->IsAlive())
            page->ReturnBack(1, {}, true, false, nullptr);
    });
}

void registerInputCDKPage(plat::TypeRegistry& types) {
    if (types.find<Page_InputCDK>()) return;
    types.add<Page_InputCDK, MyUIBase>("Page_InputCDK");
}

}  // namespace m3
