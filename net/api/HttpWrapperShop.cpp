// HttpWrapper: the shop's rules: the items on sale, the gold store's ordering, the game switch
// the server sends every ten minutes, and the list of items the player has bought.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/GameManager.h"
#include "core/json/JsonConvert.h"
#include "core/json/JsonHelper.h"

namespace m3 {

namespace {

// Keeps the shop's local state: items on sale, their ordering, the server's game switch and the
// bought list. The ordering has two sources, a built-in config read at start and a server activity
// that takes precedence once held. The switch is polled on a timer, and its accepted reply sets
// the store-open flag that IsLimitPack reads. The bought list grows with each new item granted and
// in turn hides limited packs already owned.
constexpr int kMaxLocalConfigDepth = 16;

}  // namespace

// A returned list holds at least one pack; nullopt covers both a player who has paid enough and a
// catalogue with nothing left to offer. The packs are copies, so they stay usable when the
// catalogue changes.
std::optional<std::vector<ShopInfo>> HttpWrapper::GetLimitPack() const {
    const UserDataManager* player = UserDataManager::instance();
    const double paid = player != nullptr ? player->GetTotalPaid() : 0.0;
    // Reaching the threshold exactly already ends the offer. Without a player the total counts as
    // 0, so the packs are still offered.
    if (paid >= kLimitPackPaidThreshold) return std::nullopt;
    std::vector<ShopInfo> packs;
    for (const ShopInfo& info : ShopInfos) {
        if (info.type != SPECIAL_OFFER) continue;
        if (HasPurchased(info.identifier)) continue;
        packs.push_back(info);
    }
    if (packs.empty()) return std::nullopt;
    return packs;
}

// Tests only the item's kind and the store switch; the paid total and the bought list matter in
// GetLimitPack alone.
bool HttpWrapper::IsLimitPack(const ShopInfo& info) {
    return CommonHelper::CheckWxIosStoreOpen() && info.type == SPECIAL_OFFER;
}

// The pointer leads into ShopInfos and must not be kept across SetShopInfos or RemoveShopItem,
// which replace or shift the elements. GrantPurchase copies the item for this reason.
const ShopInfo* HttpWrapper::FindShopInfo(const std::string& identifier) const {
    for (const ShopInfo& info : ShopInfos)
        if (info.identifier == identifier) return &info;
    return nullptr;
}

// ---- Ordering ----

void HttpWrapper::InitShopSortingPanel() {
    Slot(slots_.InitShopSortingPanel);
    // Cleared first, so every early return below leaves an empty ordering, not the one from a
    // previous call.
    LocalActivityShopSortingConfig = {};
    const std::optional<std::string> text =
        textLoader_ ? textLoader_(kShopLocalConfigResource) : std::optional<std::string>();
    if (!text) {
        LogUtil::LogError("InitShopSortingPanel: no built-in ordering");
        return;
    }
    // Depth is measured on the raw text, so a text that nests too deep is never parsed.
    if (JsonHelper::NestsDeeperThan(*text, kMaxLocalConfigDepth)) {
        LogUtil::LogError("InitShopSortingPanel: the built-in ordering nests too deep");
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is tested below;
    // the catch further down is for fields that do not convert.
    const Json json = Json::parse(*text, nullptr, false);
    const auto config = json.is_object() ? json.find("config") : json.end();
    if (json.is_discarded() || !json.is_object() || config == json.end()) {
        LogUtil::LogError("InitShopSortingPanel: the built-in ordering does not read");
        return;
    }
    try {
        // Filled aside and moved in only when complete, so an error halfway through cannot leave a
        // partly read ordering in the member.
        ActivityShopSortingConfig read;
        JsonConvert::Read(*config, read);
        LocalActivityShopSortingConfig = std::move(read);
    } catch (const JsonReadError& error) {
        LogUtil::LogError(std::string("InitShopSortingPanel: ") + error.what());
    }
}

void HttpWrapper::SetShopSortingActivity(bool /*fromServer*/) {
    // When the list has no such entry, the ordering held before stays in use.
    auto entry = FindActivity<Activity_ShopSorting>(EventId(EActivityType::ShopSorting));
    if (!entry) {
        LogUtil::LogWarning("没有商店排序!");
        return;
    }
    ShopSortingInfo = std::move(entry);
}

// Returns a reference to whichever config is current, so fetch it again after the activity or the
// built-in ordering is set anew.
const ActivityShopSortingConfig& HttpWrapper::GetActivityShopSortingConfig() const {
    return ShopSortingInfo ? ShopSortingInfo->config : LocalActivityShopSortingConfig;
}

// ---- Game switch ----

void HttpWrapper::InitShopLevelPanel() {
    Slot(slots_.InitShopLevelPanel);
    if (GameManager* game = GameManager::instance()) {
        const auto resume = plat::Delegate<>::bind(*this, &HttpWrapper::HandleOnResume_ShopMaxLevel);
        // Removing before adding keeps a single registration when the panel is initialised more
        // than once; otherwise each resume would call the handler several times.
        game->RemoveHandleOnResume(resume);
        game->AddHandleOnResume(resume);
    }
}

void HttpWrapper::EnableShopMaxLevelCheck() {
    Repeat("RequestShopMaxLevelInfo", kShopMaxLevelFirstSeconds, kShopMaxLevelPeriodSeconds,
           [this] { Slot(slots_.RequestShopMaxLevelInfo); });
}

void HttpWrapper::RequestShopMaxLevelInfo() {
    if (!IsLogin()) return;
    LogUtil::Log("RequestShopLevelInfo!!!");
    SendFlags flags;  // queued, no spinner, no tips, not cached: the request's row
    HttpRequest<Proto_ShopMaxLevelResp>(
        std::make_shared<Proto_ShopMaxLevelReq>(),
        [self = plat::Ref<HttpWrapper>(*this)](std::shared_ptr<Proto_ShopMaxLevelResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnReceiveGetShopLevelInfoMsg(*resp);
        },
        std::move(flags));
}

void HttpWrapper::OnReceiveGetShopLevelInfoMsg(const Proto_ShopMaxLevelResp& resp) {
    LogUtil::LogFormat("OnReceiveGetShopLevelInfoMsg:{0}", resp.status);
    // The switch is optional in the reply and is dereferenced below, so its presence is checked
    // here. A rejected reply leaves the earlier settings in force until the next poll.
    if (resp.status != 0 || resp.RequestResult != EHttpRequestResult::Success || !resp.switch_option) return;
    _ShopMaxLevelResp = resp;
    const GameSwitchData& option = *resp.switch_option;
    if (UserDataManager* player = UserDataManager::instance()) player->SetShopMaxLevel(option.shop_max_level);
    CommonHelper::SetWxIosStoreOpen(option.wx_ios_store_open);
    LogUtil::LogFormat("OnReceiveGetShopLevelInfoMsg shop_max_level:{0}, wx_ios_store_open:{1}",
                       option.shop_max_level, option.wx_ios_store_open);
}

// ---- Bought list ----

void HttpWrapper::SetPurchasedItemList(const std::vector<std::string>& list) {
    LogUtil::Log("SetPurchasedItemList!!!");
    // An empty list is ignored, so it cannot wipe what is known. Any other list replaces the
    // whole, including items added locally since.
    if (!list.empty()) _purchasedShopList = list;
}

void HttpWrapper::CheckUserState(std::int32_t tag) {
    if (UserDataManager* player = UserDataManager::instance())
        player->SetBattlePassActivityPassState(((tag >> 1) & 1) != 0);
}

bool HttpWrapper::HasPurchased(const std::string& identifier) const {
    return std::find(_purchasedShopList.begin(), _purchasedShopList.end(), identifier) !=
           _purchasedShopList.end();
}

void HttpWrapper::AddItemToPurchasedShopList(const std::string& identifier) {
    LogUtil::Log("AddItemToPurchasedShopList,identifier = " + identifier);
    // Keeps one entry per item however often it is bought; the list tells whether, not how many
    // times.
    if (!HasPurchased(identifier)) _purchasedShopList.push_back(identifier);
}

void HttpWrapper::RemoveShopItem(const std::string& identifier) {
    // Drops every item with this identifier, but only from the current catalogue: the next
    // SetShopInfos can bring it back.
    std::erase_if(ShopInfos, [&identifier](const ShopInfo& info) { return info.identifier == identifier; });
}

}  // namespace m3
