#pragma once

// RecordingShopFront: the shop rules' stand-in until the game server's rules answer ShopFront. It
// records every purchase start and completion, buys through the purchase front, and grants a
// completed order's awards (under the purchase's record type; a late delivery under its own) once
// per order id, before the caller's completion runs. What is on sale is what a test or the shell
// sets in its fields.
//
// Main thread only.

#include "pages/store/ShopFront.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace m3 {

class RecordingShopFront : public ShopFront {
public:
    struct Grant {
        std::string orderId;
        std::string identifier;
        std::string awards;
        std::int32_t type = 0;
    };
    static constexpr std::size_t kMaxRecords = 1024;

    void StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success, PayFailed failed,
                  bool isBroadcastMessage) override;
    void OnLateDelivery(const plat::sdk::PurchaseOrder& order) override;

    std::vector<ShopInfo>& ShopInfos() override { return shopInfos; }
    const StoreSortingConfig& GetActivityShopSortingConfig() const override { return sorting; }
    std::optional<std::vector<ShopInfo>> GetLimitPack() const override;
    bool IsCanBuyBattlePassInShop() const override { return battlePassOnSale && GetBattlePassShopInfo(); }
    std::optional<ShopInfo> GetBattlePassShopInfo() const override;
    std::optional<ShopInfo> GetNoobLimitPackShopInfo() const override { return noobLimitPack; }
    std::vector<ShopInfo> GetDailyLimitPackShopInfos() const override { return dailyLimitPacks; }
    std::string GetNoobLimitPackDiscountStr() const override { return noobDiscount; }
    std::string GetDailyLimitPackDiscountStr(const std::string& name) const override;
    std::int32_t GetDailyLimitPackConfigItemLevelByName(const std::string& name) const override;
    bool IsFreeGiftAdsEnable() const override { return freeGift; }
    bool IsHaveInterstitialAds() const override { return interstitialAds; }
    bool IsBattleRunning() const override { return battleRunning; }

    const std::vector<std::int32_t>& StartedTypes() const { return startedTypes_; }
    const std::vector<Grant>& Grants() const { return grants_; }
    bool HasPurchased(const std::string& identifier) const { return purchased.contains(identifier); }

    // ---- What is on sale ----
    std::vector<ShopInfo> shopInfos;
    StoreSortingConfig sorting;
    double totalPaid = 0.0;
    std::set<std::string, std::less<>> purchased;
    bool battlePassOnSale = false;
    std::optional<ShopInfo> noobLimitPack;
    std::vector<ShopInfo> dailyLimitPacks;
    std::string noobDiscount;
    std::map<std::string, std::string, std::less<>> dailyDiscounts;  // by item name
    std::map<std::string, std::int32_t, std::less<>> dailyLevels;    // by item name
    bool freeGift = false;
    bool interstitialAds = false;
    bool battleRunning = false;

private:
    // True the first time an order is seen; an order without an id is granted each time.
    bool Grantable(const plat::sdk::PurchaseOrder& order);
    void GrantOrder(const plat::sdk::PurchaseOrder& order, std::int32_t type, bool isBroadcastMessage);

    std::vector<std::int32_t> startedTypes_;
    std::vector<Grant> grants_;
    std::set<std::string, std::less<>> granted_;
    std::deque<std::string> grantedAge_;
};

}  // namespace m3
