#pragma once

// ShopFront: the shop rules as the store pages reach them. A page starts a purchase here and never
// grants anything itself: the rules check the order and grant its awards before the page's
// completion runs. The queries say what is on sale. Main thread only.

#include "net/api/HttpWrapper.h"

#include "platform/sdk/PaymentSdk.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace m3 {

// The gold store's ordering: the list keys' item names in order, where the free gift goes, which
// items are gold offers and gift packs, and the rows' tags.
struct StoreSortingConfig {
    std::map<std::string, std::vector<std::string>, std::less<>> shop_list;
    std::vector<std::string> free_gift_disable_after;
    std::vector<std::string> coin;
    std::vector<std::string> gift;
    std::map<std::string, std::string, std::less<>> tag;
};

class ShopFront {
public:
    using PaySuccess = std::function<void(const plat::sdk::PurchaseOrder&)>;
    using PayFailed = std::function<void(plat::sdk::PurchaseErrorCode)>;
    static constexpr std::int32_t RECORD_IN_APP = 11;  // gold store purchases

    virtual ~ShopFront() = default;

    // type: the record type the awards are granted under.
    virtual void StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success, PayFailed failed,
                          bool isBroadcastMessage) = 0;

    virtual std::vector<ShopInfo>& ShopInfos() = 0;
    // The catalogue made into store items; rules may go on with completions that waited for it.
    virtual void SetShopInfos(std::vector<ShopInfo> infos) { ShopInfos() = std::move(infos); }
    virtual bool IsShopItemEnable() { return !ShopInfos().empty(); }
    virtual const StoreSortingConfig& GetActivityShopSortingConfig() const = 0;
    // The unbought special offers while the player has paid below 0.99; none otherwise.
    virtual std::optional<std::vector<ShopInfo>> GetLimitPack() const = 0;
    bool IsBuyLimitPack() const { return GetLimitPack().has_value(); }
    virtual bool IsCanBuyBattlePassInShop() const = 0;
    virtual std::optional<ShopInfo> GetBattlePassShopInfo() const = 0;
    virtual std::optional<ShopInfo> GetNoobLimitPackShopInfo() const = 0;
    virtual std::vector<ShopInfo> GetDailyLimitPackShopInfos() const = 0;
    virtual std::string GetNoobLimitPackDiscountStr() const = 0;
    virtual std::string GetDailyLimitPackDiscountStr(const std::string& name) const = 0;
    virtual std::int32_t GetDailyLimitPackConfigItemLevelByName(const std::string& name) const = 0;
    // The advert gates.
    virtual bool IsFreeGiftAdsEnable() const = 0;
    virtual bool IsHaveInterstitialAds() const = 0;
    virtual bool IsBattleRunning() const = 0;
};

}  // namespace m3
