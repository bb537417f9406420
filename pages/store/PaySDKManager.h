#pragma once

// PaySDKManager: where the store pages meet the payment service. It turns the service's catalogue
// into the shop list the shop rules sell, answers a product's price text, and turns a failure code
// into the purchase-failed dialog. Purchases go through the shop rules (Front), which buy through
// the game's pay channel and grant only what the server checked.
//
// Main thread only.

#include "pages/store/ShopFront.h"
#include "sdk/shop/IAP.h"

#include "core/app/SingletonBehaviour.h"
#include "core/config/GameConfig.h"

#include "platform/base/Ref.h"
#include "platform/sdk/PaymentSdk.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {

class PaySDKManager : public SingletonBehaviour<PaySDKManager>, public shop::IIAPCallback {
public:
    using Code = plat::sdk::PurchaseErrorCode;
    static constexpr const char* PRODUCTION_LIST_READY = "PRODUCTION_LIST_READY";

    // Connects to the catalogue (iap); the shop rules (front) take the shop list. Both borrowed;
    // either may be null (no service).
    void Connect(shop::IAP* iap, ShopFront* front, EChannelType channel);
    void onDestroy() override;

    void LoadShopInfo();
    void ProductionListReady(const std::vector<shop::ProductionInfo>& productions) override;
    std::optional<std::string> GetPrice(std::string_view identifier) const;
    // The dialog keys of a failure code, title first; none for ItemAlreadyOwned.
    static std::optional<std::pair<const char*, const char*>> DialogOf(Code code);
    static ShopInfo ToShopInfo(const shop::ProductionInfo& product);
    // The purchase-failed dialog of a failure code, where it has one.
    static void ShowFailedDialog(Code code);
    // A failed purchase: its caller hears of it first, then the dialog opens.
    static void AnswerFailure(const ShopFront::PayFailed& failed, Code code);

    ShopFront* Front() const { return front_; }

    std::vector<shop::ProductionInfo> Productions;
    shop::IAP* IAP = nullptr;

private:
    plat::Ref<shop::IAP> iapRef_;  // whether the catalogue is still there
    ShopFront* front_ = nullptr;
    EChannelType channel_ = EChannelType::AllSDK;
};

}  // namespace m3
