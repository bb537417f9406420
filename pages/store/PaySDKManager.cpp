#include "pages/store/PaySDKManager.h"

#include "sdk/shop/IAPPayChannel.h"

#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_CircleLoading.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include <any>
#include <utility>

namespace m3 {

namespace {

using Code = plat::sdk::PurchaseErrorCode;

shop::PriceTypes PriceTypeOf(EChannelType channel) {
    return channel == EChannelType::China || channel == EChannelType::WeChatMiniGame ? shop::PriceTypes::CNY
                                                                                     : shop::PriceTypes::USD;
}

}  // namespace

void PaySDKManager::Connect(shop::IAP* iap, plat::sdk::PaymentSdk* payments, ShopFront* front,
                            EChannelType channel) {
    if (shop::IAP* old = iapRef_.get(); old != nullptr && old->PurchaseCallback() == this)
        old->SetPurchaseCallback(nullptr);
    if (payments_ != nullptr && payments_ != payments) payments_->connect(nullptr);
    // Purchases pending with the old service can no longer be answered by it.
    if (payments != payments_) pending_.clear();
    IAP = iap;
    iapRef_ = iap ? plat::Ref<shop::IAP>(*iap) : plat::Ref<shop::IAP>();
    payments_ = payments;
    front_ = front;
    channel_ = channel;
    if (IAP != nullptr) IAP->SetPurchaseCallback(this);
    if (payments_ != nullptr) payments_->connect(this);
    LoadShopInfo();
}

void PaySDKManager::onDestroy() {
    // The catalogue may have gone first; the payment service is its owner's to let go (only this
    // manager's frame loop ever pumps it, so a listener left behind is never called).
    if (shop::IAP* iap = iapRef_.get(); iap != nullptr && iap->PurchaseCallback() == this)
        iap->SetPurchaseCallback(nullptr);
}

ShopInfo PaySDKManager::ToShopInfo(const shop::ProductionInfo& product) {
    return shop::IAPPayChannel::ToShopInfo(product);
}

void PaySDKManager::LoadShopInfo() {
    LogUtil::Log("LoadShopInfo!!!");
    Productions.clear();
    if (IAP != nullptr) {
        // A product the shop could never sell (no identifier, a negative price) is left out.
        for (const shop::ProductionInfo& product : IAP->GetProductions()) {
            if (product.identifier.empty() || product.price < 0.0 || product.price_cn < 0.0) {
                LogUtil::LogError("LoadShopInfo: product left out, no identifier or a negative price: " +
                                  product.name.value_or(""));
                continue;
            }
            Productions.push_back(product);
        }
    }
    if (front_ == nullptr) return;
    std::vector<ShopInfo> infos;
    infos.reserve(Productions.size());
    for (const shop::ProductionInfo& product : Productions) infos.push_back(ToShopInfo(product));
    front_->SetShopInfos(std::move(infos));
}

void PaySDKManager::ProductionListReady(const std::vector<shop::ProductionInfo>& productions) {
    LogUtil::Log("ProductionListReady!!!");
    if (LogUtil::CanShowLog())
        for (const shop::ProductionInfo& product : productions)
            LogUtil::Log("ProductionListReady,item = " + product.ToString(0));
    LoadShopInfo();
    MessageDispatcher::SendMessage(PRODUCTION_LIST_READY);
}

void PaySDKManager::Pay(const std::string& identifier, Success success, Failed failed) {
    LogUtil::Log("PaySDKManager--Pay,identifier = " + identifier);
    if (payments_ == nullptr || identifier.empty()) {
        // Nothing would ever answer: fail now rather than wait for ever.
        if (failed) failed(Code::Unknown);
        ShowFailedDialog(Code::Unknown);
        return;
    }
    if (IsPending(identifier)) {
        if (failed) failed(Code::HasUnfinishedPurchasing);
        ShowFailedDialog(Code::HasUnfinishedPurchasing);
        return;
    }
    pending_.emplace(identifier, Pending{std::move(success), std::move(failed)});
    payments_->purchase(identifier);
}

void PaySDKManager::PurchaseComplete(const Order& order) {
    if (!order.orderId.empty() && !RememberOrder(order.orderId)) {
        LogUtil::LogWarning("PurchaseComplete: order already handled, id = " + order.orderId);
        return;
    }
    const auto found = order.isPatch ? pending_.end() : pending_.find(order.productionID);
    if (found == pending_.end()) {
        LogUtil::Log("PurchaseComplete: late delivery, identifier = " + order.productionID);
        if (front_ != nullptr) front_->OnLateDelivery(order);
        return;
    }
    Success success = std::move(found->second.success);
    pending_.erase(found);
    if (success) success(order);
}

void PaySDKManager::PurchaseError(const std::string& identifier, Code code) {
    LogUtil::LogFormat("PurchaseError,errorCode = {0}", static_cast<std::int32_t>(code));
    auto found = pending_.find(identifier);
    // A failure that names no product belongs to the one purchase pending, when only one is.
    if (found == pending_.end() && identifier.empty() && pending_.size() == 1) found = pending_.begin();
    if (found != pending_.end()) {
        Failed failed = std::move(found->second.failed);
        pending_.erase(found);
        if (failed) failed(code);
    }
    ShowFailedDialog(code);
}

std::optional<std::pair<const char*, const char*>> PaySDKManager::DialogOf(Code code) {
    switch (code) {
        case Code::NoNetwork: return std::pair{"shop_disconnect_title", "shop_disconnect_text"};
        case Code::HasUnfinishedPurchasing:
        case Code::NeedPatch: return std::pair{"shop_fail_tilte", "shop_tips1"};
        case Code::SDKPayError:
        case Code::SDKPayCancel: return std::pair{"shop_fail_tilte", "shop_fail"};
        case Code::Timeout: return std::pair{"shop_netfail_title", "shop_tips5"};
        case Code::ProductionReceived: return std::pair{"shop_fail_tilte", "shop_tips4"};
        case Code::ItemAlreadyOwned: return std::nullopt;
        case Code::Unknown: break;
    }
    return std::pair{"shop_fail_tilte", "shop_tips5"};
}

void PaySDKManager::ShowFailedDialog(Code code) {
    const auto keys = DialogOf(code);
    if (!keys) return;
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (windows == nullptr) {
        LogUtil::LogError("PurchaseError: no window handler for the dialog");
        return;
    }
    windows->ShowWindow("Page_PurchaseFailed",
                        {std::any(std::string(keys->first)), std::any(std::string(keys->second))});
}

void PaySDKManager::StartWaitting() {
    LogUtil::Log("StartWaitting!!!");
    if (ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance()) loading->Show();
}

void PaySDKManager::EndWaitting() {
    LogUtil::Log("EndWaitting!!!");
    if (ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance()) loading->Close();
}

std::optional<std::string> PaySDKManager::GetPrice(std::string_view identifier) const {
    if (IAP == nullptr || identifier.empty()) return std::nullopt;
    return IAP->GetProductionPrice(identifier, PriceTypeOf(channel_));
}

bool PaySDKManager::RememberOrder(const std::string& orderId) {
    if (!orders_.insert(orderId).second) return false;
    orderAge_.push_back(orderId);
    if (orderAge_.size() > kRememberedOrders) {
        orders_.erase(orderAge_.front());
        orderAge_.pop_front();
    }
    return true;
}

void PaySDKManager::update() {
    if (payments_ != nullptr) payments_->pump();
}

}  // namespace m3
