#include "tools/m3server/StoreReceipt.h"
#include "tools/m3server/tests/ServicesClientKit.h"

#include "pages/level/LevelStoreFront.h"
#include "pages/store/GoldStoreEntries.h"
#include "pages/store/PaySDKManager.h"
#include "sdk/shop/PaymentStore.h"
#include "shell/ShellLevelServices.h"
#include "shell/ShellShop.h"
#include "shell/ShellShopFront.h"

#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
    void scriptComplete(const std::string& order, const std::string& product = kPack) {
        shop->Store().script(product, {PaymentStore::Outcome::Complete, order,
                                       StoreReceipt::Make(storeKey, {product, order, false})});
    }
    struct Outcome {
        int successes = 0;
        std::vector<plat::sdk::PurchaseErrorCode> failures;
    };
    // A buy as the gold store's row makes it, without waiting for its answer.
    void startBuy(Outcome& outcome, const std::string& product = kPack) {
        const ShopInfo* info = wrapper->FindShopInfo(product);
        ASSERT_NE(info, nullptr);
        pay->Front()->StartPay(
            ShopFront::RECORD_IN_APP, *info,
            [&outcome](const plat::sdk::PurchaseOrder&) { ++outcome.successes; },
            [&outcome](plat::sdk::PurchaseErrorCode code) { outcome.failures.push_back(code); }, false);
    }
    std::int32_t gold() { return player->GetUserData().Gold; }
    // The identifiers the gold store lists now, in the shop's order.
    std::vector<std::string> goldStoreList() {
        std::vector<std::string> ids;
        for (const ShopInfo& info : GoldStoreEntries::GetShopTotalList(*pay->Front()))
            ids.push_back(info.identifier);
        return ids;
    }
    // The server's catalogue: the game's built-in pack and one only the server sells.
    void serverSellsMore() {
        nlohmann::json products = kProducts;
        products.push_back({{"name", "gold_1000"},
                            {"type", "in_shop"},
                            {"identifier", kServerPack},
                            {"content", "Gold=1000"},
                            {"price", 4.99},
                            {"price_tag", "$"}});
        std::ofstream(dataDir() / "shop.json") << nlohmann::json{{"info", products}}.dump();
    }
    static constexpr const char* kServerPack = "com.m3.gold1000";

    // The game stops (its archive written as at a quit) and starts again on its folder.
    void restart() {
        shop.reset();
        player->SaveNow();
        wrapper->destroy();
        client->destroy();
        player->destroy();
        frames(2);
        plat::Node& root = kit.scene().createRoot("Restarted" + std::to_string(starts));
        player = &test::AddTestPlayer(root);
        addClient(root);
        frames(2);
        loggedIn();
        startShop();
    }
    // Whether the gold store's full page has a daily-pack row of this item.
    bool dailyPackRow(const std::string& name) {
        for (const ShopItemData& row : GoldStoreEntries::GetShopItemData(*pay->Front(), 2))
            if (row.GoldStoreItemType == EGoldStoreItemType::DailyLimitPack && row.ShopInfo &&
                row.ShopInfo->name == name)
                return true;
        return false;
    }
    std::vector<std::string> dailyPackNames() {
        std::vector<std::string> names;
        for (const ShopInfo& info : pay->Front()->GetDailyLimitPackShopInfos()) names.push_back(info.name);
        return names;
    }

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

TEST_F(ShopPurchaseTest, AnEarlierRunsOpenTransactionIsCheckedOnceThePlayerHasLoggedIn) {
    {
        // An earlier run paid, and stopped before anything was told.
        std::filesystem::create_directories(temp.path() / "store");
        PaymentStore earlier(temp.path() / "store");
        earlier.script(kPack, {PaymentStore::Outcome::Complete, "o-earlier",
                               StoreReceipt::Make(storeKey, {kPack, "o-earlier", false})});
        earlier.purchase(kPack, {}, {});
    }
    const std::int32_t before = gold();
    // As at game start: the shop starts before the log-in.
    startShop();
    frames(50);
    EXPECT_TRUE(served("verify_purchase").empty());
    EXPECT_EQ(shop->Store().open().size(), 1U);
    loggedIn();
    ASSERT_TRUE(waitFor([&] { return shop->Store().open().empty(); }));
    frames(20);
    EXPECT_EQ(gold(), before + 400);
    EXPECT_EQ(served("verify_purchase").size(), 1U);
    EXPECT_TRUE(HttpWrapper::IsProcessedOrder("o-earlier"));
}

