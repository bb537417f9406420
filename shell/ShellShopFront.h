#pragma once

// ShellShopFront: the store pages' shop rules answered by the server client's. A purchase goes
// through HttpWrapper::StartPay, so every completion is checked by the server and granted once
// before the page's completion runs; what is on sale is the server client's catalogue, offers and
// ordering. A failed purchase shows the purchase front's dialog. Main thread only.

#include "pages/store/ShopFront.h"

namespace m3 {

class HttpWrapper;

class ShellShopFront final : public ShopFront {
public:
    explicit ShellShopFront(HttpWrapper& http) : http_(http) {}

    void StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success, PayFailed failed,
                  bool isBroadcastMessage) override;

    std::vector<ShopInfo>& ShopInfos() override;
    void SetShopInfos(std::vector<ShopInfo> infos) override;
    const StoreSortingConfig& GetActivityShopSortingConfig() const override;
    std::optional<std::vector<ShopInfo>> GetLimitPack() const override;
    bool IsCanBuyBattlePassInShop() const override;
    std::optional<ShopInfo> GetBattlePassShopInfo() const override;
    std::optional<ShopInfo> GetNoobLimitPackShopInfo() const override;
    std::vector<ShopInfo> GetDailyLimitPackShopInfos() const override;
    std::string GetNoobLimitPackDiscountStr() const override;
    std::string GetDailyLimitPackDiscountStr(const std::string& name) const override;
    std::int32_t GetDailyLimitPackConfigItemLevelByName(const std::string& name) const override;
    // No advert service is joined yet: no advert row, no interstitial.
    bool IsFreeGiftAdsEnable() const override { return false; }
    bool IsHaveInterstitialAds() const override { return false; }
    bool IsBattleRunning() const override;

private:
    HttpWrapper& http_;
    mutable StoreSortingConfig sorting_;  // the rules' ordering in the pages' shape, made on each ask
};

}  // namespace m3
