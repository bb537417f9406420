// HttpWrapper: the limited packs sold beside the store items: the revive pack, the novice pack,
// the daily packs and the welcome gift. Each is switched on by its event record, runs its
// countdown, answers which store item it sells and changes when a purchase reports it.

#include "data/UserDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/config/ChannelSettings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace m3 {

namespace {

// Sells the limited packs through one common pattern: a Set method takes the event record from
// ActivityList and announces it, a ShopInfo getter matches it to an item in ShopInfos or answers
// nothing, and a purchase hook updates the offer. Packs with a countdown end through DropOffer,
// whether by purchase, time-out or a missing record. The revive pack has no countdown and moves
// through charge levels instead, and the daily packs keep a stored record of the cycle and the
// names bought. The getters depend on the held pointers, so they answer nothing until the Set
// method has run.
float totalPaid() {
    const UserDataManager* player = UserDataManager::instance();
    return player != nullptr ? player->GetTotalPaid() : 0.0F;
}

// Gives 0 without a player, so a pack with a limit above 0 stays hidden.
std::int32_t maxPassLevel() {
    UserDataManager* player = UserDataManager::instance();
    return player != nullptr ? player->GetUserData().MaxPassLevelId : 0;
}

bool storeOpen() {
    return CommonHelper::CheckWxIosStoreOpen();
}

// Without a GameManager the answer is false, which gives discounts as whole numbers.
bool chinese() {
    const GameManager* game = GameManager::instance();
    if (game == nullptr) return false;
    const ELanguageType language = game->LanguageType();
    return language == ELanguageType::Zh_cn || language == ELanguageType::Zh_tw;
}

// Shortest decimal text of a float ("8", "6.5").
std::string shortest(float value) {
    // std::to_chars ignores the locale, so the decimal sign is always a point. The shortest form
    // of a float fits well within 32 characters.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

// Chinese text names the tenths of the price still to pay, other languages the percentage taken
// off. A discount of 35 gives "6.5" in Chinese and "35" elsewhere; 20 gives "8" and "20". Infinity
// and NaN give an empty string.
std::string HttpWrapper::FormatDiscount(float discount) {
    if (!std::isfinite(discount)) return {};
    if (chinese()) return shortest((100.0F - discount) / 10.0F);
    // Truncated toward zero; a value outside the whole numbers shows nothing.
    const float whole = std::trunc(discount);
    // Converting a float outside the int32 range is undefined. Both bounds are powers of two that
    // a float holds exactly, so the lowest int32 passes and 2147483648 does not.
    if (whole < -2147483648.0F || whole >= 2147483648.0F) return {};
    return std::to_string(static_cast<std::int32_t>(whole));
}

// ---- Shared ----

bool HttpWrapper::RemoveActivityEntry(const std::shared_ptr<ActivityInfo>& entry) {
    // The entry passed in must not be a reference to an element of ActivityList, because the erase
    // moves elements while it still compares with it. The list is marked for saving only if
    // something was removed.
    const auto before = ActivityList.size();
    std::erase(ActivityList, entry);
    if (ActivityList.size() == before) return false;
    SetActivityDirty();
    return true;
}

// The pointer leads into ShopInfos and holds only until that list changes. The first item of that
// name wins.
const ShopInfo* HttpWrapper::FindShopInfoByName(const std::string& name) const {
    for (const ShopInfo& info : ShopInfos)
        if (info.name == name) return &info;
    return nullptr;
}

const ShopInfo* HttpWrapper::FindShopInfoByType(std::string_view type) const {
    for (const ShopInfo& info : ShopInfos)
        if (info.type == type) return &info;
    return nullptr;
}

// Callers empty their member with std::exchange and hand over the old pointer, so listeners of the
// close message already find no offer held. The message goes out even when nothing was held.
void HttpWrapper::DropOffer(std::shared_ptr<ActivityInfo> held, const char* log, const char* countdown,
                            bool removeTimer, const char* closeMessage) {
    LogUtil::Log(log);
    if (held) RemoveActivityEntry(held);
    // Time-over handlers pass removeTimer as false, as they are run by that very countdown. The
    // other paths have to stop it, or it would fire later for an offer already gone.
    if (removeTimer && countdown != nullptr && countdowns_ != nullptr)
        countdowns_->RemoveTimer(countdown, false);
    MessageDispatcher::SendMessage(closeMessage);
}

// ---- Revive pack ----

void HttpWrapper::SetRebornActivity(bool fromServer) {
    auto entry = FindActivity<Activity_RebornGift>(EventId(EActivityType::RebornGift));
    // Only a server list without the entry goes through the clear, which also takes the old entry
    // out of ActivityList. A local list without it just leaves nothing held.
    if (!entry && fromServer) {
        LogUtil::LogWarning("没有复活礼包活动!");
        ClearRebornActivityInfo();
        return;
    }
    RebornActivityInfo = std::move(entry);
    MessageDispatcher::SendMessage("REBORN_ACTIVITY_UPDATE");
}

void HttpWrapper::ClearRebornActivityInfo() {
    LogUtil::Log("ClearRebornActivityInfo!");
    // The member is emptied before the removal, and the temporary keeps the record alive until the
    // erase is done.
    if (RebornActivityInfo) RemoveActivityEntry(std::exchange(RebornActivityInfo, nullptr));
    MessageDispatcher::SendMessage("REBORN_ACTIVITY_UPDATE");
}

bool HttpWrapper::IsRebornActivityEnable() const {
    // Measures the highest level passed, while the other packs here compare their limit with
    // MaxUnlockLevel.
    return storeOpen() && RebornActivityInfo && maxPassLevel() >= RebornActivityInfo->limit_level &&
           GetRebornShopInfo().has_value();
}

std::optional<ShopInfo> HttpWrapper::GetRebornShopInfo() const {
    if (ShopInfos.empty() || !RebornActivityInfo) return std::nullopt;
    const float paid = totalPaid();
    const ShopInfo* found = nullptr;
    // Charge level and money paid must both fit. Level 1 with nothing paid finds the first type,
    // level 1 with 5 paid finds nothing, level 2 with 5 paid finds the second type, and level 3
    // sells nothing.
    if (RebornActivityInfo->cur_charge_level == 1 && paid < 1.99F)
        found = FindShopInfoByType(REBORN_TYPE_1);
    else if (RebornActivityInfo->cur_charge_level == 2 && paid < 9.99F)
        found = FindShopInfoByType(REBORN_TYPE_2);
    if (found == nullptr) return std::nullopt;
    return *found;
}

bool HttpWrapper::IsRebornShopInfo(const ShopInfo* info) {
    // Goes by the item's type alone, so it also answers when no revive activity is held.
    return info != nullptr && (info->type == REBORN_TYPE_1 || info->type == REBORN_TYPE_2);
}

std::string HttpWrapper::GetRebornDiscountStr() const {
    // Written as a negated comparison so that NaN is refused together with 0 and negative values.
    if (!RebornActivityInfo || !(RebornActivityInfo->discount > 0.0F)) return {};
    return FormatDiscount(RebornActivityInfo->discount);
}

void HttpWrapper::OnRebornPurchased() {
    if (!RebornActivityInfo) return;
    // Going from 1 to 2 makes GetRebornShopInfo look for the second type, and from 2 to 3 ends the
    // offer. The record stays held throughout. The check prevents a signed overflow.
    if (RebornActivityInfo->cur_charge_level < std::numeric_limits<std::int32_t>::max())
        ++RebornActivityInfo->cur_charge_level;
    LogUtil::LogFormat("OnRebornPurchased!cur_charge_level = {0}", RebornActivityInfo->cur_charge_level);
    SetActivityDirty();
}

// ---- Novice pack ----

void HttpWrapper::SetNoobLimitPackActivity(bool fromServer) {
    LogUtil::LogFormat("SetNoobLimitPackActivity,fromServer = {0}", fromServer);
    auto entry = FindActivity<Activity_NoobLimitPack>(EventId(EActivityType::NoobLimitPack));
    if (!entry) {
        LogUtil::Log("没有新手限购礼包活动!");
        // Unlike the revive pack, a missing entry closes this offer for local lists too.
        ClearNoobLimitPackActivityInfo(true);
        return;
    }
    NoobLimitPack = entry;
    // The time left of the record is passed through GetActivityTime together with fromServer, and
    // its answer, not the record's own value, drives the timer.
    const std::int64_t left =
        GetActivityTime(kNoobLimitPackCountdown, GetActivityLeftTime(*entry), fromServer);
    LogUtil::LogFormat("SetNoobLimitPackActivity!!!leftTime = {0}", left);
    SetActivityTimer(kNoobLimitPackCountdown, left, [this] { OnNoobLimitPackActivityTimeOver(); });
    MessageDispatcher::SendMessage("NOOB_LIMIT_PACK_UPDATE");
}

void HttpWrapper::ClearNoobLimitPackActivityInfo(bool removeTimer) {
    DropOffer(std::exchange(NoobLimitPack, nullptr), "ClearNoobLimitPackActivityInfo!",
              kNoobLimitPackCountdown, removeTimer, "NOOB_LIMIT_PACK_CLOSE");
}

void HttpWrapper::OnNoobLimitPackActivityTimeOver() {
    LogUtil::Log("OnNoobLimitPackActivityTimeOver!!!");
    // Closes the offer first, so listeners of the time-over message find it already gone.
    ClearNoobLimitPackActivityInfo(false);
    MessageDispatcher::SendMessage("NOOB_LIMIT_PACK_TIME_OVER");
}

bool HttpWrapper::IsNoobLimitPackEnable() const {
    return storeOpen() && GetNoobLimitPackShopInfo().has_value();
}

std::optional<ShopInfo> HttpWrapper::GetNoobLimitPackShopInfo() const {
    // Meant for players who have paid next to nothing: a total of 0.99 or more hides the pack,
    // even while its countdown runs.
    if (!NoobLimitPack || totalPaid() >= 0.99F) return std::nullopt;
    if (MaxUnlockLevel() < NoobLimitPack->limit_level) {
        LogUtil::LogFormat("GetNoobLimitPackShopInfo,false,当前关卡 {0} 小于 限制关卡 {1}", MaxUnlockLevel(),
                           NoobLimitPack->limit_level);
        return std::nullopt;
    }
    // The event record names the item and the store list supplies its price and identifier.
    // Without a match there is nothing to sell.
    const ShopInfo* info = FindShopInfoByName(NoobLimitPack->config.name);
    if (info == nullptr) {
        LogUtil::Log("GetNoobLimitPackShopInfo 错误,商店信息里没有新手限时礼包对应的计费点.name = " +
                     NoobLimitPack->config.name);
        return std::nullopt;
    }
    LogUtil::Log("GetNoobLimitPackShopInfo 成功,identifier = " + info->identifier);
    // The purchase check needs the identifier of the store item, so it can only come after the
    // lookup by name.
    if (HasPurchased(info->identifier)) {
        LogUtil::Log("GetNoobLimitPackShopInfo 无效,已经购买过新手限购礼包!");
        return std::nullopt;
    }
    return *info;
}

bool HttpWrapper::IsNoobLimitPackShopInfo(const ShopInfo& info) const {
    // False once the pack is cleared, so ask before OnNoobLimitPackPurchased runs.
    return NoobLimitPack && info.name == NoobLimitPack->config.name;
}

std::string HttpWrapper::GetNoobLimitPackDiscountStr() const {
    if (!NoobLimitPack || !(NoobLimitPack->config.discount > 0.0F)) return {};
    return FormatDiscount(NoobLimitPack->config.discount);
}

void HttpWrapper::OnNoobLimitPackPurchased() {
    LogUtil::Log("OnNoobLimitPackPurchased!");
    // Sends the close message and stops the countdown before the purchase is announced.
    ClearNoobLimitPackActivityInfo(true);
    MessageDispatcher::SendMessage("NOOB_LIMIT_PACK_PURCHASE_COMPLETE");
}

// ---- Daily packs ----

void HttpWrapper::SetDailyLimitPackActivity(bool fromServer) {
    LogUtil::LogFormat("SetDailyLimitPackActivity,fromServer = {0}", fromServer);
    auto entry = FindActivity<Activity_DailyLimitPack>(EventId(EActivityType::DailyLimitPack));
    if (!entry) {
        LogUtil::Log("没有每日限购礼包活动!");
        ClearDailyLimitPackActivityInfo(true);
        return;
    }
    // Returns before anything is touched: the record, the countdown and a pack held from earlier
    // stay as they were.
    if (MaxUnlockLevel() < entry->limit_level) {
        LogUtil::LogFormat("SetDailyLimitPackActivity,false,当前关卡 {0} 小于 限制关卡 {1}", MaxUnlockLevel(),
                           entry->limit_level);
        return;
    }
    // May replace the player's record for a new cycle, so it has to come before the stored start
    // time is read.
    CheckDailyLimitPackActivityCache(entry);
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr) return;
    std::int64_t got = player->SetDailyLimitPackGetActivityTime();
    // A value below 1 means no start was stored. The sale then starts now, and storing that keeps
    // later lists from starting it again.
    if (got < 1) {
        got = GetCurrentTime();
        player->SetDailyLimitPackGetActivityTime(got);
    }
    // Sums saturate: both ends come from outside.
    const std::int64_t duration = entry->config.duration_time;
    // The sale ends at the earlier of the event's end and the player's own window. Started at 1000
    // with a duration of 600, it ends at 1600 if the event runs to 5000, but at 1300 if the event
    // ends then. At 1200 the first case leaves 400.
    const std::int64_t saleEnd = got > std::numeric_limits<std::int64_t>::max() - duration
                                     ? entry->end_ts
                                     : std::min(entry->end_ts, got + duration);
    const std::int64_t now = GetCurrentTime();
    const std::int64_t computed =
        saleEnd < std::numeric_limits<std::int64_t>::min() + now ? 0 : saleEnd - now;
    const std::int64_t left = GetActivityTime(kDailyLimitPackCountdown, computed, fromServer);
    LogUtil::LogFormat("SetDailyLimitPackActivity!!!leftTime = {0}", left);
    SetActivityTimer(kDailyLimitPackCountdown, left, [this] { OnDailyLimitPackActivityTimeOver(); });
    MessageDispatcher::SendMessage("DAILY_LIMIT_PACK_UPDATE");
}

void HttpWrapper::CheckDailyLimitPackActivityCache(const std::shared_ptr<Activity_DailyLimitPack>& activity) {
    // A cycle change drops the old record together with the names bought, so the new cycle offers
    // its items afresh.
    if (DailyLimitPack && activity && DailyLimitPack->cycling != activity->cycling)
        ClearDailyLimitPackActivityLocalData(true);
    DailyLimitPack = activity;
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr || !activity) return;
    const UserActivityInfo_DailyLimitPack* mine = player->GetDailyLimitPackActivityData(activity->cycling);
    // A record of the same cycle is kept, so a repeated list neither forgets purchases nor
    // restarts the player's window.
    if (mine != nullptr && mine->cycling == activity->cycling) return;
    auto fresh = std::make_unique<UserActivityInfo_DailyLimitPack>();
    fresh->cycling = activity->cycling;
    // This is the start from which the player's own sale window is counted.
    fresh->GetActivityTime = GetCurrentTime();
    player->SetDailyLimitPackActivityData(std::move(fresh));
}

