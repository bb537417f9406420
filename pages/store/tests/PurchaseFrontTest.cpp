// The purchase front over the catalogue and the shop rules: the shop list, the price texts and the
// failure dialog. Purchases themselves are bought and granted by the shop rules over the game's
// pay channel (their tests run against the development server).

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

class PurchaseFrontTest : public testkit::StoreFixture {
protected:
    // The dialog once it has opened (a few frames at most), or null.
    Page_PurchaseFailed* dialog() {
        // When no dialog comes, all 20 frames run before null is returned, so a late dialog is not
        // mistaken for a missing one. When it is already open, no frame runs.
        for (int i = 0; i < 20 && !page<Page_PurchaseFailed>("Page_PurchaseFailed"); ++i) frames(1, 0.01);
        return page<Page_PurchaseFailed>("Page_PurchaseFailed");
    }
};

TEST_F(PurchaseFrontTest, TheShopListIsTheCatalogueInOrderWithSubscriptionsMarkedAndBadEntriesLeftOut) {
    // Of the four entries, one has an empty identifier and one a price of -1. Both are to be
    // dropped, which leaves "a" and "vip" in catalogue order.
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
    // The sender takes the request and returns 1 without ever calling the response handler, so
    // this catalogue gets its data from the loader alone.
    catalogue.SetSender([](std::shared_ptr<shop::RequestData>, shop::NetworkResponse) { return 1; });
    // The loader ignores the name it is asked for and returns the changed text each time.
    catalogue.StartCatalogue(
        "https://shop.invalid/x", "GooglePlay", &store,
        [this](std::string_view) -> std::optional<std::string> { return catalogueText; });
    // Connecting is what fills the front's shop list, so the checks can follow without running a
    // frame.
    pay->Connect(&catalogue, &front, EChannelType::AllSDK);
    ASSERT_EQ(front.shopInfos.size(), 2U);
    EXPECT_EQ(front.shopInfos[0].identifier, "id.a");
    // The flag follows the entry's type: "in_shop" leaves it off and "sub" sets it.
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
    // The catalogue entry has neither a tag nor a level, so these two show the values used for
    // absent keys.
    EXPECT_EQ(vip.tag, "");
    EXPECT_EQ(vip.level, 0);
    // The service's own product list leaves out the same two entries as the front's shop list.
    EXPECT_EQ(pay->Productions.size(), 2U);
    pay->Connect(nullptr, nullptr, EChannelType::AllSDK);  // before the fresh catalogue goes
}

