/*
 * Turns the shop's items into the gold store's rows in three steps: CollectTotal gathers pointers
 * to the items, GetShopItemData gives them a kind, and SortInto arranges them by the configured
 * order list. Scratch carries the working lists between these steps and, in kept, the item copies
 * of the previous rebuild, which Shared hands out again when their content is unchanged. Several
 * of the lists hold views or pointers into the front's data or into other Scratch members, so
 * those sources have to stay unchanged until the rebuild is done with them.
 */
#include "pages/store/GoldStoreEntries.h"

#include "core/log/LogUtil.h"

#include <algorithm>
#include <tuple>

namespace m3 {

namespace {

using Scratch = GoldStoreEntries::Scratch;

bool SameItem(const ShopInfo& a, const ShopInfo& b) {
    return a.identifier == b.identifier && a.name == b.name;
}

// Equal in every member the item is stored with.
bool SameContent(const ShopInfo& a, const ShopInfo& b) {
    // Walks the JsonMembers table and compares through each member pointer. A member missing from
    // that table is not compared, so a change in it alone would leave the old shared copy in use.
    return std::apply(
        [&](const auto&... member) { return ((a.*member.pointer == b.*member.pointer) && ...); },
        ShopInfo::JsonMembers());
}

// The names are views into list, not copies, so list must outlive them and stay unmodified.
void SortedNames(const std::vector<std::string>& list, std::vector<std::string_view>& names) {
    names.assign(list.begin(), list.end());
    std::sort(names.begin(), names.end());
}

// Needs the order SortedNames makes; on an unsorted list the binary search can miss a name that is
// there.
bool Contains(const std::vector<std::string_view>& sorted, std::string_view name) {
    return std::binary_search(sorted.begin(), sorted.end(), name);
}

// The shop's ordinary items, the battle pass, the offers (in place of "bundle_pack_2"), the novice
// and the daily packs, pointing into the front's list and the copies scratch holds.
void CollectTotal(ShopFront& front, Scratch& s) {
    // Cleared first because the old pointers may refer to members replaced below. Each member is
    // filled before addresses into it are taken and is not touched again afterwards.
    s.total.clear();
    for (const ShopInfo& info : front.ShopInfos())
        if (info.type == "in_shop") s.total.push_back(&info);
    // Without the reset, a pass from the previous rebuild would still be listed once it can no
    // longer be bought.
    s.pass.reset();
    if (front.IsCanBuyBattlePassInShop()) s.pass = front.GetBattlePassShopInfo();
    if (s.pass) s.total.push_back(&*s.pass);
    s.offers = front.GetLimitPack();
    // An empty offer list replaces nothing, so "bundle_pack_2" stays in the total.
    if (s.offers && !s.offers->empty()) {
        for (const ShopInfo& offer : *s.offers) s.total.push_back(&offer);
        const auto replaced = std::find_if(s.total.begin(), s.total.end(), [](const ShopInfo* info) {
            return info->name == GoldStoreEntries::kReplacedByOffers;
        });
        if (replaced != s.total.end()) s.total.erase(replaced);
    }
    s.noob = front.GetNoobLimitPackShopInfo();
    if (s.noob) s.total.push_back(&*s.noob);
    s.dailies = front.GetDailyLimitPackShopInfos();
    for (const ShopInfo& daily : s.dailies) s.total.push_back(&daily);
}

bool ByIdentifier(const std::pair<std::string_view, std::shared_ptr<const ShopInfo>>& a, std::string_view b) {
    return a.first < b;
}

// Last rebuild's shared copy when the item is unchanged (each copy handed out once), else a new one.
// Identifiers repeat only in a bad catalogue: a few of last time's copies are looked at, no more.
std::shared_ptr<const ShopInfo> Shared(const ShopInfo& info, Scratch& s) {
    constexpr int kLooks = 8;
    int looks = 0;
    // Copies already handed out still count as looks. With ten equal items under one identifier,
    // the first eight take the eight old copies, and the ninth sees eight empty pointers and gets
    // a new copy.
    for (auto at =
             std::lower_bound(s.kept.begin(), s.kept.end(), std::string_view(info.identifier), ByIdentifier);
         at != s.kept.end() && at->first == info.identifier && looks < kLooks; ++at, ++looks) {
        if (at->second && SameContent(*at->second, info)) {
            // The move leaves a null pointer in kept, which stops a second hand-out. The key
            // beside it stays readable because made now owns the string it views.
            s.made.push_back(std::move(at->second));
            return s.made.back();
        }
    }
    s.made.push_back(std::make_shared<const ShopInfo>(info));
    return s.made.back();
}

bool ByName(const std::pair<std::string_view, std::size_t>& a, std::string_view b) {
    return a.first < b;
}

// Example: order a, free_gift, b, c with disableAfter x, b. Removing the gift leaves a, b, c; x is
// not found, b is at 1, so the gift goes in at 2: a, b, free_gift, c. The sequence of disableAfter
// decides which name wins, not the sequence of order.
void PlaceFreeGiftInto(const std::vector<std::string>& order, const std::vector<std::string>& disableAfter,
                       std::vector<std::string_view>& placed,
                       std::vector<std::pair<std::string_view, std::size_t>>& positions) {
    placed.assign(order.begin(), order.end());
    const auto gift = std::find(placed.begin(), placed.end(), GoldStoreEntries::kFreeGiftName);
    if (gift == placed.end()) return;
    placed.erase(gift);
    // Each name's first place, looked up by name: long lists cost no more than sorting them.
    positions.clear();
    for (std::size_t i = 0; i < placed.size(); ++i) positions.emplace_back(placed[i], i);
    // Pairs sort by name and then by index, so lower_bound lands on the earliest place of a
    // repeated name.
    std::sort(positions.begin(), positions.end());
    for (const std::string& name : disableAfter) {
        const auto after =
            std::lower_bound(positions.begin(), positions.end(), std::string_view(name), ByName);
        if (after != positions.end() && after->first == name) {
            placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(after->second) + 1,
                          GoldStoreEntries::kFreeGiftName);
            return;
        }
    }
    placed.insert(placed.begin(), GoldStoreEntries::kFreeGiftName);
}

void SortInto(const std::vector<ShopItemData>& datas, const StoreSortingConfig& config, bool limitPackOnSale,
              std::vector<ShopItemData>& sorted, Scratch& s) {
    sorted.clear();
    // Offers on sale choose "default", otherwise "purchase_more_0.99"; the key not chosen is only
    // the fallback.
    const std::string_view chosen =
        limitPackOnSale ? GoldStoreEntries::kDefaultKey : GoldStoreEntries::kPaidKey;
    const std::string_view other =
        limitPackOnSale ? GoldStoreEntries::kPaidKey : GoldStoreEntries::kDefaultKey;
    auto list = config.shop_list.find(chosen);
    if (list == config.shop_list.end()) {
        list = config.shop_list.find(other);
        LogUtil::LogWarning(std::string("NewSortShopItemInfo: no order list \"") + std::string(chosen) +
                            (list == config.shop_list.end() ? "\", nor the other: collected order"
                                                            : "\", the other key's order"));
    }
    if (list == config.shop_list.end()) {
        // Without an order list nothing is filtered: repeated names and entries without a ShopInfo
        // stay in too.
        sorted.assign(datas.begin(), datas.end());
        return;
    }
    // byName is lent here as storage for the positions, which is why it is cleared before it is
    // filled with candidates.
    PlaceFreeGiftInto(list->second, config.free_gift_disable_after, s.order, s.byName);
    // The first candidate of each name, and each candidate taken once.
    s.byName.clear();
    for (std::size_t i = 0; i < datas.size(); ++i) {
        const ShopItemData& data = datas[i];
        if (data.GoldStoreItemType == EGoldStoreItemType::FreeGift) continue;
        if (data.ShopInfo) s.byName.emplace_back(data.ShopInfo->name, i);
    }
    std::sort(s.byName.begin(), s.byName.end());
    s.taken.assign(datas.size(), false);
    // Example: candidates a, b, a and order a, c, a, b. The first a takes candidate 0, c matches
    // nothing, the second a finds candidate 0 taken, and b takes candidate 1. Candidate 2 is never
    // placed.
    for (const std::string_view name : s.order) {
        const auto found = std::lower_bound(s.byName.begin(), s.byName.end(), name, ByName);
        if (found == s.byName.end() || found->first != name || s.taken[found->second]) continue;
        s.taken[found->second] = true;
        sorted.push_back(datas[found->second]);
    }
}

}  // namespace

