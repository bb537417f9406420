#pragma once

// Page_TeamReplace: the player, already in a team, confirms changing to another one: both teams'
// badges and names (names as typed). A granted change lands the player in the new team's window;
// a refused one says so and closes this page and the team card beneath it. Main thread only.

#include "team/net/TeamSocketData.h"

#include "ui/framework/MyUIBase.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Page_TeamReplace : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamReplace";

    Page_TeamReplace();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    // args[0] the new team (TeamData); without it the page closes.
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override {}

    void OnOkBtnClick();
    void OnCancelBtnClick();
    void ChangeTeamCallback(bool isOk);
    bool IsWaiting() const { return _waiting; }

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Btn_Ok;
    plat::Ref<plat::Node> Btn_Cancel;
    plat::Ref<plat::Node> Tran_Center;
    plat::Ref<plat::Text> Txt_CurrentTeamName;
    plat::Ref<plat::Image> Img_CurrentTeamHead;
    plat::Ref<plat::Text> Txt_NewTeamName;
    plat::Ref<plat::Image> Img_NewTeamHead;

private:
    TeamData _newTeamData;
    bool _waiting = false;  // one request at a time
};

}  // namespace m3::team
