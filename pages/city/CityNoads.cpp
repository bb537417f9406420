// The no-ads notice: when the city loads and whenever an interstitial advert closes, the city queues
// the no-ads page, once a day, for a player interstitials apply to.

#include "pages/city/Page_City.h"
#include "sdk/ads/AdsSDKManager.h"
#include "sdk/ads/Page_Noads.h"

#include "net/api/HttpWrapper.h"

namespace m3 {

namespace {

constexpr std::string_view kInterstitialClosed = "INTERSTITIAL_ADS_CLOSE";
constexpr float kNoadsDelay = 0.2f;

}  // namespace

void Page_City::InitNoadsPanel() {
    ListenPanel(kInterstitialClosed, [this](const IMessage&) { LoadNoadsInfo(); });
}

void Page_City::ReleaseNoadsPanel() {
    UnlistenPanel(kInterstitialClosed);
}

void Page_City::LoadNoadsInfo() {
    AdsSDKManager* ads = AdsSDKManager::Instance();
    const HttpWrapper* http = HttpWrapper::instance();
    if (!ads || !http || !Page_Noads::ShouldQueue(*ads, *http)) return;
    // A second one while the first waits is refused by the queue.
    AddCityAction(CityActionData(
        ECityActionId::ShowNoadsPage, ECityActionType::OpenWindow,
        [this](CityActionData& action) {
            // Asked again as it runs: the player may have paid or turned VIP meanwhile.
            const HttpWrapper* now = HttpWrapper::instance();
            if (!now || !Page_Noads::MarkShownTodayAndCheck(*now)) {
                CompleteCityAction(action);
                return;
            }
            OpenWindowForAction(action, "Page_Noads");
        },
        false, {}, false, false, kNoadsDelay));
}

}  // namespace m3
