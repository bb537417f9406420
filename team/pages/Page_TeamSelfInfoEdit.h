/*
 * Declares the edit page as a set of view references plus a draft of the four editable values. The
 * button and input handlers work on the draft, the Update methods copy it to the screen, and
 * OnSaveBtnClick hands it to the server request. InitData has to run before the handlers are used,
 * since it fills the draft and sets the highest level limit they may reach.
 */
#pragma once

// Page_TeamSelfInfoEdit: the captain changes the team's description, badge, join type and minimum
// level (the name stays). Saving sends the four values; the page closes on the server's answer.
// Main thread only.

#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>

namespace m3::plat {
class Image;
class InputField;
class Node;
class Text;
}  // namespace m3::plat

namespace m3::team {

class Page_TeamSelfInfoEdit : public MyUIBase {
public:
    static constexpr const char* kPageName = "Page_TeamSelfInfoEdit";
    // Step of the minimum level limit, and also the unit to which its maximum is rounded down.
    static constexpr std::int32_t LV_INTERVAL = 50;
    // Longest description, in the units counted by Util::StrLength; a text of exactly this length
    // still fits.
    static constexpr int kDescUnits = 40;

    Page_TeamSelfInfoEdit();
    ui::EWindowType WindowType() const override { return ui::EWindowType::Popup; }
    void OnLoadedUIObj() override;
    void InitData(const ui::WindowArgs& args) override;
    void OnRelease() override;

    void UpdateJoinLimitState();
    void UpdateLvLimitState();
    void UpdateTeamBadge();
    void InitUI();
    void OnCreateTeamDescValueChanged(const std::string& value);
    void OnCreateTeamDescEndEdit(const std::string& value);
    void OnLvLimitReduceBtnClick();
    void OnLvLimitAddBtnClick();
    void OnJoinLimitReduceBtnClick();
    void OnJoinLimitAddBtnClick();
    void OnSaveBtnClick();
    void OnChangeBadgeBtnClick();
    void EditTeamCallBack();
    void OnRecieveSelectBadge(const IMessage& msg);
    void ReturnBackAni();

    const std::string& InputDescValue() const { return _inputDescValue; }
    std::int32_t TeamBadgeId() const { return _teamBadgeId; }
    bool IsOpen() const { return _isOpen; }
    std::int32_t LvCurLimit() const { return _lvCurLimit; }
    std::int32_t LvMaxLimit() const { return _lvMaxLimit; }

    plat::Ref<plat::Node> Btn_Close;
    plat::Ref<plat::Text> Txt_TeamName;
    plat::Ref<plat::Text> Txt_TeamHead;
    plat::Ref<plat::Text> Txt_TeamDesc;
    plat::Ref<plat::Text> Txt_TeamJoinLimit;
    plat::Ref<plat::Text> Txt_TeamLvLimit;
    plat::Ref<plat::Text> Txt_TeamNameInfo;
    plat::Ref<plat::Image> Img_TeamHead;
    plat::Ref<plat::Node> Btn_ChangeHeadBtn;
    plat::Ref<plat::InputField> Ipt_CreateTeamDesc;
    plat::Ref<plat::Node> Btn_JoinLimitReduce;
    plat::Ref<plat::Node> Btn_JoinLimitAdd;
    plat::Ref<plat::Text> Txt_JoinLimit;
    plat::Ref<plat::Node> Btn_LvLimitReduce;
    plat::Ref<plat::Node> Btn_LvLimitAdd;
    plat::Ref<plat::Text> Txt_LvLimit;
    plat::Ref<plat::Node> Btn_SaveBtn;

private:
    void Toast(const std::string& text, plat::Node* anchor);

    // Last accepted description, to which the field returns when an edit runs too long.
    std::string _inputDescValue;
    std::int32_t _teamBadgeId = 1;
    // Shown as "team_open" when true and "team_needcheck" when false.
    bool _isOpen = true;
    std::int32_t _lvCurLimit = 0;
    // Highest multiple of LV_INTERVAL not above the player's level, worked out in InitData.
    std::int32_t _lvMaxLimit = 0;
};

}  // namespace m3::team
