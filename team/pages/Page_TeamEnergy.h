#pragma once

// Page_TeamEnergy: the lives team mates sent that the player has not claimed, one row each, claimed
// one at a time (a life each). With none it shows an empty panel whose button leads to the team
// window (or, without a team, to joining one; the label is chosen once, when the page loads). Rows
// are kept under the row parent and reused by index. Main thread only.

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <cstddef>

namespace m3::plat {
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Sol_TeamEnergyItem;

class Page_TeamEnergy : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamEnergy";
    static constexpr std::int32_t kClaimRecord = 70;

    Page_TeamEnergy();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;  // arguments ignored
    void OnRelease() override;

    void UpdateUI();
    void ClaimEnergy(Sol_TeamEnergyItem& row);
    void OpenTeam();
    // The rows made under the row parent so far (shown or not).
    std::size_t RowCount() const;

    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Text> Txt_TotalLive;
    plat::Ref<plat::Text> Txt_EnergysCount;
    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Node> Tran_HaveEnergy;
    plat::Ref<plat::Node> Tran_Mask;
    plat::Ref<plat::Node> Scrr_Energy;
    plat::Ref<plat::Node> Tran_Energys;
    plat::Ref<plat::Node> Tran_NoEnergy;
    plat::Ref<plat::Node> Btn_AskLive;
    plat::Ref<plat::Node> Tran_ToTeam;
    plat::Ref<plat::Node> Tran_Join;
    plat::Ref<plat::Node> Img_Frame_1;
    plat::Ref<plat::Node> Img_Frame_2;
    plat::Ref<plat::Node> Img_Frame_3;

private:
    void OnRefreshMsg(const IMessage& message);
};

}  // namespace m3::team
