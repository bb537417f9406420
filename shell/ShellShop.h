#pragma once

// ShellShop: the game's one purchase road, joined at game start: the store's purchase side with
// its transactions file, the catalogue, the pay channel the server client's shop rules buy
// through, and the store pages' front answered by those rules. Starting it starts the catalogue
// and hands the store's open transactions of an earlier run to the rules. Main thread only.

#include "core/app/MessageHandler.h"

#include "platform/base/Ref.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace m3::plat {
class Node;
}

namespace m3::plat::sdk {
class StoreHandlerSdk;
}

namespace m3::shop {
class IAP;
class IAPPayChannel;
class PaymentStore;
}  // namespace m3::shop

namespace m3 {

class HttpWrapper;
class PaySDKManager;
class ShellShopFront;

class ShellShop {
public:
    using TextLoader = std::function<std::optional<std::string>(std::string_view)>;

    // holder: the node the catalogue goes on; folder: where the store keeps its open transactions;
    // channel: the catalogue's channel name. http and pay are borrowed (pay may be null) until Stop.
    ShellShop(HttpWrapper& http, PaySDKManager* pay, plat::Node& holder, const std::filesystem::path& folder,
              std::string_view channel, TextLoader texts);
    ~ShellShop();
    ShellShop(const ShellShop&) = delete;
    ShellShop& operator=(const ShellShop&) = delete;

    // Lets go of the front, the rules' channel and the catalogue; the destructor does it too.
    void Stop();

    shop::PaymentStore& Store() { return *store_; }
    ShellShopFront& Front() { return *front_; }

private:
    MessageHandler OpenTransactionsHandler();
    void StopListening();

    std::unique_ptr<plat::sdk::StoreHandlerSdk> storeHandler_;
    std::unique_ptr<shop::PaymentStore> store_;
    std::unique_ptr<shop::IAPPayChannel> channel_;
    std::unique_ptr<ShellShopFront> front_;
    plat::Ref<shop::IAP> catalogue_;
    plat::Ref<HttpWrapper> http_;
    plat::Ref<PaySDKManager> pay_;
    bool listening_ = false;
};

}  // namespace m3
