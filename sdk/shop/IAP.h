#pragma once

// IAP: the purchase service's entry, its catalogue side: it starts the shop channel when none
// runs, points the catalogue protocol at the shop service's address, and ticks the catalogue once
// per second of frame time. The game reads products and price texts here. Main thread only.

#include "sdk/shop/ProductCatalogue.h"

#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat::sdk {
class StoreHandlerSdk;
}

namespace m3::shop {

// Told when a fresh product list has arrived from the shop service.
class IIAPCallback {
public:
    virtual ~IIAPCallback() = default;
    virtual void ProductionListReady(const std::vector<ProductionInfo>& list) = 0;
};

class IAP : public plat::Component {
public:
    using TextLoader = std::function<std::optional<std::string>(std::string_view name)>;
    using Sender = std::function<std::int32_t(std::shared_ptr<RequestData> data, NetworkResponse response)>;
    using UrlSource = std::function<std::string()>;

    IAP() : productionAspect(*this) {}

    // shopUrl: the router's address of the catalogue protocol; channel: the game's channel text.
    // store and texts are borrowed for the component's life.
    void StartCatalogue(std::string_view shopUrl, std::string_view channel, plat::sdk::StoreHandlerSdk* store,
                        TextLoader texts);
    void update() override;

    const std::vector<ProductionInfo>& GetProductions() { return productionAspect.GetProductions(); }
    std::optional<std::string> GetProductionPrice(std::string_view productionID, PriceTypes priceType) {
        return productionAspect.GetProductionPrice(productionID, priceType);
    }
    double GetProductionServerPrice(std::string_view productionID, PriceTypes priceType) {
        return productionAspect.GetProductionServerPrice(productionID, priceType);
    }

    void SetPurchaseCallback(IIAPCallback* callback) { callback_ = callback; }
    IIAPCallback* PurchaseCallback() const { return callback_; }
    // How the catalogue request goes out; by default through the shop channel's instance.
    void SetSender(Sender sender) { sender_ = std::move(sender); }
    // Where the catalogue protocol is asked, read at each request: the game learns the shop
    // service's address from its router after start. Empty answers leave the fixed address.
    void SetShopUrlSource(UrlSource source) { shopUrlSource_ = std::move(source); }
    std::int32_t Send(std::shared_ptr<RequestData> data, NetworkResponse response);

    plat::Prefs& Prefs();
    plat::sdk::StoreHandlerSdk* Store() const { return store_; }
    std::optional<std::string> LoadText(std::string_view name) const;

    std::int32_t m_apiVersion = 1;
    std::string m_localProductionResPath;
    IAPProductionAspect productionAspect;

private:
    plat::sdk::StoreHandlerSdk* store_ = nullptr;
    TextLoader texts_;
    Sender sender_;
    UrlSource shopUrlSource_;
    IIAPCallback* callback_ = nullptr;
    bool started_ = false;
    double secondsSinceTick_ = 0.0;
};

}  // namespace m3::shop