TEST_F(PurchaseFrontTest, AReadyCatalogueRebuildsTheListFromTheServiceAndTellsThePagesOnce) {
    int heard = 0;
    const MessageHandler listener =
        MessageHandler::Keyed(this, "ready", [&heard](const IMessage&) { ++heard; });
    MessageDispatcher::AddListener(PaySDKManager::PRODUCTION_LIST_READY, listener);
    // The list is emptied first, so the three entries found at the end can only come from the
    // rebuild. Three is the size of the fixture's default catalogue.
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
    // The product gold.2 costs 4.99 in dollars and 30 in yuan. The built text is the currency tag,
    // a space and two decimals, so 30 becomes "¥ 30.00". The last case uses China, where yuan
    // would otherwise show, to prove that the store's text replaces it.
    const Case cases[] = {
        {"China in yuan", EChannelType::China, nullptr, "¥ 30.00"},
        {"the mini game in yuan", EChannelType::WeChatMiniGame, nullptr, "¥ 30.00"},
        {"every other channel in dollars", EChannelType::AllSDK, nullptr, "$ 4.99"},
        {"Amazon in dollars", EChannelType::Amazon, nullptr, "$ 4.99"},
        {"the store's own text", EChannelType::China, "€4,59", "€4,59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prices and the initialized flag live in the fixture's store and carry over from round to
        // round, so each round resets both before it sets its own.
        store.clearStorePrices();
        store.setInitialized(c.storeText != nullptr);
        if (c.storeText) store.setStorePrice("gold.2", c.storeText);
        // Connecting again is how the channel is changed for a service that is already running.
        pay->Connect(iap, &front, c.channel);
        EXPECT_EQ(pay->GetPrice("gold.2"), c.price);
    }
    // The service is still connected here, so the missing price comes from the empty identifier
    // alone.
    EXPECT_EQ(pay->GetPrice(""), std::nullopt);
    pay->Connect(nullptr, &front, EChannelType::AllSDK);
    EXPECT_EQ(pay->GetPrice("gold.2"), std::nullopt);  // before the service
}

TEST_F(PurchaseFrontTest, EachFailureCodeHasItsDialog) {
    struct Case {
        Code code;
        std::optional<std::pair<std::string, std::string>> keys;
    };
    // ItemAlreadyOwned is the one code here without a dialog. The value cast from 42 shows that a
    // code outside the listed ones gets the same keys as Unknown instead of no dialog.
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
        // This has to be an assertion that stops the test: the block below checks only the
        // returned keys before it also dereferences the expected ones.
        ASSERT_EQ(keys.has_value(), c.keys.has_value());
        if (keys) {
            // Both keys are turned into std::string so that their text is compared.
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
    // The owned item comes first, while no dialog has been opened yet. Each later round closes its
    // own dialog, so the next one starts without any.
    for (const Case& c : {Case{Code::ItemAlreadyOwned, false, ""}, Case{Code::Unknown, true, "shop_tips5"},
                          Case{Code::SDKPayCancel, true, "shop_fail"}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        // Starts as true, so the check for false also fails when the callback is never called.
        bool dialogWhenAnswered = true;
        std::vector<Code> failed;
        PaySDKManager::AnswerFailure(
            [&](Code code) {
                failed.push_back(code);
                // Sampled inside the callback, because only there can the order of answer and
                // dialog be seen.
                dialogWhenAnswered = windows->ExistWindow("Page_PurchaseFailed");
            },
            c.code);
        frames(3, 0.05);
        EXPECT_EQ(failed, std::vector<Code>{c.code});
        EXPECT_FALSE(dialogWhenAnswered);
        // For the owned item this waits the full 20 frames on top of the three above before it
        // accepts that nothing opened.
        EXPECT_EQ(dialog() != nullptr, c.dialog);
        EXPECT_EQ(windows->ExistWindow("Page_PurchaseFailed"), c.dialog);
        if (Page_PurchaseFailed* shown = dialog()) {
            EXPECT_EQ(shown->textTitle, "shop_fail_tilte");
            EXPECT_EQ(shown->textContent, c.content);
            ASSERT_TRUE(shown->Btn_Ok.alive());
            shown->Btn_Ok->press();
            // Waiting for the close keeps this dialog from being taken for the next round's.
            EXPECT_TRUE(waitClosed("Page_PurchaseFailed"));
        }
    }
}

TEST_F(PurchaseFrontTest, TheFailedDialogKeepsAKeyNotPassedAndDrawsTheNormalFrame) {
    auto* shown = open<Page_PurchaseFailed>("Page_PurchaseFailed",
                                            {std::string("shop_fail_tilte"), std::string("shop_tips1")});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(spriteOf(shown->Img_Frame2.get()), "frame_com1_bg4");
    // The page holds keys and shows the text looked up for them; here shop_tips1 has become a
    // sentence.
    EXPECT_EQ(shown->Txt_Content->text(), "An earlier purchase is not finished yet. Please try again later.");
    // Only the title key is passed this time. The title changes to it, while the content keeps
    // shop_tips1 from the opening.
    shown->InitData({std::string("shop_netfail_title")});
    EXPECT_EQ(shown->textTitle, "shop_netfail_title");
    EXPECT_EQ(shown->textContent, "shop_tips1");
    ASSERT_TRUE(shown->Btn_Close.alive());
    // The test above closes the dialog with Btn_Ok; this one covers the other button.
    shown->Btn_Close->press();
    EXPECT_TRUE(waitClosed("Page_PurchaseFailed"));
}

}  // namespace purchase_front_test
}  // namespace m3
