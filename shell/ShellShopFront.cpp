/*
 * Adapts the store pages' questions to HttpWrapper calls and keeps no shop state of its own apart
 * from the reshaped sorting copy. A purchase goes out through StartPay and comes back through one
 * of two lambdas, which turn the rules' result or error code into what the pages take. The battle
 * question alone goes to BattleManager. The HttpWrapper is held by plain reference, so it must
 * outlive this front.
 */
#include "shell/ShellShopFront.h"

#include "battle/BattleManager.h"
#include "pages/store/PaySDKManager.h"

#include "net/api/HttpWrapper.h"

#include <utility>

namespace m3 {

void ShellShopFront::StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success, PayFailed failed,
                              bool isBroadcastMessage) {
    // Both lambdas own their moved callbacks and capture nothing of this front, so a late answer
    // does not reach back into it.
    http_.StartPay(
        type, info,
        [success = std::move(success)](const PayOrderResult& result) {
            if (success)
                success({result.orderId, result.productionID, result.rewards, result.isTest, result.isPatch});
        },
        [failed = std::move(failed)](std::int32_t code) {
            // The rules' cancel code is the store's 1; the pages' dialogs read 1 as no network.
            const auto reported = code == static_cast<std::int32_t>(PurchaseErrorCode::UserCancelled)
                                      ? plat::sdk::PurchaseErrorCode::SDKPayCancel
                                      : static_cast<plat::sdk::PurchaseErrorCode>(code);
            // A UserCancelled code leaves here as SDKPayCancel. Every other code keeps its number
            // through an unchecked cast, so those numbers must mean the same in both enums.
            PaySDKManager::AnswerFailure(failed, reported);
        },
        isBroadcastMessage);
}

// Hands out the server client's own list, not a copy: a change made through the reference changes
// what the rules see.
std::vector<ShopInfo>& ShellShopFront::ShopInfos() {
    return http_.ShopInfos;
}

void ShellShopFront::SetShopInfos(std::vector<ShopInfo> infos) {
    http_.SetShopInfos(std::move(infos));
}

// Rebuilds the one mutable copy and returns a reference to it, so the next call overwrites what an
// earlier caller still holds. Both containers are cleared first, or entries gone from the rules
// would linger.
const StoreSortingConfig& ShellShopFront::GetActivityShopSortingConfig() const {
    const ActivityShopSortingConfig& rules = http_.GetActivityShopSortingConfig();
    sorting_.shop_list.clear();
    for (const auto& [key, names] : rules.shop_list) sorting_.shop_list.emplace(key, names);
    sorting_.free_gift_disable_after = rules.free_gift.disable_after;
    sorting_.coin = rules.coin;
    sorting_.gift = rules.gift;
    sorting_.tag.clear();
    for (const auto& [key, tag] : rules.tag) sorting_.tag.emplace(key, tag);
    return sorting_;
}

std::optional<std::vector<ShopInfo>> ShellShopFront::GetLimitPack() const {
    return http_.GetLimitPack();
}

bool ShellShopFront::IsCanBuyBattlePassInShop() const {
    return http_.IsCanBuyBattlePassInShop();
}

std::optional<ShopInfo> ShellShopFront::GetBattlePassShopInfo() const {
    return http_.GetBattlePassShopInfo();
}

std::optional<ShopInfo> ShellShopFront::GetNoobLimitPackShopInfo() const {
    return http_.GetNoobLimitPackShopInfo();
}

std::vector<ShopInfo> ShellShopFront::GetDailyLimitPackShopInfos() const {
    return http_.GetDailyLimitPackShopInfos();
}

std::string ShellShopFront::GetNoobLimitPackDiscountStr() const {
    return http_.GetNoobLimitPackDiscountStr();
}

// An unknown name gives an empty string; otherwise the pack's discount is formatted by
// HttpWrapper's static helper.
std::string ShellShopFront::GetDailyLimitPackDiscountStr(const std::string& name) const {
    const auto item = http_.GetDailyLimitPackConfigItemByName(name);
    return item ? HttpWrapper::GetDailyLimitPackDiscountStr(item->discount) : std::string();
}

std::int32_t ShellShopFront::GetDailyLimitPackConfigItemLevelByName(const std::string& name) const {
    return http_.GetDailyLimitPackConfigItemLevelByName(name);
}

bool ShellShopFront::IsBattleRunning() const {
    return BattleManager::IsInBattle();
}

}  // namespace m3
