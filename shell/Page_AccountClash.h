#pragma once

// Page_AccountClash: the notice that the account has logged in on another device. While it exists
// the handling of server messages is off; it closes by either button or by itself when the teams'
// socket logs in again ("SOCKET_LOGIN_SUCCESS"), and however it goes the handling comes back.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Node;
}

namespace m3 {

class Page_AccountClash : public MyUIBase {
public:
    static constexpr const char* SOCKET_LOGIN_SUCCESS = "SOCKET_LOGIN_SUCCESS";

    Page_AccountClash();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override { (void)args; }
    void OnRelease() override;
    void OnAutoLoadedUIObj() override;

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Btn_Ok;
    plat::Ref<plat::Node> Tran_Spine_Girl;
};

}  // namespace m3
