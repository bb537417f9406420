#include "tools/m3server/StoreReceipt.h"
#include "tools/m3server/tests/ServicesClientKit.h"

#include "pages/store/PaySDKManager.h"
#include "sdk/shop/PaymentStore.h"
#include "shell/ShellShop.h"
#include "shell/ShellShopFront.h"

#include "net/api/HttpWrapper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace shop_purchase_test {

using shop::PaymentStore;

// One gold pack, sold by the server from its folder and by the game from its channel's list.
const nlohmann::json kProducts = nlohmann::json::parse(R"([
  {"name": "gold_200", "type": "in_shop", "identifier": "com.m3.gold200", "content": "Gold=200",
   "price": 0.99, "price_tag": "$", "price_cn": 6, "price_tag_cn": "¥", "first_multiple": 2}
])");
constexpr const char* kPack = "com.m3.gold200";

// The game's purchase road as the shell joins it, over HTTPS to the development server; the store
// pages buy through the purchase front's ShopFront.
class ShopPurchaseTest : public test::ServicesClientTest {
protected:
    ShopPurchaseTest() {
        std::ofstream(dataDir() / "shop.json") << nlohmann::json{{"info", kProducts}}.dump();
        storeKey = StoreReceipt::KeyOf(dataDir()).value();
        pay = &kit.scene().createRoot("Pay").addComponent<PaySDKManager>();
    }
    ~ShopPurchaseTest() override { shop.reset(); }

    // The shell's shop as made at game start, on the store's folder.
    void startShop() {
        std::filesystem::create_directories(temp.path() / "store");
        shop.emplace(*wrapper, pay, kit.scene().createRoot("IAP" + std::to_string(++starts)),
                     temp.path() / "store", "Test", [](std::string_view name) {
                         return name == "ShopInfoTest"
                                    ? std::optional<std::string>(
                                          nlohmann::json{{"status", 0}, {"info", kProducts}}.dump())
                                    : std::nullopt;
                     });
        ASSERT_TRUE(waitFor([&] { return pay->Front() != nullptr && pay->Front()->IsShopItemEnable(); }));
    }
    void scriptComplete(const std::string& order) {
        shop->Store().script(kPack, {PaymentStore::Outcome::Complete, order,
                                     StoreReceipt::Make(storeKey, {kPack, order, false})});
    }
    struct Outcome {
        int successes = 0;
        std::vector<plat::sdk::PurchaseErrorCode> failures;
    };
    // A buy as the gold store's row makes it, without waiting for its answer.
    void startBuy(Outcome& outcome) {
        const ShopInfo* info = wrapper->FindShopInfo(kPack);
        ASSERT_NE(info, nullptr);
        pay->Front()->StartPay(
            ShopFront::RECORD_IN_APP, *info,
            [&outcome](const plat::sdk::PurchaseOrder&) { ++outcome.successes; },
            [&outcome](plat::sdk::PurchaseErrorCode code) { outcome.failures.push_back(code); }, false);
    }
    std::int32_t gold() { return player->GetUserData().Gold; }

    std::string storeKey;
    PaySDKManager* pay = nullptr;
    std::optional<ShellShop> shop;
    int starts = 0;
};

TEST_F(ShopPurchaseTest, AGoldPackBoughtThroughTheStoreFrontIsVerifiedAndGrantedOnce) {
    loggedIn();
    startShop();
    EXPECT_EQ(pay->GetPrice(kPack), "$ 0.99");
    struct Case {
        const char* name;
        std::optional<PaymentStore::Script> script;  // none: the order of the first row, again
        int successes;
        std::int32_t gained;  // the first purchase's bonus: the award and the award once more
        std::vector<plat::sdk::PurchaseErrorCode> failures;
    };
    const Case cases[] = {
        {"completed", std::nullopt, 1, 400, {}},
        {"the same order again", std::nullopt, 0, 0, {}},
        {"cancelled",
         PaymentStore::Script{PaymentStore::Outcome::Cancel},
         0,
         0,
         {plat::sdk::PurchaseErrorCode::SDKPayCancel}},
        {"failed",
         PaymentStore::Script{PaymentStore::Outcome::Fail, {}, {}, false, 6},
         0,
         0,
         {plat::sdk::PurchaseErrorCode::SDKPayError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t before = gold();
        if (c.script)
            shop->Store().script(kPack, *c.script);
        else
            scriptComplete("o-1");
        Outcome outcome;
        startBuy(outcome);
        // Until its answer is handled: the store's transaction goes once it is granted or let go.
        waitFor([&] {
            return outcome.successes > 0 || !outcome.failures.empty() || shop->Store().open().empty();
        });
        frames(20);
        EXPECT_EQ(outcome.successes, c.successes);
        EXPECT_EQ(outcome.failures, c.failures);
        EXPECT_EQ(gold(), before + c.gained);
        EXPECT_TRUE(shop->Store().open().empty());
    }
    EXPECT_TRUE(HttpWrapper::IsProcessedOrder("o-1"));
}

TEST_F(ShopPurchaseTest, AGameStoppedBeforeItsStoreWasToldToFinishGrantsThePackOnceAcrossTheRestart) {
    loggedIn();
    startShop();
    const std::int32_t before = gold();
    scriptComplete("o-cut");
    Outcome outcome;
    startBuy(outcome);
    // The shop goes before the server's answer: its grant lands, but no one tells the store.
    shop.reset();
    ASSERT_TRUE(waitFor([&] { return HttpWrapper::IsProcessedOrder("o-cut"); }));
    frames(20);
    EXPECT_EQ(gold(), before + 400);
    const std::size_t verified = served("verify_purchase").size();
    // The next start delivers the open transaction again: let go, not granted a second time.
    startShop();
    ASSERT_TRUE(waitFor([&] { return shop->Store().open().empty(); }));
    frames(20);
    EXPECT_EQ(gold(), before + 400);
    EXPECT_EQ(served("verify_purchase").size(), verified);
}

}  // namespace shop_purchase_test
}  // namespace m3
