// The purchase front over the payment stand-in and the recording shop rules: the shop list, the
// price texts, each purchase answered to its own caller, the failure dialog, and orders that come
// late or twice.

#include "pages/store/Page_PurchaseFailed.h"
#include "pages/store/tests/StoreFixture.h"

#include "ui/overlays/Permanent_CircleLoading.h"

#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace purchase_front_test {

using Code = plat::sdk::PurchaseErrorCode;
using Order = plat::sdk::PurchaseOrder;

class PurchaseFrontTest : public testkit::StoreFixture {
protected:
    struct Answers {
        std::vector<std::string> done;  // order ids
        std::vector<Code> failed;
    };
    void buy(const std::string& id, Answers& answers) {
        pay->Pay(
            id, [&answers](const Order& order) { answers.done.push_back(order.orderId); },
            [&answers](Code code) { answers.failed.push_back(code); });
    }
    // Buys through the shop rules, as a page does.
    void startPay(const std::string& id, Answers& answers) {
        const ShopInfo* item = info(id);
        ASSERT_NE(item, nullptr) << id;
        front.StartPay(
            ShopFront::RECORD_IN_APP, *item,
            [&answers](const Order& order) { answers.done.push_back(order.orderId); },
            [&answers](Code code) { answers.failed.push_back(code); }, true);
    }
    std::int32_t gold() const { return user->GetUserData().Gold; }
    // The dialog once it has opened (a few frames at most), or null.
    Page_PurchaseFailed* dialog() {
        for (int i = 0; i < 20 && !page<Page_PurchaseFailed>("Page_PurchaseFailed"); ++i) frames(1, 0.01);
        return page<Page_PurchaseFailed>("Page_PurchaseFailed");
    }
};

TEST_F(PurchaseFrontTest, TheShopListIsTheCatalogueInOrderWithSubscriptionsMarkedAndBadEntriesLeftOut) {
    catalogueText =
        nlohmann::json{
            {"status", 0},
            {"info",
             {testkit::storeProduct("a", "id.a", 0.99, 6), testkit::storeProduct("no_id", "", 1, 1),
              testkit::storeProduct("negative", "id.neg", -1, 6),
              testkit::storeProduct("vip", "id.vip", 9.99, 68, "sub", "Gold=5+Prop_1=2")}}}
            .dump();
    plat::HeadlessRunner fresh;  // a catalogue read anew from the changed text
    shop::IAP& catalogue =
        fresh.platform().scenes().activeScene().createRoot("IAP").addComponent<shop::IAP>();
    catalogue.SetSender([](std::shared_ptr<shop::RequestData>, shop::NetworkResponse) { return 1; });
    catalogue.StartCatalogue(
        "https://shop.invalid/x", "GooglePlay", &store,
        [this](std::string_view) -> std::optional<std::string> { return catalogueText; });
    pay->Connect(&catalogue, &payments, &front, EChannelType::AllSDK);
    ASSERT_EQ(front.shopInfos.size(), 2U);
    EXPECT_EQ(front.shopInfos[0].identifier, "id.a");
    EXPECT_FALSE(front.shopInfos[0].subscription);
    const ShopInfo& vip = front.shopInfos[1];
    EXPECT_EQ(vip.name, "vip");
    EXPECT_EQ(vip.type, "sub");
    EXPECT_TRUE(vip.subscription);
    EXPECT_EQ(vip.awards, "Gold=5+Prop_1=2");
    EXPECT_DOUBLE_EQ(vip.price, 9.99);
    EXPECT_EQ(vip.price_tag, "$");
    EXPECT_DOUBLE_EQ(vip.price_cn, 68);
    EXPECT_EQ(vip.price_tag_cn, "¥");
    EXPECT_EQ(vip.logo, "logo_vip");
    EXPECT_EQ(vip.title, "t_vip");
    EXPECT_EQ(vip.tag, "");
    EXPECT_EQ(vip.level, 0);
    EXPECT_EQ(pay->Productions.size(), 2U);
    pay->Connect(nullptr, nullptr, nullptr, EChannelType::AllSDK);  // before the fresh catalogue goes
}

