/*
 * Fills a join request's name and level and sends the captain's answer through Services.
 * UpdateData stores the request and redraws it; SetName is kept apart so that a member info
 * broadcast can rewrite the name alone. The buttons change nothing in the widget itself.
 */
#include "team/pages/Sol_TeamChatRequestJoin.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace m3::team {

void Sol_TeamChatRequestJoin::DeclareViews(std::vector<plat::ViewField>& v) {
    View(v, "Txt_Name", "Center/bg/Content/Txt_Name", Txt_Name);
    View(v, "Txt_Levels", "Center/bg/Content/Txt_Levels", Txt_Levels);
    View(v, "Btn_Refuse", "Center/bg/Content/Btns/Btn_Refuse", Btn_Refuse);
    View(v, "Btn_Agree", "Center/bg/Content/Btns/Btn_Agree", Btn_Agree);
}

void Sol_TeamChatRequestJoin::OnLoadedUIObj() {
    // The message's content is ignored: the name is written again from Data, and SetName returns
    // early if no request has arrived yet.
    Listen(DispatcherName::BROADCAST_MEMBERINFO_CHANGE, [this](const IMessage&) { SetName(); });
    if (Btn_Agree.alive())
        Btn_Agree->onClick().add(plat::Delegate<>::bind(*this, &Sol_TeamChatRequestJoin::OnAgreeBtnClick));
    if (Btn_Refuse.alive())
        Btn_Refuse->onClick().add(plat::Delegate<>::bind(*this, &Sol_TeamChatRequestJoin::OnRefuseBtnClick));
}

void Sol_TeamChatRequestJoin::UpdateData(std::shared_ptr<RequestJoinTeamData> data) {
    Data = std::move(data);
    UpdateUI();
}

void Sol_TeamChatRequestJoin::SetName() {
    if (!Data) return;
    chat_text::SetName(Txt_Name.get(), Data->name, Data->user_tag, chat_text::kEventColor);
    // Set on both outcomes, so a widget reused for a name with another tag does not keep the
    // effects.
    chat_text::SetEffects(Txt_Name.get(), Data->user_tag == kEffectsTag);
}

void Sol_TeamChatRequestJoin::UpdateUI() {
    if (!Data) return;
    SetName();
    chat_text::SetLiteral(Txt_Levels.get(), std::to_string(Data->lv));
}

void Sol_TeamChatRequestJoin::OnAgreeBtnClick() {
    // A tap without a request or Services is dropped. Both answers use request_id, not the
    // player's id.
    if (Data && Services) Services->RequestAnswerJoinTeam(Data->request_id, true);
}

void Sol_TeamChatRequestJoin::OnRefuseBtnClick() {
    if (Data && Services) Services->RequestAnswerJoinTeam(Data->request_id, false);
}

}  // namespace m3::team
