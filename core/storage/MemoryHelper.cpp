/*
 * Applies three bulk resets by calling accessors inherited from the key catalogues, so the order
 * of the calls matters where one of them wipes what another needs.
 */
#include "core/storage/MemoryHelper.h"

#include "core/log/LogUtil.h"

namespace m3 {

void MemoryHelper::DoSomeThingOnGameStart() {
    DeleteCityLevelBtnAniTag();
    if (HasEnterGameFlag()) {
        SetContinuousVictoryTimes(0, false);
        SetLastContinuousVictoryTimes(0);
    }
}

void MemoryHelper::DeleteMomoryDataWhenNewDay() {
    LogUtil::Log("DeleteMomoryDataWhenNewDay!!!");
    SetDailySignOpen(false);
    DoDailySignLastAwardCheck();
    DeleteTodayPopupedAnnounceEmailList();
    DeleteEnterBattleTimes();
    DeleteBattlePauseTimes();
    DeleteBattleOverTimes();
    DeleteTodayGameTime();
    SetGoldAdsTimes(0);
    for (EActivityType type : {EActivityType::NoobLimitPack, EActivityType::EndlessTreasure,
                               EActivityType::BattlePass, EActivityType::EndlessAds}) {
        // Stored under "CityRedDot_" plus the type's name, so GetCityRedDot finds the dot only
        // when asked with that same name.
        SetCityRedDot(NameOf(type), true);
    }
    SetCityRedDot("Page_VIP", true);
    SetPreLevelAdsPlayTimes(0);
    SetPreLevelAdsDetectTimes(0);
    SetInterstitialAdsPlayTimes(0);
    SetInterstitialAdsDetectTimes(0);
    SetInterstitialAdsNoadsPagaTodayShowed(false);
    SetRebornAdsPlayTimes(0);
    SetRebornAdsDetectTimes(0);
    SetBattleInGiftAdsPlayTimes(0);
    SetBattleAddStarAdsPlayTimes(0);
}

void MemoryHelper::Logout() {
    // These values must be read into locals before DeleteAll, which removes the settings they come
    // from.
    const std::string socialId = GetSocialId();
    const ESocialType socialType = GetSocialType();
    const std::optional<std::string> tempDeviceId = StoredTempDeviceId();
    const std::optional<std::string> serverUrl = GetServerURL();
    DeleteAll();
    SetSocialId(socialId);
    SetSocialType(socialType);
    SetTempDeviceId(tempDeviceId);
    // Skipped when no address was stored, so no empty optional is passed on.
    if (serverUrl) SetServerURL(serverUrl);
    // Has to follow DeleteAll, or the acceptance would be wiped with the rest.
    SetAcceptPrivacyInfo();
}

}  // namespace m3
