/*
 * Runs purchases through the whole chain: a scripted payment store, the game's pay channel and
 * wrapper, and a server that checks receipts. Both sides get the same catalogue, and receipts are
 * signed with the key from the server's data folder. A payment goes from the wrapper through the
 * channel to the store, its receipt goes to the server as verify_purchase, and the answer leads to
 * the grant and to the end of the store's transaction. Tests log in first, then start the shop,
 * and may restart the game in between. They judge the result by the gold, the verify requests
 * served and the transactions still open.
 */
#include "tools/m3server/StoreReceipt.h"
#include "tools/m3server/tests/ServicesClientKit.h"

#include "sdk/shop/IAP.h"
#include "sdk/shop/IAPPayChannel.h"
#include "sdk/shop/PaymentStore.h"

#include "net/api/HttpWrapper.h"

#include "platform/sdk/StoreHandlerSdk.h"
#include "platform/storage/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace m3 {
namespace purchase_server_test {

using shop::PaymentStore;

// The catalogue both sides sell: the server reads it from its folder, the game from its built-in
// channel file.
const nlohmann::json kProducts = nlohmann::json::parse(R"([
  {"name": "gold_200", "type": "in_shop", "identifier": "com.m3.gold200", "content": "Gold=200",
   "price": 0.99, "price_tag": "$", "price_cn": 6, "price_tag_cn": "¥", "first_multiple": 2},
  {"name": "gold_300", "type": "in_shop", "identifier": "com.m3.gold300", "content": "Gold=300",
   "price": 19.99, "price_tag": "$", "price_cn": 128, "price_tag_cn": "¥", "first_multiple": 3},
  {"name": "daily_1", "type": "special_offer", "identifier": "com.m3.offer", "content": "Gold=50",
   "price": 1.99, "price_tag": "$", "price_cn": 12, "price_tag_cn": "¥", "first_multiple": 0},
  {"name": "vip", "type": "vip", "identifier": "com.m3.vip", "content": "Gold=1000",
   "price": 4.99, "price_tag": "$", "price_cn": 30, "price_tag_cn": "¥", "first_multiple": 0}
])");

class PurchaseServerTest : public test::ServicesClientTest {
protected:
    PurchaseServerTest() {
        // Written in the constructor, which gtest runs before SetUp. The stream is a temporary, so
        // the file is closed and complete at the end of this statement.
        std::ofstream(dataDir() / "shop.json") << nlohmann::json{{"info", kProducts}}.dump();
        // Read from the same data folder as the server's, so receipts made with it pass the
        // server's check.
        storeKey = StoreReceipt::KeyOf(dataDir()).value();
        MessageDispatcher::AddListener(
            "PURCHASE_SUCCESS",
            MessageHandler::Keyed(this, "PURCHASE_SUCCESS", [this](const IMessage&) { ++successes; }));
    }
    // Runs before the members and the base are destroyed, so the wrapper is not left pointing at a
    // channel that is gone.
    ~PurchaseServerTest() override { dropShop(); }

