/*
 * Joins three borrowed services: the catalogue supplies products and prices, the store makes
 * purchases, and the shop receives product lists and late deliveries. A purchase runs from Pay
 * through the store to a PayOrderResult built by ResultOf. Pay does not close the store's order;
 * that takes a separate FinishTransaction call with the result's orderId.
 */
#include "sdk/shop/IAPPayChannel.h"

#include "net/api/HttpWrapper.h"

namespace m3::shop {

// Copies one catalogue record field by field; a product without a name gets an empty one.
ShopInfo IAPPayChannel::ToShopInfo(const ProductionInfo& product) {
    ShopInfo info;
    info.identifier = product.identifier;
    info.type = product.type;
    info.name = product.name.value_or("");
    info.title = product.title;
    info.awards = product.content;
    info.price = product.price;
    info.price_tag = product.price_tag;
    info.price_cn = product.price_cn;
    info.price_tag_cn = product.price_tag_cn;
    info.logo = product.logo;
    info.first_multiple = product.first_multiple;
    info.discount = product.discount;
    info.subscription = product.Subscription();
    return info;
}

std::vector<ShopInfo> IAPPayChannel::Productions() {
    std::vector<ShopInfo> infos;
    for (const ProductionInfo& product : iap_.GetProductions()) infos.push_back(ToShopInfo(product));
    return infos;
}

void IAPPayChannel::LoadShopInfo() {
    shop_.SetShopInfos(Productions());
}

std::string IAPPayChannel::GetPrice(const std::string& identifier) {
    // Only the USD price is asked for, and a product without one gives an empty string.
    return iap_.GetProductionPrice(identifier, PriceTypes::USD).value_or("");
}

// Rewards come from the current catalogue, not from the transaction. If no product matches, they
// stay at their default while the order and receipt are still passed on, so the catalogue should
// be loaded before results are built.
PayOrderResult IAPPayChannel::ResultOf(const StoreTransaction& transaction, bool isPatch) {
    PayOrderResult result;
    result.productionID = transaction.productId;
    result.orderId = transaction.orderId;
    result.receipt = transaction.receipt;
    result.isTest = transaction.isTest;
    result.isPatch = isPatch;
    for (const ProductionInfo& product : iap_.GetProductions())
        if (product.identifier == transaction.productId) {
            result.rewards = product.content;
            break;
        }
    return result;
}

void IAPPayChannel::Pay(const std::string& identifier, Completed completed, Failed failed) {
    // The insert doubles as the test: it reports false when the product is already waiting for the
    // store.
    if (!buying_.insert(identifier).second) {
        if (failed) failed(static_cast<std::int32_t>(PurchaseErrorCode::HasUnfinishedPurchasing));
        return;
    }
    // The store answers within this call or later; it is made before this channel and goes after it.
    store_.purchase(
        identifier,
        [this, identifier, completed = std::move(completed)](const StoreTransaction& transaction) {
            // The mark goes before the callback runs, so the callback may buy the same product
            // again. The failure path keeps the same order.
            buying_.erase(identifier);
            if (completed) completed(ResultOf(transaction, false));
        },
        [this, identifier, failed = std::move(failed)](std::int32_t code) {
            buying_.erase(identifier);
            if (failed) failed(code);
        });
}

void IAPPayChannel::FinishTransaction(const std::string& orderId) {
    store_.finish(orderId);
}

// Late transactions carry isPatch true, which tells them from the false of a purchase made through
// Pay, and they never touch buying_.
void IAPPayChannel::DeliverOpenTransactions() {
    store_.start(
        [this](const StoreTransaction& transaction) { shop_.OnLatePurchase(ResultOf(transaction, true)); });
}

}  // namespace m3::shop
