#pragma once

// Page_LoginWrongTips: a log-in notice whose OK and close buttons (and the back key) only close it.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Node;
}

namespace m3 {

class Page_LoginWrongTips : public MyUIBase {
public:
    Page_LoginWrongTips();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override { (void)args; }
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Btn_Ok;
};

}  // namespace m3