    // Stays the same across restarts, which is how a new PaymentStore finds the transactions an
    // earlier one left open.
    std::filesystem::path storeFolder() const { return temp.path() / "store"; }
    // The game's purchase service, as made at start.
    void startShop() {
        std::filesystem::create_directories(storeFolder());
        store.emplace(storeFolder());
        iap = &kit.scene().createRoot("IAP" + std::to_string(++shops)).addComponent<shop::IAP>();
        // A stub that sends nothing: the catalogue comes from the reader passed below instead.
        iap->SetSender([](std::shared_ptr<shop::RequestData>, shop::NetworkResponse) { return 1; });
        iap->StartCatalogue("", "Test", &storeHandler,
                            [](std::string_view name) -> std::optional<std::string> {
                                // Only this one file exists as far as the game can tell; any other
                                // name is reported as absent.
                                if (name != "ShopInfoTest") return std::nullopt;
                                return nlohmann::json{{"status", 0}, {"info", kProducts}}.dump();
                            });
        // Made last, because it works on the other three objects, and dropped first for the same
        // reason.
        channel.emplace(*iap, *store, *wrapper);
        wrapper->SetPayChannel(&*channel);
        // Loading also fills the wrapper's own catalogue, which item() and the payments look
        // things up in. A test that empties it calls this again to fill it.
        channel->LoadShopInfo();
    }
    void dropShop() {
        // The wrapper holds a plain pointer to the channel, so it has to forget it before the
        // channel is destroyed. The channel then goes before the store it uses.
        if (wrapper != nullptr) wrapper->SetPayChannel(nullptr);
        channel.reset();
        store.reset();
    }
    // The game stops (its archive written as at a quit) and starts again on its folder.
    void restart() {
        // Saving comes first, while the player still exists; the shop is dropped next, while the
        // wrapper can still be told to let go of the channel.
        player->SaveNow();
        dropShop();
        wrapper->destroy();
        client->destroy();
        player->destroy();
        frames(2);
        plat::Node& root = kit.scene().createRoot("Restarted" + std::to_string(++shops));
        // The members now point to the new objects, so helpers such as gold() read the reloaded
        // player from here on.
        player = &test::AddTestPlayer(root);
        addClient(root);
        frames(2);
        loggedIn();
        startShop();
    }
    std::string receipt(const std::string& product, const std::string& order, const std::string& key = {}) {
        // An empty key means the server's own; a test passes another one to get a receipt that the
        // server must refuse.
        return StoreReceipt::Make(key.empty() ? storeKey : key, {product, order, false});
    }
    void scriptComplete(const std::string& product, const std::string& order) {
        // Decides how the next payment for the product ends; nothing is bought until the wrapper
        // or the store is asked.
        store->script(product, {PaymentStore::Outcome::Complete, order, receipt(product, order)});
    }
    // The result is dereferenced unchecked, so the identifier must be in the wrapper's catalogue.
    // A test that buys an unlisted product adds it there first.
    const ShopInfo& item(const std::string& identifier) { return *wrapper->FindShopInfo(identifier); }
    // One purchase, as far as its answer or its failure came back.
    struct Outcome {
        int successes = 0;
        // A list rather than one code, so a failure reported twice would show. A receipt the
        // server refuses calls neither callback and leaves the whole Outcome empty.
        std::vector<std::int32_t> failures;
    };
    Outcome buy(const std::string& identifier) {
        Outcome outcome;
        const std::uint64_t since = mark();
        const std::size_t verifies = served("verify_purchase", since).size();
        wrapper->StartPay(
            11, item(identifier), [&outcome](const PayOrderResult&) { ++outcome.successes; },
            [&outcome](std::int32_t code) { outcome.failures.push_back(code); }, false);
        // Until its answer is handled: a grant, a failure, or a refusal that lets the transaction go.
        waitFor([&] {
            // A refusal calls no callback, so it is recognised by a served check and no open
            // transaction. The open list alone would not do: it is also empty before the payment
            // has begun. If the wait runs out, the caller just sees an empty Outcome.
            return outcome.successes > 0 || !outcome.failures.empty() ||
                   (served("verify_purchase", since).size() > verifies && store->open().empty());
        });
        // Leaves time for a second callback or grant that should not come.
        frames(20);
        return outcome;
    }
    std::int32_t gold() { return player->GetUserData().Gold; }
    // Counts over the whole test, so callers compare it with a value taken earlier.
    std::size_t verifies() const { return served("verify_purchase").size(); }

    std::string storeKey;
    // A member because the IAP component is given its address and must be able to use it for as
    // long as the shop runs.
    plat::sdk::StoreHandlerSdk storeHandler;
    // Optional, so that a restart can destroy the store and build it again on the same folder.
    std::optional<PaymentStore> store;
    // Owned by its scene node; each start of the shop makes a new one and moves this pointer.
    shop::IAP* iap = nullptr;
    std::optional<shop::IAPPayChannel> channel;
    int shops = 0;
    // Counts PURCHASE_SUCCESS messages over the whole test, separately from the callbacks that an
    // Outcome counts.
    int successes = 0;
};

