#pragma once

// IAPPayChannel: the shop rules' purchase service made of the catalogue (IAP) and the store's
// purchase side (PaymentStore): products become store items, a purchase goes to the store and
// its completion carries the store's receipt and order, and the open transactions of an earlier
// run come back as late deliveries once the game starts them. A product being bought is bought
// once at a time: a second purchase before the store answered the first fails at once with
// HasUnfinishedPurchasing. Main thread only.

#include "sdk/shop/IAP.h"
#include "sdk/shop/PaymentStore.h"

#include "net/api/PayChannel.h"

#include <functional>
#include <set>
#include <string>

namespace m3 {
class HttpWrapper;
}

namespace m3::shop {

class IAPPayChannel final : public PayChannel {
public:
    // All borrowed for the channel's life.
    IAPPayChannel(IAP& iap, PaymentStore& store, HttpWrapper& shop) : iap_(iap), store_(store), shop_(shop) {}

    void Pay(const std::string& identifier, Completed completed, Failed failed) override;
    std::string GetPrice(const std::string& identifier) override;
    void LoadShopInfo() override;
    std::vector<ShopInfo> Productions() override;
    void FinishTransaction(const std::string& orderId) override;
    // Hands the store's open transactions to the shop as late deliveries.
    void DeliverOpenTransactions();

    static ShopInfo ToShopInfo(const ProductionInfo& product);

private:
    PayOrderResult ResultOf(const StoreTransaction& transaction, bool isPatch);

    IAP& iap_;
    PaymentStore& store_;
    HttpWrapper& shop_;
    std::set<std::string, std::less<>> buying_;  // products the store has not answered yet
};

}  // namespace m3::shop