// With isClear false only the player's record is replaced and the held pack stays.
void HttpWrapper::ClearDailyLimitPackActivityLocalData(bool isClear) {
    LogUtil::Log("ClearDailyLimitPackActivityLocalData ");
    if (isClear) DailyLimitPack = nullptr;
    if (UserDataManager* player = UserDataManager::instance())
        player->SetDailyLimitPackActivityData(std::make_unique<UserActivityInfo_DailyLimitPack>());
}

// Ends the offer but leaves the player's record, so the names bought are still known if the same
// cycle is listed again.
void HttpWrapper::ClearDailyLimitPackActivityInfo(bool removeTimer) {
    DropOffer(std::exchange(DailyLimitPack, nullptr), "ClearDailyLimitPackActivityInfo!",
              kDailyLimitPackCountdown, removeTimer, "DAILY_LIMIT_PACK_CLOSE");
}

void HttpWrapper::OnDailyLimitPackActivityTimeOver() {
    LogUtil::Log("OnDailyLimitPackActivityTimeOver!!!");
    // The countdown has already fired, so it is not removed again.
    ClearDailyLimitPackActivityInfo(false);
    MessageDispatcher::SendMessage("DAILY_LIMIT_PACK_TIME_OVER");
}

bool HttpWrapper::IsDailyLimitPackEnable() const {
    return storeOpen() && !GetDailyLimitPackConfigItems().empty();
}

