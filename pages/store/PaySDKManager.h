#pragma once

// PaySDKManager: where the game meets the payment service. It turns the service's catalogue into
// the shop list, answers a product's price text, starts purchases and answers each one to its own
// caller, shows the spinner while the service works and turns a failure code into the
// purchase-failed dialog.
//
// Purchases are kept by product identifier, so two products bought at once are each answered to
// their caller; a second purchase of a product still pending fails at once with
// HasUnfinishedPurchasing. A completion nobody waits for (late, or delivered again) goes to the
// shop rules' late path. An order id is handed on once: a repeated report grants nothing. Without
// a payment service a purchase fails at once. The service reports on the frame loop (update).
//
// Main thread only.

#include "pages/store/ShopFront.h"
#include "sdk/shop/IAP.h"

#include "core/app/SingletonBehaviour.h"
#include "core/config/GameConfig.h"

#include "platform/base/Ref.h"
#include "platform/sdk/PaymentSdk.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {

class PaySDKManager : public SingletonBehaviour<PaySDKManager>,
                      public shop::IIAPCallback,
                      public plat::sdk::PaymentListener {
public:
    using Order = plat::sdk::PurchaseOrder;
    using Code = plat::sdk::PurchaseErrorCode;
    using Success = std::function<void(const Order&)>;
    using Failed = std::function<void(Code)>;
    static constexpr std::size_t kRememberedOrders = 512;  // order ids kept to refuse a repeat
    static constexpr const char* PRODUCTION_LIST_READY = "PRODUCTION_LIST_READY";

    // Connects to the catalogue (iap) and the purchase side (payments); the shop rules take the
    // shop list and the late deliveries. All borrowed; any may be null (no service).
    void Connect(shop::IAP* iap, plat::sdk::PaymentSdk* payments, ShopFront* front, EChannelType channel);
    void onDestroy() override;

    void LoadShopInfo();
    void ProductionListReady(const std::vector<shop::ProductionInfo>& productions) override;
    void Pay(const std::string& identifier, Success success, Failed failed);
    std::optional<std::string> GetPrice(std::string_view identifier) const;
    // The dialog keys of a failure code, title first; none for ItemAlreadyOwned.
    static std::optional<std::pair<const char*, const char*>> DialogOf(Code code);
    static ShopInfo ToShopInfo(const shop::ProductionInfo& product);
    // The purchase-failed dialog of a failure code, where it has one.
    static void ShowFailedDialog(Code code);

    void PurchaseComplete(const Order& order) override;
    void PurchaseError(const std::string& identifier, Code code) override;
    void StartWaitting() override;
    void EndWaitting() override;

    void update() override;

    bool IsPending(std::string_view identifier) const { return pending_.find(identifier) != pending_.end(); }
    std::size_t PendingCount() const { return pending_.size(); }
    ShopFront* Front() const { return front_; }

    std::vector<shop::ProductionInfo> Productions;
    shop::IAP* IAP = nullptr;

private:
    struct Pending {
        Success success;
        Failed failed;
    };
    bool RememberOrder(const std::string& orderId);

    plat::Ref<shop::IAP> iapRef_;  // whether the catalogue is still there
    plat::sdk::PaymentSdk* payments_ = nullptr;
    ShopFront* front_ = nullptr;
    EChannelType channel_ = EChannelType::AllSDK;
    std::map<std::string, Pending, std::less<>> pending_;
    std::set<std::string, std::less<>> orders_;
    std::deque<std::string> orderAge_;
};

}  // namespace m3
