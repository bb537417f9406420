/*
 * Runs the wrapper's shop calls against small fakes: a services object that answers the pay limit
 * and a store that fails every purchase. A payment passes the limit first and then the store, and
 * both report back inside the call, so the tests can check right after it without waiting. Fakes
 * are passed to the wrapper by address, so a test that sets one takes it back before its local
 * object goes away. Channel settings, game config and stored keys are reached through static
 * calls, so what one step sets there is still seen by the next until it is reset.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include "core/config/ChannelSettings.h"
#include "core/config/GameConfig.h"
#include "core/storage/AdvertKeys.h"
#include "core/storage/DeveloperSwitchKeys.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_shop_test {

// Gives the same channel text for whatever name is asked, so the settings come out as type 3
// without a file being read.
struct ChinaChannel : ChannelSettingsLoader {
    std::optional<std::string> LoadText(std::string_view) override { return R"({"CurrentChannelType": 3})"; }
};

// The hub's pay-limit answers, with the amounts it was asked.
struct PayLimit : ServerClientServices {
    void ShowCircleLoading(float) override {}
    void CloseCircleLoading() override {}
    void OpenNoNetTips(const std::string&, const std::string&, const std::string&,
                       std::function<void()>) override {}
    void SetWebSocketUrl(const std::optional<std::string>&) override {}
    std::int32_t userType = 1;
    bool agrees = true;
    // Mutable because the interface makes the check const, yet the test needs the amounts it was
    // called with.
    mutable std::vector<std::int32_t> asked;
    std::int32_t AntiAddictionUserType() const override { return userType; }
    // Notes the amount before answering, so a refused payment shows up in the list as well.
    bool AntiAddictionCheckPay(std::int32_t cents) const override {
        asked.push_back(cents);
        return agrees;
    }
};

// A store that fails every purchase with one code.
struct FailingChannel : PayChannel {
    std::int32_t code = 13;
    std::vector<std::string> paid;
    // Calls back before returning and drops the completed callback, so a purchase here can only
    // end in the failure code. The id is kept first, which lets a test tell a store failure from a
    // payment that never got this far.
    void Pay(const std::string& id, Completed, Failed failed) override {
        paid.push_back(id);
        failed(code);
    }
    // The price is built from the id, so a test can see which item the wrapper asked about.
    std::string GetPrice(const std::string& id) override { return "$ " + id; }
    void LoadShopInfo() override {}
    std::vector<ShopInfo> Productions() override { return {}; }
    void FinishTransaction(const std::string&) override {}
};

class HttpWrapperShopTest : public test::ActivityTest {
protected:
    // Channel settings are static, so a channel chosen by one test is dropped here before the next
    // one starts.
    ~HttpWrapperShopTest() override { ChannelSettings::ResetInstance(); }
    // The id fills both the first and the third member, and the price is set by name because it is
    // not among the first three.
    static ShopInfo priced(const char* id, double price) {
        ShopInfo info{id, "in_shop", id};
        info.price = price;
        return info;
    }
};

TEST_F(HttpWrapperShopTest, ThePayLimitIsAskedTheTruncatedCentsOnTheChinaChannelOnly) {
    PayLimit limit;
    wrapper->SetClientServices(&limit);
    FailingChannel store;
    // The same code the wrapper itself gives for a refused payment. The failure list therefore
    // holds one value throughout, and it is the store's own list that shows which payments reached
    // it.
    store.code = 999;
    wrapper->SetPayChannel(&store);
    std::vector<std::int32_t> failures;
    const auto pay = [&](const ShopInfo& info) {
        wrapper->StartPay(
            11, info, nullptr, [&failures](std::int32_t code) { failures.push_back(code); }, false);
    };
    pay(priced("p099", 0.99));  // another channel: not asked
    EXPECT_TRUE(limit.asked.empty());
    // The payment above may already have read the settings, so the instance is dropped before the
    // new loader is set.
    ChannelSettings::ResetInstance();
    ChannelSettings::SetLoader(std::make_unique<ChinaChannel>());
    pay(priced("p099", 0.99));
    pay(priced("p1999", 19.99));
    // Amounts are cut to whole cents, not rounded: 19.99 * 100 is just under 1999 in binary
    // floating point and becomes 1998, while 0.99 gives 99.
    EXPECT_EQ(limit.asked, (std::vector<std::int32_t>{99, 1998}));
    limit.agrees = false;
    pay(priced("p1999", 19.99));  // refused before the store
    // Three of the four payments so far: the one on the other channel and the two the limit agreed
    // to. The refused one is in the asked list only.
    EXPECT_EQ(store.paid, (std::vector<std::string>{"p099", "p099", "p1999"}));
    limit.userType = 3;  // under eight: refused without asking
    pay(priced("p099", 0.99));
    // Still 99, 1998 and 1998. User type 3 is turned down before the amount check is called.
    EXPECT_EQ(limit.asked.size(), 3U);
    // Every payment ends in one failure call: three from the store and two from the limit.
    EXPECT_EQ(failures, (std::vector<std::int32_t>{999, 999, 999, 999, 999}));
    // Both fakes are locals of this test while the wrapper belongs to the fixture, so it must not
    // keep their addresses.
    wrapper->SetClientServices(nullptr);
    wrapper->SetPayChannel(nullptr);
}

TEST_F(HttpWrapperShopTest, AnEmptyBoughtListKeepsTheEarlierOne) {
    wrapper->SetPurchasedItemList({"a", "b"});
    // An empty list is ignored and does not mean that nothing was bought.
    wrapper->SetPurchasedItemList({});
    EXPECT_EQ(wrapper->PurchasedShopList(), (std::vector<std::string>{"a", "b"}));
    // An id already held is not added twice, while a new one goes to the end.
    wrapper->AddItemToPurchasedShopList("a");
    wrapper->AddItemToPurchasedShopList("c");
    EXPECT_EQ(wrapper->PurchasedShopList(), (std::vector<std::string>{"a", "b", "c"}));
    // A list with entries replaces the held one whole, so "a" is gone afterwards.
    wrapper->SetPurchasedItemList({"d"});
    EXPECT_FALSE(wrapper->HasPurchased("a"));
    EXPECT_TRUE(wrapper->HasPurchased("d"));
}

TEST_F(HttpWrapperShopTest, TheOrderingIsTheHeldRecordsElseTheBuiltInOne) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::vector<std::string> defaults;
    };
    const Case cases[] = {
        {"read", R"({"config": {"shop_list": {"default": ["x", "y"]}, "gift": ["y"]}})", {"x", "y"}},
        {"missing", std::nullopt, {}},
        {"not JSON", "{", {}},
        {"a member of the wrong type", R"({"config": {"shop_list": 5}})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the case by reference, so it is valid for this round only; it is replaced in the
        // next and removed after the loop. A request for another name gets no text.
        wrapper->SetTextLoader([&c](std::string_view name) {
            return name == "ShopLocalConfig" ? c.text : std::optional<std::string>();
        });
        // The "read" case runs first and leaves x and y behind, so the later cases also prove that
        // a missing or broken text clears the old ordering.
        wrapper->InitShopSortingPanel();
        const auto& lists = wrapper->GetActivityShopSortingConfig().shop_list;
        const auto found = lists.find("default");
        // A list that is absent and one that is empty count as the same result here.
        EXPECT_EQ(found != lists.end() ? found->second : std::vector<std::string>{}, c.defaults);
    }
    wrapper->SetTextLoader(nullptr);
    // Event 43 carries an ordering in its config, and once installed it is used in place of the
    // built-in one.
    Json sorting = test::eventElement(43, 1, now, now + test::kDay);
    sorting["config"] = {{"shop_list", {{"default", {"server"}}}}};
    install(Json::array({sorting}));
    EXPECT_EQ(wrapper->GetActivityShopSortingConfig().shop_list.at("default"),
              std::vector<std::string>{"server"});
    install(Json::array({test::eventElement(9, 1, now, now + test::kDay)}));  // a list without it keeps it
    EXPECT_EQ(wrapper->GetActivityShopSortingConfig().shop_list.at("default"),
              std::vector<std::string>{"server"});
}

TEST_F(HttpWrapperShopTest, AGameSwitchReplyCountsOnlyWithStatusZeroAndItsOption) {
    struct Case {
        const char* name;
        std::int32_t status;
        EHttpRequestResult result;
        bool option;
        bool kept;
    };
    // The good reply comes last because its level stays with the player: run earlier, 42 would
    // still be there when the refused cases expect 0.
    const Case cases[] = {{"refused", 3, EHttpRequestResult::Success, true, false},
                          {"made up", kMadeUpReplyStatus, EHttpRequestResult::Failed, true, false},
                          {"without the option", 0, EHttpRequestResult::Success, false, false},
                          {"good", 0, EHttpRequestResult::Success, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Proto_ShopMaxLevelResp resp;
        resp.status = c.status;
        resp.RequestResult = c.result;
        if (c.option) resp.switch_option = GameSwitchData{42, true};
        wrapper->OnReceiveGetShopLevelInfoMsg(resp);
        EXPECT_EQ(wrapper->IsUpdateShopMaxLevel(), c.kept);
        EXPECT_EQ(player->GetShopMaxLevel(), c.kept ? 42 : 0);
    }
}

TEST_F(HttpWrapperShopTest, VipIsNeverOfferedTheSwitchMakesAVipAndOwningItCountsAsBought) {
    EXPECT_FALSE(wrapper->IsVipEnable());
    EXPECT_FALSE(wrapper->IsVip());
    // The developer panel's switch makes a VIP on a debug server only.
    struct Server {
        const char* serverType;
        bool vip;
    };
    for (const Server c : {Server{"release", false}, Server{"debug", true}}) {
        SCOPED_TRACE(c.serverType);
        GameConfig::ResetCurrent();
        // The pieces join to a small JSON object such as {"ServerType": "debug"}; the last piece
        // closes the quote and the brace.
        ASSERT_TRUE(
            GameConfig::LoadCurrent(std::string(R"({"ServerType": ")") + c.serverType + "\"}", "test"));
        DeveloperSwitchKeys::SetVipState(true);
        EXPECT_EQ(wrapper->IsVip(), c.vip);
        EXPECT_EQ(wrapper->CanClaimedVipAward(), c.vip);
        EXPECT_FALSE(wrapper->IsVipEnable());
        // The switch is stored outside the wrapper, so it is turned off before the next server
        // type and before the purchases below.
        DeveloperSwitchKeys::SetVipState(false);
        EXPECT_FALSE(wrapper->IsVip());
    }
    // No VIP item: nothing is bought.
    FailingChannel store;
    wrapper->SetPayChannel(&store);
    int successes = 0;
    wrapper->BuyVip([&successes](const PayOrderResult&) { ++successes; });
    EXPECT_TRUE(store.paid.empty());
    // The item is found by its "vip" members, and its first member is the id the store is asked
    // for, as the price shows.
    wrapper->ShopInfos = {{"vip_item", "vip", "vip"}};
    EXPECT_EQ(wrapper->GetVIPPrice(), "$ vip_item");
    // Registered before the purchases, since the returned list only collects messages sent from
    // now on.
    auto& updates = listen("VIP_INFO_UPDATE");
    struct Case {
        std::int32_t code;
        int successes;
    };
    // Code 7 is an ordinary failure. Code 13 means the item is already owned: the success callback
    // runs, with an empty production id, and the purchased mark is set.
    for (const Case c : {Case{7, 0}, Case{13, 1}}) {
        SCOPED_TRACE(c.code);
        store.code = c.code;
        successes = 0;
        wrapper->BuyVip([&successes](const PayOrderResult& result) {
            EXPECT_TRUE(result.productionID.empty());
            ++successes;
        });
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(player->GetUserData().IsPurchasedVIPPreviously, c.code == 13);
    }
    // One update for both rounds together, so the failure with code 7 sends none.
    EXPECT_EQ(updates.size(), 1U);
    EXPECT_EQ(wrapper->VipSubscriptionOrderId(), "vip_item");
    wrapper->SetPayChannel(nullptr);
}

TEST_F(HttpWrapperShopTest, AClaimOfAnEarlierServerDayLeavesTodaysAwardClaimable) {
    // The claimed flag stays true through all three cases, so the stored day alone decides the
    // answer.
    AdvertKeys::SetHasClaimedVipAward(true);
    struct Case {
        const char* name;
        std::optional<std::int32_t> day;  // stored claim day, in days from now's
        bool claimed;
    };
    // Whole days counted from the kit's clock. The cases store this number plus 0 or -1, and the
    // third removes the key, which also reads as not claimed today.
    const std::int32_t today = static_cast<std::int32_t>(now / test::kDay);
    const Case cases[] = {
        {"today", 0, true}, {"yesterday", -1, false}, {"no day stored", std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.day)
            MemoryStore::SetValue(HttpWrapper::kVipAwardDayKey, today + *c.day);
        else
            MemoryStore::DeleteKey(HttpWrapper::kVipAwardDayKey);
        EXPECT_EQ(wrapper->IsClaimedVipAward(), c.claimed);
    }
    wrapper->VIPInfo = Proto_GetSubscriptionResp{};
    EXPECT_FALSE(wrapper->IsClaimedVipAward());  // the server record answers when there is one
}

}  // namespace http_wrapper_shop_test
}  // namespace m3
