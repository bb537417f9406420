/*
 * Fills one mailbox row and carries out the claim behind its button. InitializeUI finds the parts
 * and binds the clicks; after that a Load method blanks the row, stores the mail's type and
 * record, and shows the one layout that fits. The click handlers later act on that stored record,
 * so a row must be loaded before its buttons mean anything. Friend and join-team mails wait for
 * the server's answer, while energy and award mails are paid out at once through UserDataManager.
 * A finished claim sends DELETE_EMAIL with the row, unless free energy is left over.
 */
#include "pages/profile/Sol_Email.h"

#include "pages/profile/MailSources.h"
#include "pages/profile/ProfileSupport.h"
#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/ChannelSettings.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/PlayerLooks.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>

namespace m3 {

namespace {

template <class T>
plat::Node* nodeOf(const plat::Ref<T>& part) {
    // A Node reference already is the node; for a component the owning node is asked for, and only
    // while the component is alive, since the arrow would otherwise reach through a dead
    // reference.
    if constexpr (std::is_same_v<T, plat::Node>) {
        return part.get();
    } else {
        return part.alive() ? &part->node() : nullptr;
    }
}

void setKey(const plat::Ref<plat::Text>& text, std::string_view key, const LocalizeParams& params = {}) {
    if (plat::Text* t = text.get()) DisplayExtensions::SetStr(*t, key, params);
}

void badge(const plat::Ref<plat::Image>& image, const std::string& name) {
    const ChannelSettings* settings = ChannelSettings::Instance();
    if (plat::Image* i = image.get())
        PlayerLooks::LoadTeamBadge(*i, "team_badge_" + name, false,
                                   settings ? settings->CurrentChannelType : EChannelType::AllSDK);
}

std::vector<Award> awardsOf(std::string_view text) {
    return CommonHelper::ConvertAwards<Award>(text, TableItemCatalog());
}

}  // namespace

void Sol_Email::InitializeUI() {
    // A second run would add each click handler again, and one tap could then claim twice.
    if (_hasLoadUI) return;
    plat::Node& r = node();
    Img_IconBg = SolWidget::QuietPart<plat::Node>(r, "Img_IconBg");
    Tran_FreeEnergy = SolWidget::PartNode(r, "Tran_FreeEnergy");
    Txt_Title_FreeEnergy = SolWidget::Part<plat::Text>(r, "Tran_FreeEnergy/Txt_Title_FreeEnergy");
    Txt_Des_FreeEnergy = SolWidget::Part<plat::Text>(r, "Tran_FreeEnergy/Txt_Des_FreeEnergy");
    Btn_ClaimFreeEnergy = SolWidget::Part<plat::Button>(r, "Tran_FreeEnergy/Btn_ClaimFreeEnergy");
    Btn_FreeEnergy_Disable = SolWidget::Part<plat::Button>(r, "Tran_FreeEnergy/Btn_FreeEnergy_Disable");
    Tran_SystemEmail = SolWidget::PartNode(r, "Tran_SystemEmail");
    Img_Icon_System = SolWidget::Part<plat::Image>(r, "Tran_SystemEmail/Img_Icon_System");
    Txt_SystemEmailTitle = SolWidget::Part<plat::Text>(r, "Tran_SystemEmail/Txt_SystemEmailTitle");
    Txt_Des_SystemEmail = SolWidget::Part<plat::Text>(r, "Tran_SystemEmail/Txt_Des_SystemEmail");
    Btn_OpenSystemEmail = SolWidget::Part<plat::Button>(r, "Tran_SystemEmail/Btn_OpenSystemEmail");
    Tran_FriendGiven = SolWidget::PartNode(r, "Tran_FriendGiven");
    Img_Icon_FriendGiven = SolWidget::Part<plat::Image>(r, "Tran_FriendGiven/BadgeBg/Img_Icon_FriendGiven");
    Txt_FriendName_FriendGiven =
        SolWidget::Part<plat::Text>(r, "Tran_FriendGiven/Txt_FriendName_FriendGiven");
    Txt_FriendGivenEnergy = SolWidget::Part<plat::Text>(r, "Tran_FriendGiven/Txt_FriendGivenEnergy");
    Btn_CliamFriendEnergy = SolWidget::Part<plat::Button>(r, "Tran_FriendGiven/Btn_CliamFriendEnergy");
    Tran_JoinTeamAward = SolWidget::PartNode(r, "Tran_JoinTeamAward");
    Img_Icon_JoinTeamAward =
        SolWidget::Part<plat::Image>(r, "Tran_JoinTeamAward/BadgeBg/Img_Icon_JoinTeamAward");
    Txt_JoinTeamAward = SolWidget::Part<plat::Text>(r, "Tran_JoinTeamAward/Txt_JoinTeamAward");
    Btn_ClaimJoinTeamAward = SolWidget::Part<plat::Button>(r, "Tran_JoinTeamAward/Btn_ClaimJoinTeamAward");
    Tran_AwardSync = SolWidget::PartNode(r, "Tran_AwardSync");
    Txt_Title_AwardSync = SolWidget::Part<plat::Text>(r, "Tran_AwardSync/Txt_Title_AwardSync");
    Txt_Des_AwardSync = SolWidget::Part<plat::Text>(r, "Tran_AwardSync/Txt_Des_AwardSync");
    Btn_ClaimAwardSync = SolWidget::Part<plat::Button>(r, "Tran_AwardSync/Btn_ClaimAwardSync");
    Tran_ClientAward = SolWidget::PartNode(r, "Tran_ClientAward");
    Txt_Title_ClientAward = SolWidget::Part<plat::Text>(r, "Tran_ClientAward/Txt_Title_ClientAward");
    Btn_ClaimClientAward = SolWidget::Part<plat::Button>(r, "Tran_ClientAward/Btn_ClaimClientAward");
    Tran_FriendDemand = SolWidget::QuietPart<plat::Node>(r, "Tran_FriendDemand");
    _hasLoadUI = true;
    // A button that was not found is passed over, so the others are still bound.
    const auto bind = [this](const plat::Ref<plat::Button>& button, void (Sol_Email::*handler)()) {
        if (plat::Button* b = button.get()) b->onClick().add(plat::Delegate<>::bind(*this, handler));
    };
    bind(Btn_ClaimFreeEnergy, &Sol_Email::OnClaimFreeEnergyBtnClick);
    bind(Btn_FreeEnergy_Disable, &Sol_Email::OnClaimFreeEnergyDisableBtnClick);
    bind(Btn_OpenSystemEmail, &Sol_Email::OnOpenSystemEmailBtnClick);
    bind(Btn_CliamFriendEnergy, &Sol_Email::OnClaimFriendEnergyBtnClick);
    bind(Btn_ClaimAwardSync, &Sol_Email::OnClaimAwardCompensationBtnClick);
    bind(Btn_ClaimClientAward, &Sol_Email::OnClaimClientBtnClick);
    bind(Btn_ClaimJoinTeamAward, &Sol_Email::OnClaimJoinTeamAwardBtnClick);
    HideAll();
}

// Each Load method calls this first, and the order matters: it turns the icon background on again,
// which the friend and join-team layouts then turn off for themselves.
void Sol_Email::HideAll() {
    for (plat::Node* layout :
         {Tran_FreeEnergy.get(), Tran_SystemEmail.get(), Tran_FriendGiven.get(), Tran_JoinTeamAward.get(),
          Tran_AwardSync.get(), Tran_ClientAward.get(), Tran_FriendDemand.get()})
        profile::Show(layout, false);
    profile::Show(Img_IconBg.get(), true);
    // A reused row's server button may still be off from a claim of the mail it showed.
    for (const plat::Ref<plat::Button>* b : {&Btn_CliamFriendEnergy, &Btn_ClaimJoinTeamAward})
        if (plat::Button* button = b->get()) button->setInteractable(true);
}

void Sol_Email::LoadFreeEnergyInfo() {
    HideAll();
    EmailType = EEmailType::FreeEnergy;
    profile::Show(Tran_FreeEnergy.get(), true);
    const std::string count = "x" + std::to_string(MailSources::Current().OverstepEnergy());
    setKey(Txt_Title_FreeEnergy, "mail_text_leftlife", {count});
    setKey(Txt_Des_FreeEnergy, "mail_text_leftlife", {count});
    const UserDataManager* user = UserDataManager::instance();
    const bool full = user && user->IsEnergyFull();
    // Exactly one of the two buttons is switched on: with full energy the disabled one, whose tap
    // only shows a toast, otherwise the claim button.
    profile::Show(nodeOf(Btn_FreeEnergy_Disable), full);
    profile::Show(nodeOf(Btn_ClaimFreeEnergy), !full);
}

void Sol_Email::LoadSystemEmail(EEmailType emailType, const EmailInfo& info) {
    HideAll();
    EmailType = emailType;
    TargetEmailInfo = info;
    profile::Show(Tran_SystemEmail.get(), true);
    profile::SetPlainText(Txt_SystemEmailTitle.get(), info.title);
    profile::SetPlainText(Txt_Des_SystemEmail.get(), mail_rules::FormatContent(info.content));
    WidgetLook::SetSprite(Img_Icon_System.get(),
                          info.awards.empty() ? "icon_mail_envelope" : "icon_mail_gift");
}

void Sol_Email::LoadReceiveFriendEnergyEmail(EEmailType emailType, const EmailInfo& info) {
    HideAll();
    EmailType = emailType;
    // The whole mail is kept, not just what is drawn, because the claim later needs its id.
    TargetEmailInfo = info;
    profile::Show(Img_IconBg.get(), false);
    profile::Show(Tran_FriendGiven.get(), true);
    badge(Img_Icon_FriendGiven, info.badge);
    profile::SetPlainText(Txt_FriendName_FriendGiven.get(), info.from_name);
    if (plat::Text* t = Txt_FriendGivenEnergy.get())
        DisplayExtensions::SetSimpleStr(*t, profile::Localized("life_text") + "x1");
}

void Sol_Email::LoadReceiveJoinTeamAwardEmail(EEmailType emailType, const EmailInfo& info) {
    HideAll();
    EmailType = emailType;
    TargetEmailInfo = info;
    profile::Show(Img_IconBg.get(), false);
    profile::Show(Tran_JoinTeamAward.get(), true);
    badge(Img_Icon_JoinTeamAward, info.badge);
    if (plat::Text* t = Txt_JoinTeamAward.get())
        DisplayExtensions::SetSimpleStr(*t, "x " + std::to_string(GetFirstJoinTeamAwardGold()));
}

void Sol_Email::LoadAwardSyncEmail(const AwardSyncRespData& data) {
    HideAll();
    EmailType = EEmailType::AwardSync;
    AwardSyncData = data;
    profile::Show(Tran_AwardSync.get(), true);
    setKey(Txt_Title_AwardSync, mail_rules::LocalizeKeyOf(data.from));
}

void Sol_Email::LoadClientAwardEmail(const ClientAwardEmail& data) {
    HideAll();
    EmailType = EEmailType::ClientAwardEmail;
    ClientAward = data;
    profile::Show(Tran_ClientAward.get(), true);
    // From is itself the localization key, unlike the award-sync title, whose key LocalizeKeyOf
    // works out from the sender.
    setKey(Txt_Title_ClientAward, data.From);
}

std::int32_t Sol_Email::GetFirstJoinTeamAwardGold() {
    const std::string text = ConfigUtil::GlobalValue("FirstJoinTeamAward");
    std::int32_t value = 0;
    // from_chars stops at the first character that is not part of the number and leaves value
    // untouched on failure: "100" gives 100, while empty or non-numeric text gives 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The message carries a Sol_Email pointer inside std::any, so a listener must cast to exactly that
// type; the row does not remove itself here.
void Sol_Email::SendDelete() {
    MessageDispatcher::SendMessage(nullptr, DispatcherName::DELETE_EMAIL, std::any(this));
}

// ---- Claims ----

void Sol_Email::OnClaimFreeEnergyBtnClick() {
    UserDataManager* user = UserDataManager::instance();
    if (!user) return;
    MailSources& sources = MailSources::Current();
    // Only what fits is taken: with 7 stored units, energy 3 and a maximum of 5, room is 2, so 2
    // are claimed and 5 stay. Energy at or above the maximum makes n zero or less, and the claim
    // ends before anything changes.
    const std::int32_t room = user->MaxEnergy() - user->GetEnergyCount();
    const std::int32_t n = std::min(sources.OverstepEnergy(), room);
    if (n <= 0) return;
    sources.ChangeOverstepEnergy(-n);
    // A gain by mail, recorded as one.
    user->ChangeEnergy(n, kMailAwardSource, true);
    // The row redraws itself too: its count and which button it offers follow the claim.
    if (sources.OverstepEnergy() < 1)
        SendDelete();
    else
        LoadFreeEnergyInfo();
}

void Sol_Email::OnClaimFreeEnergyDisableBtnClick() {
    profile::ShowCenterToast(profile::Localized("life_shop_full"));
}

// Nothing is claimed from the row itself; the page gets the whole mail, and no delete is sent
// here.
void Sol_Email::OnOpenSystemEmailBtnClick() {
    profile::OpenPage("Page_EmailContent", {TargetEmailInfo});
}

// Asks the server to open the stored mail and settles the row when the answer comes. recordOnOpen
// is the record written on success, with 0 meaning none; the join-team claim passes 0.
void Sol_Email::OpenServerMail(const plat::Ref<plat::Button>& button, std::int32_t recordOnOpen) {
    // Off before the request goes out, so that a second tap does not ask for the same mail while
    // the answer is pending.
    if (plat::Button* b = button.get()) b->setInteractable(false);
    // The answer may come after the row is gone; the captured reference then yields null, where a
    // raw this would dangle.
    const plat::Ref<Sol_Email> self(*this);
    MailSources::Current().RequestOpenEmail(TargetEmailInfo.id, [self, button, recordOnOpen](bool opened) {
        // Recorded before the row is looked up, so the record is written even when the row no
        // longer exists.
        if (opened && recordOnOpen != 0) MailSources::Current().RecordSundry(recordOnOpen);
        Sol_Email* row = self.get();
        if (!row) return;
        if (!opened) {
            // No delete is sent for a mail that failed to open, so its button must work again for
            // another try.
            if (plat::Button* b = button.get()) b->setInteractable(true);
            return;
        }
        row->SendDelete();
    });
}

void Sol_Email::OnClaimFriendEnergyBtnClick() {
    const UserDataManager* user = UserDataManager::instance();
    // Infinite or full energy turns the claim away before the request, so the mail stays unopened
    // and can be claimed later. Missing user data is treated the same way.
    if (!user || user->IsDuringInfiniteEnergy() || user->IsEnergyFull()) {
        profile::ShowCenterToast(profile::Localized("mail_life_full"));
        return;
    }
    OpenServerMail(Btn_CliamFriendEnergy, kFriendEnergyReceivedRecord);
}

void Sol_Email::OnClaimJoinTeamAwardBtnClick() {
    OpenServerMail(Btn_ClaimJoinTeamAward, 0);
}

void Sol_Email::OnClaimAwardCompensationBtnClick() {
    MailSources& sources = MailSources::Current();
    // A copy keeps the whole claim on one entry even if the row is loaded with another while the
    // calls below run.
    const AwardSyncRespData entry = AwardSyncData;
    // An id already granted (a replayed list) only leaves the list.
    const bool fresh = !sources.IsGrantedAwardId(entry.id);
    std::vector<Award> awards = awardsOf(entry.award);
    if (fresh) {
        // The award on disk first, then its id: a kill between pays once, never nothing.
        if (UserDataManager* user = UserDataManager::instance()) {
            user->ChangePropCount(&awards, kMailAwardSource, true);
            user->SaveNow();
            sources.RequestAwardSync(entry.id);
        }
    } else {
        LogUtil::LogWarning("Sol_Email: an award-sync entry granted before is passed over");
    }
    // The remove and erase pair drops each entry equal to this one, repeats included. A missing
    // list is skipped.
    if (std::vector<AwardSyncRespData>* list = sources.SyncAwards())
        list->erase(std::remove(list->begin(), list->end(), entry), list->end());
    // A replayed or empty award is taken off the list without a window.
    if (fresh && !awards.empty()) sources.ShowAwardWindow(awards);
    SendDelete();
}

void Sol_Email::OnClaimClientBtnClick() {
    MailSources& sources = MailSources::Current();
    const ClientAwardEmail mail = ClientAward;
    // The same vector goes to ChangePropCount by address and then to the window, so the player is
    // shown the list as it stands after the grant.
    std::vector<Award> awards = awardsOf(mail.Award);
    // The award is saved before the mail leaves the stored list: a kill between keeps the mail.
    if (UserDataManager* user = UserDataManager::instance()) {
        user->ChangePropCount(&awards, kMailAwardSource, true);
        user->SaveNow();
    }
    sources.RemoveClientAwardEmail(mail);
    if (!awards.empty()) sources.ShowAwardWindow(awards);
    SendDelete();
}

}  // namespace m3
