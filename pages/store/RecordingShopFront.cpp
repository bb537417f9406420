/*
 * Sends a purchase to the payment manager and, when an order comes back, checks it, records it and
 * hands its rewards to the user data. Bought and late-delivered orders pass through the same check
 * and the same grant, sharing one memory of order ids. The shop list must hold the product before
 * its order arrives, because an order for an unlisted product is refused. The queries answer from
 * the list, the paid total and the purchased set, which grants keep up to date.
 */
#include "pages/store/RecordingShopFront.h"

#include "pages/store/PaySDKManager.h"

#include "data/UserDataManager.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <utility>

namespace m3 {

void RecordingShopFront::StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success,
                                  PayFailed failed, bool isBroadcastMessage) {
    if (startedTypes_.size() < kMaxRecords) startedTypes_.push_back(type);
    PaySDKManager* pay = PaySDKManager::instance();
    if (pay == nullptr) {
        LogUtil::LogError("StartPay: no purchase front, identifier = " + info.identifier);
        if (failed) failed(plat::sdk::PurchaseErrorCode::Unknown);
        return;
    }
    pay->Pay(
        info.identifier,
        [this, type, isBroadcastMessage,
         success = std::move(success)](const plat::sdk::PurchaseOrder& order) {
            // A refused order stops here, so the caller's completion runs only for an order that
            // was just granted.
            if (!Grantable(order)) return;
            GrantOrder(order, type, isBroadcastMessage);
            if (success) success(order);
        },
        std::move(failed));
}

void RecordingShopFront::OnLateDelivery(const plat::sdk::PurchaseOrder& order) {
    if (!Grantable(order)) return;
    GrantOrder(order, RECORD_LATE_DELIVERY, false);
}

bool RecordingShopFront::Grantable(const plat::sdk::PurchaseOrder& order) {
    const auto known = std::find_if(shopInfos.begin(), shopInfos.end(), [&](const ShopInfo& info) {
        return info.identifier == order.productionID;
    });
    if (known == shopInfos.end()) {
        LogUtil::LogError("OnPaySuccess,info is null , id = " + order.productionID);
        return false;
    }
    // The product check comes before this step, so an order refused as unlisted has not used up
    // its id and can still be granted once the list is filled.
    if (order.orderId.empty()) return true;
    if (!granted_.insert(order.orderId).second) {
        LogUtil::LogWarning("OnPaySuccess: order granted before, id = " + order.orderId);
        return false;
    }
    grantedAge_.push_back(order.orderId);
    // With 1024 ids held, the next one pushes out the oldest, from the set and the queue together
    // so that both hold the same ids.
    if (grantedAge_.size() > kMaxRecords) {
        granted_.erase(grantedAge_.front());
        grantedAge_.pop_front();
    }
    return true;
}

void RecordingShopFront::GrantOrder(const plat::sdk::PurchaseOrder& order, std::int32_t type,
                                    bool isBroadcastMessage) {
    const auto info = std::find_if(shopInfos.begin(), shopInfos.end(),
                                   [&](const ShopInfo& i) { return i.identifier == order.productionID; });
    if (info != shopInfos.end()) totalPaid += info->price;
    purchased.insert(order.productionID);
    // A full record list stops only the recording; the rewards below are still given.
    if (grants_.size() < kMaxRecords)
        grants_.push_back({order.orderId, order.productionID, order.rewards, type});
    if (UserDataManager* user = UserDataManager::instance(); user && !order.rewards.empty())
        user->ChangePropCount(std::string_view(order.rewards), type, isBroadcastMessage);
}

std::optional<std::vector<ShopInfo>> RecordingShopFront::GetLimitPack() const {
    // A paid total equal to the threshold already ends the offers.
    if (totalPaid >= HttpWrapper::kLimitPackPaidThreshold) return std::nullopt;
    std::vector<ShopInfo> offers;
    for (const ShopInfo& info : shopInfos)
        if (info.type == HttpWrapper::LIMITPACK_SHOP_TYPE && !purchased.contains(info.identifier))
            offers.push_back(info);
    // IsBuyLimitPack tests only for a value, so an empty list must become none here.
    if (offers.empty()) return std::nullopt;
    return offers;
}

std::optional<ShopInfo> RecordingShopFront::GetBattlePassShopInfo() const {
    for (const ShopInfo& info : shopInfos)
        if (HttpWrapper::IsBattlePassProduction(info)) return info;
    return std::nullopt;
}

std::string RecordingShopFront::GetDailyLimitPackDiscountStr(const std::string& name) const {
    const auto found = dailyDiscounts.find(name);
    return found == dailyDiscounts.end() ? std::string() : found->second;
}

std::int32_t RecordingShopFront::GetDailyLimitPackConfigItemLevelByName(const std::string& name) const {
    const auto found = dailyLevels.find(name);
    return found == dailyLevels.end() ? 0 : found->second;
}

}  // namespace m3
