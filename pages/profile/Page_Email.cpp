/*
 * Builds one list of mail rows from four sources and shows the player's energy beside it.
 * LoadEmailList takes rows from GetEmailSol, which reuses the list's child nodes in order, and
 * _emails holds the rows in use. Delete messages remove single rows, while energy messages refresh
 * the energy display and the free-energy row. The display follows at most one timer, remembered in
 * _energyTimer, and LoadEnergyInfo runs again when that timer ends. OnRelease undoes the timer and
 * message listeners that loading set up.
 */
#include "pages/profile/Page_Email.h"

#include "pages/profile/MailSources.h"
#include "pages/profile/ProfileSupport.h"
#include "pages/profile/Sol_Email.h"

#include "data/EnergyDataManager.h"
#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace m3 {

namespace {

// Listeners on the dispatcher and on the energy timers are both registered and removed under this
// key, so the two sides must use the same one.
constexpr const char* kListenKey = "Page_Email";

}  // namespace

Page_Email::Page_Email() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsPlayLeftTopCornerInAnimation = true;
    DeclareView("Btn_Close", "SafePanel/Frame/Image_Frame/Btn_Close", Btn_Close);
    DeclareView("Tran_NoEmail", "SafePanel/Tran_NoEmail", Tran_NoEmail);
    DeclareView("Tran_HaveEmail", "SafePanel/Tran_HaveEmail", Tran_HaveEmail);
    DeclareView("Tran_EmailList", "SafePanel/Tran_HaveEmail/Mask/EmailList/Tran_EmailList", Tran_EmailList);
    DeclareView("Tran_Energy", "SafePanel/Tran_Energy", Tran_Energy);
    DeclareView("Img_InfiniteEnergy", "SafePanel/Tran_Energy/Image_Heart/Img_InfiniteEnergy",
                Img_InfiniteEnergy);
    DeclareView("Txt_Energy", "SafePanel/Tran_Energy/Image_Heart/Txt_Energy", Txt_Energy);
    DeclareView("Txt_EnergeMax", "SafePanel/Tran_Energy/Txt_EnergeMax", Txt_EnergeMax);
    DeclareView("Txt_EnergeCountdown", "SafePanel/Tran_Energy/Txt_EnergeCountdown", Txt_EnergeCountdown);
}

void Page_Email::OnLoadedUIObj() {
    // Two separate guards: the button is bound once for the page's life, while _listening is reset
    // by OnRelease, so a page loaded again listens again without doubling the close click.
    if (!_bound) {
        _bound = true;
        if (plat::Button* close = Btn_Close.get())
            close->onClick().add(plat::Delegate<>::bind(*this, &Page_Email::OnCloseBtnClick));
    }
    if (_listening) return;
    _listening = true;
    MessageDispatcher::AddListener(
        DispatcherName::DELETE_EMAIL,
        MessageHandler::Keyed(*this, kListenKey, [this](const IMessage& m) { OnReceiveEmailDeleteMsg(m); }));
    for (std::string_view energy : {DispatcherName::ENERGE_CHANGE, DispatcherName::INFINITE_ENERGE_START,
                                    DispatcherName::INFINITE_ENERGE_END})
        MessageDispatcher::AddListener(
            energy, MessageHandler::Keyed(*this, kListenKey,
                                          [this](const IMessage& m) { OnReceiveEnergyChanged(m); }));
}

void Page_Email::OnRelease() {
    // Comes before the _listening test, so the timer listener goes even if no message listener was
    // registered.
    DropEnergyTimer();
    if (!_listening) return;
    _listening = false;
    // Built only to carry the same owner and key as the registered handlers; its empty body has
    // nothing to do.
    const MessageHandler handler = MessageHandler::Keyed(*this, kListenKey, [](const IMessage&) {});
    for (std::string_view type : {DispatcherName::DELETE_EMAIL, DispatcherName::ENERGE_CHANGE,
                                  DispatcherName::INFINITE_ENERGE_START, DispatcherName::INFINITE_ENERGE_END})
        MessageDispatcher::RemoveListener(type, handler);
    // Only the borrowed pointers are dropped; the row nodes stay under the list and can be reused
    // by the next load.
    _emails.clear();
}

void Page_Email::InitData(const ui::WindowArgs&) {
    LoadEmailList();
    LoadEnergyInfo();
}