std::vector<DailyLimitPackConfigItem> HttpWrapper::GetDailyLimitPackConfigItems() const {
    std::vector<DailyLimitPackConfigItem> items;
    if (!DailyLimitPack || DailyLimitPack->config.levels.empty()) return items;
    if (MaxUnlockLevel() < DailyLimitPack->limit_level) {
        LogUtil::LogFormat("GetDailyLimitPackShopInfo,false,当前关卡 {0} 小于 限制关卡 {1}", MaxUnlockLevel(),
                           DailyLimitPack->limit_level);
        return items;
    }
    const UserDataManager* player = UserDataManager::instance();
    const std::vector<std::string> bought =
        player != nullptr ? player->GetDailyLimitPackProgress() : std::vector<std::string>{};
    // Items bought are left out by name: of a, b and c with b bought, a and c remain, in the order
    // of the config. Without a player nothing counts as bought.
    for (const auto& [level, item] : DailyLimitPack->config.levels)
        if (std::find(bought.begin(), bought.end(), item.name) == bought.end()) items.push_back(item);
    return items;
}

// Looks through the full config, including items already bought and without regard to the level
// limit, so an item can still be recognised after its purchase.
std::optional<DailyLimitPackConfigItem> HttpWrapper::GetDailyLimitPackConfigItemByName(
    const std::string& name) const {
    if (!DailyLimitPack) return std::nullopt;
    for (const auto& [level, item] : DailyLimitPack->config.levels)
        if (item.name == name) return item;
    return std::nullopt;
}

