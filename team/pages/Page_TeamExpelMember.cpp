/*
 * Asks for confirmation, sends one request according to _type and closes when the answer comes.
 * InitData copies the member and the action, UpdateTips words the question from them, and
 * OnOkBtnClick picks the kick or the hand-over call. _waiting spans the time from that call to its
 * callback and blocks a second OK. Cancel and close stay usable meanwhile, so a reply has to cope
 * with a page that no longer exists.
 */
#include "team/pages/Page_TeamExpelMember.h"

#include "team/pages/TeamChatWidget.h"
#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/TeamManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <any>
#include <optional>

namespace m3::team {

namespace {

// Used for both actions; the text passed along tells them apart.
constexpr std::int32_t kButtonRecord = 0;

}  // namespace

Page_TeamExpelMember::Page_TeamExpelMember() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsPlayCommonInAnimation = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Txt_Tips", "SafePanel/Txt_Tips", Txt_Tips);
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
    DeclareView("Btn_Cancel", "SafePanel/Btn_Cancel", Btn_Cancel);
}

void Page_TeamExpelMember::OnLoadedUIObj() {
    BindClick(Btn_Close, *this, &Page_TeamExpelMember::OnCloseBtnClick);
    BindClick(Btn_Cancel, *this, &Page_TeamExpelMember::OnCancelBtnClick);
    BindClick(Btn_Ok, *this, &Page_TeamExpelMember::OnOkBtnClick);
    MessageDispatcher::AddListener(DispatcherName::BROADCAST_MEMBERINFO_CHANGE,
                                   MessageHandler(this, &Page_TeamExpelMember::OnRecieveMemberInfoChangeMsg));
}

void Page_TeamExpelMember::OnRelease() {
    MessageDispatcher::RemoveListener(
        DispatcherName::BROADCAST_MEMBERINFO_CHANGE,
        MessageHandler(this, &Page_TeamExpelMember::OnRecieveMemberInfoChangeMsg));
}

void Page_TeamExpelMember::InitData(const ui::WindowArgs& args) {
    const MemberData* member = args.empty() ? nullptr : std::any_cast<MemberData>(&args[0]);
    // Both arguments are matched by exact type: an action passed as a plain int gives null here,
    // and the page closes.
    const ETeamExpelMemberType* type =
        args.size() < 2 ? nullptr : std::any_cast<ETeamExpelMemberType>(&args[1]);
    if (!member || !type) {
        LogUtil::LogError("Page_TeamExpelMember: opened without a member and an action");
        ReturnBack(1, {}, true, false, nullptr);
        return;
    }
    // Copied, so the page does not depend on the caller's arguments outliving this call.
    _data = *member;
    _type = *type;
    UpdateTips();
}

// Looked up by id on each call so that a rename shows; the name from opening serves when there is
// no manager.
std::string Page_TeamExpelMember::MemberName() const {
    const TeamManager* manager = TeamRowLooks::Manager();
    return manager ? manager->GetMemberNameById(_data.member_id, _data.name) : _data.name;
}

void Page_TeamExpelMember::UpdateTips() {
    plat::Text* tips = Txt_Tips.get();
    if (!tips) return;
    const std::string name = chat_text::ColoredName(MemberName(), kNameColor);
    if (_type == ETeamExpelMemberType::Kick) {
        // One argument here, two in the hand-over text below with the team first; the order has to
        // match the placeholders of the localized strings.
        DisplayExtensions::SetStr(*tips, "team_askleave_text", {name});
        return;
    }
    const TeamManager* manager = TeamRowLooks::Manager();
    const std::optional<TeamData> team = manager ? manager->TeamInfo() : std::nullopt;
    const std::string teamName = chat_text::ColoredName(team ? team->name : std::string(), kNameColor);
    DisplayExtensions::SetStr(*tips, "teamchat_004", {teamName, name});
}

// The message is not examined: a change to another member just rewrites the question from current
// data.
void Page_TeamExpelMember::OnRecieveMemberInfoChangeMsg(const IMessage&) {
    UpdateTips();
}

void Page_TeamExpelMember::OnOkBtnClick() {
    TeamPageServices* services = TeamPageServices::Current();
    if (_waiting || !services) return;
    // Set before the request goes out: if the reply came within the call, setting it afterwards
    // would leave it true and block OK from then on.
    _waiting = true;
    // Tested in both callbacks before the page is touched, since it may be closed while the
    // request runs; the reply is then dropped without a toast or a record.
    plat::Ref<plat::Component> self(*this);
    if (_type == ETeamExpelMemberType::Kick) {
        services->RequsetKickMember(_data.member_id, [self, this](bool isOk) {
            if (self.alive()) KickCallBack(isOk);
        });
        return;
    }
    services->RequsetChangeCaptain(_data.member_id, [self, this](bool isOk) {
        if (self.alive()) ChangeCaptainCallBack(isOk);
    });
}

void Page_TeamExpelMember::KickCallBack(bool isOk) {
    _waiting = false;
    if (isOk) {
        // The toast's text is plain, so the name goes in as typed; escaped in case it ever is not.
        TeamRowLooks::CenterToast(
            "Team_kickMember",
            TeamRowLooks::Localized("team_askleave_text2", {plat::escapeRichText(MemberName())}), kPageName);
        if (TeamPageServices* services = TeamPageServices::Current())
            services->RecordFuctionBtnClick(kButtonRecord, "请离按钮点击");
    }
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_TeamExpelMember::ChangeCaptainCallBack(bool isOk) {
    // Cleared for a refusal as well; the flag only marks a request in flight.
    _waiting = false;
    if (isOk) {
        TeamRowLooks::CenterToast("Team_ChangeCaptain", TeamRowLooks::Localized("teamchat_006"), kPageName);
        if (TeamPageServices* services = TeamPageServices::Current())
            services->RecordFuctionBtnClick(kButtonRecord, "转让队长按钮点击");
    }
    ReturnBack(1, {}, true, false, nullptr);
}

// Closing does not withdraw a request already sent; the server may still carry it out.
void Page_TeamExpelMember::OnCancelBtnClick() {
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_TeamExpelMember::OnCloseBtnClick() {
    ReturnBack(1, {}, true, false, nullptr);
}

void Page_TeamExpelMember::ReturnBackAni() {
    ReturnBack(1, {}, true, false, nullptr);
}

}  // namespace m3::team
