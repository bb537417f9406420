// HttpWrapper: VIP, a subscription store item with an award once a server day. It is not offered
// in this game; the rules hold for the VIP pages and the developer panel's switch.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"
#include "core/storage/MemoryStore.h"

namespace m3 {

namespace {

// The subscriptionStatus on which BuyVip shows a tip and clears the hold-on tips flag.
constexpr std::int32_t kSubscriptionRecovered = 1;

}  // namespace

std::int32_t HttpWrapper::ServerDay() const {
    const std::int64_t now = GetCurrentTime();
    // Rounds down for times below zero as well: -1 gives day -1, which the clamp below turns into
    // 0. Above zero the day changes at each multiple of 86400, so 86399 is day 0 and 86400 is day
    // 1.
    const std::int64_t day = now >= 0 ? now / 86400 : (now - 86399) / 86400;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(day, 0, std::numeric_limits<std::int32_t>::max()));
}

bool HttpWrapper::IsVip() const {
    // The developer switch wins over VIPInfo. With it off, a null VIPInfo counts as not VIP.
    if (DeveloperSwitchKeys::GetVipState()) {
        LogUtil::Log("IsVip,MemoryHelper true!");
        return true;
    }
    return VIPInfo && VIPInfo->is_vip;
}

bool HttpWrapper::IsClaimedVipAward() const {
    // Once VIPInfo is there, it alone decides. The stored flag and day, both written by
    // OnVipAwardResp, count only while it is null.
    if (VIPInfo) return VIPInfo->claimed;
    if (!AdvertKeys::GetHasClaimedVipAward()) return false;
    // A claim of an earlier day leaves today's award to claim.
    return MemoryStore::HasKey(kVipAwardDayKey) &&
           MemoryStore::GetValue<std::int32_t>(kVipAwardDayKey) == ServerDay();
}

// Tests each item with the IsVip overload that takes a shop item, not the player check above. The
// first match is returned as a copy, so callers hold no reference into ShopInfos.
std::optional<ShopInfo> HttpWrapper::GetVipShopInfo() const {
    for (const ShopInfo& info : ShopInfos)
        if (IsVip(info)) return info;
    return std::nullopt;
}

std::string HttpWrapper::GetVIPPrice() const {
    const std::optional<ShopInfo> info = GetVipShopInfo();
    if (!info || payChannel_ == nullptr) return {};
    return payChannel_->GetPrice(info->identifier);
}

// Usually an order id, but the already-owned path of BuyVip may have stored the product identifier
// here instead. Empty when nothing is stored.
std::string HttpWrapper::VipSubscriptionOrderId() const {
    return MemoryStore::HasKey(kVipSubscriptionKey) ? MemoryStore::GetValue<std::string>(kVipSubscriptionKey)
                                                    : std::string();
}

