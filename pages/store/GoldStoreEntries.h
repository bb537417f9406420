#pragma once

// GoldStoreEntries: what the gold store lists, in which order. The total list is the shop's
// ordinary items, the battle pass, the special offers (which take the place of "bundle_pack_2"),
// the novice and the daily limited packs; each becomes a pack or a gold entry by the ordering
// configuration, and the configuration's order list (chosen by whether special offers are on sale)
// puts them in order, leaving out what it does not name. Page 1 keeps two packs and one gold offer
// and closes with the more-choices row; page 2 keeps everything.
//
// The free gift has no row of its own, so its entry is left out (logged once). An order list
// missing from the configuration is taken from the other key; with neither, the entries keep the
// order they were collected in.
//
// Work is linear in the shop list and the order list, up to the set-up of name lookups. A page
// that rebuilds often keeps a Scratch: its lists keep their capacity between rebuilds and a store
// item equal to last time's keeps its shared copy, so a warm rebuild allocates nothing.

#include "pages/store/ShopFront.h"
#include "pages/store/ShopItemData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

class GoldStoreEntries {
public:
    static constexpr std::string_view kDefaultKey = "default";
    static constexpr std::string_view kPaidKey = "purchase_more_0.99";
    static constexpr std::string_view kFreeGiftName = "free_gift";
    static constexpr std::string_view kReplacedByOffers = "bundle_pack_2";
    static constexpr std::size_t kPageOnePacks = 2;

    // Storage kept from one rebuild to the next; its contents mean nothing between calls.
    struct Scratch {
        std::optional<ShopInfo> pass;
        std::optional<std::vector<ShopInfo>> offers;
        std::optional<ShopInfo> noob;
        std::vector<ShopInfo> dailies;
        std::vector<const ShopInfo*> total;
        std::vector<std::string_view> coin;
        std::vector<std::string_view> gift;
        std::vector<std::string_view> daily;
        std::vector<ShopItemData> candidates;
        std::vector<ShopItemData> golds;
        std::vector<ShopItemData> ordered;
        std::vector<std::string_view> order;
        std::vector<std::pair<std::string_view, std::size_t>> byName;
        std::vector<bool> taken;
        std::vector<std::pair<std::string_view, std::shared_ptr<const ShopInfo>>> kept;  // by identifier
        std::vector<std::shared_ptr<const ShopInfo>> made;
    };

    static std::vector<ShopInfo> GetShopTotalList(ShopFront& front);
    static std::vector<ShopItemData> GetShopItemData(ShopFront& front, std::int32_t pageIndex);
    // The same entries written to out (cleared first), with scratch's storage.
    static void GetShopItemData(ShopFront& front, std::int32_t pageIndex, std::vector<ShopItemData>& out,
                                Scratch& scratch);
    static std::vector<ShopItemData> NewSortShopItemInfo(const std::vector<ShopItemData>& datas,
                                                         const StoreSortingConfig& config,
                                                         bool limitPackOnSale);
    // The order list with "free_gift" moved right after the first disable_after name it holds, or to
    // the front when it holds none; unchanged without "free_gift".
    static std::vector<std::string> PlaceFreeGift(std::vector<std::string> order,
                                                  const std::vector<std::string>& disableAfter);
    static bool IsPack(EGoldStoreItemType type);
};

}  // namespace m3
