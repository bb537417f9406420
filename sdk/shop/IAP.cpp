/*
 * Starts the catalogue, ticks it from frame time and carries its requests to the network.
 * StartCatalogue sets the store, the text loader and the resource path before it starts
 * productionAspect, and update does nothing until then. Requests leave through Send, where an
 * installed sender takes precedence over the shop channel.
 */
#include "sdk/shop/IAP.h"

#include "sdk/shop/ShopSettings.h"

#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace m3::shop {

void IAP::StartCatalogue(std::string_view shopUrl, std::string_view channel,
                         plat::sdk::StoreHandlerSdk* store, TextLoader texts) {
    // With a sender already installed no channel is needed, so SetSender has to come before this
    // call to keep one from being created.
    if (NetworkManager::Instance() == nullptr && !sender_) {
        plat::Node& holder = platform().scenes().activeScene().createRoot("IAP Network Manager");
        platform().scenes().dontDestroyOnLoad(holder);
        holder.addComponent<NetworkManager>();
    }
    store_ = store;
    texts_ = std::move(texts);
    m_apiVersion = 1;
    if (NetworkManager* channelManager = NetworkManager::Instance())
        channelManager->AddProtocolUrl(Protocols::kGetShopInfo, shopUrl);
    std::string file = ShopSettings::GetLocalShopInfoFileName(channel);
    // "shop.json" has 9 characters and becomes "shop"; a name of five characters or fewer is kept
    // whole.
    if (file.size() > 5) file.resize(file.size() - 5);  // without ".json"
    m_localProductionResPath = std::move(file);
    started_ = true;
    secondsSinceTick_ = 0.0;
    productionAspect.Start();
    // The first tick runs now instead of one second later.
    productionAspect.UpdateBySec();
}

void IAP::update() {
    if (!started_) return;
    secondsSinceTick_ += platform().time().deltaTime();
    // A long frame makes up its missed ticks, a bounded number at once.
    for (int ticks = 0; secondsSinceTick_ >= 1.0 && ticks < 60; ++ticks) {
        secondsSinceTick_ -= 1.0;
        productionAspect.UpdateBySec();
    }
    // A 2.5 s frame ticks twice and carries 0.5 s over; a 90 s frame ticks 60 times and drops the
    // other 30 s.
    if (secondsSinceTick_ >= 1.0) secondsSinceTick_ = 0.0;
}

std::int32_t IAP::Send(std::shared_ptr<RequestData> data, NetworkResponse response) {
    if (sender_) return sender_(std::move(data), std::move(response));
    NetworkManager* channelManager = NetworkManager::Instance();
    if (channelManager == nullptr) {
        if (response) response(ResponseData(NetworkErrorCodes::TIME_OUT), *data);
        return -1;
    }
    // An empty url makes NetworkManager::Send fall back to the address that StartCatalogue
    // registered.
    const std::string url = shopUrlSource_ ? shopUrlSource_() : std::string();
    return channelManager->RequestWithUrl(Protocols::kGetShopInfo, url, std::move(data), std::move(response),
                                          true);
}

plat::Prefs& IAP::Prefs() {
    return platform().prefs();
}

std::optional<std::string> IAP::LoadText(std::string_view name) const {
    if (!texts_ || name.empty()) return std::nullopt;
    return texts_(name);
}

}  // namespace m3::shop
