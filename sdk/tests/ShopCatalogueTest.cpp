// The product catalogue over a scripted shop channel: when it asks, what it keeps, where lookups
// come from before the service answers, and the price texts.

#include "sdk/shop/GZip.h"
#include "sdk/shop/IAP.h"
#include "sdk/shop/IAPPayChannel.h"
#include "sdk/shop/ProductionInfo.h"

#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/StoreHandlerSdk.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shop_catalogue_test {

using namespace m3;
using namespace m3::shop;

// Builds one catalogue entry carrying both price columns. The tags are fixed at "$" and "¥", which
// is why the price tests below expect texts such as "$ 4.99". A braced list of pairs that each
// start with a string becomes a JSON object.
nlohmann::json product(const std::string& id, double usd, double cny, const std::string& title = "") {
    return {{"identifier", id}, {"price", usd},        {"price_tag", "$"},
            {"price_cn", cny},  {"price_tag_cn", "¥"}, {"title", title}};
}

// Gives the text form of a good service answer. The stored copy and the built-in catalogues are
// read from this same shape, so one helper serves both.
std::string catalogueText(std::vector<nlohmann::json> products) {
    return nlohmann::json{{"status", 0}, {"info", std::move(products)}}.dump();
}

// Runs the JSON through the production parser, so scripted answers follow the same reading rules
// as real ones. With nullopt the "info" key is left out altogether, which is a different case from
// an empty list.
std::unique_ptr<GetShopInfoReceiveData> reply(std::int32_t status,
                                              std::optional<std::vector<nlohmann::json>> info) {
    nlohmann::json json = {{"status", status}};
    if (info) json["info"] = *info;
    auto parsed = GetShopInfoReceiveData::Parse(json);
    // Ownership passes from the base pointer to the derived one without a second owner. The cast
    // is unchecked, so it holds only while Parse builds a GetShopInfoReceiveData.
    return std::unique_ptr<GetShopInfoReceiveData>(static_cast<GetShopInfoReceiveData*>(parsed.release()));
}

// Keeps one entry per notification, so a test can check both the list's size and how often it was
// announced. An empty vector means the callback never ran.
struct ListReady : IIAPCallback {
    void ProductionListReady(const std::vector<ProductionInfo>& list) override {
        sizes.push_back(list.size());
    }
    std::vector<std::size_t> sizes;
};

// The fixture's sender only queues requests and their callbacks. Nothing is answered until a test
// calls answer(), which lets it look at the catalogue before, between and after answers.
class ShopCatalogueTest : public ::testing::Test {
protected:
    ShopCatalogueTest() {
        iap = &runner.platform().scenes().activeScene().createRoot("IAP").addComponent<IAP>();
        // The sender must be in place before start(), because StartCatalogue sends its first
        // request at once. Its return value numbers the requests 1, 2 and so on.
        iap->SetSender([this](std::shared_ptr<RequestData> data, NetworkResponse response) {
            sent.push_back(std::move(data));
            pending.push_back(std::move(response));
            return static_cast<std::int32_t>(sent.size());
        });
        iap->SetPurchaseCallback(&ready);
    }
    void start(std::string channel = "GooglePlay") {
        // The lookup reads the resources map when it is called, so a test may fill the map after
        // the fixture is built. A missing name gives nullopt, which stays distinct from a resource
        // with empty text.
        iap->StartCatalogue("https://shop.invalid/get_shop_info", channel, &store,
                            [this](std::string_view name) -> std::optional<std::string> {
                                const auto found = resources.find(std::string(name));
                                if (found == resources.end()) return std::nullopt;
                                return found->second;
                            });
    }
    void answer(const ResponseData& data) {
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_FALSE(pending.empty());
        // The callback is moved out and erased before it runs, so that a new request sent from
        // inside it can join the queue undisturbed. The oldest callback is paired with the newest
        // request, so keep one request outstanding at a time.
        NetworkResponse response = std::move(pending.front());
        pending.erase(pending.begin());
        response(data, *sent.back());
    }
    // Drives the countdown directly, one call per second of game time, without running frames.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) iap->productionAspect.UpdateBySec();
    }
    plat::Prefs& prefs() { return runner.platform().prefs(); }

    plat::HeadlessRunner runner;
    plat::sdk::StoreHandlerSdk store;
    std::map<std::string, std::string> resources;
    IAP* iap = nullptr;
    ListReady ready;
    std::vector<std::shared_ptr<RequestData>> sent;
    std::vector<NetworkResponse> pending;
};

