/*
 * Carries the product catalogue to the shop rules and turns payment errors into a pop-up. Connect
 * registers this object as the catalogue's callback and loads what is already there; each later
 * ProductionListReady reloads and then tells the pages. Productions holds the filtered products,
 * and the rules get the same list converted to ShopInfo.
 */
#include "pages/store/PaySDKManager.h"

#include "sdk/shop/IAPPayChannel.h"

#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include <any>
#include <utility>

namespace m3 {

namespace {

using Code = plat::sdk::PurchaseErrorCode;

// China and the WeChat mini game are priced in CNY, every other channel in USD.
shop::PriceTypes PriceTypeOf(EChannelType channel) {
    return channel == EChannelType::China || channel == EChannelType::WeChatMiniGame ? shop::PriceTypes::CNY
                                                                                     : shop::PriceTypes::USD;
}

}  // namespace

void PaySDKManager::Connect(shop::IAP* iap, ShopFront* front, EChannelType channel) {
    // The old catalogue is released only if it still points here, so a callback set by someone
    // else survives. The check goes through iapRef_, which comes back null once the catalogue is
    // gone, where the plain pointer would not.
    if (shop::IAP* old = iapRef_.get(); old != nullptr && old->PurchaseCallback() == this)
        old->SetPurchaseCallback(nullptr);
    IAP = iap;
    iapRef_ = iap ? plat::Ref<shop::IAP>(*iap) : plat::Ref<shop::IAP>();
    front_ = front;
    channel_ = channel;
    if (IAP != nullptr) IAP->SetPurchaseCallback(this);
    LoadShopInfo();
}

void PaySDKManager::onDestroy() {
    // The catalogue may have gone first.
    if (shop::IAP* iap = iapRef_.get(); iap != nullptr && iap->PurchaseCallback() == this)
        iap->SetPurchaseCallback(nullptr);
}

ShopInfo PaySDKManager::ToShopInfo(const shop::ProductionInfo& product) {
    return shop::IAPPayChannel::ToShopInfo(product);
}

void PaySDKManager::LoadShopInfo() {
    LogUtil::Log("LoadShopInfo!!!");
    // Rebuilt from nothing on each call, so without a catalogue the rules are given an empty list.
    Productions.clear();
    if (IAP != nullptr) {
        // A product the shop could never sell (no identifier, a negative price) is left out.
        for (const shop::ProductionInfo& product : IAP->GetProductions()) {
            // A price of exactly zero is kept; one negative price of the two is enough to leave
            // the product out.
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
    // Asked first so that the product texts are not built when logging is off.
    if (LogUtil::CanShowLog())
        for (const shop::ProductionInfo& product : productions)
            LogUtil::Log("ProductionListReady,item = " + product.ToString(0));
    // The reload comes before the message because Page_GoldStore reads the rules as soon as it
    // hears it. The products passed in are only logged; the list is read again from the catalogue.
    LoadShopInfo();
    MessageDispatcher::SendMessage(PRODUCTION_LIST_READY);
}

// Gives the title key and the text key for an error. An item already owned gives nothing, so no
// dialog opens; Unknown and values without a case leave the switch and get the general pair.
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

void PaySDKManager::AnswerFailure(const ShopFront::PayFailed& failed, Code code) {
    // The caller hears of the failure before the dialog opens, and also when the code has no
    // dialog.
    if (failed) failed(code);
    ShowFailedDialog(code);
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

std::optional<std::string> PaySDKManager::GetPrice(std::string_view identifier) const {
    // No catalogue or no identifier means no price, which differs from a price that is an empty
    // text.
    if (IAP == nullptr || identifier.empty()) return std::nullopt;
    return IAP->GetProductionPrice(identifier, PriceTypeOf(channel_));
}

}  // namespace m3
