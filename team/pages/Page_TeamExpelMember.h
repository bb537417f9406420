#pragma once

// Page_TeamExpelMember: the captain confirms removing a member or handing the captaincy over.
// The member's name shows in the question coloured and escaped (player names are never read as
// markup), rewritten when a member's name changes while open. A kick is toasted and recorded only
// when the server grants it; a refusal (told by the socket client) or a refused hand-over just
// closes the page. Main thread only.

#include "team/net/TeamSocketData.h"
#include "team/pages/Page_Team.h"

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <string>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Page_TeamExpelMember : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamExpelMember";
    static constexpr const char* kNameColor = "#B83D2B";

    Page_TeamExpelMember();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    // args[0] the member (MemberData), args[1] the action (ETeamExpelMemberType); without a
    // member the page closes.
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;

    void UpdateTips();
    void OnRecieveMemberInfoChangeMsg(const IMessage& message);
    void OnOkBtnClick();
    void OnCancelBtnClick();
    void OnCloseBtnClick() override;
    // Returns back one window (for a template's closing animation).
    void ReturnBackAni();
    void KickCallBack(bool isOk);
    void ChangeCaptainCallBack(bool isOk);
    bool IsWaiting() const { return _waiting; }

    plat::Ref<plat::Text> Txt_Tips;
    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Btn_Ok;
    plat::Ref<plat::Node> Btn_Cancel;

private:
    std::string MemberName() const;

    MemberData _data;
    ETeamExpelMemberType _type = ETeamExpelMemberType::Kick;
    bool _waiting = false;  // one request at a time
};

}  // namespace m3::team
