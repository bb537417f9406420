/*
 * Fills one leaderboard row from the record kept in Data. Loading binds the click and looks up the
 * outline and shadow of three texts once; UpdateUI then writes the record into the views and
 * switches those cached effects and the colours by whether the record is the player's own team. A
 * click passes the row itself to the handler set by the list.
 */
#include "team/pages/Sol_TeamBestTeam.h"

#include "team/pages/TeamRowLooks.h"
#include "team/state/TeamManager.h"

#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3::team {

void Sol_TeamBestTeam::DeclareViews(std::vector<plat::ViewField>& views) {
    views.push_back(plat::bindView("Btn_Click", "Btn_Click", Btn_Click));
    views.push_back(plat::bindView("Img_BgLight", "Btn_Click/Img_BgLight", Img_BgLight));
    views.push_back(plat::bindView("Tran_My", "Btn_Click/Tran_My", Tran_My));
    views.push_back(plat::bindView("Txt_Rank", "Btn_Click/Rank/Txt_Rank", Txt_Rank));
    views.push_back(plat::bindView("Img_Rank", "Btn_Click/Rank/Img_Rank", Img_Rank));
    views.push_back(plat::bindView("Img_BadgeFrame", "Btn_Click/Img_BadgeFrame", Img_BadgeFrame));
    views.push_back(plat::bindView("Img_Badge", "Btn_Click/Img_BadgeFrame/Img_Badge", Img_Badge));
    views.push_back(plat::bindView("Txt_TeamName", "Btn_Click/Txt_TeamName", Txt_TeamName));
    views.push_back(plat::bindView("Txt_Capacity", "Btn_Click/Txt_Capacity", Txt_Capacity));
    views.push_back(plat::bindView("Img_MemberBg", "Btn_Click/Img_MemberBg", Img_MemberBg));
    views.push_back(plat::bindView("Txt_Member", "Btn_Click/Img_MemberBg/Txt_Member", Txt_Member));
    views.push_back(plat::bindView("Txt_Score", "Btn_Click/Txt_Score", Txt_Score));
    views.push_back(plat::bindView("Txt_TeamScore", "Btn_Click/Txt_TeamScore", Txt_TeamScore));
}

// Outline derives from Shadow, so the Shadow query also returns the outlines; the cast filters
// them out. Without it the outline could end up in both fields. If a text has several plain
// shadows, the last one is kept, and a missing text gives empty effects.
Sol_TeamBestTeam::Effects Sol_TeamBestTeam::EffectsOf(plat::Text* text) {
    Effects effects;
    if (!text) return effects;
    if (auto* outline = text->node().getComponent<plat::Outline>())
        effects.outline = plat::Ref<plat::Outline>(*outline);
    for (plat::Shadow* shadow : text->node().getComponents<plat::Shadow>())
        if (!dynamic_cast<plat::Outline*>(shadow)) effects.shadow = plat::Ref<plat::Shadow>(*shadow);
    return effects;
}

void Sol_TeamBestTeam::OnLoadedUIObj() {
    BindClick(Btn_Click, *this, &Sol_TeamBestTeam::OnItemBtnClick);
    _name = EffectsOf(Txt_TeamName.get());
    _member = EffectsOf(Txt_Capacity.get());
    _score = EffectsOf(Txt_Score.get());
}

// The parts are independent: a colour that does not parse leaves the text's colour as it was, but
// the outline and shadow are still switched.
void Sol_TeamBestTeam::Style(plat::Text* text, const Effects& effects, const char* color, bool on) {
    if (text)
        if (const auto parsed = plat::colorFromHtml(color)) text->setColor(*parsed);
    if (plat::Outline* outline = effects.outline.get()) outline->setEnabled(on);
    if (plat::Shadow* shadow = effects.shadow.get()) shadow->setEnabled(on);
}

void Sol_TeamBestTeam::UpdateUI() {
    TeamRowLooks::SetPlayerText(Txt_TeamName.get(), Data.name);
    TeamRowLooks::SetNumber(Txt_TeamScore.get(), Data.sum_lv);
    // Member count over capacity, so 12 members of 30 read "12/30".
    if (plat::Text* member = Txt_Member.get())
        DisplayExtensions::SetSimpleStr(
            *member, std::to_string(Data.member_count) + "/" + std::to_string(Data.MemeberTotal));
    TeamRowLooks::ShowPlace(Img_Rank.get(), Txt_Rank.get(), Data.Rank);
    const TeamManager* manager = TeamRowLooks::Manager();
    // Without a manager, a team or team data this stays null, and the row takes the look of
    // another team.
    const auto mine = manager && manager->IsInTeam() ? manager->GetMyTeamData() : nullptr;
    const bool own = mine && mine->TeamId == Data.team_id;
    if (plat::Node* my = Tran_My.get()) my->setActive(own);
    Style(Txt_TeamName.get(), _name, own ? kOwnNameColor : kOtherNameColor, own);
    Style(Txt_Capacity.get(), _member, own ? kOwnValueColor : kOtherValueColor, own);
    Style(Txt_Score.get(), _score, own ? kOwnValueColor : kOtherValueColor, own);
    TeamRowLooks::ShowBadge(Img_Badge.get(), Data.badge);
}

// The handler is optional; without one a click does nothing.
void Sol_TeamBestTeam::OnItemBtnClick() {
    if (ItemClickHandle) ItemClickHandle(*this);
}

}  // namespace m3::team
