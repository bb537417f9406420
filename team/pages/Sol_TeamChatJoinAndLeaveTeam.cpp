/*
 * Shows a team event through one of two layouts: a captain change is a single sentence in
 * Txt_Tips2, while joining and leaving use a name in Txt_Name and a sentence in Txt_Tips. UpdateUI
 * hides all three texts and then activates those the event needs. It runs for each new record and
 * again when member information changes.
 */
#include "team/pages/Sol_TeamChatJoinAndLeaveTeam.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/util/PlayerLooks.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace m3::team {

void Sol_TeamChatJoinAndLeaveTeam::DeclareViews(std::vector<plat::ViewField>& v) {
    View(v, "Tran_Bg", "Center/Tran_Bg", Tran_Bg);
    View(v, "Txt_Name", "Center/Tran_Bg/Content/Txt_Name", Txt_Name);
    View(v, "Txt_Tips", "Center/Tran_Bg/Content/Txt_Tips", Txt_Tips);
    View(v, "Txt_Tips2", "Center/Tran_Bg/Content/Txt_Tips2", Txt_Tips2);
}

void Sol_TeamChatJoinAndLeaveTeam::OnLoadedUIObj() {
    Listen(DispatcherName::BROADCAST_MEMBERINFO_CHANGE, [this](const IMessage&) { UpdateUI(); });
}

void Sol_TeamChatJoinAndLeaveTeam::UpdateData(std::shared_ptr<EventTeamData> data) {
    Data = std::move(data);
    UpdateUI();
}

// An automatic change names just the new captain. Otherwise the old captain is the first argument
// and the new one the second, and the localised sentence relies on that order.
std::string Sol_TeamChatJoinAndLeaveTeam::CaptainChangeText(const EventTeamData& data) {
    const std::string newCaptain = chat_text::ColoredName(data.from_name, chat_text::kEventColor);
    if (data.auto_change) return chat_text::Localized("teamchat_002", {newCaptain});
    return chat_text::Localized("teamchat_003",
                                {chat_text::ColoredName(data.old_name, chat_text::kEventColor), newCaptain});
}

void Sol_TeamChatJoinAndLeaveTeam::UpdateUI() {
    // The two layouts use different texts, so a reused row must clear them all before choosing.
    for (const plat::Ref<plat::Text>* text : {&Txt_Name, &Txt_Tips, &Txt_Tips2})
        if (text->alive()) (*text)->node().setActive(false);
    if (plat::RectTransform* rect = Tran_Bg.alive() ? Tran_Bg->getComponent<plat::RectTransform>() : nullptr)
        rect->setSizeDelta({kBgWidth, kBgHeight});
    if (!Data) return;
    const EventTeamData& d = *Data;
    if (d.type == "change_manager") {
        if (plat::Text* tips = Txt_Tips2.get()) {
            tips->node().setActive(true);
            chat_text::SetLiteral(tips, CaptainChangeText(d));
            // The names carry colour markup, which would appear as plain characters without rich
            // text.
            tips->setRichText(true);
        }
        return;
    }
    if (Txt_Tips.alive()) Txt_Tips->node().setActive(true);
    // Whatever type gets this far and is not "team_join" reads as a departure.
    chat_text::SetKey(Txt_Tips.get(), d.type == "team_join" ? "team_welcome" : "team_leave_mess", {""});
    plat::Text* name = Txt_Name.get();
    if (!name) return;
    name->node().setActive(true);
    if (!Services) return;
    // An event without a sender id is never taken for the player's own.
    const bool mine = !d.from_id.empty() && d.from_id == Services->MyMemberId();
    chat_text::SetName(name, mine ? Services->UserName() : Services->MemberName(d.from_id, d.from_name),
                       d.user_tag, chat_text::kEventColor);
    // The row may have shown another member before, so the effects are set for both outcomes.
    chat_text::SetEffects(name, PlayerLooks::IsPassUser(d.user_tag));
}

}  // namespace m3::team
