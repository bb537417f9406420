#pragma once

// The payment service's failure codes and completed-order record, as the store pages read them.
// The purchase side itself is the game's own shop, above this layer.

#include <cstdint>
#include <string>

namespace m3::plat::sdk {

enum class PurchaseErrorCode : std::int32_t {
    NoNetwork = 1,
    HasUnfinishedPurchasing = 3,
    NeedPatch = 5,
    SDKPayError = 6,
    SDKPayCancel = 7,
    Timeout = 9,
    ProductionReceived = 10,
    ItemAlreadyOwned = 13,
    Unknown = 999,
};

// A completed order as the service hands it over.
struct PurchaseOrder {
    std::string orderId;
    std::string productionID;
    std::string rewards;  // award text, items joined by "+"
    bool isTest = false;
    bool isPatch = false;  // delivered for a purchase that was not finished when it started
};

}  // namespace m3::plat::sdk
