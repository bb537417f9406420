/*
 * Sets up two popup pages: the constructors choose the window flags and tie the view members to
 * paths in the template, and OnLoadedUIObj wires the buttons once. The gift page reads its awards
 * from the config on load, then InitData rebuilds the award widgets and picks which button to
 * show. A claim checks the right to the gift again, records it, announces it, closes the page and
 * finally has the awards shown.
 */
#include "pages/profile/CompliancePages.h"

#include "pages/profile/ProfileSupport.h"
#include "pages/rewards/Sol_Award.h"

#include "data/ConfigUtil.h"
#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "net/api/GeneralAwardData.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace m3 {

Page_Age_AppropriateTips::Page_Age_AppropriateTips() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Txt_Content", "SafePanel/Scrr_EmailContent/Viewport/Txt_Content", Txt_Content);
    DeclareView("Btn_Ok", "SafePanel/Bottom/Btn_Ok", Btn_Ok);
}

void Page_Age_AppropriateTips::OnLoadedUIObj() {
    // A second load call must not bind the buttons again.
    if (_bound) return;
    _bound = true;
    profile::BindClose(Btn_Close, *this);
    profile::BindClose(Btn_Ok, *this);
}

Page_AntiAddictionGift::Page_AntiAddictionGift() {
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    CacheAssets = {"Sol_Award"};
    DeclareView("Txt_Des", "SafePanel/Center/Txt_Des", Txt_Des);
    DeclareView("Tran_Awards", "SafePanel/Center/Tran_Awards", Tran_Awards);
    DeclareView("Btn_Ok", "SafePanel/Btn_Ok", Btn_Ok);
    DeclareView("Btn_Close", "SafePanel/Btn_Close", Btn_Close);
    DeclareView("Btn_OkGray", "SafePanel/Btn_OkGray", Btn_OkGray);
}

void Page_AntiAddictionGift::OnLoadedUIObj() {
    // Only the handlers are guarded, since adding them twice would run a press twice. The awards
    // and the text below are read anew on each load.
    if (!_bound) {
        _bound = true;
        profile::BindClose(Btn_Close, *this);
        if (plat::Button* b = Btn_OkGray.get())
            b->onClick().add(plat::Delegate<>::bind(*this, &Page_AntiAddictionGift::OnBtnOKGrayClick));
        if (plat::Button* b = Btn_Ok.get())
            b->onClick().add(plat::Delegate<>::bind(*this, &Page_AntiAddictionGift::OnBtnOKClick));
    }
    // InitData shows this list and OnBtnOKClick grants it, so the player gets what the page
    // displayed.
    _awards =
        CommonHelper::ConvertAwards<Award>(ConfigUtil::GlobalValue("RealNameAwards"), TableItemCatalog());
    if (_awards.empty()) LogUtil::LogError("Page_AntiAddictionGift: RealNameAwards names no award");
    // The text names the first level that qualifies: 14 + 1 = 15.
    if (plat::Text* des = Txt_Des.get())
        DisplayExtensions::SetSimpleStr(*des, profile::Localized("fangchenmi_011", {kLevelAbove + 1}));
}

bool Page_AntiAddictionGift::CanClaim() {
    UserDataManager* user = UserDataManager::instance();
    // The comparison is strict: a highest passed level of 14 is refused and 15 is accepted.
    // Without a user manager the answer is false.
    return user && user->GetUserData().MaxPassLevelId > kLevelAbove && !user->GetIsClaimedAntiAddictionGift();
}

void Page_AntiAddictionGift::InitData(const ui::WindowArgs&) {
    // Clears the widgets of an earlier opening, last child first, so they do not pile up. The loop
    // relies on destroy() lowering childCount() at once.
    if (plat::Node* holder = Tran_Awards.get()) {
        while (holder->childCount() > 0) holder->child(holder->childCount() - 1).destroy();
        for (const Award& award : _awards)
            if (Sol_Award* widget =
                    Sol_Award::Initialization("Sol_Award", holder, false, true, true, "", false))
                widget->InitData(award, -1, "fx_ui_reward_default");
    }
    // One result drives both buttons, so they are never both asked to show. It reflects the moment
    // of opening, which is why the claim asks again.
    const bool can = CanClaim();
    profile::Show(Btn_Ok.alive() ? &Btn_Ok->node() : nullptr, can);
    profile::Show(Btn_OkGray.alive() ? &Btn_OkGray->node() : nullptr, !can);
}

void Page_AntiAddictionGift::OnBtnOKGrayClick() {
    profile::ShowCenterToast(profile::Localized("fangchenmi_012", {kLevelAbove + 1}));
}

void Page_AntiAddictionGift::OnBtnOKClick() {
    if (!CanClaim()) return;  // the button shows only then; a claimed gift never pays twice
    UserDataManager* user = UserDataManager::instance();
    // The flag and the awards go into the record before it is saved: one saved step.
    user->SetClaimedAntiAddictionGift(true);
    user->ChangePropCount(&_awards, kGiftReason, true);
    // Sent after the flag is set, so a listener that asks CanClaim() already gets the claimed
    // state.
    MessageDispatcher::SendMessage(kClaimedMessage);
    // Copied before the page closes, so that nothing after the close reads a member of the page.
    const std::vector<Award> awards = _awards;
    MyUIBase::OnCloseBtnClick();
    HttpWrapper* http = HttpWrapper::instance();
    // The grant is already done here; without a client or its services only the display of the
    // awards is skipped.
    if (ServerClientServices* services = http ? http->ClientServices() : nullptr) {
        GeneralAwardData data;
        data.Awards = awards;
        data.ShowType = EGeneralAwardShowType::AppearInPlace;
        data.IsBlockInteract = true;
        services->OpenAwardGeneral(std::move(data));
    }
}

}  // namespace m3
