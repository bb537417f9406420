#pragma once

// Page_UpdateVersion: the new-version dialog of the city. OK opens the app's store page and leaves
// the dialog open; the close button and the back key close it.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Node;
}

namespace m3 {

class Page_UpdateVersion : public MyUIBase {
public:
    Page_UpdateVersion();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void InitData(const ui::WindowArgs& args) override { (void)args; }
    void OnRelease() override {}
    void OnAutoLoadedUIObj() override;

    void OnOkBtnClick();

    plat::Ref<plat::Node> Btn_Ok;
    plat::Ref<plat::Node> Btn_Close;
};

}  // namespace m3
