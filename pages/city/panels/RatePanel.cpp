// The rate-us request and the notification-permission request: each pops up once per setting of
// its stored flag, which the pop-up clears.

#include "pages/city/Page_City.h"

#include "core/log/LogUtil.h"
#include "core/storage/SettingsKeys.h"

namespace m3 {

namespace {

constexpr float kRateDelay = 0.7f;

}  // namespace

void Page_City::LoadRateInfo() {
    // China on Android rates through its own stores; the mini-game has no store page to rate.
    const bool china = Services.IsChinaChannel && Services.IsChinaChannel();
    if (china && Panels && Panels->IsAndroid()) return;
    if (Services.IsMiniGameChannel && Services.IsMiniGameChannel()) return;
    if (SettingsKeys::GetRateUsInfo() || !SettingsKeys::GetShowRateUs()) return;
    LogUtil::Log("触发五星评价!!!");
    AddCityAction(CityActionData(
        ECityActionId::ShowRate, ECityActionType::OpenWindow,
        [this](CityActionData& action) {
            SettingsKeys::SetShowRateUs(false);
            OpenWindowForAction(action, "Page_Rate");
        },
        false, {}, false, false, kRateDelay));
}

void Page_City::LoadNotificationInfo() {
    if (!SettingsKeys::GetShowNotificationWindow()) return;
    AddCityAction(CityActionData(ECityActionId::ShowNotificationWindow, ECityActionType::OpenWindow,
                                 [this](CityActionData& action) {
                                     SettingsKeys::SetShowNotificationWindow(false);
                                     if (Services.OpenPage) Services.OpenPage("Page_Notification", {});
                                     CompleteCityAction(action);
                                 }));
}

}  // namespace m3
