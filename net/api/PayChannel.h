#pragma once

// PayChannel: the purchase service as the shop rules use it: buy a store item, its display
// price, the catalogue made into store items, and the end of a store transaction. A completed
// purchase carries the store's receipt and order id; the store keeps a transaction it was not
// told to finish and delivers it again, marked as a late delivery, at the next start.

#include "net/api/ShopInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {

enum class PurchaseErrorCode : std::int32_t {
    UserCancelled = 1,
    HasUnfinishedPurchasing = 3,
    ItemAlreadyOwned = 13,
    Unknown = 999,
};

struct PayOrderResult {
    std::string productionID;  // the bought item's store identifier
    std::string rewards;       // the award text the store reports; the server's answer is what is granted
    std::string orderId;       // the store's order
    std::string receipt;       // the store's proof of the order; empty for anything but a completed purchase
    bool isTest = false;
    bool isPatch = false;  // delivered again: not finished when it was bought
    std::int32_t subscriptionStatus = 0;
};

class PayChannel {
public:
    using Completed = std::function<void(const PayOrderResult&)>;
    using Failed = std::function<void(std::int32_t code)>;
    virtual ~PayChannel() = default;

    virtual void Pay(const std::string& identifier, Completed completed, Failed failed) = 0;
    virtual std::string GetPrice(const std::string& identifier) = 0;
    // Makes the catalogue into store items and hands them to the shop (HttpWrapper::SetShopInfos).
    virtual void LoadShopInfo() = 0;
    virtual std::vector<ShopInfo> Productions() = 0;
    // The order is granted and saved: the store lets its transaction go.
    virtual void FinishTransaction(const std::string& orderId) = 0;
};

}  // namespace m3
