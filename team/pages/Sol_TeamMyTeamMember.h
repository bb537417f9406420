#pragma once

// Sol_TeamMyTeamMember: a row of the player's own team: place, name, head, level, lives given,
// online mark, captain and own marks and the endless-mode score. A captain taps another member's
// row for the member tips (the list's click handler); the player's own row takes no tap. A member's
// new name ("BROADCAST_MEMBERINFO_CHANGE") is written at once. Main thread only.

#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

namespace m3::plat {
class Button;
class Image;
class Node;
class Outline;
class Shadow;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamMyTeamMember : public TeamRowOf<Sol_TeamMyTeamMember, MemberData> {
public:
    static constexpr const char* kMemberInfoChange = "BROADCAST_MEMBERINFO_CHANGE";

    void UpdateUI() override;
    void ShowEndlessModeScore();
    void OnClickBtnClick();
    void OnRecieveMemberInfoChangeMsg(const IMessage& msg);

    MemberData Data;
    bool HasData = false;
    TeamRowHead Head;  // what the head widget is given
    bool IsPassHolder = false;

    plat::Ref<plat::Node> Tran_My;
    plat::Ref<plat::Image> Img_Rank;
    plat::Ref<plat::Text> Txt_Rank;
    plat::Ref<plat::Node> Tran_Head;
    plat::Ref<plat::Node> Tran_EndlessModeScore;
    plat::Ref<plat::Node> Img_ScoreBg;
    plat::Ref<plat::Node> Img_MyScoreBg;
    plat::Ref<plat::Text> Txt_EndlessModeScore;
    plat::Ref<plat::Image> Img_Online;
    plat::Ref<plat::Node> Tran_Member;
    plat::Ref<plat::Text> Txt_MemberName;
    plat::Ref<plat::Node> Tran_Captain;
    plat::Ref<plat::Text> Txt_Helps;
    plat::Ref<plat::Text> Txt_Levels;
    plat::Ref<plat::Button> Btn_Root;
    plat::Ref<plat::Outline> _nameOL;
    plat::Ref<plat::Shadow> _nameSD;

protected:
    void DeclareViews(std::vector<plat::ViewField>& views) override;
    void OnLoadedUIObj() override;
    void Store(const MemberData& data) override {
        Data = data;
        HasData = true;
    }
    void onDestroy() override;
};

}  // namespace m3::team