Sol_Email* Page_Email::GetEmailSol() {
    plat::Node* list = Tran_EmailList.get();
    if (!list) return nullptr;
    Sol_Email* row = nullptr;
    // The number of rows in use is also the index of the next free child: with 5 children and 2
    // rows in use, child 2 is taken, and from the sixth row on new ones are created. This needs
    // _emails to be filled in child order from an empty start, as LoadEmailList does.
    if (_emails.size() < list->childCount()) {
        plat::Node& child = list->child(_emails.size());
        row = child.getComponent<Sol_Email>();
        if (!row) row = &child.addComponent<Sol_Email>();
        row->InitializeUI();
        child.setActive(true);
    } else {
        row = Sol_Email::Initialization(kRowAsset, list, false, true, true, "", false);
    }
    // A row that could not be made is not stored, so the other methods can use the entries without
    // a null check.
    if (row) _emails.push_back(row);
    return row;
}

void Page_Email::LoadEmailList() {
    _emails.clear();
    profile::Show(Tran_HaveEmail.get(), true);
    profile::Show(Tran_NoEmail.get(), false);
    // All old rows are hidden first; GetEmailSol then turns on just those it hands out, so
    // leftovers of a longer list stay hidden.
    if (plat::Node* list = Tran_EmailList.get())
        for (std::size_t i = 0; i < list->childCount(); ++i) list->child(i).setActive(false);
    MailSources& sources = MailSources::Current();
    // The order of these blocks is the order on screen: free energy, server mails, award-sync
    // entries, then device-made mails. A source without a list is skipped.
    if (sources.OverstepEnergy() > 0)
        if (Sol_Email* row = GetEmailSol()) row->LoadFreeEnergyInfo();
    if (std::vector<EmailInfo>* mails = sources.ServerMails()) {
        // Sorts the source's own vector in place, not a copy, so its order changes for other
        // readers too.
        mail_rules::Sort(*mails);
        for (const EmailInfo& mail : *mails) {
            Sol_Email* row = GetEmailSol();
            if (!row) break;
            const EEmailType kind = GetEmailType(mail.type);
            if (kind == EEmailType::FriendEnergyEmail)
                row->LoadReceiveFriendEnergyEmail(kind, mail);
            else if (kind == EEmailType::JoinTeam)
                row->LoadReceiveJoinTeamAwardEmail(kind, mail);
            else
                row->LoadSystemEmail(kind, mail);
        }
    }
    if (std::vector<AwardSyncRespData>* entries = sources.SyncAwards())
        for (const AwardSyncRespData& entry : *entries)
            if (Sol_Email* row = GetEmailSol()) row->LoadAwardSyncEmail(entry);
    if (std::vector<ClientAwardEmail>* made = sources.ClientAwards())
        for (const ClientAwardEmail& mail : *made)
            if (Sol_Email* row = GetEmailSol()) row->LoadClientAwardEmail(mail);
    DoEmailEmptyCheck();
}

void Page_Email::DoEmailEmptyCheck() {
    // Only switches to the empty view; the way back to the list view is at the start of
    // LoadEmailList.
    if (!_emails.empty()) return;
    profile::Show(Tran_HaveEmail.get(), false);
    profile::Show(Tran_NoEmail.get(), true);
}

void Page_Email::RemoveRow(Sol_Email* row) {
    // The pointer is looked up before it is used, so a row already removed, or one from an earlier
    // load, is ignored rather than destroyed twice.
    const auto found = std::find(_emails.begin(), _emails.end(), row);
    if (found == _emails.end()) return;
    _emails.erase(found);
    row->node().destroy();
}

void Page_Email::OnReceiveEmailDeleteMsg(const IMessage& message) {
    // The message carries either a mail, whose row is found by id, or the row itself. The pointer
    // form of any_cast gives null for a different type instead of throwing, so other content leads
    // only to the empty check.
    if (const auto* mail = std::any_cast<EmailInfo>(&message.Data)) {
        const auto found = std::find_if(_emails.begin(), _emails.end(), [&](const Sol_Email* row) {
            // Rows of these three kinds are loaded without an EmailInfo, so their TargetEmailInfo
            // must not be compared with a server id.
            return row->EmailType != EEmailType::FreeEnergy && row->EmailType != EEmailType::AwardSync &&
                   row->EmailType != EEmailType::ClientAwardEmail && row->TargetEmailInfo.id == mail->id;
        });
        if (found != _emails.end()) RemoveRow(*found);
    } else if (const auto* row = std::any_cast<Sol_Email*>(&message.Data)) {
        RemoveRow(*row);
    }
    DoEmailEmptyCheck();
}

