#pragma once

// Page_InputCDK: the gift-code pop-up. It checks that something was typed and hands the code to
// the server's gift-code request, which tells the player the outcome; it closes once the award
// page of a redeemed code closes, and stays with the typed code after a refusal. The code never
// reaches a log.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <functional>
#include <string>

namespace m3::plat {
class InputField;
class Node;
class TypeRegistry;
}  // namespace m3::plat

namespace m3 {

class Page_InputCDK : public MyUIBase {
public:
    static constexpr int kMaxCodeCharacters = 64;

    Page_InputCDK();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override { (void)args; }
    void OnRelease() override {}
    void OnAutoRelease() override;

    void OnOkBtnClick();

    // Sends the code as typed and runs onSuccess once a redeemed code's award page has closed; by
    // default the server's gift-code request (tests record it).
    std::function<void(const std::string& code, std::function<void()> onSuccess)> Exchange;

    plat::Ref<plat::InputField> Ipt_CDKey;
    plat::Ref<plat::Node> Btn_Ok, Btn_Close;
};

void registerInputCDKPage(plat::TypeRegistry& types);

}  // namespace m3
