// HttpWrapper: a purchase from its start to its grant. The store's completion is checked by the
// server before anything is granted; the grant, the bought list and the order id are saved in one
// archive write, and only after that write is the store told to finish its transaction. A store
// that delivers the order again (a late delivery after a restart) finds it processed and it is
// finished without a second grant.

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/config/ChannelSettings.h"

#include <cmath>
#include <limits>

namespace m3 {

namespace {

constexpr std::int32_t kPurchaseButtonRecord = 107;

std::int32_t priceCents(double price) {
    if (!std::isfinite(price) || price <= 0.0) return 0;
    const double cents = std::trunc(price * 100.0);
    return cents >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(cents);
}

}  // namespace

bool HttpWrapper::IsProcessedOrder(const std::string& orderId) {
    UserDataManager* player = UserDataManager::instance();
    if (player == nullptr || orderId.empty()) return false;
    const auto& ids = player->GetUserData().ProcessedOrderIds;
    return std::find(ids.begin(), ids.end(), orderId) != ids.end();
}

void HttpWrapper::SetShopInfos(std::vector<ShopInfo> infos) {
    ShopInfos = std::move(infos);
    if (ShopInfos.empty() || waitingCompletions_.empty()) return;
    std::vector<WaitingCompletion> waiting = std::exchange(waitingCompletions_, {});
    for (WaitingCompletion& completion : waiting)
        OnPaySuccess(completion.result, completion.type, std::move(completion.success),
                     completion.isBroadcastMessage);
}

bool HttpWrapper::CheckPay(std::int32_t cents) const {
    const ChannelSettings* channels = ChannelSettings::Instance();
    if (channels == nullptr || channels->CurrentChannelType != EChannelType::China) return true;
    const std::int32_t userType = services_ != nullptr ? services_->AntiAddictionUserType() : 0;
    if (userType == 1 || userType == 2) {
        if (services_ != nullptr && services_->AntiAddictionCheckPay(cents)) return true;
        LogUtil::LogError("当前金额不能支付,超出最大单笔支付或者剩余额度不够!!");
        return false;
    }
    if (userType == 3 || userType == 4) {
        LogUtil::LogError("未满8岁玩家不可进行充值付费");
        return false;
    }
    return true;
}

void HttpWrapper::StartPay(std::int32_t type, const ShopInfo& info, PaySuccess success, PayFailed failed,
                           bool isBroadcastMessage) {
    if (!CheckPay(priceCents(info.price))) {
        if (failed) failed(static_cast<std::int32_t>(PurchaseErrorCode::Unknown));
        return;
    }
    LogUtil::LogFormat("ShopRequestWrapper--StartPay,type = {0},identifier = {1},isBroadcastMessage = {2}",
                       type, info.identifier, isBroadcastMessage);
    if (services_ != nullptr) {
        services_->RecordPurchaseStart(info.identifier, info.title, info.price);
        services_->RecordFuctionBtnClick(kPurchaseButtonRecord, 0, info.identifier);
    }
    if (payChannel_ == nullptr) {
        OnPayFailed(static_cast<std::int32_t>(PurchaseErrorCode::Unknown), info.identifier, failed);
        return;
    }
    const std::string identifier = info.identifier;
    payChannel_->Pay(
        identifier,
        [self = plat::Ref<HttpWrapper>(*this), type, success,
         isBroadcastMessage](const PayOrderResult& result) {
            if (HttpWrapper* wrapper = self.get())
                wrapper->OnPaySuccess(result, type, success, isBroadcastMessage);
        },
        [self = plat::Ref<HttpWrapper>(*this), identifier, failed](std::int32_t code) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnPayFailed(code, identifier, failed);
        });
}

void HttpWrapper::OnPaySuccess(const PayOrderResult& result, std::int32_t type, PaySuccess success,
                               bool isBroadcastMessage) {
    if (result.orderId.empty() || result.receipt.empty()) {
        // Nothing the server could check: not a completed purchase.
        LogUtil::LogError("OnPaySuccess,no receipt or order, id = " + result.productionID);
        return;
    }
    if (IsProcessedOrder(result.orderId)) {
        LogUtil::Log("OnPaySuccess,order already granted, id = " + result.productionID);
        FinishOrder(result.orderId);
        return;
    }
    const ShopInfo* info = FindShopInfo(result.productionID);
    if (info == nullptr) {
        // Waits for the catalogue; the store keeps its transaction until the grant is saved.
        LogUtil::Log("OnPaySuccess,info is null , id = " + result.productionID);
        const bool known =
            std::any_of(waitingCompletions_.begin(), waitingCompletions_.end(),
                        [&](const WaitingCompletion& w) { return w.result.orderId == result.orderId; });
        if (!known && waitingCompletions_.size() < kMaxWaitingCompletions)
            waitingCompletions_.push_back({result, type, std::move(success), isBroadcastMessage});
        return;
    }
    VerifyPurchase(*info, {result, type, std::move(success), isBroadcastMessage});
}

