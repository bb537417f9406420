/*
 * Feeds hand-built event elements to the wrapper and checks which limited packs it then offers:
 * revive, novice, daily and welcome gift. Each test passes a list through install(), sets the
 * player's paid total, level limit or channel, and reads the wrapper's getters. It also checks the
 * side effects a pack can have: the activity list, its dirty flag, countdowns and messages. Offers
 * are matched against the ShopInfos filled in by the fixture, so the names in the elements and in
 * that table must agree. ChannelSettings is shared by the whole process and is reset after each
 * test.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include "core/app/GameManager.h"
#include "core/config/ChannelSettings.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_limit_packs_test {

using test::kDay;

// Answers each load with the same small config, whatever name is asked for, so the channel does
// not depend on a file. Tests overwrite CurrentChannelType afterwards.
struct FixedChannel : ChannelSettingsLoader {
    std::optional<std::string> LoadText(std::string_view) override { return R"({"CurrentChannelType": 0})"; }
};

class HttpWrapperLimitPacksTest : public test::ActivityTest {
protected:
    // Without the reset, a channel chosen by one test would still be set in the next.
    ~HttpWrapperLimitPacksTest() override { ChannelSettings::ResetInstance(); }
    HttpWrapperLimitPacksTest() {
        // The third field is the name the pack configs and purchase calls use, and the first is
        // the identifier the tests expect back. A daily level named "daily_1" therefore resolves
        // to "d1".
        wrapper->ShopInfos = {{"rb1", "activity_4_1", "reborn_1"}, {"rb2", "activity_4_2", "reborn_2"},
                              {"noob", "activity_3", "noob_pack"}, {"d1", "special_offer", "daily_1"},
                              {"d2", "special_offer", "daily_2"},  {"wg", "special_offer", "welcome"}};
    }
    // The window runs from a day before now to a day after, so the event is running when
    // installed. Members of extra are copied last and replace those of the same name.
    Json element(int id, Json extra = Json::object(), int cycling = 1) {
        Json e = test::eventElement(id, cycling, now - kDay, now + kDay);
        for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
        return e;
    }
    // Step and discount sit on the element itself; the daily and novice packs carry theirs inside
    // "config".
    Json reborn(int step, double discount = 0) {
        return element(4, {{"cur_charge_level", step}, {"discount", discount}});
    }
    // One level key is a number and the other, "lvl", is not, which lets the same element serve
    // the level parsing test.
    Json daily(int cycling = 1, int limitLevel = 0) {
        Json e = element(49,
                         {{"config",
                           {{"duration_time", 3600},
                            {"levels",
                             {{"5", {{"name", "daily_1"}, {"discount", 20}}},
                              {"lvl", {{"name", "daily_2"}, {"discount", 35}}}}}}}},
                         cycling);
        e["limit_level"] = limitLevel;
        return e;
    }
    void paid(float total) { player->GetUserData().Total_Paid = total; }
    std::vector<std::string> dailyNames() {
        std::vector<std::string> names;
        for (const auto& item : wrapper->GetDailyLimitPackConfigItems()) names.push_back(item.name);
        return names;
    }
};

// Each step has its own paid limit, and reaching it ends the offer: step 1 still shows at 1.98 but
// not at 1.99, and step 2 shows at 5.0 but not at 9.99. Steps 0 and 3 have no pack even with
// nothing paid.
TEST_F(HttpWrapperLimitPacksTest, TheRevivePackStepsByTotalPaid) {
    struct Case {
        int step;
        float paid;
        const char* item;  // none: no pack
    };
    const Case cases[] = {{1, 0.0F, "rb1"},    {1, 1.98F, "rb1"},  {1, 1.99F, nullptr}, {2, 5.0F, "rb2"},
                          {2, 9.99F, nullptr}, {3, 0.0F, nullptr}, {0, 0.0F, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " paid " << c.paid);
        install(Json::array({reborn(c.step)}));
        paid(c.paid);
        const auto info = wrapper->GetRebornShopInfo();
        // "none" stands in for a missing pack on both sides, so no string is built from a null
        // pointer.
        EXPECT_EQ(info ? info->identifier : "none", c.item ? c.item : "none");
        EXPECT_EQ(wrapper->IsRebornActivityEnable(), c.item != nullptr);
    }
    // A purchase moves it to the next step.
    paid(0.0F);
    install(Json::array({reborn(1)}));
    // The element was at step 1 with nothing paid, so the next lookup gives "rb2". The changed
    // step has to be stored, hence the dirty flag.
    wrapper->OnRebornPurchased();
    EXPECT_EQ(wrapper->GetRebornShopInfo()->identifier, "rb2");
    EXPECT_TRUE(wrapper->IsActivityDirty());
}

TEST_F(HttpWrapperLimitPacksTest, AStoredListWithoutTheRevivePackHoldsNoneAServerListDropsIt) {
    install(Json::array({reborn(1), element(9)}));
    ASSERT_TRUE(wrapper->RebornActivityInfo);
    wrapper->SaveActivity();
    settle();
    // The false marks the list as a stored one. Loading it must not ask for another save, so the
    // flag stays clear after the save above.
    install(Json::array({element(9)}), false);
    EXPECT_FALSE(wrapper->RebornActivityInfo);
    EXPECT_EQ(wrapper->ActivityList.size(), 1U);
    EXPECT_FALSE(wrapper->IsActivityDirty());
    // Dropped while held: taken out of the list, which is marked for saving.
    install(Json::array({reborn(2), element(9)}));
    wrapper->SaveActivity();
    settle();
    ASSERT_FALSE(wrapper->IsActivityDirty());
    // Listening starts after the pack was installed, so the first message counted is the one from
    // the clear.
    auto& updates = listen("REBORN_ACTIVITY_UPDATE");
    wrapper->ClearRebornActivityInfo();
    EXPECT_FALSE(wrapper->RebornActivityInfo);
    EXPECT_EQ(wrapper->ActivityList.size(), 1U);
    EXPECT_TRUE(wrapper->IsActivityDirty());
    EXPECT_EQ(updates.size(), 1U);
    install(Json::array({reborn(2), element(9)}));
    install(Json::array({element(9)}));
    EXPECT_FALSE(wrapper->RebornActivityInfo);
    EXPECT_EQ(updates.size(), 3U);  // held, then dropped
}

// Conditions are broken one at a time and restored in between, so each refusal has a single cause.
TEST_F(HttpWrapperLimitPacksTest, TheNovicePackNeedsLittlePaidItsLevelItsItemAndNoPurchase) {
    install(Json::array({element(33, {{"config", {{"name", "noob_pack"}, {"discount", 0}}}})}));
    EXPECT_EQ(wrapper->GetNoobLimitPackShopInfo()->identifier, "noob");
    EXPECT_EQ(wrapper->GetNoobLimitPackDiscountStr(), "");  // a discount of 0 shows nothing
    paid(0.99F);
    EXPECT_FALSE(wrapper->IsNoobLimitPackEnable());  // never bought, but paid enough
    // Back to nothing paid, which leaves the level limit as the only thing that can hide the pack.
    paid(0.0F);
    wrapper->NoobLimitPack->limit_level = 22;  // above the highest unlocked level, 21
    EXPECT_FALSE(wrapper->GetNoobLimitPackShopInfo());
    wrapper->NoobLimitPack->limit_level = 21;
    EXPECT_TRUE(wrapper->GetNoobLimitPackShopInfo());
    // The purchased list holds identifiers, so the entry is "noob" and not the config name
    // "noob_pack".
    wrapper->AddItemToPurchasedShopList("noob");
    EXPECT_FALSE(wrapper->GetNoobLimitPackShopInfo());
}

// English shows the percentage taken off, cut toward zero: 20.7 gives "20" and -3.5 gives "-3",
// where rounding down would give "-4". Both Chinese settings show what is left to pay in tenths:
// 20 off leaves 80 percent, so "8", and 35 off gives "6.5".
TEST_F(HttpWrapperLimitPacksTest, DiscountTextsFollowTheLanguage) {
    GameManager* game = GameManager::instance();
    ASSERT_NE(game, nullptr);
    struct Case {
        ELanguageType language;
        float discount;
        const char* text;
    };
    const Case cases[] = {{ELanguageType::English, 20.0F, "20"},
                          {ELanguageType::Zh_cn, 20.0F, "8"},
                          {ELanguageType::Zh_tw, 35.0F, "6.5"},
                          {ELanguageType::English, 20.7F, "20"},
                          {ELanguageType::English, -3.5F, "-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game->SetLanguageType(c.language);
        EXPECT_EQ(HttpWrapper::GetDailyLimitPackDiscountStr(c.discount), c.text);
    }
    // The language belongs to the shared GameManager, so it is put back before the revive texts,
    // which expect the English form.
    game->SetLanguageType(ELanguageType::English);
    install(Json::array({reborn(1, 20)}));
    EXPECT_EQ(wrapper->GetRebornDiscountStr(), "20");
    install(Json::array({reborn(1, 0)}));
    EXPECT_EQ(wrapper->GetRebornDiscountStr(), "");
}

TEST_F(HttpWrapperLimitPacksTest, DailyPacksBelowTheLevelLeaveTheRecordAndCountdownUntouched) {
    install(Json::array({daily(1, 0)}));
    // Kept to compare identity later: a refused list must leave this very record in place, not an
    // equal one.
    const auto held = wrapper->DailyLimitPack;
    ASSERT_TRUE(held);
    const std::int64_t left = countdowns->GetLeftTime(HttpWrapper::kDailyLimitPackCountdown);
    EXPECT_GT(left, 0);
    elapse(10);
    install(Json::array({daily(2, 30)}));  // level 30: above the highest unlocked, 21
    EXPECT_EQ(wrapper->DailyLimitPack, held);
    // Exactly ten seconds less shows that the countdown kept running; a restart by the second list
    // would have changed it.
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kDailyLimitPackCountdown), left - 10);
    // The limit is also checked when the offers are read, so a record already held stops offering
    // once its level is out of reach.
    wrapper->DailyLimitPack->limit_level = 30;
    EXPECT_TRUE(wrapper->GetDailyLimitPackConfigItems().empty());
    EXPECT_FALSE(wrapper->IsDailyLimitPackEnable());
}

// Purchases are remembered per cycle. Installing cycle 4 again keeps "daily_1" hidden, while cycle
// 5 brings both packs back and moves the player's stored cycle to 5.
TEST_F(HttpWrapperLimitPacksTest, ADailyPackBoughtInOneCycleIsOnOfferAgainInTheNext) {
    install(Json::array({daily(4)}));
    EXPECT_EQ(dailyNames(), (std::vector<std::string>{"daily_1", "daily_2"}));
    auto& done = listen("DAILY_LIMIT_PACK_PURCHASE_COMPLETE");
    wrapper->OnDailyLimitPackPurchased("daily_1");
    // A name that is in no level sends no completion message, so the count below stays at one.
    wrapper->OnDailyLimitPackPurchased("not_a_pack");
    EXPECT_EQ(done.size(), 1U);
    EXPECT_EQ(dailyNames(), std::vector<std::string>{"daily_2"});
    EXPECT_EQ(wrapper->GetDailyLimitPackShopInfos().size(), 1U);
    EXPECT_TRUE(wrapper->IsDailyLimitPackShopInfo({"d1", "special_offer", "daily_1"}));  // bought or not
    install(Json::array({daily(4)}));
    EXPECT_EQ(dailyNames(), std::vector<std::string>{"daily_2"});
    install(Json::array({daily(5)}));
    EXPECT_EQ(dailyNames(), (std::vector<std::string>{"daily_1", "daily_2"}));
    EXPECT_EQ(player->GetDailyLimitPackActivityData()->cycling, 5);
}

// The level is read from the key the pack sits under: "5" gives 5. Both "lvl" and an unknown name
// give 0, so a caller cannot tell these two apart by the result.
TEST_F(HttpWrapperLimitPacksTest, ALevelKeyThatIsNoWholeNumberGivesZero) {
    install(Json::array({daily()}));
    EXPECT_EQ(wrapper->GetDailyLimitPackConfigItemLevelByName("daily_1"), 5);
    EXPECT_EQ(wrapper->GetDailyLimitPackConfigItemLevelByName("daily_2"), 0);
    EXPECT_EQ(wrapper->GetDailyLimitPackConfigItemLevelByName("none"), 0);
}

TEST_F(HttpWrapperLimitPacksTest, ACountdownThatEndsSendsCloseThenTimeOverAndADropLeavesTheCountdown) {
    // Both messages go into one list, because separate counters could not show which came first.
    std::vector<std::string> heardInOrder;
    for (const char* name : {"NOOB_LIMIT_PACK_CLOSE", "NOOB_LIMIT_PACK_TIME_OVER"})
        MessageDispatcher::AddListener(
            name, MessageHandler::Keyed(
                      this, name, [&heardInOrder, name](const IMessage&) { heardInOrder.push_back(name); }));
    install(Json::array({element(33, {{"config", {{"name", "noob_pack"}}}})}));
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNoobLimitPackCountdown), kDay);
    // A drop without removeTimer leaves the countdown running.
    wrapper->ClearNoobLimitPackActivityInfo(false);
    EXPECT_FALSE(wrapper->NoobLimitPack);
    EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kNoobLimitPackCountdown), kDay);
    // Forgets what the drop above may have sent, so only the countdown's own messages are
    // compared.
    heardInOrder.clear();
    install(Json::array({element(33, {{"config", {{"name", "noob_pack"}}}})}));
    elapse(kDay);
    EXPECT_EQ(heardInOrder, (std::vector<std::string>{"NOOB_LIMIT_PACK_CLOSE", "NOOB_LIMIT_PACK_TIME_OVER"}));
    EXPECT_FALSE(wrapper->NoobLimitPack);
    EXPECT_TRUE(wrapper->ActivityList.empty());  // taken out of the list
}

// The channel decides only whether the gift is held; its element stays in ActivityList on AllSDK
// too. The countdown runs from created_at: made 100 seconds ago with a duration of 1000, it has
// 900 left.
TEST_F(HttpWrapperLimitPacksTest, TheWelcomeGiftIsHeldOnlyOnTheChinaChannels) {
    // The old instance goes first and the loader is set before Instance() is called, so the
    // settings used here come from FixedChannel.
    ChannelSettings::ResetInstance();
    ChannelSettings::SetLoader(std::make_unique<FixedChannel>());
    ChannelSettings* channels = ChannelSettings::Instance();
    ASSERT_NE(channels, nullptr);
    const Json gift =
        element(42, {{"created_at", now - 100}, {"config", {{"duration", 1000}, {"iap_name", "welcome"}}}});
    struct Case {
        EChannelType channel;
        bool held;
    };
    for (const Case& c : {Case{EChannelType::AllSDK, false}, Case{EChannelType::China, true},
                          Case{EChannelType::WeChatMiniGame, true}}) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        channels->CurrentChannelType = c.channel;
        // Clears what an earlier case held, so the check sees only this install's result.
        wrapper->WelcomeGift = nullptr;
        install(Json::array({gift}));
        EXPECT_EQ(wrapper->WelcomeGift != nullptr, c.held);
        EXPECT_EQ(wrapper->ActivityList.size(), 1U);
        if (c.held) {
            EXPECT_EQ(countdowns->GetLeftTime(HttpWrapper::kWelcomeGiftCountdown), 900);
        }
    }
    // On AllSDK a list without it drops nothing either.
    channels->CurrentChannelType = EChannelType::AllSDK;
    // The gift from the last loop case is still held, so a close message here would mean that
    // AllSDK had dropped it.
    auto& closes = listen("WELCOME_GIFT_CLOSE");
    install(Json::array({element(9)}));
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(wrapper->WelcomeGift);
    channels->CurrentChannelType = EChannelType::China;
    EXPECT_EQ(wrapper->GetWelcomeGiftShopInfo()->identifier, "wg");
    // The purchase is reported by config name, not by identifier; it releases the gift and sends
    // the one close message.
    wrapper->OnWelcomeGiftPurchased("welcome");
    EXPECT_FALSE(wrapper->WelcomeGift);
    EXPECT_EQ(closes.size(), 1U);
}

}  // namespace http_wrapper_limit_packs_test
}  // namespace m3
