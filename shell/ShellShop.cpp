#include "shell/ShellShop.h"

#include "pages/store/PaySDKManager.h"
#include "sdk/hub/GameSdkEnvironment.h"
#include "sdk/shop/IAP.h"
#include "sdk/shop/IAPPayChannel.h"
#include "sdk/shop/PaymentStore.h"
#include "shell/ShellShopFront.h"

#include "net/api/HttpWrapper.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"
#include "platform/sdk/StoreHandlerSdk.h"

namespace m3 {

ShellShop::ShellShop(HttpWrapper& http, PaySDKManager* pay, plat::Node& holder,
                     const std::filesystem::path& folder, std::string_view channel, TextLoader texts)
    : storeHandler_(std::make_unique<plat::sdk::StoreHandlerSdk>()),
      store_(std::make_unique<shop::PaymentStore>(folder)),
      http_(http) {
    if (!store_->lastError().empty())
        LogUtil::LogError("ShellShop: store transactions: " + store_->lastError());
    shop::IAP& iap = holder.addComponent<shop::IAP>();
    catalogue_ = plat::Ref<shop::IAP>(iap);
    channel_ = std::make_unique<shop::IAPPayChannel>(iap, *store_, http);
    front_ = std::make_unique<ShellShopFront>(http);
    http.SetPayChannel(channel_.get());
    // The shop service's address comes with the router's answer, after start: each catalogue
    // request reads it then. Until one answers, the stored copy, else the channel's built-in list.
    iap.SetShopUrlSource([wrapper = plat::Ref<HttpWrapper>(http)] {
        const HttpWrapper* live = wrapper.get();
        return live == nullptr ? std::string()
                               : live->GetProtoUrl(shop::Protocols::kGetShopInfo).value_or(std::string());
    });
    iap.StartCatalogue("", channel, storeHandler_.get(), std::move(texts));
    // The list the catalogue starts with (stored or built in) is on sale at once.
    if (pay == nullptr) {
        channel_->LoadShopInfo();
    } else {
        pay_ = plat::Ref<PaySDKManager>(*pay);
        pay->Connect(&iap, front_.get(), GameSdkEnvironment().ChannelType());
    }
    // An open transaction is checked by the server for this player: handed over once logged in.
    if (http.IsLogin()) {
        channel_->DeliverOpenTransactions();
    } else {
        MessageDispatcher::AddListener(DispatcherName::LOGIN_SUCCESS, OpenTransactionsHandler());
        listening_ = true;
    }
}

MessageHandler ShellShop::OpenTransactionsHandler() {
    return MessageHandler::Keyed(this, "ShellShop.OpenTransactions", [this](const IMessage&) {
        StopListening();
        if (http_.get() != nullptr) channel_->DeliverOpenTransactions();
    });
}

void ShellShop::StopListening() {
    if (!listening_) return;
    listening_ = false;
    MessageDispatcher::RemoveListener(DispatcherName::LOGIN_SUCCESS, OpenTransactionsHandler());
}

ShellShop::~ShellShop() {
    Stop();
}

void ShellShop::Stop() {
    StopListening();
    if (PaySDKManager* pay = pay_.get(); pay != nullptr && pay->Front() == front_.get())
        pay->Connect(nullptr, nullptr, EChannelType::AllSDK);
    pay_ = {};
    if (HttpWrapper* http = http_.get(); http != nullptr && http->GetPayChannel() == channel_.get())
        http->SetPayChannel(nullptr);
    http_ = {};
    if (shop::IAP* iap = catalogue_.get()) iap->destroy();
    catalogue_ = {};
}

}  // namespace m3