void HttpWrapper::VerifyPurchase(const ShopInfo& info, WaitingCompletion completion) {
    if (!verifyingOrders_.insert(completion.result.orderId).second) {
        LogUtil::Log("OnPaySuccess,order being checked already, id = " + info.identifier);
        return;
    }
    auto req = std::make_shared<Proto_VerifyPurchaseReq>();
    req->receipt = completion.result.receipt;
    req->production_id = completion.result.productionID;
    req->order_id = completion.result.orderId;
    SendFlags flags;  // not queued, with the spinner: the request's row
    flags.isShowLoading = true;
    HttpRequest<Proto_VerifyPurchaseResp>(
        std::move(req),
        [self = plat::Ref<HttpWrapper>(*this),
         completion = std::move(completion)](std::shared_ptr<Proto_VerifyPurchaseResp> resp) {
            if (HttpWrapper* wrapper = self.get()) wrapper->OnVerifyPurchase(*resp, completion);
        },
        std::move(flags));
}

void HttpWrapper::OnVerifyPurchase(const Proto_VerifyPurchaseResp& resp,
                                   const WaitingCompletion& completion) {
    const PayOrderResult& result = completion.result;
    verifyingOrders_.erase(result.orderId);
    if (resp.RequestResult != EHttpRequestResult::Success) {
        // Not answered: the store delivers it again at the next start.
        LogUtil::LogError("verify_purchase not answered, id = " + result.productionID);
        return;
    }
    if (resp.status != 0 || resp.order_id != result.orderId || resp.production_id != result.productionID) {
        // Refused for good: the store lets it go, nothing is granted.
        LogUtil::LogError("verify_purchase refused, status = " + std::to_string(resp.status) +
                          ", id = " + result.productionID);
        FinishOrder(result.orderId);
        return;
    }
    if (IsProcessedOrder(result.orderId)) {
        FinishOrder(result.orderId);
        return;
    }
    const ShopInfo* info = FindShopInfo(result.productionID);
    if (info == nullptr) {
        LogUtil::LogError("verify_purchase: the item left the catalogue, id = " + result.productionID);
        return;
    }
    GrantPurchase(*info, resp, completion);
}

void HttpWrapper::GrantPurchase(const ShopInfo& item, const Proto_VerifyPurchaseResp& resp,
                                const WaitingCompletion& completion) {
    const ShopInfo info = item;  // the hooks below may change the catalogue
    const PayOrderResult& result = completion.result;
    UserDataManager* player = UserDataManager::instance();
    if (player != nullptr) player->SetTotalPaid(info.price);
    LogUtil::LogFormat(
        "OnPaySuccess,info.type = {0},isPatch = {1},identifier = {2},type = {3},sub_type = {4},bought = {5}",
        info.type, result.isPatch, info.identifier, info.type, info.first_multiple,
        HasPurchased(info.identifier));
    AddItemToPurchasedShopList(result.productionID);
    if (info.type == NOOB_LIMIT_PACK_TYPE) {
        OnNoobLimitPackPurchased();
    } else if (info.type == REBORN_TYPE_1 || info.type == REBORN_TYPE_2) {
        OnRebornPurchased();
    } else if (info.type == BATTLEPASS_SHOP_TYPE) {
        if (player != nullptr) {
            player->SetBattlePassActivityPassState(true);
            player->SetShowBattlePassBuyAwardAni(true);
        }
        ActivityHostOrNone().CheckBattlePassGift();
        ReqBattlePassState();
    }
    OnDailyLimitPackPurchased(info.name);
    OnWelcomeGiftPurchased(info.name);
    const bool grants = !IsVip(info) && !IsBattlePassProduction(info) && !IsNovicePartyProduction(info);
    if (player != nullptr) {
        if (grants) player->ChangePropCount(resp.awards, completion.type, completion.isBroadcastMessage);
        auto& ids = player->GetUserData().ProcessedOrderIds;
        ids.push_back(result.orderId);
        if (ids.size() > UserData::kMaxProcessedOrders) ids.erase(ids.begin());
        player->SetChargeState(true);
        player->SetUserDataDirtyBase();
        player->SaveNow();
        // Finished only once the grant is on disk; else the store delivers it again.
        if (!player->IsDirty() && !player->IsArchiveHeld()) FinishOrder(result.orderId);
    }
    if (!resp.ap_id.empty()) RequestAwardSync(resp.ap_id);
    // The endless treasure's bought step moves on here, for every granted order (normal or late,
    // the page open or not), so a purchase finished after its page closed is never asked again.
    CheckEndlessTreasureItemByPurchasPatche(info.name);
    if (result.isPatch) {
        CheckBuyGemSweeperShopInfoSuccess(info);
        CheckBuyNovicePartyShopInfoSuccess(info);
    }
    if (completion.success) {
        // The success page shows what was granted: the server's answer, its first-purchase bonus
        // included, not the store's own award text.
        PayOrderResult granted = result;
        if (grants) granted.rewards = resp.awards;
        completion.success(granted);
    }
    if (services_ != nullptr)
        services_->RecordPurchase(info.identifier, true, info.price, info.price_cn, result.isTest);
    MessageDispatcher::SendMessage(this, "PURCHASE_SUCCESS", result);
}

void HttpWrapper::FinishOrder(const std::string& orderId) {
    if (payChannel_ != nullptr) payChannel_->FinishTransaction(orderId);
}

void HttpWrapper::OnPayFailed(std::int32_t errorCode, const std::string& identifier,
                              const PayFailed& failed) {
    LogUtil::LogFormat("OnPayFailed,errorCode = {0},identifier = {1}", errorCode, identifier);
    if (failed) failed(errorCode);
    const ShopInfo* info = FindShopInfo(identifier);
    if (info != nullptr && services_ != nullptr)
        services_->RecordPurchase(info->identifier, false, info->price, info->price_cn, false);
}

}  // namespace m3
