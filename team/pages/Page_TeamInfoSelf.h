#pragma once

// Page_TeamInfoSelf: the player's own team card, with the leave button and, for the captain, the
// edit button. It asks the server for the team at opening and draws what it holds at once, again
// whenever it regains focus. Main thread only.

#include "team/pages/TeamCardPage.h"

namespace m3::team {

class Page_TeamInfoSelf : public TeamCardPage {
public:
    static constexpr const char* kPageName = "Page_TeamInfoSelf";

    Page_TeamInfoSelf();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}
    void OnRefocus(const ui::WindowArgs* args) override;

    void UpdateUI();
    void OnLevelnBtnClick();
    void OnEditBtnClick();

    plat::Ref<plat::Node> Btn_Edit;
    plat::Ref<plat::Node> Btn_Leave;
};

}  // namespace m3::team
