/*
 * Edits a local draft of the team's settings and sends it as a whole on save. InitData copies the
 * held team into the draft members and redraws the controls; after that the limit and description
 * handlers change the draft, and the Update methods show the result. The badge comes back from the
 * picker as a broadcast message, which is why the page listens from OnLoadedUIObj until OnRelease.
 * TeamManager's data is not changed here, so closing without saving drops the edits.
 */
#include "team/pages/Page_TeamSelfInfoEdit.h"

#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/DirtyWordsManager.h"
#include "team/state/TeamManager.h"

#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_FloatTips.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3::team {

namespace {
// Must equal Page_TeamSelectTeamBadge::kBadgeSelect, the name under which the picker sends its
// choice.
constexpr const char* kBadgeSelect = "TEAM_BADGE_SELECT";
}  // namespace

Page_TeamSelfInfoEdit::Page_TeamSelfInfoEdit() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsPlayCommonInAnimation = true;
    IsPlayShadeInAnimation = true;
    const std::string c = "SafePanel/Center/";
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Txt_TeamName", c + "Txt_TeamName", Txt_TeamName);
    DeclareView("Txt_TeamNameInfo", c + "Txt_TeamNameInfo", Txt_TeamNameInfo);
    DeclareView("Txt_TeamHead", c + "Txt_TeamHead", Txt_TeamHead);
    DeclareView("Img_TeamHead", c + "Img_TeamHead", Img_TeamHead);
    DeclareView("Btn_ChangeHeadBtn", c + "Btn_ChangeHeadBtn", Btn_ChangeHeadBtn);
    DeclareView("Txt_TeamDesc", c + "Txt_TeamDesc", Txt_TeamDesc);
    DeclareView("Ipt_CreateTeamDesc", c + "Ipt_CreateTeamDesc", Ipt_CreateTeamDesc);
    DeclareView("Txt_TeamJoinLimit", c + "Txt_TeamJoinLimit", Txt_TeamJoinLimit);
    DeclareView("Btn_JoinLimitReduce", c + "Btn_JoinLimitReduce", Btn_JoinLimitReduce);
    DeclareView("Btn_JoinLimitAdd", c + "Btn_JoinLimitAdd", Btn_JoinLimitAdd);
    DeclareView("Txt_JoinLimit", c + "Txt_JoinLimit", Txt_JoinLimit);
    DeclareView("Txt_TeamLvLimit", c + "Txt_TeamLvLimit", Txt_TeamLvLimit);
    DeclareView("Btn_LvLimitReduce", c + "Btn_LvLimitReduce", Btn_LvLimitReduce);
    DeclareView("Btn_LvLimitAdd", c + "Btn_LvLimitAdd", Btn_LvLimitAdd);
    DeclareView("Txt_LvLimit", c + "Txt_LvLimit", Txt_LvLimit);
    DeclareView("Btn_SaveBtn", c + "Btn_SaveBtn", Btn_SaveBtn);
}

void Page_TeamSelfInfoEdit::OnLoadedUIObj() {
    BindClick(Btn_Close, static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick);
    if (plat::InputField* field = Ipt_CreateTeamDesc.get()) {
        field->onValueChanged().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_CreateTeamDesc.changed", [this](std::string v) { OnCreateTeamDescValueChanged(v); }));
        field->onEndEdit().add(plat::Delegate<std::string>::bind(
            *this, "Ipt_CreateTeamDesc.ended", [this](std::string v) { OnCreateTeamDescEndEdit(v); }));
    }
    BindClick(Btn_SaveBtn, *this, &Page_TeamSelfInfoEdit::OnSaveBtnClick);
    BindClick(Btn_ChangeHeadBtn, *this, &Page_TeamSelfInfoEdit::OnChangeBadgeBtnClick);
    BindClick(Btn_JoinLimitReduce, *this, &Page_TeamSelfInfoEdit::OnJoinLimitReduceBtnClick);
    BindClick(Btn_JoinLimitAdd, *this, &Page_TeamSelfInfoEdit::OnJoinLimitAddBtnClick);
    BindClick(Btn_LvLimitReduce, *this, &Page_TeamSelfInfoEdit::OnLvLimitReduceBtnClick);
    BindClick(Btn_LvLimitAdd, *this, &Page_TeamSelfInfoEdit::OnLvLimitAddBtnClick);
    MessageDispatcher::AddListener(kBadgeSelect,
                                   MessageHandler(this, &Page_TeamSelfInfoEdit::OnRecieveSelectBadge));
}

