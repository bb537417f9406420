/*
 * Turns one chat entry into one visible child widget and keeps the row in step with it. OnInitData
 * stores the entry and RefreshSol hides what was shown, picks the child by InfoType and hands over
 * to showChild, which makes or reuses it. SetSize and ShowIntoAni work on the child that
 * RefreshSol left showing, so they have to come after it. The help message reaches the life child
 * through the row, which first checks that the message is about its own entry.
 */
#include "team/pages/Sol_TeamChatPar.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/anim/Animator.h"
#include "platform/registry/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <any>

namespace m3::team {

void Sol_TeamChatPar::DeclareViews(std::vector<plat::ViewField>& v) {
    View(v, "Tran_SolPar", "Tran_SolPar", Tran_SolPar);
}

void Sol_TeamChatPar::OnLoadedUIObj() {
    Listen(DispatcherName::TEAM_LIFE_HELP_SELF, [this](const IMessage& msg) { ShowGetGoldWithHelp(msg); });
}

void Sol_TeamChatPar::OnInitData(const ChatEntry& data) {
    // The views have to be bound before the refresh, because RefreshSol gives up when Tran_SolPar
    // is not alive.
    InitializeUI();
    Data = data;
    RefreshSol();
}

// The slot doubles as the cache: a child is made only while its slot is not alive, and if making
// it fails the slot stays empty, so the next entry of that kind tries again.
template <class W, class D>
void Sol_TeamChatPar::showChild(plat::Ref<W>& slot, const char* templateName,
                                const std::shared_ptr<D>& entry) {
    if (!slot.alive()) {
        W* made = W::Initialization(templateName, Tran_SolPar.get(), false, true, true, "", false);
        if (!made) return;
        made->Services = Services;
        slot = plat::Ref<W>(*made);
        // InitFx runs once for each gift child made and before its first UpdateData, so
        // ListParRectranform must be set by then.
        if constexpr (std::is_same_v<W, Sol_TeamChatBattlePassGift>) made->InitFx(ListParRectranform.get());
    }
    // Passed on at every show, not just at creation, so a reused child follows a change of the
    // row's Services.
    slot->Services = Services;
    slot->node().setActive(true);
    slot->UpdateData(entry);
}

void Sol_TeamChatPar::RefreshSol() {
    if (!Tran_SolPar.alive()) return;
    // A recycled row may still show a child of another kind. Hiding comes before the null check,
    // so a null entry leaves the row blank.
    for (std::size_t i = 0; i < Tran_SolPar->childCount(); ++i) Tran_SolPar->child(i).setActive(false);
    if (!Data) return;
    // The casts below are unchecked: InfoType must agree with the entry's real class.
    switch (Data->InfoType()) {
        case TeamChatDataInfoType::ChatWords:
            showChild(_solChat, "Sol_TeamChatChat", std::static_pointer_cast<ChatWordsData>(Data));
            break;
        case TeamChatDataInfoType::Life:
            showChild(_solLife, "Sol_TeamChatLife", std::static_pointer_cast<EnergyRequestData>(Data));
            break;
        case TeamChatDataInfoType::RequestJoin:
            showChild(_solRequestJoin, "Sol_TeamChatRequestJoin",
                      std::static_pointer_cast<RequestJoinTeamData>(Data));
            break;
        case TeamChatDataInfoType::JoinOrLeaveTeam:
            showChild(_solJoinAndLeave, "Sol_TeamChatJoinAndLeaveTeam",
                      std::static_pointer_cast<EventTeamData>(Data));
            break;
        case TeamChatDataInfoType::BattlePassGift:
            showChild(_solBattlePassGift, "Sol_TeamChatBattlePassGift",
                      std::static_pointer_cast<BattlePassGiftData>(Data));
            break;
        default: break;
    }
}

void Sol_TeamChatPar::SetSize() {
    if (!Data || Data->InfoType() != TeamChatDataInfoType::ChatWords || !_solChat.alive()) return;
    _solChat->SetSize();
    // Only the height changes: a bubble 100 high gives a row of 104. The bubble is sized first
    // because its frame is read here.
    if (plat::RectTransform* rect = node().getComponent<plat::RectTransform>())
        rect->setSizeDelta({rect->sizeDelta().x, _solChat->GetFrameSize().y + kRowExtra});
}

void Sol_TeamChatPar::ShowIntoAni() {
    if (!Data || Data->InfoType() != TeamChatDataInfoType::Life || !_solLife.alive() ||
        !_solLife->Tran_Ani.alive())
        return;
    if (plat::Animator* animator = _solLife->Tran_Ani->getComponent<plat::Animator>())
        animator->play(Data->UserType == TeamChatDataUserType::My ? kOwnIntoAnimation : kOtherIntoAnimation);
}

void Sol_TeamChatPar::ShowGetGoldWithHelp(const IMessage& msg) {
    // The pointer form of any_cast gives null on another type instead of throwing. The match is
    // exact, so a sender must pack a shared_ptr to EnergyRequestData, not to its base.
    const auto* helped = std::any_cast<std::shared_ptr<EnergyRequestData>>(&msg.Data);
    if (!helped || !*helped || !Data || Data->InfoType() != TeamChatDataInfoType::Life || !_solLife.alive())
        return;
    // Life rows are told apart by the asker's id alone; the child gets the message's data, not the
    // row's.
    if (Data->from_id == (*helped)->from_id) _solLife->ShowGetGoldWithHelp(*helped);
}

void registerTeamChatWidgetTypes(plat::TypeRegistry& types) {
    types.add<Sol_TeamChatPar>("Sol_TeamChatPar");
    types.add<Sol_TeamChatChat>("Sol_TeamChatChat");
    types.add<Sol_TeamChatLife>("Sol_TeamChatLife");
    types.add<Sol_TeamChatRequestJoin>("Sol_TeamChatRequestJoin");
    types.add<Sol_TeamChatJoinAndLeaveTeam>("Sol_TeamChatJoinAndLeaveTeam");
    types.add<Sol_TeamChatBattlePassGift>("Sol_TeamChatBattlePassGift");
}

}  // namespace m3::team
