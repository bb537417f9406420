/*
 * Draws a member of the player's own team and reacts to taps and name changes. Store keeps the
 * member and sets HasData, and UpdateUI redraws the whole row from it, taking the player's own
 * name, head and pass from TeamRowLooks rather than from the member record. Loading the UI adds
 * the listener and the click handler, and onDestroy takes the listener off again. Between redraws,
 * a member info message rewrites only the name.
 */
#include "team/pages/Sol_TeamMyTeamMember.h"

#include "team/state/DirtyWordsManager.h"
#include "team/state/TeamManager.h"

#include "data/UserDataManager.h"

#include "core/app/MessageDispatcher.h"
#include "core/util/PlayerLooks.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3::team {

namespace {
// The name shown for a member of the own team.
std::string ownTeamName(const MemberData& data) {
    // The manager looks the name up by id and is also given the record's name. Without a manager,
    // an empty name becomes the default one, and the result goes through GetShowName.
    if (const TeamManager* manager = TeamRowLooks::Manager())
        return manager->GetMemberNameById(data.member_id, data.name);
    return DirtyWordsManager::GetShowName(data.name.empty() ? UserDataManager::GetUserDefaultName()
                                                            : data.name);
}
}  // namespace

void Sol_TeamMyTeamMember::DeclareViews(std::vector<plat::ViewField>& views) {
    views.push_back(plat::bindView("Tran_My", "Tran_My", Tran_My));
    views.push_back(plat::bindView("Img_Rank", "Rank/Img_Rank", Img_Rank));
    views.push_back(plat::bindView("Txt_Rank", "Rank/Txt_Rank", Txt_Rank));
    views.push_back(plat::bindView("Tran_Head", "Tran_Head", Tran_Head));
    views.push_back(plat::bindView("Tran_EndlessModeScore", "Tran_EndlessModeScore", Tran_EndlessModeScore));
    views.push_back(plat::bindView("Img_ScoreBg", "Tran_EndlessModeScore/Img_ScoreBg", Img_ScoreBg));
    views.push_back(plat::bindView("Img_MyScoreBg", "Tran_EndlessModeScore/Img_MyScoreBg", Img_MyScoreBg));
    views.push_back(plat::bindView("Txt_EndlessModeScore", "Tran_EndlessModeScore/Txt_EndlessModeScore",
                                   Txt_EndlessModeScore));
    views.push_back(plat::bindView("Img_Online", "Img_Online", Img_Online));
    views.push_back(plat::bindView("Tran_Member", "Center/Tran_Member", Tran_Member));
    views.push_back(plat::bindView("Txt_MemberName", "Center/Tran_Member/Txt_MemberName", Txt_MemberName));
    views.push_back(plat::bindView("Tran_Captain", "Center/Tran_Captain", Tran_Captain));
    views.push_back(plat::bindView("Txt_Helps", "Help/Txt_Helps", Txt_Helps));
    views.push_back(plat::bindView("Txt_Levels", "Levels/Txt_Levels", Txt_Levels));
}

void Sol_TeamMyTeamMember::OnLoadedUIObj() {
    MessageDispatcher::AddListener(kMemberInfoChange,
                                   MessageHandler(this, &Sol_TeamMyTeamMember::OnRecieveMemberInfoChangeMsg));
    // The button sits on the row's own node, not on a declared child, so it is fetched here and a
    // row without one simply takes no taps.
    if (plat::Button* button = node().getComponent<plat::Button>()) {
        Btn_Root = plat::Ref<plat::Button>(*button);
        button->onClick().add(plat::Delegate<>::bind(*this, &Sol_TeamMyTeamMember::OnClickBtnClick));
    }
    if (plat::Text* name = Txt_MemberName.get()) {
        if (auto* outline = name->node().getComponent<plat::Outline>())
            _nameOL = plat::Ref<plat::Outline>(*outline);
        // An Outline is found as a Shadow too, so the cast keeps it out of _nameSD. With several
        // plain shadows the last one is kept.
        for (plat::Shadow* shadow : name->node().getComponents<plat::Shadow>())
            if (!dynamic_cast<plat::Outline*>(shadow)) _nameSD = plat::Ref<plat::Shadow>(*shadow);
    }
}