std::int32_t HttpWrapper::GetDailyLimitPackConfigItemLevelByName(const std::string& name) const {
    if (!DailyLimitPack) return 0;
    for (const auto& [level, item] : DailyLimitPack->config.levels) {
        if (item.name != name) continue;
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), value);
        // The key has to be a number from start to end: "3" gives 3, while "3a" and an empty key
        // give 0. As 0 also stands for an unknown name, callers see no difference.
        return ec == std::errc() && end == level.data() + level.size() ? value : 0;
    }
    return 0;
}

std::vector<ShopInfo> HttpWrapper::GetDailyLimitPackShopInfos() const {
    std::vector<ShopInfo> infos;
    // Items without a match in the store are skipped, so the result can be shorter than the list
    // of config items.
    for (const DailyLimitPackConfigItem& item : GetDailyLimitPackConfigItems())
        if (std::optional<ShopInfo> info = GetDailyLimitPackShopInfo(item.name))
            infos.push_back(std::move(*info));
    return infos;
}

std::optional<ShopInfo> HttpWrapper::GetDailyLimitPackShopInfo(const std::string& name) const {
    const ShopInfo* info = FindShopInfoByName(name);
    if (info == nullptr) {
        LogUtil::Log("GetDailyLimitPackShopInfo 错误,商店信息里没有每日限时礼包对应的计费点.name = " + name);
        return std::nullopt;
    }
    return *info;
}

