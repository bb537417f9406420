#pragma once

// Page_Rate: asks the player to rate the game. Rating now remembers the answer ("RateUsInfo") and
// opens the store page; not now (cancel, close, the back key) only closes. Each answer is recorded.
//
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>

namespace m3::plat {
class Button;
class Node;
}  // namespace m3::plat

namespace m3 {

class Page_Rate : public MyUIBase {
public:
    static constexpr std::int32_t kRecordNotNow = 95;
    static constexpr std::int32_t kRecordRate = 96;
    static constexpr const char* kGirlAsset = "spine_ui_girl";

    Page_Rate();

    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs&) override {}
    void OnRelease() override {}
    void OnCloseBtnClick() override { DoReturnBack(); }
    void OnCancelBtnClick() { DoReturnBack(); }
    void OnOkBtnClick();
    void DoReturnBack();

    plat::Ref<plat::Button> Btn_Close;
    plat::Ref<plat::Node> Tran_Spine_Girl;
    plat::Ref<plat::Button> Btn_Cancel;
    plat::Ref<plat::Button> Btn_OK;

private:
    bool _bound = false;
};

}  // namespace m3
