/*
 * Reads and writes advert, VIP and gold-store values under string keys, passing them to shared
 * typed helpers. The simple pairs repeat the same key text in setter and getter, so both must
 * change together, and a changed key no longer finds values stored under the old one. Purchase
 * counts differ: they share one list of "id_count" entries that is read, edited and handed back
 * whole. Many setters also write an info line before storing.
 */
#include "core/storage/AdvertKeys.h"

#include "core/log/LogUtil.h"

#include <charconv>
#include <limits>
#include <string>

namespace m3 {

namespace {

constexpr std::string_view kGoldItems = "GoldStoreItemInfo";

// The count of an entry "id_count" when its id matches; none otherwise.
std::optional<std::int32_t> entryCount(std::string_view entry, std::string_view id) {
    // The id must equal everything before the first underscore, so entry "12_3" gives 3 for id
    // "12" and nothing for id "1".
    const std::size_t at = entry.find('_');
    if (at == std::string_view::npos || entry.substr(0, at) != id) return std::nullopt;
    const std::string_view text = entry.substr(at + 1);
    std::int32_t count = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Text that is not entirely a number, or does not fit 32 bits, counts as 0 rather than as no
    // match. The entry still belongs to the id, so SetGoldItemBuyCount replaces it instead of
    // adding a second one.
    return error == std::errc() && ptr == text.data() + text.size() ? count : 0;
}

}  // namespace

void AdvertKeys::SetPreLevelAdsPlayTimes(std::int32_t times) {
    LogUtil::LogFormat("SetPreLevelAdsPlayTimes,times = {0}", times);
    SetInt("PreLevelAdsPlayTimes", times);
}
std::int32_t AdvertKeys::GetPreLevelAdsPlayTimes() {
    return GetInt("PreLevelAdsPlayTimes", 0);
}

void AdvertKeys::SetPreLevelAdsDetectTimes(std::int32_t times) {
    LogUtil::LogFormat("SetPreLevelAdsDetectTimes,times = {0}", times);
    SetInt("PreLevelAdsDetectTimes", times);
}
std::int32_t AdvertKeys::GetPreLevelAdsDetectTimes() {
    return GetInt("PreLevelAdsDetectTimes", 0);
}

void AdvertKeys::SetInterstitialAdsPlayTimes(std::int32_t times) {
    LogUtil::LogFormat("SetInterstitialAdsPlayTimes,times = {0}", times);
    SetInt("InterstitialAdsPlayTimes", times);
}
std::int32_t AdvertKeys::GetInterstitialAdsPlayTimes() {
    return GetInt("InterstitialAdsPlayTimes", 0);
}

void AdvertKeys::SetInterstitialAdsDetectTimes(std::int32_t times) {
    LogUtil::LogFormat("SetInterstitialAdsDetectTimes,times = {0}", times);
    SetInt("InterstitialAdsDetectTimes", times);
}
std::int32_t AdvertKeys::GetInterstitialAdsDetectTimes() {
    return GetInt("InterstitialAdsDetectTimes", 0);
}

void AdvertKeys::SetRebornAdsPlayTimes(std::int32_t times) {
    LogUtil::LogFormat("SetRebornAdsPlayTimes,times = {0}", times);
    SetInt("RebornAdsPlayTimes", times);
}
std::int32_t AdvertKeys::GetRebornAdsPlayTimes() {
    return GetInt("RebornAdsPlayTimes", 0);
}

void AdvertKeys::SetRebornAdsDetectTimes(std::int32_t times) {
    LogUtil::LogFormat("SetRebornAdsDetectTimes,times = {0}", times);
    SetInt("RebornAdsDetectTimes", times);
}
std::int32_t AdvertKeys::GetRebornAdsDetectTimes() {
    return GetInt("RebornAdsDetectTimes", 0);
}

void AdvertKeys::SetBattleInGiftAdsPlayTimes(std::int32_t times) {
    LogUtil::LogFormat("SetBattleInGiftAdsPlayTimes,times = {0}", times);
    SetInt("BattleInGiftAdsPlayTimes", times);
}
std::int32_t AdvertKeys::GetBattleInGiftAdsPlayTimes() {
    return GetInt("BattleInGiftAdsPlayTimes", 0);
}

void AdvertKeys::SetBattleAddStarAdsPlayTimes(std::int32_t times) {
    LogUtil::LogFormat("SetBattleAddStarAdsPlayTimes,times = {0}", times);
    SetInt("BattleAddStarAdsPlayTimes", times);
}
std::int32_t AdvertKeys::GetBattleAddStarAdsPlayTimes() {
    return GetInt("BattleAddStarAdsPlayTimes", 0);
}

void AdvertKeys::SetBattleAddStarAdsGiftIndex(std::int32_t index) {
    LogUtil::LogFormat("SetBattleAddStarAdsGiftIndex,index = {0}", index);
    SetInt("BattleAddStarAdsGiftIndex", index);
}
std::int32_t AdvertKeys::GetBattleAddStarAdsGiftIndex() {
    return GetInt("BattleAddStarAdsGiftIndex", 0);
}
// Tells a stored index 0 from no index at all, which the getter cannot do because it returns 0 for
// both.
bool AdvertKeys::HasBattleAddStarAdsGiftIndex() {
    return HasKey("BattleAddStarAdsGiftIndex");
}
void AdvertKeys::DeleteBattleAddStarAdsGiftIndex() {
    DeleteKey("BattleAddStarAdsGiftIndex");
}

void AdvertKeys::SetGoldAdsTimes(std::int32_t times) {
    SetInt("GoldAdsTimes", times);
}
std::int32_t AdvertKeys::GetGoldAdsTimes() {
    return GetInt("GoldAdsTimes", 0);
}
void AdvertKeys::ChangeGoldAdsTimesAwardGotten(std::int32_t times) {
    // The sum is taken in 64 bits and then clamped, because signed 32-bit overflow is undefined:
    // 2147483647 plus 5 stays at 2147483647. A negative argument subtracts, and the total may go
    // below zero.
    const std::int64_t sum = std::int64_t{GetGoldAdsTimes()} + times;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    SetGoldAdsTimes(static_cast<std::int32_t>(sum < kMin ? kMin : (sum > kMax ? kMax : sum)));
}

void AdvertKeys::SetRewardAdsPlayTimes(std::int32_t times) {
    LogUtil::LogFormat("SetRewardAdsPlayTimes,times = {0}", times);
    SetInt("RewardAdsPlayTimes", times);
}
std::int32_t AdvertKeys::GetRewardAdsPlayTimes() {
    return GetInt("RewardAdsPlayTimes", 0);
}

void AdvertKeys::SetInterstitialAdsNoadsPagaTodayShowed(bool isShow) {
    // The logged name differs from the key, so search a log for this text to find the write.
    LogUtil::LogFormat("SetInterstitialAdsNoadsPageFirstShow,isShow = {0}", isShow);
    SetBool("InterstitialAdsNoadsPagaTodayShowed", isShow);
}
bool AdvertKeys::GetInterstitialAdsNoadsPagaTodayShowed() {
    return GetBool("InterstitialAdsNoadsPagaTodayShowed", false);
}

// The caller chooses the key and it is passed on as given; reading the value back needs exactly
// the same text.
void AdvertKeys::SetAdRevenueCache(std::string_view key, double value) {
    LogUtil::LogFormat("SetAdRevenueCache, key={0}, value={1}", key, value);
    SetDouble(key, value);
}
double AdvertKeys::GetAdRevenueCache(std::string_view key) {
    return GetDouble(key);
}

void AdvertKeys::SetHasClaimedVipAward(bool value) {
    SetBool("HasClaimedVipAward", value);
}
bool AdvertKeys::GetHasClaimedVipAward() {
    return GetBool("HasClaimedVipAward", false);
}
void AdvertKeys::SetOpenVipWindowFlag(bool value) {
    LogUtil::LogFormat("SetOpenVipWindowFlag,value = {0}", value);
    SetBool("OpenVipWindowFlag", value);
}
bool AdvertKeys::GetOpenVipWindowFlag() {
    return GetBool("OpenVipWindowFlag", false);
}
void AdvertKeys::SetShowVIPHoldOnTipsFlag(bool value) {
    LogUtil::LogFormat("SetShowVIPHoldOnTipsFlag,value = {0}", value);
    SetBool("ShowVIPHoldOnTipsFlag", value);
}
bool AdvertKeys::GetShowVIPHoldOnTipsFlag() {
    return GetBool("ShowVIPHoldOnTipsFlag", false);
}
void AdvertKeys::SetHasShownVIPHoldOnTipsFlag(bool value) {
    LogUtil::LogFormat("SetHasShownVIPHoldOnTipsFlag,value = {0}", value);
    SetBool("HasShownVIPHoldOnTipsFlag", value);
}
bool AdvertKeys::GetHasShownVIPHoldOnTipsFlag() {
    return GetBool("HasShownVIPHoldOnTipsFlag", false);
}
void AdvertKeys::SetPayRecord(bool isBuy) {
    // The key starts with a "t" that the method names lack, and the getter relies on the same
    // spelling.
    SetBool("tPayRecord", isBuy);
}
bool AdvertKeys::GetPayRecord() {
    return GetBool("tPayRecord", false);
}

// The first entry that matches decides the result; an id without an entry counts as 0.
std::int32_t AdvertKeys::GetGoldItemBuyCount(std::string_view id) {
    for (const std::string& entry : GetStringListCache(kGoldItems)) {
        if (const auto count = entryCount(entry, id)) return *count;
    }
    return 0;
}

void AdvertKeys::SetGoldItemBuyCount(std::string_view id, std::int32_t count) {
    // An underscore in the id would break the entry format: "a_b" with count 2 would be stored as
    // "a_b_2" and read back as belonging to "a". Such an id is refused before the list is touched,
    // and the caller learns of it only through the log.
    if (id.find_first_of("_|") != std::string_view::npos) {
        LogUtil::LogError("Gold-store item id holds a separator and cannot be stored; left out");
        return;
    }
    std::vector<std::string> list = GetStringListCache(kGoldItems);
    const std::string entry = std::string(id) + "_" + std::to_string(count);
    bool replaced = false;
    for (std::string& stored : list) {
        // Only the first match is rewritten, in place, so the order of entries holds. That is also
        // the one GetGoldItemBuyCount reads, so a later duplicate has no effect on the count.
        if (!replaced && entryCount(stored, id)) {
            stored = entry;
            replaced = true;
        }
    }
    // An id seen for the first time goes to the end of the list.
    if (!replaced) list.push_back(entry);
    GenCachedStr(kGoldItems, list);
}

// An unknown id reads as 0 and is therefore stored as 1. At the largest 32-bit value the count
// stays put instead of overflowing.
void AdvertKeys::AddGoldItemBuyCount(std::string_view id) {
    const std::int32_t count = GetGoldItemBuyCount(id);
    SetGoldItemBuyCount(id, count == std::numeric_limits<std::int32_t>::max() ? count : count + 1);
}

void AdvertKeys::ClearGoldItemBuyCount(std::string_view id) {
    // The entry is kept with a count of 0, not removed, and an id that had none gains one.
    SetGoldItemBuyCount(id, 0);
}

}  // namespace m3