TEST_F(ShopPurchaseTest, ASecondBuyOfAPackTheStoreHasNotAnsweredFailsAtOnceAndTheFirstIsGrantedOnce) {
    loggedIn();
    startShop();
    const std::int32_t before = gold();
    shop->Store().script(kPack, {PaymentStore::Outcome::Silent});
    Outcome first, second;
    startBuy(first);
    startBuy(second);
    EXPECT_EQ(second.failures, std::vector{plat::sdk::PurchaseErrorCode::HasUnfinishedPurchasing});
    EXPECT_EQ(second.successes, 0);
    EXPECT_EQ(shop->Store().heldCount(), 1U);
    // The store answers the first one later: granted once, to its caller.
    ASSERT_TRUE(shop->Store().answerHeld(kPack, {PaymentStore::Outcome::Complete, "o-held",
                                                 StoreReceipt::Make(storeKey, {kPack, "o-held", false})}));
    ASSERT_TRUE(waitFor([&] { return first.successes == 1; }));
    frames(20);
    EXPECT_TRUE(first.failures.empty());
    EXPECT_EQ(second.successes, 0);
    EXPECT_EQ(gold(), before + 400);
    // Answered, the pack can be bought again.
    scriptComplete("o-next");
    Outcome third;
    startBuy(third);
    ASSERT_TRUE(waitFor([&] { return third.successes == 1; }));
    EXPECT_EQ(gold(), before + 600);
}

