#pragma once

// Page_TeamLeave: asks the player to confirm leaving the team. The player leaves for the city once
// the server grants the quit; a refusal keeps the player in the team and closes only this page
// (the socket client tells the player it failed). Main thread only.

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

#include <cstdint>

namespace m3::plat {
class Node;
}

namespace m3::team {

class Page_TeamLeave : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamLeave";
    static constexpr const char* kCityPage = "Page_City";
    static constexpr std::int32_t kLeaveRecord = 117;

    Page_TeamLeave();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override { (void)args; }
    void OnRelease() override {}

    void OnOkBtnClick();
    void OnCancelBtnClick();
    void QuitCallBack(bool isOk);
    bool IsWaiting() const { return _waiting; }

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Btn_Ok;
    plat::Ref<plat::Node> Btn_Cancel;

private:
    bool _waiting = false;  // one quit request at a time
};

}  // namespace m3::team
