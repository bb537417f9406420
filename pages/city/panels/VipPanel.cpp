// The VIP button and the VIP page and hold-on notice that pop up once per setting of their flags.

#include "pages/city/Page_City.h"
#include "pages/city/panels/PanelBadge.h"
#include "shell/LoginPageServices.h"
#include "shell/PageHelpers.h"

#include "ui/overlays/Permanent_Tips.h"

#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"

#include "platform/scene/Node.h"

namespace m3 {

namespace {

constexpr std::string_view kVipUpdate = "VIP_INFO_UPDATE";
constexpr std::int32_t kRecordVipTap = 99;

}  // namespace

void Page_City::InitVIPPanel() {
    BindClick(Buttons[14], *this, &Page_City::OnVipBtnClick);
    // Hidden until LoadVIPBtnInfo has asked whether VIP is enabled.
    if (plat::Node* button = Buttons[14].get()) button->setActive(false);
    ListenPanel(kVipUpdate, [this](const IMessage&) {
        LogUtil::Log("OnReceiveVIPInfoUpdatedMsg!!!");
        LoadVIPInfo();
    });
}

void Page_City::ReleaseVIPMsg() {
    UnlistenPanel(kVipUpdate);
}

// With the window flag set, the button and badge wait for the VIP page's action and are refreshed
// from its callback; without it they are refreshed at once.
void Page_City::LoadVIPInfo() {
    LogUtil::Log("LoadVIPInfo!!!");
    if (!AdvertKeys::GetOpenVipWindowFlag()) {
        LoadVIPBtnInfo();
        return;
    }
    AddCityAction(CityActionData(ECityActionId::ShowVIPWindow, ECityActionType::OpenWindow,
                                 [this](CityActionData& action) {
                                     LogUtil::Log("LoadVIPInfo--CityAction");
                                     // Cleared when the action runs, not when it is queued, so an
                                     // action dropped before its start leaves the flag set for a
                                     // later load.
                                     AdvertKeys::SetOpenVipWindowFlag(false);
                                     OpenWindowForAction(action, "Page_VIP", {}, [this] {
                                         LogUtil::Log("LoadVIPInfo--CityAction--complete");
                                         LoadVIPBtnInfo();
                                     });
                                 }));
}

// Missing Panels counts as no VIP and no award: the button is hidden and the badge cleared.
void Page_City::LoadVIPBtnInfo() {
    LogUtil::Log("LoadVIPBtnInfo!!!");
    if (plat::Node* button = Buttons[14].get()) button->setActive(Panels && Panels->IsVipEnable());
    ShowTipOrHide(Badge("VIP"), Panels && Panels->CanClaimedVipAward());
    // Reached straight from LoadVIPInfo or from the VIP page's callback, so a hold-on notice is
    // queued after that page when both flags are set.
    if (!AdvertKeys::GetShowVIPHoldOnTipsFlag()) return;
    AddCityAction(CityActionData(ECityActionId::ShowVIPHoldOnTips, ECityActionType::OpenWindow,
                                 [this](CityActionData& action) {
                                     LogUtil::Log("LoadVIPBtnInfo--CityAction");
                                     AdvertKeys::SetShowVIPHoldOnTipsFlag(false);
                                     AdvertKeys::SetHasShownVIPHoldOnTipsFlag(true);
                                     ui::Permanent_Tips* tips = ui::Permanent_Tips::instance();
                                     if (!tips) {
                                         LogUtil::LogError("Page_City: no tips overlay for the VIP notice");
                                         // No button press can finish the action here, so it is
                                         // completed by hand; left as the current one it would
                                         // keep the queue from moving on.
                                         CompleteCityAction(action);
                                         return;
                                     }
                                     // The notice's callback may come after the page has gone, so
                                     // it holds a weak handle, and its own copy of the action
                                     // because the reference belongs to this call.
                                     plat::Ref<Page_City> self(*this);
                                     tips->Show(
                                         "common_notice", "vip_021",
                                         [self, done = action]() mutable {
                                             if (Page_City* page = self.get()) page->CompleteCityAction(done);
                                         },
                                         "common_ok");
                                 }));
}

// A tap opens the page directly, without queuing an action.
void Page_City::OnVipBtnClick() {
    LoginPageServices::Current().RecordFuctionBtnClick(kRecordVipTap);
    if (Services.OpenPage) Services.OpenPage("Page_VIP", {});
}

}  // namespace m3