bool HttpWrapper::IsDailyLimitPackShopInfo(const ShopInfo& info) const {
    return GetDailyLimitPackConfigItemByName(info.name).has_value();
}

std::string HttpWrapper::GetDailyLimitPackDiscountStr(float discount) {
    return FormatDiscount(discount);
}

// Stores the name, which takes this item out of GetDailyLimitPackConfigItems. The pack and its
// countdown stay, because other items may still be for sale.
void HttpWrapper::OnDailyLimitPackPurchased(const std::string& name) {
    LogUtil::Log("OnDailyLimitPackPurchased!");
    if (!DailyLimitPack) return;
    UserDataManager* player = UserDataManager::instance();
    for (const auto& [level, item] : DailyLimitPack->config.levels) {
        if (item.name != name) continue;
        if (player != nullptr) player->AddDailyLimitPackPurchasedName(name);
        // Sent even when there is no player to store the name for. A name outside the config sends
        // nothing.
        MessageDispatcher::SendMessage("DAILY_LIMIT_PACK_PURCHASE_COMPLETE");
    }
}

// ---- Welcome gift ----

void HttpWrapper::SetWelcomeGiftActivity(bool fromServer) {
    const ChannelSettings* channels = ChannelSettings::Instance();
    const EChannelType channel = channels != nullptr ? channels->CurrentChannelType : EChannelType::AllSDK;
    // On other channels the method leaves everything as it is. Missing channel settings count as
    // AllSDK and so end here too.
    if (channel != EChannelType::China && channel != EChannelType::WeChatMiniGame) return;
    auto entry = FindActivity<Activity_WelcomeGift>(EventId(EActivityType::WelcomeGift));
    if (!entry) {
        LogUtil::Log("没有见面礼活动!");
        ClearWelcomeGiftActivityInfo(true);
        return;
    }
    WelcomeGift = entry;
    const std::int64_t now = GetCurrentTime();
    const std::int64_t created = entry->created_at;
    // Saturating: both come from outside.
    std::int64_t end = created;
    // If the sum would overflow, the end stays at the creation time instead of wrapping to a
    // negative value.
    if (created <= std::numeric_limits<std::int64_t>::max() - entry->config.duration)
        end = created + entry->config.duration;
    // Counted from the record's creation: created at 1000 with a duration of 600, the gift has 400
    // left at 1200 and 0 at 1700.
    const std::int64_t computed = end > now ? end - now : 0;
    const std::int64_t left = GetActivityTime(kWelcomeGiftCountdown, computed, fromServer);
    LogUtil::LogFormat("SetWelcomeGiftActivity!!!leftTime = {0}", left);
    SetActivityTimer(kWelcomeGiftCountdown, left, [this] { OnWelcomeGiftActivityTimeOver(); });
    MessageDispatcher::SendMessage("WELCOME_GIFT_UPDATE");
}