TEST_F(ShopCatalogueTest, TheFirstRequestGoesOutOnStartAndAFailureAsksAgainThirtyOneTicksLater) {
    start();
    ASSERT_EQ(sent.size(), 1U);
    const auto* request = dynamic_cast<const GetShopInfoSendData*>(sent[0].get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->api_version, 1);
    answer(ResponseData(NetworkErrorCodes::TIME_OUT));
    // The boundary is checked from both sides: 30 ticks after the failure nothing new has gone
    // out, and the 31st sends the second request.
    ticks(30);
    EXPECT_EQ(sent.size(), 1U);
    ticks(1);
    EXPECT_EQ(sent.size(), 2U);
    answer(*reply(0, std::vector{product("a", 1, 6)}));
    EXPECT_EQ(ready.sizes, std::vector<std::size_t>{1});
    // A usable list ends the asking: a hundred further ticks, over three times the retry delay,
    // send nothing.
    ticks(100);
    EXPECT_EQ(sent.size(), 2U);
}

TEST_F(ShopCatalogueTest, TheUnitTicksOncePerSecondOfFrameTime) {
    start();
    answer(ResponseData(NetworkErrorCodes::TIME_OUT));
    // Frames of a quarter second: 30 s of them leave the countdown one tick short.
    runner.advance(118, 0.25);
    EXPECT_EQ(sent.size(), 1U);
    // Eight more frames bring the total to 126 × 0.25 = 31.5 s, past the tick that asks again. A
    // quarter is exact in binary, so no rounding error builds up over the frames.
    runner.advance(8, 0.25);
    EXPECT_EQ(sent.size(), 2U);
}

// Status 0 counts as an answer even when it carries no list, so the retry stops. With no list
// there is nothing to store and nothing to announce.
TEST_F(ShopCatalogueTest, AGoodAnswerWithoutAListIsNeitherKeptNorAskedAgain) {
    start();
    answer(*reply(0, std::nullopt));
    ticks(200);
    EXPECT_EQ(sent.size(), 1U);
    EXPECT_FALSE(iap->productionAspect.HasProductionData());
    EXPECT_FALSE(prefs().hasKey(IAPProductionAspect::TMP_PRODUCTION_KEY));
    EXPECT_TRUE(ready.sizes.empty());
}

TEST_F(ShopCatalogueTest, AGoodListIsStoredAndReadAtTheNextStartBeforeTheServiceAnswers) {
    start();
    answer(*reply(0, std::vector{product("gold_1", 0.99, 6), product("gold_2", 4.99, 30)}));
    ASSERT_TRUE(prefs().hasKey(IAPProductionAspect::TMP_PRODUCTION_KEY));
    // The next run: a fresh catalogue over the same store.
    IAP& next = runner.platform().scenes().activeScene().createRoot("IAP2").addComponent<IAP>();
    // This sender never answers, so whatever the second catalogue returns was there before any
    // service reply.
    next.SetSender([](std::shared_ptr<RequestData>, NetworkResponse) { return 1; });
    // The built-in catalogue holds one product and the stored copy two, so the size checked below
    // tells which of them was read.
    resources["ShopInfoGooglePlay"] = catalogueText({product("builtin", 1, 1)});
    next.StartCatalogue("https://shop.invalid/get_shop_info", "GooglePlay", &store,
                        [this](std::string_view name) -> std::optional<std::string> {
                            const auto found = resources.find(std::string(name));
                            return found == resources.end() ? std::nullopt : std::optional(found->second);
                        });
    ASSERT_EQ(next.GetProductions().size(), 2U);
    EXPECT_EQ(next.GetProductions()[1].identifier, "gold_2");
    EXPECT_EQ(next.GetProductionPrice("gold_2", PriceTypes::USD), "$ 4.99");
}