TEST_F(PurchaseServerTest, ACompletedPurchaseIsVerifiedGrantedOnceAndItsTransactionFinished) {
    loggedIn();
    startShop();
    struct Case {
        const char* product;
        const char* order;
        std::int32_t gained;  // the first-purchase bonus as two boxes, then the award once
    };
    // The multiple applies to the first purchase of each product, not of the player: 200 x 2 = 400
    // and then 200, 300 x 3 = 900 and then 300.
    const Case cases[] = {{"com.m3.gold200", "o-1", 400},
                          {"com.m3.gold200", "o-2", 200},
                          {"com.m3.gold300", "o-3", 900},
                          {"com.m3.gold300", "o-4", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const std::int32_t before = gold();
        scriptComplete(c.product, c.order);
        EXPECT_EQ(buy(c.product).successes, 1);
        EXPECT_EQ(gold(), before + c.gained);
        EXPECT_TRUE(HttpWrapper::IsProcessedOrder(c.order));
        EXPECT_TRUE(store->open().empty());
        EXPECT_EQ(served("verify_purchase").back().Request["receipt"], receipt(c.product, c.order));
    }
    EXPECT_EQ(successes, 4);
    EXPECT_TRUE(wrapper->HasPurchased("com.m3.gold200"));
    // Two purchases at 0.99 and two at 19.99 make 41.96. The dollar price counts, and the
    // first-purchase bonus adds nothing to it.
    EXPECT_FLOAT_EQ(player->GetTotalPaid(), 0.99F * 2 + 19.99F * 2);
    EXPECT_TRUE(player->GetUserData().HasCharged);
    // Each grant's id reached the award sync.
    ASSERT_TRUE(waitFor([&] { return served("sync_award_payback").size() >= 5; }));
    // The same order delivered again later: finished, nothing granted, nothing asked.
    const std::int32_t before = gold();
    const std::size_t asked = verifies();
    wrapper->OnLatePurchase(
        {"com.m3.gold200", "Gold=200", "o-1", receipt("com.m3.gold200", "o-1"), false, true});
    frames(20);
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(verifies(), asked);
}

TEST_F(PurchaseServerTest, ASpecialOfferRunsThePackHooksAndIsGranted) {
    loggedIn();
    startShop();
    // The offer began 60 seconds ago and ends a day from now, so it is running when the list is
    // loaded. Its level entry names daily_1, the catalogue name of the product com.m3.offer.
    Json daily = {{"event_id", 49},
                  {"cycling", 1},
                  {"start_ts", clientNow - 60},
                  {"end_ts", clientNow + 86400},
                  {"limit_level", 0}};
    daily["config"] = {{"duration_time", 3600}, {"levels", {{"1", {{"name", "daily_1"}}}}}};
    wrapper->LoadActivityList(ActivityDataConverter::ReadList(Json::array({daily})), true);
    ASSERT_TRUE(wrapper->DailyLimitPack);
    int completes = 0;
    MessageDispatcher::AddListener("DAILY_LIMIT_PACK_PURCHASE_COMPLETE",
                                   MessageHandler::Keyed(this, "DAILY_LIMIT_PACK_PURCHASE_COMPLETE",
                                                         [&completes](const IMessage&) { ++completes; }));
    const std::int32_t before = gold();
    scriptComplete("com.m3.offer", "o-offer");
    EXPECT_EQ(buy("com.m3.offer").successes, 1);
    // The product's first_multiple is 0, which gives the content once with no bonus, even on a
    // first purchase.
    EXPECT_EQ(gold(), before + 50);
    EXPECT_EQ(completes, 1);
    // Progress is kept by catalogue name, not by store identifier.
    EXPECT_EQ(player->GetDailyLimitPackProgress(), std::vector<std::string>{"daily_1"});
    EXPECT_TRUE(wrapper->GetDailyLimitPackConfigItems().empty());  // bought: off the offer
}

TEST_F(PurchaseServerTest, TheReceiptCommandSignsWithTheKeyTheRunningServerChecks) {
    loggedIn();
    startShop();
    // Runs the server program's receipt command, collects its standard output in out and returns
    // its exit code. The result is -1 when the program could not be started or did not exit
    // normally. Error output is discarded, so out holds nothing but the receipt.
    const auto run = [&](const std::string& args, std::string& out) {
        const std::string command = std::string(M3SERVER_PATH) + " receipt " + args + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        // Cleared on each run because the callers reuse one string.
        out.clear();
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        const int status = pipe != nullptr ? ::pclose(pipe) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    ASSERT_EQ(run("--data '" + dataDir().string() + "' --product com.m3.gold200 --order o-cmd", out), 0);
    ASSERT_FALSE(out.empty());
    // Removes the newline after the receipt, which is not part of it. The check above matters,
    // since pop_back on an empty string is undefined.
    out.pop_back();
    const std::int32_t before = gold();
    // Uses the command's own output instead of receipt(), so the purchase succeeds only if both
    // sides use the same key.
    store->script("com.m3.gold200", {PaymentStore::Outcome::Complete, "o-cmd", out});
    EXPECT_EQ(buy("com.m3.gold200").successes, 1);
    EXPECT_EQ(gold(), before + 400);
    struct stat info {};
    ASSERT_EQ(::stat((dataDir() / "store.key").c_str(), &info), 0);
    // The mask leaves the permission bits without the file type: the key may be read and written
    // by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    // Without --order a fresh one; --test marks it.
    ASSERT_EQ(run("--data '" + dataDir().string() + "' --product com.m3.gold200 --test", out), 0);
    EXPECT_NE(out.find(":1:"), std::string::npos);
    // In turn: no data folder, a folder that does not exist, a product with a colon, which is also
    // the receipt's separator, an --order without its value, and a repeated --test. Each must end
    // with code 2.
    for (const char* bad : {"--product p", "--data /nonexistent-dir --product p", "--data . --product a:b",
                            "--data . --product p --order", "--data . --product p --test --test"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad, out), 2);
    }
    // A product the server's catalogue does not sell: status 3, nothing granted.
    std::vector<ShopInfo> infos = wrapper->ShopInfos;
    // Added to the game's list only, so that item() finds it; the server's shop.json does not have
    // it. The receipt is correctly signed, which leaves the catalogue as the reason for status 3.
    infos.push_back({"com.m3.unsold", "in_shop", "unsold"});
    wrapper->SetShopInfos(std::move(infos));
    scriptComplete("com.m3.unsold", "o-unsold");
    const std::int32_t unsold = gold();
    EXPECT_EQ(buy("com.m3.unsold").successes, 0);
    EXPECT_EQ(served("verify_purchase").back().Status, 3);
    EXPECT_EQ(gold(), unsold);
}

TEST_F(PurchaseServerTest, CancelledFailedAndBadReceiptsGrantNothing) {
    loggedIn();
    startShop();
    // Puts the order on the server under another player beforehand, so that a correctly signed
    // receipt for it is still refused.
    ASSERT_TRUE(server->Services().KeepPurchase(
        {"o-theirs", "another-player", "com.m3.gold200", "Gold=400", "ap-x", false}));
    struct Case {
        const char* name;
        PaymentStore::Script script;
        std::vector<std::int32_t> failures;
        std::optional<std::int32_t> status;  // the server's answer; none: not asked
    };
    const std::string otherKey(64, 'a');
    // Cancelling reports code 1 and a failure reports the scripted 7, both without asking the
    // server. Status 2 covers a wrong key, a receipt for a different product and text that is no
    // receipt; status 4 is an order already held by someone else.
    const Case cases[] = {
        {"cancelled", {PaymentStore::Outcome::Cancel}, {1}, std::nullopt},
        {"failed", {PaymentStore::Outcome::Fail, "", "", false, 7}, {7}, std::nullopt},
        {"forged",
         {PaymentStore::Outcome::Complete, "o-f", receipt("com.m3.gold200", "o-f", otherKey)},
         {},
         2},
        {"of another product",
         {PaymentStore::Outcome::Complete, "o-p", receipt("com.m3.gold300", "o-p")},
         {},
         2},
        {"another player's",
         {PaymentStore::Outcome::Complete, "o-theirs", receipt("com.m3.gold200", "o-theirs")},
         {},
         4},
        {"not a receipt", {PaymentStore::Outcome::Complete, "o-n", "garbage"}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t before = gold();
        const std::size_t asked = verifies();
        store->script("com.m3.gold200", c.script);
        // All cases buy the same product, so a receipt for gold_300 cannot match what was bought.
        const Outcome outcome = buy("com.m3.gold200");
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.failures, c.failures);
        EXPECT_EQ(gold(), before);
        if (c.status) {
            ASSERT_EQ(verifies(), asked + 1);
            EXPECT_EQ(served("verify_purchase").back().Status, c.status);
            EXPECT_TRUE(store->open().empty());  // refused for good: let go
        } else {
            EXPECT_EQ(verifies(), asked);
        }
    }
    // None of the refused attempts counts as a purchase, so the first-purchase bonus is still to
    // be had.
    EXPECT_FALSE(wrapper->HasPurchased("com.m3.gold200"));
    EXPECT_EQ(successes, 0);
}

TEST_F(PurchaseServerTest, ACompletionBeforeTheCatalogueWaitsAndIsGrantedOnceItIsReady) {
    loggedIn();
    startShop();
    // Emptying the list puts the game in the state before its catalogue has loaded.
    wrapper->SetShopInfos({});
    const std::int32_t before = gold();
    // The same order is delivered twice and must be held once. Its content is left empty, so the
    // 400 granted later cannot come from the completion itself.
    wrapper->OnLatePurchase({"com.m3.gold200", "", "o-w", receipt("com.m3.gold200", "o-w"), false, true});
    wrapper->OnLatePurchase({"com.m3.gold200", "", "o-w", receipt("com.m3.gold200", "o-w"), false, true});
    frames(20);
    EXPECT_EQ(wrapper->WaitingCompletions(), 1U);
    EXPECT_EQ(verifies(), 0U);
    channel->LoadShopInfo();
    ASSERT_TRUE(waitFor([&] { return gold() == before + 400; }));
    // A second grant for the duplicate would show up in these frames; one check and one grant must
    // remain.
    frames(20);
    EXPECT_EQ(gold(), before + 400);
    EXPECT_EQ(verifies(), 1U);
}

TEST_F(PurchaseServerTest, AGameStoppedAtAnyPointOfAPurchaseGrantsItOnceAfterItsRestart) {
    enum class Stop { AfterPayment, AfterAnswer, AfterSave };
    loggedIn();
    startShop();
    for (const Stop stop : {Stop::AfterPayment, Stop::AfterAnswer, Stop::AfterSave}) {
        SCOPED_TRACE(static_cast<int>(stop));
        const std::string order = "o-stop-" + std::to_string(static_cast<int>(stop));
        const std::int32_t before = gold();
        // Worked out per round because the bonus is due only once: the first round brings 400 and
        // the later two bring 200 each.
        const bool first = !wrapper->HasPurchased("com.m3.gold200");
        const std::int32_t gained = first ? 400 : 200;
        scriptComplete("com.m3.gold200", order);
        if (stop == Stop::AfterPayment) {
            const int port = server->Port();
            server->Stop();  // the check is never answered
            // No callbacks are passed: the purchase has to survive without the code that started
            // it.
            wrapper->StartPay(11, item("com.m3.gold200"), nullptr, nullptr, false);
            frames(100, 0.1);
            ASSERT_TRUE(server->Start(port));
        } else if (stop == Stop::AfterAnswer) {
            // Paid; the server answered and kept the order; the game stopped before it granted.
            store->purchase("com.m3.gold200", nullptr, nullptr);
            // Stands for the answer the game never handled. The award has to equal what the server
            // would have given, with two boxes on a first purchase, because the check after the
            // restart finds this order already kept.
            ASSERT_TRUE(server->Services().KeepPurchase({order, userId(), "com.m3.gold200",
                                                         first ? "Gold=200+Gold=200" : "Gold=200",
                                                         "ap-" + order, false}));
        } else {
            // Granted and saved; the store was never told to finish.
            struct KeepsTransactions : PayChannel {
                // Passes everything on to the real channel except FinishTransaction, which does
                // nothing. The gold is granted, but the store still sees an open transaction.
                PayChannel& inner;
                explicit KeepsTransactions(PayChannel& c) : inner(c) {}
                void Pay(const std::string& id, Completed done, Failed failed) override {
                    inner.Pay(id, std::move(done), std::move(failed));
                }
                std::string GetPrice(const std::string& id) override { return inner.GetPrice(id); }
                void LoadShopInfo() override { inner.LoadShopInfo(); }
                std::vector<ShopInfo> Productions() override { return inner.Productions(); }
                void FinishTransaction(const std::string&) override {}
            } keeping(*channel);
            wrapper->SetPayChannel(&keeping);
            EXPECT_EQ(buy("com.m3.gold200").successes, 1);
            // The real channel is put back before the wrapper leaves its scope, since the game
            // holds only a pointer to it.
            wrapper->SetPayChannel(&*channel);
            EXPECT_EQ(gold(), before + gained);
        }
        restart();
        // Whatever the stopping point, the restarted store must find exactly one transaction still
        // open.
        ASSERT_EQ(store->open().size(), 1U);
        const std::size_t asked = verifies();
        channel->DeliverOpenTransactions();
        ASSERT_TRUE(waitFor([&] { return store->open().empty(); }));
        frames(20);
        EXPECT_EQ(gold(), before + gained);
        // After a save the game already knows the order as processed, so it finishes the
        // transaction without asking. In the other two rounds it has to ask the server once.
        EXPECT_EQ(verifies(), asked + (stop == Stop::AfterSave ? 0U : 1U));
        EXPECT_TRUE(HttpWrapper::IsProcessedOrder(order));
        // The next start has nothing more to deliver.
        restart();
        EXPECT_TRUE(store->open().empty());
        EXPECT_EQ(gold(), before + gained);
    }
}

TEST_F(PurchaseServerTest, AVipPurchaseGrantsNothingHereAndItsDailyAwardOncePerServerDay) {
    loggedIn();
    startShop();
    const std::int32_t before = gold();
    scriptComplete("com.m3.vip", "o-vip");
    int bought = 0;
    wrapper->BuyVip([&bought](const PayOrderResult&) { ++bought; });
    ASSERT_TRUE(waitFor([&] { return bought == 1; }));
    // The catalogue lists Gold=1000 as the content of this product, yet none of it is granted on
    // purchase.
    EXPECT_EQ(gold(), before);  // the subscription grants nothing itself
    EXPECT_TRUE(player->GetUserData().IsPurchasedVIPPreviously);
    EXPECT_EQ(wrapper->VipSubscriptionOrderId(), "o-vip");
    struct Case {
        std::int64_t dayMs;
        std::int32_t status;
        std::int32_t gained;
        bool claimed;
    };
    const std::int64_t today = test::kDayOneMs + 10 * 3600 * 1000;
    // The first claim grants 100. One an hour later, on the same day, gets status 1 and no gold
    // but still counts as claimed. One 86400000 ms after the first falls on the next day and
    // grants 100 again.
    const Case cases[] = {
        {today, 0, 100, true}, {today + 3600 * 1000, 1, 0, true}, {today + 86400000, 0, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dayMs);
        setNow(c.dayMs);
        // The clock reads clientNow on each call, so the wrapper follows later changes of the
        // time.
        wrapper->SetActivityClock([this] { return clientNow; });
        const std::int32_t start = gold();
        // Optional, so that a callback with empty text can be told from no callback at all. The
        // refused second claim has to call back as well.
        std::optional<std::string> completed;
        const std::size_t claims = served("subscription").size();
        wrapper->RequestCliameVipAward([&completed](const std::string& awards) { completed = awards; });
        ASSERT_TRUE(
            waitFor([&] { return served("subscription").size() == claims + 1 && completed.has_value(); }));
        EXPECT_EQ(served("subscription").back().Status, c.status);
        EXPECT_EQ(gold(), start + c.gained);
        EXPECT_EQ(wrapper->IsClaimedVipAward(), c.claimed);
    }
    // A claim of yesterday leaves today's award claimable.
    setNow(today + 2 * 86400000);
    EXPECT_FALSE(wrapper->IsClaimedVipAward());
    // An order that is no VIP order answers neither 0 nor 1, and changes nothing.
    scriptComplete("com.m3.gold200", "o-plain");
    buy("com.m3.gold200");
    // Replaces the remembered subscription order with a genuine order for an ordinary product, so
    // the server knows the order but must not treat it as VIP.
    MemoryStore::SetValue(HttpWrapper::kVipSubscriptionKey, "o-plain");
    const std::int32_t start = gold();
    const std::size_t claims = served("subscription").size();
    wrapper->RequestCliameVipAward(nullptr);
    ASSERT_TRUE(waitFor([&] { return served("subscription").size() == claims + 1; }));
    frames(20);
    EXPECT_EQ(served("subscription").back().Status, 2);
    EXPECT_EQ(gold(), start);
    EXPECT_FALSE(wrapper->IsClaimedVipAward());
}

TEST_F(PurchaseServerTest, TheGameSwitchIsAskedOnlyAfterLogIn) {
    wrapper->Init(*client, services, server->RouterUrl());
    // Waits until the address of the request is known, so that the silence checked below can only
    // be due to the missing log-in.
    ASSERT_TRUE(waitFor([&] { return wrapper->GetProtoUrl("get_game_switch").has_value(); }));
    wrapper->RequestShopMaxLevelInfo();
    frames(50);
    EXPECT_TRUE(served("get_game_switch").empty());
    EXPECT_FALSE(wrapper->IsUpdateShopMaxLevel());
    wrapper->RequestLogin();
    ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
    // Asked again after the log-in; the test does not count on the earlier call being remembered.
    wrapper->RequestShopMaxLevelInfo();
    ASSERT_TRUE(waitFor([&] { return wrapper->IsUpdateShopMaxLevel(); }));
}

}  // namespace purchase_server_test
}  // namespace m3