// Decides what counts towards page 1's pack limit. A new type is not a pack until it is listed
// here.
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
    Scratch scratch;
    CollectTotal(front, scratch);
    std::vector<ShopInfo> total;
    total.reserve(scratch.total.size());
    // Copies the items, since the pointers lead into the front's list and the local scratch.
    for (const ShopInfo* info : scratch.total) total.push_back(*info);
    return total;
}

std::vector<ShopItemData> GoldStoreEntries::GetShopItemData(ShopFront& front, std::int32_t pageIndex) {
    Scratch scratch;
    std::vector<ShopItemData> entries;
    GetShopItemData(front, pageIndex, entries, scratch);
    return entries;
}

void GoldStoreEntries::GetShopItemData(ShopFront& front, std::int32_t pageIndex,
                                       std::vector<ShopItemData>& out, Scratch& s) {
    out.clear();
    CollectTotal(front, s);
    if (s.total.empty()) return;
    const StoreSortingConfig& config = front.GetActivityShopSortingConfig();
    SortedNames(config.coin, s.coin);
    SortedNames(config.gift, s.gift);
    s.daily.clear();
    for (const ShopInfo& info : s.dailies) s.daily.push_back(info.identifier);
    std::sort(s.daily.begin(), s.daily.end());

    // Last rebuild's copies, sorted by identifier; what this one hands out is kept for the next.
    s.candidates.clear();
    s.golds.clear();
    s.made.clear();
    for (const ShopInfo* at : s.total) {
        const ShopInfo& info = *at;
        const bool pass = HttpWrapper::IsBattlePassProduction(info);
        const bool isNoob = s.noob && SameItem(info, *s.noob);
        const bool offer = HttpWrapper::IsLimitPack(info);
        // Fetched for every item, even one that gets no entry below, so its copy is kept for the
        // next rebuild as well.
        const std::shared_ptr<const ShopInfo> item = Shared(info, s);
        EGoldStoreItemType kind = EGoldStoreItemType::None;
        // The tests run in order of precedence: a battle pass that is also a limit pack becomes
        // BattlePass, and a name in both the coin and the gift list does not become Package.
        if (pass)
            kind = EGoldStoreItemType::BattlePass;
        else if (isNoob)
            kind = EGoldStoreItemType::NoobLimitPack;
        else if (Contains(s.daily, info.identifier))
            kind = EGoldStoreItemType::DailyLimitPack;
        else if (offer)
            kind = EGoldStoreItemType::LimitPack;
        else if (!Contains(s.coin, info.name) && Contains(s.gift, info.name))
            kind = EGoldStoreItemType::Package;
        if (kind != EGoldStoreItemType::None) s.candidates.push_back({item, kind});
        // A daily pack whose name is in the coin list gets a pack entry and a gold entry. The
        // golds are appended after the packs, so SortInto finds the pack entry first for that
        // name.
        if (!pass && !isNoob && !offer && Contains(s.coin, info.name))
            s.golds.push_back({item, EGoldStoreItemType::Gold});
    }
    s.candidates.insert(s.candidates.end(), s.golds.begin(), s.golds.end());
    s.golds.clear();
    // Only now may the old copies go, as Shared searched them throughout the loop. Those not
    // reused lose kept's reference here.
    s.kept.clear();
    // The key views the identifier inside the shared item, which stays at its address when the
    // pointer moves.
    for (std::shared_ptr<const ShopInfo>& item : s.made)
        s.kept.emplace_back(item->identifier, std::move(item));
    s.made.clear();
    std::sort(s.kept.begin(), s.kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!front.IsBattleRunning() && front.IsFreeGiftAdsEnable()) {
        static bool logged = false;  // the free gift has no row: leaving it out is said once a run
        if (!logged) {
            logged = true;
            LogUtil::LogWarning("GetShopItemData: the free gift has no row in the gold store, left out");
        }
    }

    // Input, output and scratch all belong to s here; SortInto itself may use only order, byName
    // and taken from it.
    SortInto(s.candidates, config, s.offers.has_value(), s.ordered, s);
    s.candidates.clear();
    if (pageIndex != 1) {
        if (s.ordered.empty()) LogUtil::LogError("LoadShopItemList error,datas is null!");
        out.swap(s.ordered);
        return;
    }
    // Example: pack, gold, pack, pack, gold becomes pack, gold, pack and then the MoreChoice row,
    // which is added even when nothing else was kept.
    std::size_t packCount = 0;
    bool goldShown = false;
    for (ShopItemData& data : s.ordered) {
        if (IsPack(data.GoldStoreItemType) && packCount < kPageOnePacks) {
            ++packCount;
            out.push_back(std::move(data));
        } else if (data.GoldStoreItemType == EGoldStoreItemType::Gold && !goldShown) {
            goldShown = true;
            out.push_back(std::move(data));
        }
    }
    s.ordered.clear();
    out.push_back({nullptr, EGoldStoreItemType::MoreChoice});
}

std::vector<std::string> GoldStoreEntries::PlaceFreeGift(std::vector<std::string> order,
                                                         const std::vector<std::string>& disableAfter) {
    std::vector<std::string_view> placed;
    std::vector<std::pair<std::string_view, std::size_t>> positions;
    // The views in placed refer to the by-value order, so they are turned into strings before it
    // goes out of scope.
    PlaceFreeGiftInto(order, disableAfter, placed, positions);
    return std::vector<std::string>(placed.begin(), placed.end());
}

std::vector<ShopItemData> GoldStoreEntries::NewSortShopItemInfo(const std::vector<ShopItemData>& datas,
                                                                const StoreSortingConfig& config,
                                                                bool limitPackOnSale) {
    Scratch scratch;
    std::vector<ShopItemData> sorted;
    SortInto(datas, config, limitPackOnSale, sorted, scratch);
    return sorted;
}

}  // namespace m3