TEST_F(ShopPurchaseTest, ABoughtTreasureStepMovesTheChainOnOncePerOrderWithoutItsPage) {
    loggedIn();
    startShop();
    CustomTimer countdowns(kit.runner.clock(), kit.platform().prefs());
    wrapper->SetCountdowns(&countdowns);
    countdowns.SetTimerListener(HttpWrapper::kEndlessTreasureCountdown, 3'600);
    auto treasure = std::make_shared<Activity_EndlessTreasure>();
    treasure->cycling = 1;
    treasure->config.resize(5);
    for (EndlessTreasureData& step : treasure->config) step.iap_name = "gold_200";
    wrapper->EndlessTreasureActivityInfo = treasure;
    player->GetEndlessTreasureActivityData(1);
    ASSERT_EQ(wrapper->GetEndlessTreasureActivityTimeState(), HttpWrapper::ELadderState::Countdown);
    struct Case {
        const char* name;
        const char* order;
        bool stepBeingBought;  // the treasure page stored the item as its step's
        std::int32_t progress;
    };
    const Case cases[] = {
        {"a step bought with no page open", "o-t1", true, 1},
        {"the same order delivered again", "o-t1", true, 1},
        {"the item bought elsewhere", "o-t2", false, 1},
        {"the next step", "o-t3", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetEndlessTreasureCurrentIapId(c.stepBeingBought ? "gold_200" : "");
        scriptComplete(c.order);
        Outcome outcome;
        startBuy(outcome);
        waitFor([&] { return outcome.successes > 0 || shop->Store().open().empty(); });
        frames(20);
        EXPECT_EQ(player->GetEndlessTreasureProgress(), c.progress);
    }
    wrapper->SetCountdowns(nullptr);
}

TEST_F(ShopPurchaseTest, PacksBoughtStayBoughtAcrossARestartSoTheirRowsAreGone) {
    // The development server's sample events sell "bundle_pack_2" as a daily pack and
    // "activity_3" as the novice pack.
    nlohmann::json products = kProducts;
    products.push_back({{"name", "bundle_pack_2"},
                        {"type", "in_shop"},
                        {"identifier", "com.m3.daily"},
                        {"content", "Gold=600+Prop_1=2"},
                        {"price", 5.99},
                        {"price_tag", "$"}});
    products.push_back({{"name", "activity_3"},
                        {"type", "activity_3"},
                        {"identifier", "com.m3.novice"},
                        {"content", "Gold=150"},
                        {"price", 0.99},
                        {"price_tag", "$"}});
    std::ofstream(dataDir() / "shop.json") << nlohmann::json{{"info", products}}.dump();
    loggedIn();
    startShop();
    const auto packsOnSale = [&] {
        const std::vector<std::string> daily = dailyPackNames();
        return std::find(daily.begin(), daily.end(), "bundle_pack_2") != daily.end() &&
               pay->Front()->GetNoobLimitPackShopInfo().has_value();
    };
    ASSERT_TRUE(waitFor(packsOnSale, 0.05));
    EXPECT_TRUE(dailyPackRow("bundle_pack_2"));
    EXPECT_TRUE(wrapper->PurchasedShopList().empty());
    const std::int32_t before = gold();
    for (const char* product : {"com.m3.daily", "com.m3.novice"}) {
        SCOPED_TRACE(product);
        scriptComplete(std::string("o-") + product, product);
        Outcome outcome;
        startBuy(outcome, product);
        ASSERT_TRUE(waitFor([&] { return outcome.successes == 1; }));
    }
    EXPECT_EQ(gold(), before + 750);
    restart();
    ASSERT_TRUE(waitFor(
        [&] { return wrapper->FindShopInfo("com.m3.daily") != nullptr && wrapper->DailyLimitPack; }, 0.05));
    frames(20);
    // The server's list of what this player bought came back with the log-in.
    std::vector<std::string> bought = wrapper->PurchasedShopList();
    std::sort(bought.begin(), bought.end());
    EXPECT_EQ(bought, (std::vector<std::string>{"com.m3.daily", "com.m3.novice"}));
    const std::vector<std::string> daily = dailyPackNames();
    EXPECT_EQ(std::find(daily.begin(), daily.end(), "bundle_pack_2"), daily.end());
    EXPECT_FALSE(dailyPackRow("bundle_pack_2"));
    EXPECT_FALSE(pay->Front()->GetNoobLimitPackShopInfo().has_value());
    EXPECT_EQ(gold(), before + 750);
}

TEST_F(ShopPurchaseTest, TwoPacksBoughtAtOnceAreEachAnsweredToTheirOwnCaller) {
    serverSellsMore();
    loggedIn();
    startShop();
    ASSERT_TRUE(waitFor([&] { return wrapper->FindShopInfo(kServerPack) != nullptr; }, 0.5, 200));
    const std::int32_t before = gold();
    shop->Store().script(kPack, {PaymentStore::Outcome::Silent});
    shop->Store().script(kServerPack, {PaymentStore::Outcome::Silent});
    Outcome small, large;
    startBuy(small, kPack);
    startBuy(large, kServerPack);
    // Answered the other way round: each answer reaches the purchase it belongs to.
    ASSERT_TRUE(shop->Store().answerHeld(kServerPack, {PaymentStore::Outcome::Fail, {}, {}, false, 6}));
    ASSERT_TRUE(shop->Store().answerHeld(kPack, {PaymentStore::Outcome::Complete, "o-small",
                                                 StoreReceipt::Make(storeKey, {kPack, "o-small", false})}));
    ASSERT_TRUE(waitFor([&] { return small.successes == 1; }));
    frames(20);
    EXPECT_TRUE(small.failures.empty());
    EXPECT_EQ(large.successes, 0);
    EXPECT_EQ(large.failures, std::vector{plat::sdk::PurchaseErrorCode::SDKPayError});
    EXPECT_EQ(gold(), before + 400);
}

TEST_F(ShopPurchaseTest, WithoutAPayChannelABuyFailsAtOnce) {
    loggedIn();
    startShop();
    wrapper->SetPayChannel(nullptr);
    Outcome outcome;
    startBuy(outcome);
    EXPECT_EQ(outcome.failures, std::vector{plat::sdk::PurchaseErrorCode::Unknown});  // before any frame
    EXPECT_EQ(outcome.successes, 0);
}

TEST_F(ShopPurchaseTest, TheLevelPagesReachTheGoldStoreOnlyWhileTheShopSellsSomething) {
    ShellLevelServices levels;
    EXPECT_FALSE(LevelStoreFront::Current().HasGoldStore());  // no shop yet
    loggedIn();
    startShop();
    EXPECT_TRUE(LevelStoreFront::Current().HasGoldStore());
    shop->Stop();
    EXPECT_FALSE(LevelStoreFront::Current().HasGoldStore());
}

TEST_F(ShopPurchaseTest, TheGoldStoreSellsTheServersCatalogueOnceTheRouterHasGivenItsAddress) {
    serverSellsMore();
    // As at game start: the shop starts before the router has answered.
    startShop();
    EXPECT_EQ(goldStoreList(), std::vector<std::string>{kPack});
    loggedIn();
    // The catalogue's next try after its failed first one goes to the router's address.
    ASSERT_TRUE(waitFor([&] { return goldStoreList().size() == 2; }, 0.5, 200));
    EXPECT_EQ(goldStoreList(), (std::vector<std::string>{kPack, kServerPack}));
    EXPECT_EQ(served("get_shop_info").size(), 1U);
    EXPECT_EQ(pay->GetPrice(kServerPack), "$ 4.99");
}

TEST_F(ShopPurchaseTest, WhileTheShopServiceIsSilentTheGoldStoreSellsTheBuiltInCatalogue) {
    serverSellsMore();
    server->SetFault("get_shop_info", {.Delay = std::chrono::seconds(120)});
    loggedIn();
    startShop();
    // Past the catalogue's three tries of 10 s and into its next round.
    frames(90, 0.5);
    EXPECT_EQ(goldStoreList(), std::vector<std::string>{kPack});
    EXPECT_TRUE(served("get_shop_info").empty());
    server->ClearFaults();
    server->Stop();  // cuts the held answers short
}

}  // namespace shop_purchase_test
}  // namespace m3
