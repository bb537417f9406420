/*
 * Stands in for the shop behind the store pages: the test fills public fields with what is on
 * sale, and the pages read them back through the ShopFront overrides. StartPay is the one path
 * that changes state. It hands the purchase to the borrowed channel, and a completed order then
 * updates the grants, the purchased set and the paid total. GetLimitPack reads those last two, so
 * a purchase made in a test can change what is offered next.
 */
#pragma once

// TestShopFront: the shop rules as the store pages see them, for the pages' tests.

#include "pages/store/ShopFront.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/PayChannel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace m3::testkit {

// The shop rules as the store pages see them, for their tests: a purchase goes through the pay
// channel; a completed order's awards (the item's) are granted once, under the purchase's record
// type, before the page's completion runs. Records each start. What is on sale is what a test sets.
class TestShopFront : public ShopFront {
public:
    // One granted order. The identifier is the one the channel reports in its result, not the one
    // in the ShopInfo that started the payment, so a test can compare the two.
    struct Grant {
        std::string orderId;
        std::string identifier;
        std::int32_t type = 0;
    };
    void StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success, PayFailed failed,
                  bool isBroadcastMessage) override {
        // Noted before the channel is looked at, so a start that fails for want of a channel is
        // counted too.
        startedTypes_.push_back(type);
        if (channel == nullptr) {
            if (failed) failed(plat::sdk::PurchaseErrorCode::Unknown);
            return;
        }
        // The callbacks may run after StartPay has returned, so they hold their own copy of info
        // and of the page's handlers. They also hold this, so the front must outlive a pending
        // payment.
        channel->Pay(
            info.identifier,
            [this, type, isBroadcastMessage, info,
             success = std::move(success)](const PayOrderResult& result) {
                // insert reports false for an order id already seen. A repeated report of the same
                // order therefore stops here: no second grant, no added price and no second call
                // of success.
                if (!granted_.insert(result.orderId).second) return;
                grants_.push_back({result.orderId, result.productionID, type});
                purchased.insert(info.identifier);
                totalPaid += info.price;
                // Awards reach the user's data before success runs, so a page that refreshes there
                // reads the new counts. With no user manager or an empty award text this step is
                // skipped, but the order still counts as granted and success still runs.
                if (UserDataManager* user = UserDataManager::instance(); user && !info.awards.empty())
                    user->ChangePropCount(std::string_view(info.awards), type, isBroadcastMessage);
                if (success)
                    success(
                        {result.orderId, result.productionID, info.awards, result.isTest, result.isPatch});
            },
            [failed = std::move(failed)](std::int32_t code) {
                if (failed) failed(static_cast<plat::sdk::PurchaseErrorCode>(code));
            });
    }

    std::vector<ShopInfo>& ShopInfos() override { return shopInfos; }
    const StoreSortingConfig& GetActivityShopSortingConfig() const override { return sorting; }
    std::optional<std::vector<ShopInfo>> GetLimitPack() const override {
        // Reaching the threshold exactly already ends the offer; the packs show only while the
        // total is below it.
        if (totalPaid >= HttpWrapper::kLimitPackPaidThreshold) return std::nullopt;
        std::vector<ShopInfo> offers;
        for (const ShopInfo& info : shopInfos)
            if (info.type == HttpWrapper::LIMITPACK_SHOP_TYPE && !purchased.contains(info.identifier))
                offers.push_back(info);
        // No pack left is answered as nullopt, so a caller never gets an engaged but empty list.
        if (offers.empty()) return std::nullopt;
        return offers;
    }
    // Needs both the switch and a battle pass entry in shopInfos; setting battlePassOnSale alone
    // is not enough.
    bool IsCanBuyBattlePassInShop() const override { return battlePassOnSale && GetBattlePassShopInfo(); }
    std::optional<ShopInfo> GetBattlePassShopInfo() const override {
        // The first matching entry wins if several are listed.
        for (const ShopInfo& info : shopInfos)
            if (HttpWrapper::IsBattlePassProduction(info)) return info;
        return std::nullopt;
    }
    std::optional<ShopInfo> GetNoobLimitPackShopInfo() const override { return noobLimitPack; }
    std::vector<ShopInfo> GetDailyLimitPackShopInfos() const override { return dailyLimitPacks; }
    std::string GetNoobLimitPackDiscountStr() const override { return noobDiscount; }
    std::string GetDailyLimitPackDiscountStr(const std::string& name) const override {
        const auto found = dailyDiscounts.find(name);
        // A name the test did not set gives an empty text here, and level 0 in the lookup below,
        // rather than a failure.
        return found == dailyDiscounts.end() ? std::string() : found->second;
    }
    std::int32_t GetDailyLimitPackConfigItemLevelByName(const std::string& name) const override {
        const auto found = dailyLevels.find(name);
        return found == dailyLevels.end() ? 0 : found->second;
    }
    bool IsFreeGiftAdsEnable() const override { return freeGift; }
    bool IsHaveInterstitialAds() const override { return interstitialAds; }
    bool IsBattleRunning() const override { return battleRunning; }

    const std::vector<std::int32_t>& StartedTypes() const { return startedTypes_; }
    const std::vector<Grant>& Grants() const { return grants_; }

    // Must outlive its use here; while null, each StartPay fails at once with Unknown.
    PayChannel* channel = nullptr;  // borrowed
    std::vector<ShopInfo> shopInfos;
    StoreSortingConfig sorting;
    // A test may set a starting value; each newly granted order adds its price.
    double totalPaid = 0.0;
    // Shop item identifiers, whereas granted_ holds order ids: buying one item twice gives two
    // grants but one entry here.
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
    std::vector<std::int32_t> startedTypes_;
    std::vector<Grant> grants_;
    std::set<std::string, std::less<>> granted_;
};

}  // namespace m3::testkit
