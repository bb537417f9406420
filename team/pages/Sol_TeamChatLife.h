#pragma once

// Sol_TeamChatLife: a life request in the team chat: the asker, the progress of its lives and, on
// a team mate's request, the help button. A counted help shows the gold gained, plays the gold
// animation for 2 s and, once the request is full, takes it out of the chat 3 s later (both on real
// time, whatever the game's time scale).
//
// Main thread only.

#include "team/pages/TeamChatWidget.h"

#include <memory>

namespace m3::plat {
class Button;
class Slider;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamChatLife : public TeamChatWidgetOf<Sol_TeamChatLife> {
public:
    static constexpr const char* kGoldSpine = "spine_ui_team_gold_2";
    static constexpr const char* kGoldAnimation = "breath";
    static constexpr double kSpineSeconds = 2.0;
    static constexpr double kRemoveSeconds = 3.0;
    static constexpr std::int32_t kHelpButton = 118;  // the help button's click
    static constexpr std::int32_t kSendLifeEvent = 134;
    static constexpr const char* kFloatTag = "Page_Team_Chat";

    void UpdateData(std::shared_ptr<EnergyRequestData> data);
    void UpdateUI();
    void OnOtherHelpBtnClick();
    void ShowGetGoldWithHelp(std::shared_ptr<EnergyRequestData> data);

    std::shared_ptr<EnergyRequestData> Data;

    plat::Ref<plat::Node> Tran_Ani;
    plat::Ref<plat::Text> Txt_Name;
    plat::Ref<plat::Node> Tran_OtherLife;
    plat::Ref<plat::Node> Tran_MyLife;
    plat::Ref<plat::Button> Btn_Help;
    plat::Ref<plat::Node> Tran_HelpCan;
    plat::Ref<plat::Node> Tran_HelpCancel;
    plat::Ref<plat::Node> Tran_Spine_Gold;
    plat::Ref<plat::Slider> Sld_OtherLifeProgress;
    plat::Ref<plat::Text> Txt_OtherLifeProgress;
    plat::Ref<plat::Slider> Sld_MyLifeProgress;
    plat::Ref<plat::Text> Txt_MyLifeProgress;

protected:
    void DeclareViews(std::vector<plat::ViewField>& v) override;
    void OnLoadedUIObj() override;
};

}  // namespace m3::team