void Page_TeamSelfInfoEdit::OnRelease() {
    // Names the same message, object and method as the AddListener call, so that the registration
    // made there is the one taken out.
    MessageDispatcher::RemoveListener(kBadgeSelect,
                                      MessageHandler(this, &Page_TeamSelfInfoEdit::OnRecieveSelectBadge));
}

void Page_TeamSelfInfoEdit::ReturnBackAni() {
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_TeamSelfInfoEdit::InitData(const ui::WindowArgs&) {
    const TeamManager* manager = TeamRowLooks::Manager();
    const auto team = manager ? manager->GetMyTeamData() : nullptr;
    // Without team data the draft keeps the values it has, at first the defaults from the header.
    if (team) {
        _teamBadgeId = team->TeamInfo.badge;
        _isOpen = team->TeamInfo.isopen;
        _lvCurLimit = team->TeamInfo.min_lv;
        _inputDescValue = team->TeamInfo.des;
    }
    const std::int32_t level = manager ? manager->GetSelfLv() : 1;
    // Integer division rounds the player's level down to a step of 50: level 237 allows up to 200,
    // and level 49 allows only 0.
    _lvMaxLimit = LV_INTERVAL * (level / LV_INTERVAL);
    // Filling the field silently keeps OnCreateTeamDescValueChanged from treating the stored text
    // as typing.
    if (plat::InputField* field = Ipt_CreateTeamDesc.get()) field->setTextWithoutNotify(_inputDescValue);
    UpdateJoinLimitState();
    UpdateLvLimitState();
    UpdateTeamBadge();
    InitUI();
}

void Page_TeamSelfInfoEdit::InitUI() {
    const std::pair<const plat::Ref<plat::Text>*, const char*> labels[] = {
        {&Txt_TeamName, "team_name"},
        {&Txt_TeamHead, "team_logo"},
        {&Txt_TeamDesc, "team_describe"},
        {&Txt_TeamJoinLimit, "team_typechoice"},
        {&Txt_TeamLvLimit, "team_needlevel"}};
    for (const auto& [label, key] : labels)
        if (plat::Text* text = label->get()) DisplayExtensions::SetStr(*text, key);
    const TeamManager* manager = TeamRowLooks::Manager();
    const auto team = manager ? manager->GetMyTeamData() : nullptr;
    TeamRowLooks::SetPlayerText(Txt_TeamNameInfo.get(), team ? team->TeamInfo.name : "");
}

void Page_TeamSelfInfoEdit::UpdateJoinLimitState() {
    if (plat::Text* text = Txt_JoinLimit.get())
        DisplayExtensions::SetStr(*text, _isOpen ? "team_open" : "team_needcheck");
}

void Page_TeamSelfInfoEdit::UpdateLvLimitState() {
    TeamRowLooks::SetNumber(Txt_LvLimit.get(), _lvCurLimit);
}

void Page_TeamSelfInfoEdit::UpdateTeamBadge() {
    TeamRowLooks::ShowBadge(Img_TeamHead.get(), _teamBadgeId);
}

void Page_TeamSelfInfoEdit::Toast(const std::string& text, plat::Node* anchor) {
    TeamRowLooks::FloatTip(text, anchor, "Page_TeamSelfInfoEdit");
}

void Page_TeamSelfInfoEdit::OnCreateTeamDescValueChanged(const std::string& value) {
    // An edit that is too long is undone as a whole, not cut: with 38 units held, pasting 5 more
    // makes 43 and the field goes back to the 38. Exactly 40 is accepted.
    if (Util::StrLength(value) > kDescUnits) {
        if (plat::InputField* field = Ipt_CreateTeamDesc.get()) field->setText(_inputDescValue);
        return;
    }
    _inputDescValue = value;
}

void Page_TeamSelfInfoEdit::OnCreateTeamDescEndEdit(const std::string&) {
    // Reads the field rather than the argument, so the draft matches what the field holds once
    // editing ends.
    if (const plat::InputField* field = Ipt_CreateTeamDesc.get()) _inputDescValue = field->text();
}

void Page_TeamSelfInfoEdit::OnLvLimitReduceBtnClick() {
    // Refuses a step that would go below zero: 100 goes to 50, 50 to 0, and 0 stays.
    if (_lvCurLimit < LV_INTERVAL) return;
    _lvCurLimit -= LV_INTERVAL;
    UpdateLvLimitState();
}

void Page_TeamSelfInfoEdit::OnLvLimitAddBtnClick() {
    // With a maximum of 200, 150 may rise to 200; at 200 the next step would be 250, so the value
    // stays and the tip names 250.
    if (_lvCurLimit + LV_INTERVAL <= _lvMaxLimit) {
        _lvCurLimit += LV_INTERVAL;
        UpdateLvLimitState();
        return;
    }
    GameManager* game = GameManager::instance();
    LocalizeHandler* localize = game ? game->Localize() : nullptr;
    const std::int32_t next = _lvMaxLimit + LV_INTERVAL;
    Toast(localize ? localize->GetLocalizeValue("team_build_tips1", {next}) : "team_build_tips1",
          Btn_LvLimitReduce.get());
}

void Page_TeamSelfInfoEdit::OnJoinLimitReduceBtnClick() {
    // There are two join types, so stepping down and stepping up both come to a flip.
    _isOpen = !_isOpen;
    UpdateJoinLimitState();
}

void Page_TeamSelfInfoEdit::OnJoinLimitAddBtnClick() {
    _isOpen = !_isOpen;
    UpdateJoinLimitState();
}

void Page_TeamSelfInfoEdit::OnSaveBtnClick() {
    const DirtyWordsManager* words = DirtyWordsManager::instance();
    // The check runs on the draft before anything is sent, and a hit keeps the page open with the
    // text intact so the player can correct it. An empty description skips it.
    if (!_inputDescValue.empty() && words && words->IsForbidden(_inputDescValue)) {
        GameManager* game = GameManager::instance();
        LocalizeHandler* localize = game ? game->Localize() : nullptr;
        Toast(localize ? localize->GetLocalizeValue("team_name_tips2", {}) : "team_name_tips2",
              Btn_SaveBtn.get());
        return;
    }
    TeamPageServices* services = TeamPageServices::Current();
    if (!services) return;
    plat::Ref<plat::Component> self(*this);
    // The request can outlive the page, so the callback tests self before calling a member. Saving
    // does not close the page by itself; EditTeamCallBack does.
    services->RequsetEditTeam(_inputDescValue, _teamBadgeId, _lvCurLimit, _isOpen, [self, this] {
        if (self.alive()) EditTeamCallBack();
    });
}

void Page_TeamSelfInfoEdit::EditTeamCallBack() {
    ReturnBack(1, {}, true, false, nullptr);
    MessageDispatcher::SendMessage("REFRESH_TEAM_INFO");
}

void Page_TeamSelfInfoEdit::OnChangeBadgeBtnClick() {
    // The picker casts its argument to std::int32_t, so the badge id has to be passed as that
    // exact type.
    if (ui::WindowHandler* windows = ui::WindowHandler::Current())
        windows->ShowWindow("Page_TeamSelectTeamBadge", {std::any(_teamBadgeId)});
}

void Page_TeamSelfInfoEdit::OnRecieveSelectBadge(const IMessage& msg) {
    const auto* id = std::any_cast<std::int32_t>(&msg.Data);
    // A payload of another type is ignored and the draft keeps its badge. A match changes just the
    // draft; the server hears of it on save.
    if (!id) return;
    _teamBadgeId = *id;
    UpdateTeamBadge();
}

}  // namespace m3::team