// The order is the stored copy, then the channel's resource, then the default for the store's
// kind. Damaged or blank stored text is passed over like a missing copy, and an empty channel
// resource also gives way to the default.
TEST_F(ShopCatalogueTest, WithoutAServiceListLookupsFallBackInOrder) {
    struct Case {
        const char* name;
        // With nullopt the key is not written at all, unlike the blank text of another case.
        std::optional<std::string> stored;
        std::map<std::string, std::string> resources;
        plat::sdk::StoreKind store;
        std::vector<std::string> ids;
    };
    // Each text holds a single product named after its source, so the identifiers that come back
    // show where the list was read from.
    const std::string channelText = catalogueText({product("channel", 1, 1)});
    const std::string gpText = catalogueText({product("gp", 1, 1)});
    const std::string amazonText = catalogueText({product("amazon", 1, 1)});
    const std::vector<Case> cases = {
        {"the stored copy",
         catalogueText({product("stored", 1, 1)}),
         {{"ShopInfoGooglePlay", channelText}},
         plat::sdk::StoreKind::GooglePlay,
         {"stored"}},
        {"a damaged copy gives the channel's catalogue",
         "{\"info\": [1, 2",
         {{"ShopInfoGooglePlay", channelText}},
         plat::sdk::StoreKind::GooglePlay,
         {"channel"}},
        {"a blank copy gives the channel's catalogue",
         "   ",
         {{"ShopInfoGooglePlay", channelText}},
         plat::sdk::StoreKind::GooglePlay,
         {"channel"}},
        {"no channel catalogue gives the store's default",
         std::nullopt,
         {{"IAPConfig/defaultProductionData_gp", gpText},
          {"IAPConfig/defaultProductionData_amazon", amazonText}},
         plat::sdk::StoreKind::Amazon,
         {"amazon"}},
        {"an empty channel catalogue gives the store's default",
         std::nullopt,
         {{"ShopInfoGooglePlay", ""}, {"IAPConfig/defaultProductionData_gp", gpText}},
         plat::sdk::StoreKind::GooglePlay,
         {"gp"}},
        {"a damaged built-in catalogue gives nothing",
         std::nullopt,
         {{"ShopInfoGooglePlay", "not json"}},
         plat::sdk::StoreKind::GooglePlay,
         {}},
        {"no catalogue at all gives nothing", std::nullopt, {}, plat::sdk::StoreKind::GooglePlay, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own runner and with it its own prefs, so a copy stored for one case
        // cannot answer for the next.
        plat::HeadlessRunner fresh;
        if (c.stored) fresh.platform().prefs().setString(IAPProductionAspect::TMP_PRODUCTION_KEY, *c.stored);
        plat::sdk::StoreHandlerSdk handler;
        handler.setKind(c.store);
        IAP& catalogue = fresh.platform().scenes().activeScene().createRoot("IAP").addComponent<IAP>();
        catalogue.SetSender([](std::shared_ptr<RequestData>, NetworkResponse) { return 1; });
        const std::map<std::string, std::string> texts = c.resources;
        catalogue.StartCatalogue("https://shop.invalid/x", "GooglePlay", &handler,
                                 [texts](std::string_view name) -> std::optional<std::string> {
                                     const auto found = texts.find(std::string(name));
                                     return found == texts.end() ? std::nullopt
                                                                 : std::optional(found->second);
                                 });
        std::vector<std::string> ids;
        for (const ProductionInfo& p : catalogue.GetProductions()) ids.push_back(p.identifier);
        EXPECT_EQ(ids, c.ids);
    }
}

// Both lookups take the first match: the text shows 1.00 and not 9.00, and the raw yuan price is 6
// and not 60.
TEST_F(ShopCatalogueTest, ARepeatedIdentifierFindsTheFirstProduct) {
    start();
    answer(*reply(0, std::vector{product("dup", 1, 6), product("dup", 9, 60)}));
    EXPECT_EQ(iap->GetProductionPrice("dup", PriceTypes::USD), "$ 1.00");
    EXPECT_DOUBLE_EQ(iap->GetProductionServerPrice("dup", PriceTypes::CNY), 6.0);
}

TEST_F(ShopCatalogueTest, PriceTextsComeFromTheStoreElseFromTheCatalogue) {
    start();
    answer(*reply(0, std::vector{product("gold", 1234.5, 8888), product("pack", 0.99, 6)}));
    // The store's text is already in the buyer's format and is passed on unchanged, decimal comma
    // included. Two blanks for "gold" count as having no store price.
    store.setStorePrice("pack", "€0,89");
    store.setStorePrice("gold", "  ");
    struct Case {
        const char* name;
        bool storeStarted;
        std::string id;
        // A value outside the named types reads the dollar column: "pack" then gives 0.99 and not
        // its yuan price of 6.
        PriceTypes type;
        std::optional<std::string> text;
        // The server price is the catalogue's bare number and ignores the store: "pack" still
        // gives 6 while its text is "€0,89". An unknown product or an empty id gives 0.
        double server;
    };
    const std::vector<Case> cases = {
        {"dollars", false, "gold", PriceTypes::USD, "$ 1,234.50", 1234.5},
        {"yuan", false, "gold", PriceTypes::CNY, "¥ 8,888.00", 8888},
        {"another type reads as dollars", false, "pack", static_cast<PriceTypes>(7), "$ 0.99", 0.99},
        {"the store's own price wins", true, "pack", PriceTypes::CNY, "€0,89", 6},
        {"a blank store price gives the catalogue's", true, "gold", PriceTypes::USD, "$ 1,234.50", 1234.5},
        {"a store not started is not asked", false, "pack", PriceTypes::USD, "$ 0.99", 0.99},
        {"an unknown product", false, "none", PriceTypes::USD, std::nullopt, 0},
        {"no id", false, "", PriceTypes::USD, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.setInitialized(c.storeStarted);
        // Clears the recorded calls so that the count below covers this case alone. The scripted
        // prices must survive it, since the fourth case still expects "€0,89".
        store.clear();
        EXPECT_EQ(iap->GetProductionPrice(c.id, c.type), c.text);
        EXPECT_DOUBLE_EQ(iap->GetProductionServerPrice(c.id, c.type), c.server);
        if (!c.storeStarted) {
            // Falling back is not enough here: a store that has not started must not be called at
            // all.
            EXPECT_EQ(store.count("localizedPrice"), 0U);
        }
    }
}

// The log's lines while it lives; the default writer and level after.
struct LogCapture {
    LogCapture() {
        LogUtil::SetLogLevelQuiet(E_LogLevel::Info);
        // The writer holds a pointer to this object. The destructor therefore resets the log
        // before the lines are destroyed.
        LogUtil::SetWriter([this](LogSeverity, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogCapture() { LogUtil::Reset(); }
    // A copy's destructor would reset the log while the first capture was still in use.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Counts matching lines, not matches: a line that holds the text twice adds one.
    std::size_t count(std::string_view part) const {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [part](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    std::vector<std::string> lines;
};

TEST_F(ShopCatalogueTest, APriceFallBackIsLoggedOncePerProductAndCause) {
    start();
    answer(*reply(0, std::vector{product("gold", 1, 6), product("pack", 2, 12)}));
    // Capturing begins after the list has arrived, so lines from the start and the answer do not
    // enter the counts.
    LogCapture log;
    const auto ask = [this](const char* id, int times) {
        for (int i = 0; i < times; ++i) (void)iap->GetProductionPrice(id, PriceTypes::USD);
    };
    store.setInitialized(false);
    ask("gold", 3);
    ask("pack", 2);
    ask("none", 3);
    EXPECT_EQ(log.count("IAPCenter gold:"), 1U);
    EXPECT_EQ(log.count("IAPCenter pack:"), 1U);
    EXPECT_EQ(log.count("IAPCenter none:"), 1U);
    // A started store without a price of its own is another cause; its own price says nothing.
    store.setInitialized(true);
    store.setStorePrice("pack", "€1,79");
    // "gold" now falls back for a second reason and gains a second line, three asks or not. "pack"
    // has a store price, does not fall back, and stays at one.
    ask("gold", 3);
    ask("pack", 3);
    EXPECT_EQ(log.count("IAPCenter gold:"), 2U);
    EXPECT_EQ(log.count("IAPCenter pack:"), 1U);
    EXPECT_EQ(iap->GetProductionPrice("pack", PriceTypes::USD), "€1,79");
    EXPECT_EQ(iap->GetProductionPrice("gold", PriceTypes::USD), "$ 1.00");
}

TEST(ShippedCatalogue, EachListSellsOneSubscriptionWhichTheShopRulesKnowAsTheVipItem) {
    for (const char* name :
         {"ShopInfoAllSDK", "ShopInfoAmazon", "ShopInfoChina", "ShopInfoVRDA", "ShopInfoWeChatMiniGame",
          "IAPConfig/defaultProductionData_gp", "IAPConfig/defaultProductionData_amazon",
          "IAPConfig/defaultProductionData_yunbu"}) {
        SCOPED_TRACE(name);
        auto text = plat::Files::readText(std::string(M3_SOURCE_DIR) + "/assets/" + name + ".json");
        ASSERT_TRUE(text) << text.error();
        // With exceptions turned off, malformed JSON gives a discarded value instead of throwing,
        // and the assertions that follow decide the outcome under the file's name.
        const std::unique_ptr<ResponseData> parsed =
            GetShopInfoReceiveData::Parse(nlohmann::json::parse(text.value(), nullptr, false));
        const auto* list = dynamic_cast<const GetShopInfoReceiveData*>(parsed.get());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->info);
        int subscriptions = 0, vips = 0;
        for (const ProductionInfo& product : *list->info) {
            subscriptions += product.Subscription();
            // IsVip judges a ShopInfo, so the product goes through the same conversion the pay
            // channel offers. The subscription mark has to survive that step.
            const ShopInfo item = IAPPayChannel::ToShopInfo(product);
            vips += HttpWrapper::IsVip(item);
            if (HttpWrapper::IsVip(item)) {
                // The two counts alone would also pass if the VIP item and the subscription were
                // different products; this check ties them together.
                EXPECT_TRUE(item.subscription);
            }
        }
        EXPECT_EQ(subscriptions, 1);
        EXPECT_EQ(vips, 1);
    }
}

TEST(ShopPriceFormat, TwoDecimalsWithGroupsOfThousands) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding comes before grouping, so 999.999 gains a digit and a comma. The double nearest
    // 0.995 lies slightly below it, and plain printf rounding would give 0.99 where 1.00 is
    // expected. A minus sign stands after the tag and the blank.
    const Case cases[] = {{0, "$ 0.00"},           {0.995, "$ 1.00"},
                          {999.999, "$ 1,000.00"}, {1234567.891, "$ 1,234,567.89"},
                          {-12.5, "$ -12.50"},     {100000, "$ 100,000.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IAPProductionAspect::FormatPrice("$", c.value), c.text);
    }
}

TEST(ShopEnvelope, TextsRoundTripAndTheBase64MarksAreReplaced) {
    // Texts whose gzip bytes give every Base64 mark the envelope replaces.
    std::string marks;
    // A fixed seed gives the same text on every run, and unsigned arithmetic wraps by definition.
    // The first step gives a seed of 3554416254; shifted by 16 that is 54236, modulo 90 it is 56,
    // and '!' + 56 is 'Y'.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245U + 12345U;
        marks += static_cast<char>('!' + (seed >> 16) % 90);
    }
    std::vector<std::string> texts = {"{}", "{\"status\":0,\"errlog\":\"\"}", marks, "產品 ¥"};
    // Slices of 97 to 582 characters vary the compressed length, and with it the Base64 padding.
    for (std::size_t n = 1; n <= 6; ++n) texts.push_back(marks.substr(0, n * 97));
    // These flags show that the replacement marks really turn up. Without them, the check for
    // absent Base64 marks would also pass on texts that never produce any.
    bool sawDot = false, sawBrace = false, sawClose = false;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::string packed = GZip::GZipCompressString(text);
        EXPECT_EQ(packed.find_first_of("+/="), std::string::npos);
        sawDot |= packed.find('.') != std::string::npos;
        sawBrace |= packed.find('{') != std::string::npos;
        sawClose |= packed.find('}') != std::string::npos;
        EXPECT_EQ(GZip::GZipDecompressString(packed), text);
    }
    EXPECT_TRUE(sawDot && sawBrace && sawClose);
    // Empty text stays empty both ways, without a gzip header around it. Text that cannot be
    // decoded gives nullopt, which keeps failure apart from an empty result.
    EXPECT_EQ(GZip::GZipCompressString(""), "");
    EXPECT_EQ(GZip::GZipDecompressString(""), "");
    EXPECT_EQ(GZip::GZipDecompressString("not base64 at all!"), std::nullopt);
}

}  // namespace shop_catalogue_test
