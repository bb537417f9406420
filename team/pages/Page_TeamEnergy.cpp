/*
 * Fills a reusable row for each unclaimed life and, on a row's claim, adds one life and reports
 * that entry as used. The list is read afresh through unclaimedLives on each redraw; the page
 * keeps no copy of its own. UpdateUI does the drawing, reached on opening, from the refresh
 * messages and after the last claim. Listeners added in OnLoadedUIObj are taken off in OnRelease,
 * so the two have to run as a pair.
 */
#include "team/pages/Page_TeamEnergy.h"

#include "team/pages/Sol_TeamEnergyItem.h"
#include "team/pages/TeamPageServices.h"
#include "team/pages/TeamRowLooks.h"
#include "team/pages/TeamRows.h"
#include "team/state/TeamManager.h"

#include "data/UserDataManager.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/app/MessageHandler.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string_view>
#include <vector>

namespace m3::team {

namespace {

// Shared by the adding and the removing loop, so a message put in here is also released.
constexpr std::string_view kRefreshMessages[] = {
    DispatcherName::TEAM_PAGETEAM_REFERSH, DispatcherName::SOCKET_LOGIN_SUCCESS,
    DispatcherName::SOCKET_DISCONNECT, DispatcherName::TEAM_ENERGY_LIST_UPDATE};

// Missing services look the same as no lives: the empty panel shows.
std::vector<EnergyData> unclaimedLives() {
    TeamPageServices* services = TeamPageServices::Current();
    return services ? services->GetNoUsedEnergyData() : std::vector<EnergyData>{};
}

}  // namespace

Page_TeamEnergy::Page_TeamEnergy() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    IsPlayCommonInAnimation = true;
    IsPlayShadeInAnimation = true;
    CacheAssets = {Sol_TeamEnergyItem::kTemplate};
    const std::string have = "SafePanel/Tran_HaveEnergy/";
    const std::string none = "SafePanel/Tran_NoEnergy/";
    DeclareView("Txt_Title", "SafePanel/Txt_Title", Txt_Title);
    DeclareView("Txt_TotalLive", "SafePanel/Txt_TotalLive", Txt_TotalLive);
    DeclareView("Txt_EnergysCount", "SafePanel/Txt_EnergysCount", Txt_EnergysCount);
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Tran_HaveEnergy", "SafePanel/Tran_HaveEnergy", Tran_HaveEnergy);
    DeclareView("Tran_Mask", have + "Tran_Mask", Tran_Mask);
    DeclareView("Scrr_Energy", have + "Tran_Mask/Scrr_Energy", Scrr_Energy);
    DeclareView("Tran_Energys", have + "Tran_Mask/Scrr_Energy/Tran_Energys", Tran_Energys);
    DeclareView("Tran_NoEnergy", "SafePanel/Tran_NoEnergy", Tran_NoEnergy);
    DeclareView("Btn_AskLive", none + "Btn_AskLive", Btn_AskLive);
    DeclareView("Tran_ToTeam", none + "Btn_AskLive/Tran_ToTeam", Tran_ToTeam);
    DeclareView("Tran_Join", none + "Btn_AskLive/Tran_Join", Tran_Join);
    DeclareView("Img_Frame_1", "SafePanel/Img_Frame_1", Img_Frame_1);
    DeclareView("Img_Frame_2", "SafePanel/Img_Frame_2", Img_Frame_2);
    DeclareView("Img_Frame_3", "SafePanel/Img_Frame_3", Img_Frame_3);
}

