#pragma once

// Sol_TeamChatJoinAndLeaveTeam: a team event in the team chat: a member joined or left, or the
// captaincy changed hands (the two names in colour inside the localised sentence).
//
// Main thread only.

#include "team/pages/TeamChatWidget.h"

#include <memory>

namespace m3::plat {
class Text;
}

namespace m3::team {

class Sol_TeamChatJoinAndLeaveTeam : public TeamChatWidgetOf<Sol_TeamChatJoinAndLeaveTeam> {
public:
    static constexpr float kBgWidth = 1010.0f;
    static constexpr float kBgHeight = 190.0f;

    void UpdateData(std::shared_ptr<EventTeamData> data);
    void UpdateUI();
    // The captain change's sentence: the names escaped, then coloured.
    static std::string CaptainChangeText(const EventTeamData& data);

    std::shared_ptr<EventTeamData> Data;

    plat::Ref<plat::Node> Tran_Bg;
    plat::Ref<plat::Text> Txt_Name;
    plat::Ref<plat::Text> Txt_Tips;
    plat::Ref<plat::Text> Txt_Tips2;

protected:
    void DeclareViews(std::vector<plat::ViewField>& v) override;
    void OnLoadedUIObj() override;
};

}  // namespace m3::team