void Sol_TeamMyTeamMember::onDestroy() {
    // The listener is added only once the UI has loaded, so a row destroyed before that has
    // nothing to remove. The handler must name the same object and method as the one added.
    if (HasLoadUI())
        MessageDispatcher::RemoveListener(
            kMemberInfoChange, MessageHandler(this, &Sol_TeamMyTeamMember::OnRecieveMemberInfoChangeMsg));
}

void Sol_TeamMyTeamMember::UpdateUI() {
    // Worked out at each redraw: the captain can tap every row but their own, other members none.
    if (plat::Button* button = Btn_Root.get())
        button->setEnabled(!Data.IsSelf && TeamRowLooks::AmITheCaptain());
    TeamRowLooks::ShowPlace(Img_Rank.get(), Txt_Rank.get(), Data.Rank);
    // The empty check matters when the player's id is empty as well: two empty ids would otherwise
    // match and put the player's name on this row.
    const bool me = !Data.member_id.empty() && Data.member_id == TeamRowLooks::MyMemberId();
    TeamRowLooks::SetPlayerText(Txt_MemberName.get(), me ? TeamRowLooks::PlayerName() : ownTeamName(Data));
    TeamRowLooks::SetNumber(Txt_Levels.get(), Data.lv);
    TeamRowLooks::SetNumber(Txt_Helps.get(), Data.help_count);
    TeamRowLooks::ShowSprite(Img_Online.get(), Data.is_online ? "team_icon_green" : "team_icon_grey");
    if (plat::Node* captain = Tran_Captain.get()) captain->setActive(Data.is_mg);
    if (plat::Node* mine = Tran_My.get()) mine->setActive(Data.IsSelf);
    // For the own row the pass comes from the player's current state; for others it is read from
    // the tag in the record.
    IsPassHolder = Data.IsSelf ? TeamRowLooks::IsPlayerPassHolder() : PlayerLooks::IsPassUser(Data.user_tag);
    // The own row ignores its record's tag: with a pass it gets GetPassUserTag(), without one 0.
    // Another member with user_tag 2 keeps 2.
    const std::int32_t tag = Data.IsSelf ? (IsPassHolder ? PlayerLooks::GetPassUserTag() : 0) : Data.user_tag;
    TeamRowLooks::StyleName(Txt_MemberName.get(), tag,
                            Data.IsSelf ? TeamRowLooks::kPlayerColor : TeamRowLooks::kOwnTeamColor,
                            IsPassHolder || Data.IsSelf);
    // Only stored here for the head widget. The frame follows IsPassHolder, so that must be set
    // above first.
    Head = {Data.IsSelf ? TeamRowLooks::PlayerHead() : Data.avatar,
            std::string(IsPassHolder ? PlayerLooks::kSpecialHeadFrame : PlayerLooks::kDefaultHeadFrame),
            1.0f};
    ShowEndlessModeScore();
}

void Sol_TeamMyTeamMember::ShowEndlessModeScore() {
    // Unlike the rows of another team, the own row passes its IsSelf flag, which selects between
    // the two score backgrounds.
    TeamRowLooks::ShowEndlessScore(Tran_EndlessModeScore.get(), Img_ScoreBg.get(), Img_MyScoreBg.get(),
                                   Txt_EndlessModeScore.get(), Data.endless_score, Data.IsSelf);
}

void Sol_TeamMyTeamMember::OnClickBtnClick() {
    if (HandleClick) HandleClick(*this, "");
}

void Sol_TeamMyTeamMember::OnRecieveMemberInfoChangeMsg(const IMessage&) {
    // The message may arrive before the row has been given a member; there is no name to write
    // then.
    if (!HasData) return;
    TeamRowLooks::SetPlayerText(Txt_MemberName.get(), ownTeamName(Data));
}

}  // namespace m3::team
