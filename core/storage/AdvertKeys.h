#pragma once

// AdvertKeys: advert counters per placement and day, advert revenue totals for analytics, VIP
// prompts and the per-item purchase counts of the gold store.

#include "core/storage/MemoryStore.h"

#include <cstdint>
#include <string_view>

namespace m3 {

class AdvertKeys : public MemoryStore {
public:
    // ---- Advert counters (0 when missing) ----
    static void SetPreLevelAdsPlayTimes(std::int32_t times);
    static std::int32_t GetPreLevelAdsPlayTimes();
    static void SetPreLevelAdsDetectTimes(std::int32_t times);
    static std::int32_t GetPreLevelAdsDetectTimes();
    static void SetInterstitialAdsPlayTimes(std::int32_t times);
    static std::int32_t GetInterstitialAdsPlayTimes();
    static void SetInterstitialAdsDetectTimes(std::int32_t times);
    static std::int32_t GetInterstitialAdsDetectTimes();
    static void SetRebornAdsPlayTimes(std::int32_t times);
    static std::int32_t GetRebornAdsPlayTimes();
    static void SetRebornAdsDetectTimes(std::int32_t times);
    static std::int32_t GetRebornAdsDetectTimes();
    static void SetBattleInGiftAdsPlayTimes(std::int32_t times);
    static std::int32_t GetBattleInGiftAdsPlayTimes();
    static void SetBattleAddStarAdsPlayTimes(std::int32_t times);
    static std::int32_t GetBattleAddStarAdsPlayTimes();
    static void SetBattleAddStarAdsGiftIndex(std::int32_t index);  // never reset by the day
    static std::int32_t GetBattleAddStarAdsGiftIndex();
    // The count an older version kept here; the player archive holds it now.
    static bool HasBattleAddStarAdsGiftIndex();
    static void DeleteBattleAddStarAdsGiftIndex();
    static void SetGoldAdsTimes(std::int32_t times);
    static std::int32_t GetGoldAdsTimes();
    static void ChangeGoldAdsTimesAwardGotten(std::int32_t times);  // adds times
    static void SetRewardAdsPlayTimes(std::int32_t times);
    static std::int32_t GetRewardAdsPlayTimes();

    // ---- Other keys ----
    static void SetInterstitialAdsNoadsPagaTodayShowed(bool isShow);
    static bool GetInterstitialAdsNoadsPagaTodayShowed();
    static void SetAdRevenueCache(std::string_view key, double value);
    static double GetAdRevenueCache(std::string_view key);  // 0 when missing
    static void SetHasClaimedVipAward(bool value);
    static bool GetHasClaimedVipAward();
    static void SetOpenVipWindowFlag(bool value);
    static bool GetOpenVipWindowFlag();
    static void SetShowVIPHoldOnTipsFlag(bool value);
    static bool GetShowVIPHoldOnTipsFlag();
    static void SetHasShownVIPHoldOnTipsFlag(bool value);
    static bool GetHasShownVIPHoldOnTipsFlag();
    static void SetPayRecord(bool isBuy);
    static bool GetPayRecord();

    // Gold-store purchase counts: list entries of an item id (without "_"), "_" and the count.
    static std::int32_t GetGoldItemBuyCount(std::string_view id);  // 0 without an entry
    static void SetGoldItemBuyCount(std::string_view id, std::int32_t count);
    static void AddGoldItemBuyCount(std::string_view id);
    static void ClearGoldItemBuyCount(std::string_view id);
};

}  // namespace m3