void HttpWrapper::BuyVip(PaySuccess success) {
    const std::optional<ShopInfo> info = GetVipShopInfo();
    if (!info) {
        LogUtil::LogError("BuyVip error,No VIP Shop Item!");
        return;
    }
    // Copied out because the failure callback logs and stores it after this function has returned.
    const std::string identifier = info->identifier;
    StartPay(
        kVipPurchaseRecordType, *info,
        [self = plat::Ref<HttpWrapper>(*this), success](const PayOrderResult& result) {
            // The payment may answer once the wrapper is gone; then nothing is stored and success
            // is not called.
            HttpWrapper* wrapper = self.get();
            if (wrapper == nullptr) return;
            LogUtil::LogFormat("BuyVip 成功返回,data.productionID = {0},data.subscriptionStatus = {1}",
                               result.productionID, result.subscriptionStatus);
            if (UserDataManager* player = UserDataManager::instance()) player->PurchasedVIP();
            // An answer without an order id leaves the stored one in place.
            if (!result.orderId.empty()) MemoryStore::SetValue(kVipSubscriptionKey, result.orderId);
            // Set here so that IsVip is already true before RequestVipInfo brings the server's
            // view.
            if (wrapper->VIPInfo)
                wrapper->VIPInfo->is_vip = true;
            else
                LogUtil::LogError("BuyVip 成功返回,VIPInfo is null!!!");
            wrapper->RequestVipInfo();
            if (result.subscriptionStatus == kSubscriptionRecovered) {
                if (ServerClientServices* services = wrapper->ClientServices())
                    services->ShowTips("vip_022", std::nullopt, "common_ok");
                AdvertKeys::SetHasShownVIPHoldOnTipsFlag(false);
            }
            if (success) success(result);
            // Sent last, so listeners find the order id, the VIP state and the work of success
            // already done.
            MessageDispatcher::SendMessage("VIP_INFO_UPDATE");
        },
        [self = plat::Ref<HttpWrapper>(*this), success, identifier](std::int32_t code) {
            HttpWrapper* wrapper = self.get();
            if (wrapper == nullptr) return;
            LogUtil::LogFormat("购买VIP失败, {0}--{1}", identifier, code);
            // With any other error code the purchase ends here: no state changes, no callback and
            // no message.
            if (code != static_cast<std::int32_t>(PurchaseErrorCode::ItemAlreadyOwned)) return;
            // Owned already: held as a completed purchase.
            if (UserDataManager* player = UserDataManager::instance()) player->PurchasedVIP();
            // Fills the key only when it is empty, so a real order id from an earlier purchase is
            // not overwritten.
            if (wrapper->VipSubscriptionOrderId().empty())
                MemoryStore::SetValue(kVipSubscriptionKey, identifier);
            if (wrapper->VIPInfo)
                wrapper->VIPInfo->is_vip = true;
            else
                wrapper->RequestVipInfo();
            // There is no order to report, so the callback gets a default result and must not
            // count on an order id in it.
            if (success) success(PayOrderResult{});
            MessageDispatcher::SendMessage("VIP_INFO_UPDATE");
        },
        true);
}

void HttpWrapper::RequestCliameVipAward(std::function<void(const std::string&)> onComplete) {
    LogUtil::Log("RequestCliameVipAward!!!");
    auto req = std::make_shared<Proto_GetSubscriptionReq>();
    req->subscription_id = VipSubscriptionOrderId();
    req->action = "award";
    SendFlags flags;  // not queued, with the spinner, no default tips, not cached: the request's row
    flags.isShowLoading = true;
    HttpRequest<Proto_GetSubscriptionResp>(
        std::move(req),
        [self = plat::Ref<HttpWrapper>(*this),
         onComplete = std::move(onComplete)](std::shared_ptr<Proto_GetSubscriptionResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnVipAwardResp(*resp, onComplete);
        },
        std::move(flags));
}

void HttpWrapper::OnVipAwardResp(const Proto_GetSubscriptionResp& resp,
                                 const std::function<void(const std::string&)>& onComplete) {
    const bool answered = resp.RequestResult == EHttpRequestResult::Success;
    // Status 0 grants the awards and status 1 only records the claim. Any other status, or a
    // failed request, leaves the claim as it was.
    if (answered && (resp.status == 0 || resp.status == 1)) {
        AdvertKeys::SetHasClaimedVipAward(true);
        // The day goes with the flag: IsClaimedVipAward compares it with ServerDay, so the claim
        // lapses when the day changes.
        MemoryStore::SetValue(kVipAwardDayKey, ServerDay());
        if (VIPInfo) VIPInfo->claimed = true;
    }
    if (answered && resp.status == 1) {
        // The empty text tells the caller that this reply granted nothing.
        if (onComplete) onComplete("");
        if (services_ != nullptr) services_->ShowTips("vip_018", std::nullopt, "common_ok");
    } else if (answered && resp.status == 0) {
        UserDataManager* player = UserDataManager::instance();
        if (player != nullptr) {
            player->ChangePropCount(resp.awards, kVipAwardRecordType, true);
            player->SetUserDataDirtyBase();
            // Saved at once, before the award sync is requested and the window opens, so the new
            // counts do not wait for a later save.
            player->SaveNow();
        }
        if (!resp.ap_id.empty()) RequestAwardSync(resp.ap_id);
        if (services_ != nullptr && itemCatalog_)
            services_->ShowAwardWindow(CommonHelper::ConvertAwards<Award>(resp.awards, *itemCatalog_), 1,
                                       true);
        if (onComplete) onComplete(resp.awards);
    }
    MessageDispatcher::SendMessage("VIP_INFO_UPDATE");
}

}  // namespace m3
