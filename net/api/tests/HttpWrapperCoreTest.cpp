/*
 * Tests the wrapper's repeating calls, log-in timers, limited packs and plain downloads, with the
 * feature requests replaced by counters. The fixture installs its slots before a test calls start,
 * so calls tells how often a request went out and order the sequence in which the panels were set
 * up. Timer tests move game time forward with play and then compare counts. Log-in and download
 * tests wait until the login state or the task handle says the work has ended.
 */
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ServerClientTestKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_core_test {

using test::Answer;

class HttpWrapperCoreTest : public test::ServerClientTest {
protected:
    // The slots capture this, and calls and order are destroyed before the members of the base
    // class, so no slot may run once the fixture's teardown has begun.
    HttpWrapperCoreTest() {
        ServerFeatureSlots slots;
        for (const char* name :
             {"RequestActivityList", "DoSaveActivityListCheck", "RequestDailySignInfo", "RequestGetEmail",
              "RequestUpdateUserInfo", "RequestShopMaxLevelInfo", "InitEmailPanel", "InitDailySignPanel",
              "InitShopSortingPanel", "InitShopLevelPanel"})
            calls[name] = 0;
        slots.RequestActivityList = [this] { ++calls["RequestActivityList"]; };
        slots.DoSaveActivityListCheck = [this] { ++calls["DoSaveActivityListCheck"]; };
        slots.RequestDailySignInfo = [this] { ++calls["RequestDailySignInfo"]; };
        slots.RequestGetEmail = [this] { ++calls["RequestGetEmail"]; };
        slots.RequestUpdateUserInfo = [this] { ++calls["RequestUpdateUserInfo"]; };
        slots.RequestShopMaxLevelInfo = [this] { ++calls["RequestShopMaxLevelInfo"]; };
        slots.InitEmailPanel = [this] { order.push_back("InitEmailPanel"); };
        slots.InitDailySignPanel = [this] { order.push_back("InitDailySignPanel"); };
        slots.InitShopSortingPanel = [this] { order.push_back("InitShopSortingPanel"); };
        slots.InitShopLevelPanel = [this] { order.push_back("InitShopLevelPanel"); };
        wrapper->SetFeatureSlots(slots);
    }
    // Game time in frames short enough that no repeating call is held back by the frame cap.
    void play(double seconds) {
        // Runs one frame for each started quarter second, so play(4.5) makes 18 frames. The small
        // margin keeps a rounding error in seconds from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) frames(1, 0.25);
    }
    std::map<std::string, int> calls;
    std::vector<std::string> order;
};

TEST_F(HttpWrapperCoreTest, PanelsStartTheirTimersAtStartUp) {
    start();
    EXPECT_EQ(order, (std::vector<std::string>{"InitEmailPanel", "InitDailySignPanel", "InitShopSortingPanel",
                                               "InitShopLevelPanel"}));
    // The counts are totals since start. The save check comes every 5 seconds, so 130 / 5 = 26 and
    // 600 / 5 = 120. The profile counts fit a first call at 10 seconds and another every 120: 10,
    // 130, 250, 370 and 490 make 5 by the last mark. All marks but the first lie a quarter second
    // past a due time.
    const struct {
        double at;
        int save, profile, events;
    } marks[] = {{4.5, 0, 0, 0}, {5.25, 1, 0, 0}, {10.25, 2, 1, 0}, {130.25, 26, 2, 0}, {600.25, 120, 5, 1}};
    double now = 0;
    for (const auto& m : marks) {
        SCOPED_TRACE(m.at);
        // The marks are absolute times, so only the gap since the previous one is played: 5.25 -
        // 4.5 is three frames.
        play(m.at - now);
        now = m.at;
        EXPECT_EQ(calls["DoSaveActivityListCheck"], m.save);
        EXPECT_EQ(calls["RequestUpdateUserInfo"], m.profile);
        EXPECT_EQ(calls["RequestActivityList"], m.events);
    }
    EXPECT_EQ(calls["RequestGetEmail"], 0);  // those wait for a log-in
    EXPECT_EQ(calls["RequestShopMaxLevelInfo"], 0);
}

TEST_F(HttpWrapperCoreTest, EachLogInRestartsItsTimersInsteadOfAddingMore) {
    server.answer("login", {Answer::reply(loginReply())});
    start();
    // The second log-in finds the first one's timers already set. If it added to them, the mail
    // and shop counts below would come out too high.
    for (int i = 0; i < 2; ++i) {
        wrapper->RequestLogin();
        ASSERT_TRUE(waitFor([&] { return wrapper->LoginState() == ELoginState::LoginSuccess; }));
    }
    // Taken as a baseline, so that only the request made by TriggerIntegralPoint is compared
    // further down.
    const int events = calls["RequestActivityList"];
    play(3.25);
    EXPECT_EQ(calls["RequestGetEmail"], 1);
    EXPECT_EQ(calls["RequestShopMaxLevelInfo"], 1);
    play(60.0);
    EXPECT_EQ(calls["RequestGetEmail"], 2);
    EXPECT_EQ(calls["RequestShopMaxLevelInfo"], 1);
    wrapper->TriggerIntegralPoint();
    EXPECT_EQ(calls["RequestActivityList"], events + 1);
    EXPECT_EQ(calls["RequestDailySignInfo"], 3);  // two log-ins, one hour
    // Log-out keeps the map and the timers.
    const auto map = wrapper->ProtoId2UrlDic();
    wrapper->Logout();
    EXPECT_EQ(wrapper->LoginState(), ELoginState::None);
    EXPECT_EQ(wrapper->ProtoId2UrlDic(), map);
    play(60.0);
    EXPECT_EQ(calls["RequestGetEmail"], 3);
}

TEST_F(HttpWrapperCoreTest, LimitedPacksAreTheUnboughtSpecialOffersOfAPlayerWhoPaidLittle) {
    start();
    wrapper->ShopInfos = {{"pack_a", "special_offer"}, {"gold_1", "gold"}, {"pack_b", "special_offer"}};
    // The purchased list grows from row to row, so the order of the rows matters. In the third row
    // pack_b is still unbought and only the paid amount closes the offer; in the fourth the amount
    // is back at 0 and only the purchases close it.
    const struct {
        const char* name;
        float paid;
        std::vector<std::string> bought;  // added to what the cases before bought
        std::optional<std::vector<std::string>> packs;
    } cases[] = {
        {"nothing paid", 0.0F, {}, std::vector<std::string>{"pack_a", "pack_b"}},
        {"paid under 0.99", 0.98F, {"pack_a"}, std::vector<std::string>{"pack_b"}},
        {"paid exactly 0.99", 0.99F, {}, std::nullopt},
        {"every offer bought", 0.0F, {"pack_b"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->GetUserData().Total_Paid = c.paid;
        for (const std::string& id : c.bought) wrapper->AddItemToPurchasedShopList(id);
        const auto packs = wrapper->GetLimitPack();
        // IsBuyLimitPack must agree with GetLimitPack, which returns no value at all, rather than
        // an empty list, when nothing is on offer.
        EXPECT_EQ(wrapper->IsBuyLimitPack(), c.packs.has_value());
        if (!c.packs) {
            EXPECT_FALSE(packs.has_value());
            continue;
        }
        ASSERT_TRUE(packs.has_value());
        std::vector<std::string> ids;
        for (const ShopInfo& info : *packs) ids.push_back(info.identifier);
        EXPECT_EQ(ids, *c.packs);
    }
    EXPECT_TRUE(HttpWrapper::IsLimitPack({"x", "special_offer"}));
    EXPECT_FALSE(HttpWrapper::IsLimitPack({"x", "Special_Offer"}));
}

TEST_F(HttpWrapperCoreTest, FileSizeAndListDownloadsEndWithTheTransportsTasks) {
    start();
    std::vector<std::uint64_t> sizes;
    plat::TaskHandle size = wrapper->startTask(wrapper->IGetFileSize(
        server.url("/file"), [&sizes](std::uint64_t bytes) { sizes.push_back(bytes); }));
    // The callback writes to a local vector, which is read only after the task has ended.
    // Comparing the whole vector also proves that it was called just once.
    ASSERT_TRUE(waitFor([&] { return !size.isRunning(); }));
    EXPECT_EQ(sizes, std::vector<std::uint64_t>{5});

    std::vector<HttpClient::ContentPtr> list;
    for (int i = 0; i < 2; ++i) {
        auto content = std::make_shared<GetRequestContent>();
        content->Url = server.url("/file");
        list.push_back(content);
    }
    int completed = 0;
    std::vector<std::pair<int, int>> counts;
    plat::TaskHandle all = wrapper->startTask(wrapper->IDoGetListRequest(
        list, nullptr, [&counts](int done, int total) { counts.emplace_back(done, total); },
        [&completed] { ++completed; }));
    ASSERT_TRUE(waitFor([&] { return !all.isRunning(); }));
    EXPECT_EQ(completed, 1);
    ASSERT_FALSE(counts.empty());
    // Progress may be reported several times, so only the last pair is fixed. Both entries ask for
    // the same address and still count as two.
    EXPECT_EQ(counts.back(), (std::pair<int, int>{2, 2}));
}

}  // namespace http_wrapper_core_test
}  // namespace m3
