#pragma once

// Sol_TeamChatRequestJoin: a player's request to join, shown to the captain with agree and refuse
// buttons; the socket client answers it and the entry leaves through the team record.
//
// Main thread only.

#include "team/pages/TeamChatWidget.h"

#include <memory>

namespace m3::plat {
class Button;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamChatRequestJoin : public TeamChatWidgetOf<Sol_TeamChatRequestJoin> {
public:
    static constexpr std::int32_t kEffectsTag = 2;  // the only tag whose name has shadow and outline

    void UpdateData(std::shared_ptr<RequestJoinTeamData> data);
    void UpdateUI();
    void OnAgreeBtnClick();
    void OnRefuseBtnClick();

    std::shared_ptr<RequestJoinTeamData> Data;

    plat::Ref<plat::Text> Txt_Name;
    plat::Ref<plat::Text> Txt_Levels;
    plat::Ref<plat::Button> Btn_Refuse;
    plat::Ref<plat::Button> Btn_Agree;

protected:
    void DeclareViews(std::vector<plat::ViewField>& v) override;
    void OnLoadedUIObj() override;

private:
    void SetName();
};

}  // namespace m3::team