TEST_F(PurchaseFrontTest, AReadyCatalogueRebuildsTheListFromTheServiceAndTellsThePagesOnce) {
    int heard = 0;
    const MessageHandler listener =
        MessageHandler::Keyed(this, "ready", [&heard](const IMessage&) { ++heard; });
    MessageDispatcher::AddListener(PaySDKManager::PRODUCTION_LIST_READY, listener);
    front.shopInfos.clear();
    pay->ProductionListReady({});  // the argument is only logged
    MessageDispatcher::RemoveListener(PaySDKManager::PRODUCTION_LIST_READY, listener);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(front.shopInfos.size(), 3U);
}

TEST_F(PurchaseFrontTest, PriceTextsFollowTheChannelAndTheStoresOwnTextWins) {
    struct Case {
        const char* name;
        EChannelType channel;
        const char* storeText;
        std::optional<std::string> price;
    };
    const Case cases[] = {
        {"China in yuan", EChannelType::China, nullptr, "¥ 30.00"},
        {"the mini game in yuan", EChannelType::WeChatMiniGame, nullptr, "¥ 30.00"},
        {"every other channel in dollars", EChannelType::AllSDK, nullptr, "$ 4.99"},
        {"Amazon in dollars", EChannelType::Amazon, nullptr, "$ 4.99"},
        {"the store's own text", EChannelType::China, "€4,59", "€4,59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.clearStorePrices();
        store.setInitialized(c.storeText != nullptr);
        if (c.storeText) store.setStorePrice("gold.2", c.storeText);
        pay->Connect(iap, &payments, &front, c.channel);
        EXPECT_EQ(pay->GetPrice("gold.2"), c.price);
    }
    EXPECT_EQ(pay->GetPrice(""), std::nullopt);
    pay->Connect(nullptr, &payments, &front, EChannelType::AllSDK);
    EXPECT_EQ(pay->GetPrice("gold.2"), std::nullopt);  // before the service
}

TEST_F(PurchaseFrontTest, EachFailureCodeHasItsDialog) {
    struct Case {
        Code code;
        std::optional<std::pair<std::string, std::string>> keys;
    };
    const Case cases[] = {
        {Code::NoNetwork, std::pair{"shop_disconnect_title", "shop_disconnect_text"}},
        {Code::HasUnfinishedPurchasing, std::pair{"shop_fail_tilte", "shop_tips1"}},
        {Code::NeedPatch, std::pair{"shop_fail_tilte", "shop_tips1"}},
        {Code::SDKPayError, std::pair{"shop_fail_tilte", "shop_fail"}},
        {Code::SDKPayCancel, std::pair{"shop_fail_tilte", "shop_fail"}},
        {Code::Timeout, std::pair{"shop_netfail_title", "shop_tips5"}},
        {Code::ProductionReceived, std::pair{"shop_fail_tilte", "shop_tips4"}},
        {Code::ItemAlreadyOwned, std::nullopt},
        {Code::Unknown, std::pair{"shop_fail_tilte", "shop_tips5"}},
        {static_cast<Code>(42), std::pair{"shop_fail_tilte", "shop_tips5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const auto keys = PaySDKManager::DialogOf(c.code);
        ASSERT_EQ(keys.has_value(), c.keys.has_value());
        if (keys) {
            EXPECT_EQ((std::pair<std::string, std::string>{keys->first, keys->second}), *c.keys);
        }
    }
}

TEST_F(PurchaseFrontTest, AFailureAnswersItsCallerFirstThenOpensTheDialogExceptForAnOwnedItem) {
    struct Case {
        Code code;
        bool dialog;
        const char* content;
    };
    for (const Case& c : {Case{Code::ItemAlreadyOwned, false, ""}, Case{Code::Unknown, true, "shop_tips5"},
                          Case{Code::SDKPayCancel, true, "shop_fail"}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        payments.scriptFail("gold.1", c.code);
        bool dialogWhenAnswered = true;
        std::vector<Code> failed;
        pay->Pay("gold.1", nullptr, [&](Code code) {
            failed.push_back(code);
            dialogWhenAnswered = windows->ExistWindow("Page_PurchaseFailed");
        });
        frames(3, 0.05);
        EXPECT_EQ(failed, std::vector<Code>{c.code});
        EXPECT_FALSE(dialogWhenAnswered);
        EXPECT_EQ(dialog() != nullptr, c.dialog);
        EXPECT_EQ(windows->ExistWindow("Page_PurchaseFailed"), c.dialog);
        if (Page_PurchaseFailed* shown = dialog()) {
            EXPECT_EQ(shown->textTitle, "shop_fail_tilte");
            EXPECT_EQ(shown->textContent, c.content);
            ASSERT_TRUE(shown->Btn_Ok.alive());
            shown->Btn_Ok->press();
            EXPECT_TRUE(waitClosed("Page_PurchaseFailed"));
        }
        EXPECT_EQ(pay->PendingCount(), 0U);
    }
}

TEST_F(PurchaseFrontTest, TwoProductsBoughtAtOnceAreEachAnsweredToTheirOwnCaller) {
    payments.scriptComplete("gold.1", "Gold=100");
    payments.scriptFail("gold.2", Code::Timeout);
    Answers first, second;
    buy("gold.1", first);
    buy("gold.2", second);
    EXPECT_EQ(pay->PendingCount(), 2U);
    frames(2, 0.05);
    EXPECT_EQ(first.done.size(), 1U);
    EXPECT_TRUE(first.failed.empty());
    EXPECT_TRUE(second.done.empty());
    EXPECT_EQ(second.failed, std::vector<Code>{Code::Timeout});
    EXPECT_EQ(pay->PendingCount(), 0U);
}

TEST_F(PurchaseFrontTest, ASecondPurchaseOfAPendingProductFailsAtOnceAndTheFirstStillGetsItsAnswer) {
    payments.scriptSilent("gold.1");
    Answers first, second;
    buy("gold.1", first);
    buy("gold.1", second);
    EXPECT_EQ(second.failed, std::vector<Code>{Code::HasUnfinishedPurchasing});  // before any frame
    EXPECT_EQ(payments.count("purchase"), 1U);
    payments.deliver({"order-late", "gold.1", "Gold=100", false, false});
    frames(2, 0.05);
    EXPECT_EQ(first.done, std::vector<std::string>{"order-late"});
    EXPECT_TRUE(second.done.empty());
}

TEST_F(PurchaseFrontTest, WithoutAPaymentServiceAPurchaseFailsAtOnceWithTheUnknownDialog) {
    pay->Connect(iap, nullptr, &front, EChannelType::AllSDK);
    Answers answers;
    buy("gold.1", answers);
    EXPECT_EQ(answers.failed, std::vector<Code>{Code::Unknown});
    EXPECT_EQ(pay->PendingCount(), 0U);
    frames(3, 0.05);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->textContent, "shop_tips5");
}

TEST_F(PurchaseFrontTest, ACompletedOrderIsGrantedOnceUnderItsRecordTypeBeforeTheCallerHearsOfIt) {
    payments.scriptComplete("gold.2", "Gold=550");
    const std::int32_t before = gold();
    Answers answers;
    std::int32_t goldWhenAnswered = 0;
    front.StartPay(
        ShopFront::RECORD_IN_APP, *info("gold.2"),
        [&](const Order& order) {
            answers.done.push_back(order.orderId);
            goldWhenAnswered = gold();
        },
        nullptr, true);
    frames(2, 0.05);
    ASSERT_EQ(answers.done.size(), 1U);
    EXPECT_EQ(goldWhenAnswered, before + 550);
    ASSERT_EQ(front.Grants().size(), 1U);
    EXPECT_EQ(front.Grants()[0].type, ShopFront::RECORD_IN_APP);
    // The same order reported again grants nothing and answers nobody.
    payments.deliver({answers.done[0], "gold.2", "Gold=550", false, false});
    frames(2, 0.05);
    EXPECT_EQ(gold(), before + 550);
    EXPECT_EQ(front.Grants().size(), 1U);
    EXPECT_EQ(answers.done.size(), 1U);
}

TEST_F(PurchaseFrontTest, AnOrderNobodyWaitsForTakesTheLatePathOnceAndAnUnknownProductGrantsNothing) {
    const std::int32_t before = gold();
    payments.deliver({"order-old", "gold.1", "Gold=100", false, true});
    payments.deliver({"order-old", "gold.1", "Gold=100", false, true});
    payments.deliver({"order-stray", "not.sold", "Gold=9999", false, false});
    frames(2, 0.05);
    EXPECT_EQ(gold(), before + 100);
    ASSERT_EQ(front.Grants().size(), 1U);
    EXPECT_EQ(front.Grants()[0].type, ShopFront::RECORD_LATE_DELIVERY);
    EXPECT_EQ(front.Grants()[0].orderId, "order-old");
}

TEST_F(PurchaseFrontTest, ACancelledOrFailedPurchaseGrantsNothing) {
    const std::int32_t before = gold();
    payments.scriptCancel("gold.1");
    payments.scriptFail("gold.2", Code::SDKPayError);
    Answers cancelled, failed;
    startPay("gold.1", cancelled);
    startPay("gold.2", failed);
    frames(3, 0.05);
    EXPECT_EQ(cancelled.failed, std::vector<Code>{Code::SDKPayCancel});
    EXPECT_EQ(failed.failed, std::vector<Code>{Code::SDKPayError});
    EXPECT_TRUE(cancelled.done.empty());
    EXPECT_EQ(gold(), before);
    EXPECT_TRUE(front.Grants().empty());
    EXPECT_FALSE(windows->ExistWindow("Page_PurchaseSuccessAward"));
}

TEST_F(PurchaseFrontTest, TheServiceWorkingShowsTheSpinnerUntilItSaysItHasEnded) {
    ui::Permanent_CircleLoading* loading = ui::Permanent_CircleLoading::instance();
    ASSERT_NE(loading, nullptr);
    payments.scriptSilent("gold.1");
    Answers answers;
    buy("gold.1", answers);
    EXPECT_FALSE(loading->IsShow());  // reports wait for the frame loop
    frames(1, 0.05);
    EXPECT_TRUE(loading->IsShow());
    payments.endWaiting();
    frames(1, 0.05);
    EXPECT_FALSE(loading->IsShow());
    EXPECT_TRUE(pay->IsPending("gold.1"));
}

TEST_F(PurchaseFrontTest, TheFailedDialogKeepsAKeyNotPassedAndDrawsTheNormalFrame) {
    auto* shown = open<Page_PurchaseFailed>("Page_PurchaseFailed",
                                            {std::string("shop_fail_tilte"), std::string("shop_tips1")});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(spriteOf(shown->Img_Frame2.get()), "frame_com1_bg4");
    EXPECT_EQ(shown->Txt_Content->text(), "An earlier purchase is not finished yet. Please try again later.");
    shown->InitData({std::string("shop_netfail_title")});
    EXPECT_EQ(shown->textTitle, "shop_netfail_title");
    EXPECT_EQ(shown->textContent, "shop_tips1");
    ASSERT_TRUE(shown->Btn_Close.alive());
    shown->Btn_Close->press();
    EXPECT_TRUE(waitClosed("Page_PurchaseFailed"));
}

}  // namespace purchase_front_test
}  // namespace m3
