/*
 * Wires the page's two buttons and holds the two static checks that let it open. ShouldQueue comes
 * first and uses up the manager's flag; MarkShownTodayAndCheck belongs to the moment the queued
 * page gets its turn.
 */
#include "sdk/ads/Page_Noads.h"

#include "sdk/ads/AdsSDKManager.h"

#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"
#include "core/storage/AdvertKeys.h"

#include "platform/ui/Button.h"

namespace m3 {

namespace {

Page_Noads::GoToStore& goToStore() {
    static Page_Noads::GoToStore go;
    return go;
}

const char* flag(bool v) {
    return v ? "True" : "False";
}

}  // namespace

void Page_Noads::SetGoToStore(GoToStore go) {
    goToStore() = std::move(go);
}

Page_Noads::Page_Noads() {
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    IsHandleShadeClick = true;
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Btn_Go", "SafePanel/Btn_Go", Btn_Go);
}

void Page_Noads::OnLoadedUIObj() {
    if (plat::Button* close = Btn_Close.get())
        close->onClick().add(plat::Delegate<>::bind(*this, &Page_Noads::OnCloseBtnClick));
    if (plat::Button* go = Btn_Go.get())
        go->onClick().add(plat::Delegate<>::bind(*this, &Page_Noads::OnGoBtnClick));
}

void Page_Noads::OnGoBtnClick() {
    // Until SetGoToStore has filled it the stored function is empty, and calling an empty
    // std::function throws.
    if (goToStore()) goToStore()();
}

bool Page_Noads::ShouldQueue(AdsSDKManager& ads, const HttpWrapper& http) {
    const bool haveAds = http.IsHaveInterstitialAds();
    const bool over = ads.IsShowInterstitialAdsOver;
    const bool shownToday = AdvertKeys::GetInterstitialAdsNoadsPagaTodayShowed();
    LogUtil::Log(std::string("LoadNoadsInfo :isHaveAds = ") + flag(haveAds) +
                 ",isShowAdsOver= " + flag(over) + ",isTodayFirstShow= " + flag(!shownToday));
    // A refusal leaves the flag set, so a later call can still pass. Only a true answer clears it,
    // so one closed interstitial queues the page once.
    if (!over || !haveAds || shownToday) return false;
    ads.IsShowInterstitialAdsOver = false;
    return true;
}

bool Page_Noads::MarkShownTodayAndCheck(const HttpWrapper& http) {
    // The day is used up before the check, so a false answer here also makes ShouldQueue refuse
    // while the mark stands.
    AdvertKeys::SetInterstitialAdsNoadsPagaTodayShowed(true);
    return http.IsHaveInterstitialAds();
}

}  // namespace m3