void Page_Email::OnReceiveEnergyChanged(const IMessage&) {
    LoadEnergyInfo();
    const auto free = std::find_if(_emails.begin(), _emails.end(), [](const Sol_Email* row) {
        return row->EmailType == EEmailType::FreeEnergy;
    });
    if (free == _emails.end()) return;
    // An existing free-energy row is refreshed while at least 1 is left and removed at 0. If there
    // is no such row, none is created here; that happens on the next LoadEmailList.
    if (MailSources::Current().OverstepEnergy() >= 1) {
        (*free)->LoadFreeEnergyInfo();
    } else {
        RemoveRow(*free);
        DoEmailEmptyCheck();
    }
}

void Page_Email::LoadEnergyInfo() {
    // Everything is hidden first, then one of three states is built up: infinite (icon and
    // countdown), full (count and maximum) or recovering (count and countdown).
    profile::Show(Img_InfiniteEnergy.get(), false);
    for (const plat::Ref<plat::Text>* text : {&Txt_Energy, &Txt_EnergeMax, &Txt_EnergeCountdown})
        profile::Show(text->alive() ? &(*text)->node() : nullptr, false);
    const UserDataManager* user = UserDataManager::instance();
    if (!user) {
        DropEnergyTimer();
        return;
    }
    if (user->IsDuringInfiniteEnergy()) {
        profile::Show(Img_InfiniteEnergy.get(), true);
        FollowEnergyTimer(UserDataManager::kInfiniteEnergyId);
        return;
    }
    if (plat::Text* count = Txt_Energy.get()) {
        count->node().setActive(true);
        DisplayExtensions::SetSimpleStr(*count, std::to_string(user->GetEnergyCount()));
    }
    if (user->IsEnergyFull()) {
        if (plat::Text* max = Txt_EnergeMax.get()) max->node().setActive(true);
        // Full energy has no countdown, so a timer followed until now must be let go, or its ticks
        // would go on writing to the hidden text.
        DropEnergyTimer();
        return;
    }
    FollowEnergyTimer(EnergyToolTimerFlag::ENERGY_RECOVERY_TIMER);
}

void Page_Email::FollowEnergyTimer(std::string_view flag) {
    // Changing from the recovery timer to the infinite one, or back, first removes the old
    // listener; otherwise both would write to the same countdown text.
    if (_energyTimer != flag) DropEnergyTimer();
    const UserDataManager* user = UserDataManager::instance();
    EnergyDataManager* energy = user ? user->Energy() : nullptr;
    if (!energy) return;
    if (plat::Text* text = Txt_EnergeCountdown.get()) text->node().setActive(true);
    CustomUtility::TimeHelper words;
    words.InitLocalization(profile::Localized("key_day"), profile::Localized("key_hour"),
                           profile::Localized("key_minute"), profile::Localized("key_second"));
    // Through a weak handle: a tick after the page has gone reaches nothing.
    const plat::Ref<Page_Email> self(*this);
    // The first callback writes the time left, the second runs at the end of the timer and lets
    // LoadEnergyInfo choose the next state. The words are captured by value because the local
    // object is gone by the time of a tick.
    energy->AddListenerToExistTimer(
        flag, kListenKey,
        [self, words](std::int64_t left) {
            if (Page_Email* page = self.get())
                if (plat::Text* text = page->Txt_EnergeCountdown.get())
                    DisplayExtensions::SetSimpleStr(*text, mail_rules::CountdownText(left, words));
        },
        [self] {
            if (Page_Email* page = self.get()) page->LoadEnergyInfo();
        });
    // The flag is remembered only if the timer exists; an empty string means that there is no
    // listener to remove.
    _energyTimer = energy->GetTimer(flag) ? std::string(flag) : std::string();
}

void Page_Email::DropEnergyTimer() {
    if (_energyTimer.empty()) return;
    const UserDataManager* user = UserDataManager::instance();
    if (EnergyDataManager* energy = user ? user->Energy() : nullptr)
        energy->RemoveTimerListener(_energyTimer, kListenKey);
    // Cleared even when the energy manager is no longer there, so a repeated call returns at once.
    _energyTimer.clear();
}

}  // namespace m3
