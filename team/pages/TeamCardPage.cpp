/*
 * Draws a team record onto a card whose parts the constructor declares by path. LoadCard needs
 * those parts bound, since it hooks up the close button and empties the texts. ShowCard then fills
 * the card and can run again for a newer record. The four info lines go through
 * LoadSinglePointInfo, which reuses a line already in its holder.
 */
#include "team/pages/TeamCardPage.h"

#include "team/pages/Sol_Team_Point.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"

#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3::team {

TeamCardPage::TeamCardPage() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    IsPlayCommonInAnimation = true;
    IsPlayShadeInAnimation = true;
    const std::string top = "SafePanel/Top/";
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Img_Badge", top + "Badge/Img_Badge", Img_Badge);
    DeclareView("Txt_TeamName", top + "Txt_TeamName", Txt_TeamName);
    DeclareView("Txt_TeamDesc", top + "Txt_TeamDesc", Txt_TeamDesc);
    DeclareView("Txt_Member", top + "Txt_Member", Txt_Member);
    DeclareView("Tran_TeamScore", top + "Points/Tran_TeamScore", Tran_TeamScore);
    DeclareView("Tran_WeekHelp", top + "Points/Tran_WeekHelp", Tran_WeekHelp);
    DeclareView("Tran_LevelLimit", top + "Points/Tran_LevelLimit", Tran_LevelLimit);
    DeclareView("Tran_TeamType", top + "Points/Tran_TeamType", Tran_TeamType);
}

void TeamCardPage::ReturnBackAni() {
    ReturnBack(1, {}, true, false, nullptr);
}

void TeamCardPage::LoadCard() {
    BindClick(Btn_Close, static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick);
    for (const plat::Ref<plat::Text>* text : {&Txt_TeamName, &Txt_TeamDesc, &Txt_Member})
        if (plat::Text* t = text->get()) DisplayExtensions::SetSimpleStr(*t, "");
}

// A holder with children draws on its first child, which gains the component if it lacks one, so
// repeated calls do not stack up lines. Only an empty holder gets a line made from the template,
// and when none can be made the call does nothing.
void TeamCardPage::LoadSinglePointInfo(plat::Node* parent, const std::string& prefix,
                                       const std::string& suffix) {
    if (!parent) return;
    Sol_Team_Point* point = nullptr;
    if (parent->childCount() > 0) {
        plat::Node& first = parent->child(0);
        point = first.getComponent<Sol_Team_Point>();
        if (!point) point = &first.addComponent<Sol_Team_Point>();
        point->InitializeUI();
    } else {
        point = Sol_Team_Point::Initialization("Sol_Team_Point", parent, false, true, true, "", false);
    }
    if (point) point->InitData(prefix, suffix, kPointLength);
}

// The empty suffix leaves a line's value as it stands, so this is for a card not yet drawn: after
// ShowCard the earlier values would stay.
void TeamCardPage::ShowCardLabels() {
    LoadSinglePointInfo(Tran_TeamScore.get(), "team_score", "");
    LoadSinglePointInfo(Tran_LevelLimit.get(), "team_level", "");
    LoadSinglePointInfo(Tran_WeekHelp.get(), "team_help", "");
    LoadSinglePointInfo(Tran_TeamType.get(), "team_type", "");
}

void TeamCardPage::ShowCard(const TeamData& team) {
    TeamRowLooks::SetPlayerText(Txt_TeamName.get(), team.name);
    TeamRowLooks::SetPlayerText(Txt_TeamDesc.get(), team.des);
    if (plat::Text* member = Txt_Member.get())
        DisplayExtensions::SetSimpleStr(
            *member, TeamRowLooks::MemberCountText(team.member_num, team.Max, kMemberColor));
    // A zero goes in as "0", not as an empty text, so it still replaces the value of the team
    // drawn before.
    LoadSinglePointInfo(Tran_TeamScore.get(), "team_score", std::to_string(team.sum_lv));
    LoadSinglePointInfo(Tran_LevelLimit.get(), "team_level", std::to_string(team.min_lv));
    LoadSinglePointInfo(Tran_WeekHelp.get(), "team_help", std::to_string(team.week_help_count));
    // Unlike the three numbers above, this value is itself a language key.
    LoadSinglePointInfo(Tran_TeamType.get(), "team_type", team.isopen ? "team_open" : "team_needcheck");
    TeamRowLooks::ShowBadge(Img_Badge.get(), team.badge);
}

}  // namespace m3::team
