#pragma once

// Page_Privacy: the privacy terms of the channels other than China and WeChatMiniGame, with links
// to the terms of service and the privacy policy and one accept button. There is no other way
// out: the template's close button and the back key do nothing. Accepting stores the flag for
// good and closes the page, even as the only page of the start scene.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>

namespace m3::plat {
class Node;
}

namespace m3 {

class Page_Privacy : public MyUIBase {
public:
    static constexpr std::int32_t RECORD_ACCEPT = 91;

    Page_Privacy();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;
    void OnCloseBtnClick() override {}  // no way out but accepting

    void OnAcceptBtnClick();
    void OnPrivacyBtnClick();
    void OnServiceBtnClick();

    plat::Ref<plat::Node> Btn_Accept;
    plat::Ref<plat::Node> Btn_PrivacyPolicy;
    plat::Ref<plat::Node> Btn_ServiceClause;
    plat::Ref<plat::Node> Btn_Close;
};

}  // namespace m3
