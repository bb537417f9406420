/*
 * Draws the rows of two lists of another team's members, one with level and endless score, the
 * other with lives given. Both classes work the same way: DeclareViews names the parts, Store
 * copies the member into _data, and UpdateUI writes everything from that copy. The shared drawing
 * is done by TeamRowLooks, so a change there reaches both rows.
 */
#include "team/pages/Sol_TeamMember.h"

#include "team/pages/Sol_TeamMember_Help.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3::team {

void Sol_TeamMember::DeclareViews(std::vector<plat::ViewField>& views) {
    // The second argument is the path below the row's node, so it must follow the template's
    // hierarchy when parts are moved.
    views.push_back(plat::bindView("Txt_Rank", "Rank/Txt_Rank", Txt_Rank));
    views.push_back(plat::bindView("Img_Rank", "Rank/Img_Rank", Img_Rank));
    views.push_back(plat::bindView("Txt_Level", "Txt_Level", Txt_Level));
    views.push_back(plat::bindView("Tran_Head", "Tran_Head", Tran_Head));
    views.push_back(plat::bindView("Tran_EndlessModeScore", "Tran_EndlessModeScore", Tran_EndlessModeScore));
    views.push_back(plat::bindView("Img_ScoreBg", "Tran_EndlessModeScore/Img_ScoreBg", Img_ScoreBg));
    views.push_back(plat::bindView("Img_MyScoreBg", "Tran_EndlessModeScore/Img_MyScoreBg", Img_MyScoreBg));
    views.push_back(plat::bindView("Txt_EndlessModeScore", "Tran_EndlessModeScore/Txt_EndlessModeScore",
                                   Txt_EndlessModeScore));
    views.push_back(plat::bindView("Txt_MemberName", "Center/Txt_MemberName", Txt_MemberName));
    views.push_back(plat::bindView("Tran_Captain", "Center/Tran_Captain", Tran_Captain));
}

void Sol_TeamMember::UpdateUI() {
    TeamRowLooks::ShowPlace(Img_Rank.get(), Txt_Rank.get(), _data.Rank);
    // The look is worked out once and kept: the name is drawn from it on the next line, while its
    // head part stays in Look for the head widget.
    Look = TeamRowLooks::LookOfOtherTeamMember(_data, kHeadScale);
    TeamRowLooks::ShowOtherTeamMember(Look, Txt_MemberName.get());
    TeamRowLooks::SetNumber(Txt_Level.get(), _data.lv);
    // Set either way, so that a row redrawn for an ordinary member loses an earlier captain's
    // mark.
    if (plat::Node* captain = Tran_Captain.get()) captain->setActive(_data.is_mg);
    ShowEndlessModeScore();
}

void Sol_TeamMember::ShowEndlessModeScore() {
    // Another team's list uses the others' background on every row.
    TeamRowLooks::ShowEndlessScore(Tran_EndlessModeScore.get(), Img_ScoreBg.get(), Img_MyScoreBg.get(),
                                   Txt_EndlessModeScore.get(), _data.endless_score, false);
}

// This row has no level or score parts; Txt_Help takes the place of the level text.
void Sol_TeamMember_Help::DeclareViews(std::vector<plat::ViewField>& views) {
    views.push_back(plat::bindView("Txt_Rank", "Rank/Txt_Rank", Txt_Rank));
    views.push_back(plat::bindView("Img_Rank", "Rank/Img_Rank", Img_Rank));
    views.push_back(plat::bindView("Txt_Help", "Txt_Help", Txt_Help));
    views.push_back(plat::bindView("Tran_Head", "Tran_Head", Tran_Head));
    views.push_back(plat::bindView("Txt_MemberName", "Center/Txt_MemberName", Txt_MemberName));
    views.push_back(plat::bindView("Tran_Captain", "Center/Tran_Captain", Tran_Captain));
}

// Same steps as in Sol_TeamMember, with help_count as the number and no endless score. Look must
// be set before ShowOtherTeamMember, which reads it.
void Sol_TeamMember_Help::UpdateUI() {
    TeamRowLooks::ShowPlace(Img_Rank.get(), Txt_Rank.get(), _data.Rank);
    Look = TeamRowLooks::LookOfOtherTeamMember(_data, kHeadScale);
    TeamRowLooks::ShowOtherTeamMember(Look, Txt_MemberName.get());
    TeamRowLooks::SetNumber(Txt_Help.get(), _data.help_count);
    if (plat::Node* captain = Tran_Captain.get()) captain->setActive(_data.is_mg);
}

}  // namespace m3::team