void Page_TeamEnergy::OnLoadedUIObj() {
    BindClick(Btn_AskLive, *this, &Page_TeamEnergy::OpenTeam);
    // The reference is tested before it is followed, and a live node may still lack the button
    // component; either case leaves the close unbound.
    if (plat::Button* close = Btn_Close.alive() ? Btn_Close->getComponent<plat::Button>() : nullptr)
        close->onClick().add(
            plat::Delegate<>::bind(static_cast<ui::UIBase&>(*this), &ui::UIBase::OnCloseBtnClick));
    const UserDataManager* user = UserDataManager::instance();
    const TeamManager* manager = TeamRowLooks::Manager();
    // All conditions have to hold: the team window unlocked, a manager present and membership in a
    // team. Otherwise the join label shows.
    const bool toTeam = user && user->IsSystemUnlock("Page_Team") && manager && manager->IsInTeam();
    chat_text::Show(Tran_ToTeam, toTeam);
    chat_text::Show(Tran_Join, !toTeam);
    for (std::string_view message : kRefreshMessages)
        MessageDispatcher::AddListener(message, MessageHandler(this, &Page_TeamEnergy::OnRefreshMsg));
}

void Page_TeamEnergy::OnRelease() {
    for (std::string_view message : kRefreshMessages)
        MessageDispatcher::RemoveListener(message, MessageHandler(this, &Page_TeamEnergy::OnRefreshMsg));
}

void Page_TeamEnergy::InitData(const ui::WindowArgs&) {
    UpdateUI();
}

void Page_TeamEnergy::OnRefreshMsg(const IMessage&) {
    UpdateUI();
}

// Hidden rows count too: after a drop from five lives to three it still returns 5.
std::size_t Page_TeamEnergy::RowCount() const {
    const plat::Node* parent = Tran_Energys.get();
    return parent ? parent->childCount() : 0;
}

void Page_TeamEnergy::UpdateUI() {
    plat::Node* parent = Tran_Energys.get();
    // Hides the rows first; those needed are shown again below. With five rows and three lives,
    // rows 0 to 2 come back while 3 and 4 stay hidden for later use.
    if (parent)
        for (std::size_t i = 0; i < parent->childCount(); ++i) parent->child(i).setActive(false);
    const std::vector<EnergyData> lives = unclaimedLives();
    TeamRowLooks::SetNumber(Txt_EnergysCount.get(), static_cast<std::int64_t>(lives.size()));
    chat_text::Show(Tran_HaveEnergy, !lives.empty());
    chat_text::Show(Tran_NoEnergy, lives.empty());
    if (lives.empty() || !parent) return;
    for (std::size_t i = 0; i < lives.size(); ++i) {
        Sol_TeamEnergyItem* row = nullptr;
        // childCount is read on each pass, as a row made below joins the same parent: three rows
        // and five lives reuse 0 to 2 and make 3 and 4.
        if (i < parent->childCount()) {
            plat::Node& kept = parent->child(i);
            row = kept.getComponent<Sol_TeamEnergyItem>();
            // A kept child without the row component gets one, so it can serve as a row like the
            // others.
            if (!row) row = &kept.addComponent<Sol_TeamEnergyItem>();
            row->InitializeUI();
            kept.setActive(true);
        } else {
            row = Sol_TeamEnergyItem::Initialization(Sol_TeamEnergyItem::kTemplate, parent, false, true, true,
                                                     "", false);
        }
        if (!row) return;  // no row template: logged where it was made
        row->InitData(lives[i], [this](Sol_TeamEnergyItem& claimed) { ClaimEnergy(claimed); });
    }
}

void Page_TeamEnergy::ClaimEnergy(Sol_TeamEnergyItem& row) {
    const std::string uuid = row.Data.uuid;  // the row may be filled anew below
    if (UserDataManager* user = UserDataManager::instance()) user->ChangeEnergy(1, kClaimRecord, true);
    // Uses the copied id, since a list update message sent during these calls would run UpdateUI
    // and could give this row another life's data.
    if (TeamPageServices* services = TeamPageServices::Current()) services->UseEnergyData({uuid});
    // The last claim switches to the empty panel at once; with lives left, redrawing is left to
    // the refresh messages.
    if (unclaimedLives().empty()) UpdateUI();
}

void Page_TeamEnergy::OpenTeam() {
    TeamRowLooks::ReturnToCityThenTeam(*this);
}

}  // namespace m3::team