void HttpWrapper::ClearWelcomeGiftActivityInfo(bool removeTimer) {
    DropOffer(std::exchange(WelcomeGift, nullptr), "ClearWelcomeGiftActivityInfo!", kWelcomeGiftCountdown,
              removeTimer, "WELCOME_GIFT_CLOSE");
}

void HttpWrapper::OnWelcomeGiftActivityTimeOver() {
    LogUtil::Log("OnWelcomeGiftActivityTimeOver!!!");
    // The gift is dropped without removing the countdown, which is the caller here.
    ClearWelcomeGiftActivityInfo(false);
    MessageDispatcher::SendMessage("WELCOME_GIFT_TIME_OVER");
}

bool HttpWrapper::IsWelcomeGiftEnable() const {
    return storeOpen() && GetWelcomeGiftShopInfo().has_value();
}

// Each step that fails gives nothing: no gift held, the level limit not reached, no store item of
// that name, or the item already bought. No limit on money paid applies, unlike the novice pack.
std::optional<ShopInfo> HttpWrapper::GetWelcomeGiftShopInfo() const {
    if (!WelcomeGift) return std::nullopt;
    if (MaxUnlockLevel() < WelcomeGift->limit_level) {
        LogUtil::LogFormat("GetWelcomeGiftShopInfo,false,当前关卡 {0} 小于 限制关卡 {1}", MaxUnlockLevel(),
                           WelcomeGift->limit_level);
        return std::nullopt;
    }
    // The store list is searched on each call, so a gift set before the shop data arrives becomes
    // available once its item is there.
    const ShopInfo* info = FindShopInfoByName(WelcomeGift->config.iap_name);
    if (info == nullptr) {
        LogUtil::LogError("GetWelcomeGiftShopInfo 错误,商店信息里没有见面礼礼包对应的计费点.name = " +
                          WelcomeGift->config.iap_name);
        return std::nullopt;
    }
    if (HasPurchased(info->identifier)) {
        LogUtil::Log("GetWelcomeGiftShopInfo 无效,已经购买过见面礼礼包!");
        return std::nullopt;
    }
    return *info;
}

bool HttpWrapper::IsWelcomeGiftShopInfo(const ShopInfo* info) const {
    // Depends on the held gift, so it turns false as soon as the gift is cleared.
    return info != nullptr && WelcomeGift && info->name == WelcomeGift->config.iap_name;
}

std::string HttpWrapper::GetWelcomeGiftDiscountStr() const {
    if (!WelcomeGift || !(WelcomeGift->config.discount > 0.0F)) return {};
    return FormatDiscount(WelcomeGift->config.discount);
}

std::string HttpWrapper::GetWelcomeGiftOldPrice() const {
    // The text comes from the event record, not from the store item.
    return WelcomeGift ? WelcomeGift->config.old_price : std::string();
}

void HttpWrapper::OnWelcomeGiftPurchased(const std::string& name) {
    // Other items' purchases are ignored. A second report for the same gift does nothing either,
    // since the first one cleared it.
    if (!WelcomeGift || name != WelcomeGift->config.iap_name) return;
    LogUtil::Log("OnWelcomeGiftPurchased!");
    ClearWelcomeGiftActivityInfo(true);
    MessageDispatcher::SendMessage("WELCOME_GIFT_PURCHASE_COMPLETE");
}

}  // namespace m3
