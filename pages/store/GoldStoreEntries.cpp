#include "pages/store/GoldStoreEntries.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace m3 {

namespace {

using Names = std::set<std::string_view>;

Names NamesOf(const std::vector<std::string>& list) {
    return Names(list.begin(), list.end());
}

bool SameItem(const ShopInfo& a, const ShopInfo& b) {
    return a.identifier == b.identifier && a.name == b.name;
}

}  // namespace

bool GoldStoreEntries::IsPack(EGoldStoreItemType type) {
    switch (type) {
        case EGoldStoreItemType::BattlePass:
        case EGoldStoreItemType::NoobLimitPack:
        case EGoldStoreItemType::DailyLimitPack:
        case EGoldStoreItemType::LimitPack:
        case EGoldStoreItemType::Package: return true;
        default: return false;
    }
}

std::vector<ShopInfo> GoldStoreEntries::GetShopTotalList(ShopFront& front) {
    std::vector<ShopInfo> total;
    for (const ShopInfo& info : front.ShopInfos())
        if (info.type == "in_shop") total.push_back(info);
    if (front.IsCanBuyBattlePassInShop())
        if (std::optional<ShopInfo> pass = front.GetBattlePassShopInfo()) total.push_back(std::move(*pass));
    if (std::optional<std::vector<ShopInfo>> offers = front.GetLimitPack(); offers && !offers->empty()) {
        total.insert(total.end(), offers->begin(), offers->end());
        const auto replaced = std::find_if(
            total.begin(), total.end(), [](const ShopInfo& info) { return info.name == kReplacedByOffers; });
        if (replaced != total.end()) total.erase(replaced);
    }
    if (std::optional<ShopInfo> noob = front.GetNoobLimitPackShopInfo()) total.push_back(std::move(*noob));
    for (ShopInfo& daily : front.GetDailyLimitPackShopInfos()) total.push_back(std::move(daily));
    return total;
}

std::vector<ShopItemData> GoldStoreEntries::GetShopItemData(ShopFront& front, std::int32_t pageIndex) {
    const std::vector<ShopInfo> total = GetShopTotalList(front);
    if (total.empty()) return {};
    const StoreSortingConfig& config = front.GetActivityShopSortingConfig();
    const Names coin = NamesOf(config.coin);
    const Names gift = NamesOf(config.gift);
    const std::optional<ShopInfo> noob = front.GetNoobLimitPackShopInfo();
    std::set<std::string_view> daily;
    const std::vector<ShopInfo> dailies = front.GetDailyLimitPackShopInfos();
    for (const ShopInfo& info : dailies) daily.insert(info.identifier);

    std::vector<ShopItemData> packs;
    std::vector<ShopItemData> golds;
    for (const ShopInfo& info : total) {
        const bool pass = HttpWrapper::IsBattlePassProduction(info);
        const bool isNoob = noob && SameItem(info, *noob);
        const bool offer = HttpWrapper::IsLimitPack(info);
        auto item = std::make_shared<const ShopInfo>(info);
        EGoldStoreItemType kind = EGoldStoreItemType::None;
        if (pass)
            kind = EGoldStoreItemType::BattlePass;
        else if (isNoob)
            kind = EGoldStoreItemType::NoobLimitPack;
        else if (daily.contains(info.identifier))
            kind = EGoldStoreItemType::DailyLimitPack;
        else if (offer)
            kind = EGoldStoreItemType::LimitPack;
        else if (!coin.contains(info.name) && gift.contains(info.name))
            kind = EGoldStoreItemType::Package;
        if (kind != EGoldStoreItemType::None) packs.push_back({item, kind});
        if (!pass && !isNoob && !offer && coin.contains(info.name))
            golds.push_back({item, EGoldStoreItemType::Gold});
    }
    std::vector<ShopItemData> candidates = std::move(packs);
    candidates.insert(candidates.end(), golds.begin(), golds.end());
    if (!front.IsBattleRunning() && front.IsFreeGiftAdsEnable()) {
        static bool logged = false;  // the free gift has no row: leaving it out is said once a run
        if (!logged) {
            logged = true;
            LogUtil::LogWarning("GetShopItemData: the free gift has no row in the gold store, left out");
        }
    }

    std::vector<ShopItemData> ordered = NewSortShopItemInfo(candidates, config, front.IsBuyLimitPack());
    if (pageIndex != 1) {
        if (ordered.empty()) LogUtil::LogError("LoadShopItemList error,datas is null!");
        return ordered;
    }
    std::vector<ShopItemData> page;
    std::size_t packCount = 0;
    bool goldShown = false;
    for (ShopItemData& data : ordered) {
        if (IsPack(data.GoldStoreItemType) && packCount < kPageOnePacks) {
            ++packCount;
            page.push_back(std::move(data));
        } else if (data.GoldStoreItemType == EGoldStoreItemType::Gold && !goldShown) {
            goldShown = true;
            page.push_back(std::move(data));
        }
    }
    page.push_back({nullptr, EGoldStoreItemType::MoreChoice});
    return page;
}

std::vector<std::string> GoldStoreEntries::PlaceFreeGift(std::vector<std::string> order,
                                                         const std::vector<std::string>& disableAfter) {
    const auto gift = std::find(order.begin(), order.end(), kFreeGiftName);
    if (gift == order.end()) return order;
    order.erase(gift);
    for (const std::string& name : disableAfter) {
        const auto after = std::find(order.begin(), order.end(), name);
        if (after != order.end()) {
            order.insert(after + 1, std::string(kFreeGiftName));
            return order;
        }
    }
    order.insert(order.begin(), std::string(kFreeGiftName));
    return order;
}

std::vector<ShopItemData> GoldStoreEntries::NewSortShopItemInfo(const std::vector<ShopItemData>& datas,
                                                                const StoreSortingConfig& config,
                                                                bool limitPackOnSale) {
    const std::string_view chosen = limitPackOnSale ? kDefaultKey : kPaidKey;
    const std::string_view other = limitPackOnSale ? kPaidKey : kDefaultKey;
    auto list = config.shop_list.find(chosen);
    if (list == config.shop_list.end()) {
        list = config.shop_list.find(other);
        LogUtil::LogWarning(std::string("NewSortShopItemInfo: no order list \"") + std::string(chosen) +
                            (list == config.shop_list.end() ? "\", nor the other: collected order"
                                                            : "\", the other key's order"));
    }
    if (list == config.shop_list.end()) return datas;

    const std::vector<std::string> order = PlaceFreeGift(list->second, config.free_gift_disable_after);
    // The first candidate of each name, and each candidate taken once.
    std::map<std::string_view, std::size_t> firstByName;
    for (std::size_t i = 0; i < datas.size(); ++i) {
        const ShopItemData& data = datas[i];
        if (data.GoldStoreItemType == EGoldStoreItemType::FreeGift) continue;
        if (data.ShopInfo) firstByName.emplace(data.ShopInfo->name, i);
    }
    std::vector<ShopItemData> sorted;
    std::set<std::string_view> seen;
    for (const std::string& name : order) {
        if (!seen.insert(name).second) continue;
        const auto found = firstByName.find(name);
        if (found != firstByName.end()) sorted.push_back(datas[found->second]);
    }
    return sorted;
}

}  // namespace m3
