/*
 * Checks two activity events, the win streak and the new-version notice, by installing activity
 * lists and reading what the wrapper made of them. Installing a streak stores its cycle and starts
 * a countdown; wins then raise a stored count, and that count picks the boosters. The event object
 * lives in the wrapper while its count and cycle live in MemoryHelper, so both sides have to
 * agree. A notice taken from a server list is handed to the host for the update if its address
 * passes, and the version comparison is made later, when asked for.
 */
#include "net/api/Activity_NewVersion.h"
#include "net/api/HttpWrapper.h"
#include "net/api/tests/ActivityTestKit.h"

#include "core/config/GameConfig.h"

#include <gtest/gtest.h>

namespace m3 {
namespace http_wrapper_small_events_test {

using test::kDay;

// Entry n - 1 belongs to a streak of n. Parts are joined by "+", each an id and a count, and only
// the ids are returned. The last entry has four parts on purpose, because no more than three are
// used: Prop_5 never shows up.
const std::vector<std::string> kBuff = {"Prop_1=1", "Prop_3=2+Prop_1=1",
                                        "Prop_fly=1+Prop_3=1+Prop_1=4+Prop_5=1"};

class HttpWrapperWinStreakTest : public test::ActivityTest {
protected:
    // The window opened a day ago and has six days to run, so the event is active and its
    // countdown has time left.
    Json streak(int cycling = 1, std::vector<std::string> buff = kBuff) {
        return test::streakElement(cycling, now - kDay, now + 6 * kDay, std::move(buff));
    }
};

TEST_F(HttpWrapperWinStreakTest, TheStreakGivesOneToThreeBoosters) {
    install(Json::array({streak()}));
    EXPECT_EQ(MemoryHelper::GetContinuousVictoryCycle(), 1);
    // Having the event is not enough: without a win there is no booster.
    EXPECT_FALSE(wrapper->GetContinuousVictoryAwardProp());
    struct Case {
        std::int32_t wins;
        std::vector<std::string> ids;
    };
    const Case cases[] = {{1, {"Prop_1"}},
                          {2, {"Prop_3", "Prop_1"}},
                          {3, {"Prop_fly", "Prop_3", "Prop_1"}},
                          {4, {"Prop_fly", "Prop_3", "Prop_1"}}};
    // Each round adds one win to the count left by the round before, so the cases must stay in
    // this order. A fourth win still uses the third entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        wrapper->OnActivityLevelStart(true, 1);
        wrapper->OnActivityVictory(true, 1);
        EXPECT_TRUE(wrapper->IsJoinedContinuousVictoryActivity());
        EXPECT_TRUE(wrapper->ExistContinuousVictoryAwardProp());
        EXPECT_EQ(wrapper->GetContinuousVictoryAwardProp(), c.ids);
    }
    // A replayed level does not raise it.
    MemoryHelper::SetContinuousVictoryTimes(1, false);
    // The first argument tells a first pass of a level from a replay; with false the count stays
    // at 1.
    wrapper->OnActivityVictory(false, 1);
    EXPECT_EQ(MemoryHelper::GetContinuousVictoryTimes(), 1);
}

TEST_F(HttpWrapperWinStreakTest, ABuffEntryIsReadAsFarAsItGoes) {
    // Only two entries, so a streak of 3 finds nothing. The streak is capped at three, not at the
    // length of the list.
    install(Json::array({streak(1, {"Prop_1=1", "Prop_3=1"})}));
    MemoryHelper::SetContinuousVictoryTimes(2, false);
    EXPECT_EQ(wrapper->GetContinuousVictoryAwardProp(), std::vector<std::string>{"Prop_3"});
    MemoryHelper::SetContinuousVictoryTimes(3, false);
    EXPECT_FALSE(wrapper->GetContinuousVictoryAwardProp());  // no entry for a streak of 3
    // With no entries at all, even a streak of 1 gives nothing.
    install(Json::array({streak(1, {})}));
    MemoryHelper::SetContinuousVictoryTimes(1, false);
    EXPECT_FALSE(wrapper->GetContinuousVictoryAwardProp());
}

TEST_F(HttpWrapperWinStreakTest, ClearingWithARunningCountdownSendsTheUpdateTwice) {
    auto& updates = listen("CONTINUOUS_VICTORY_ACTIVITY_UPDATE");
    // The bare second element is there to stay behind, so the size check shows that only the
    // streak was removed.
    install(Json::array({streak(), {{"event_id", 11}}}));
    MemoryHelper::SetContinuousVictoryTimes(2, false);
    // The double update depends on the countdown still running, so the test stops here if there is
    // none.
    ASSERT_TRUE(countdowns->ExistTimer(HttpWrapper::kContinuousVictoryCountdown));
    wrapper->ClearContinuousVictoryInfo();
    EXPECT_EQ(updates.size(), 2U);
    EXPECT_FALSE(wrapper->ContinuousVictoryActivity);
    EXPECT_EQ(wrapper->ActivityList.size(), 1U);  // taken out of the list
    EXPECT_TRUE(wrapper->IsActivityDirty());
    EXPECT_EQ(MemoryHelper::GetContinuousVictoryTimes(), 0);
    // -1 is the stored cycle when no streak is held.
    EXPECT_EQ(MemoryHelper::GetContinuousVictoryCycle(), -1);
    EXPECT_FALSE(countdowns->ExistTimer(HttpWrapper::kContinuousVictoryCountdown));

    // The countdown's own end clears it the same way.
    updates.clear();
    install(Json::array({streak()}));
    // One past the six days left in the window, so the countdown has surely run out.
    elapse(6 * kDay + 1);
    EXPECT_FALSE(wrapper->ContinuousVictoryActivity);
    EXPECT_GE(updates.size(), 1U);
}

TEST_F(HttpWrapperWinStreakTest, ARolledBackCycleWaitsForTheNextList) {
    install(Json::array({streak(5)}));
    EXPECT_TRUE(wrapper->IsContinuousVictoryActivityEnable());
    // The server goes back to cycle 4 while the stored cycle is 5.
    wrapper->ContinuousVictoryActivity->cycling = 4;
    // The held cycle 4 no longer matches the stored 5, and that mismatch alone turns the event
    // off.
    EXPECT_FALSE(wrapper->IsContinuousVictoryActivityEnable());
    // Installing a list stores its cycle even when it is lower than the old one, so both are 4
    // again and the event is back on.
    install(Json::array({streak(4)}));
    EXPECT_EQ(MemoryHelper::GetContinuousVictoryCycle(), 4);
    EXPECT_TRUE(wrapper->IsContinuousVictoryActivityEnable());
}

TEST_F(HttpWrapperWinStreakTest, ACachedListWithoutItEndsItAndBelowItsLevelNoOneJoins) {
    install(Json::array({streak()}));
    // The false marks the list as cached and not from the server. The streak missing from it ends
    // the event and resets the stored cycle.
    install(Json::array({{{"event_id", 11}}}), false);
    EXPECT_FALSE(wrapper->ContinuousVictoryActivity);
    EXPECT_EQ(MemoryHelper::GetContinuousVictoryCycle(), -1);

    Json high = streak(3);
    // Puts the entry level above the player's, so the event is not joined and its cycle 3 is never
    // stored.
    high["limit_level"] = 99;
    install(Json::array({high}));
    EXPECT_EQ(MemoryHelper::GetContinuousVictoryCycle(), -1);
    EXPECT_FALSE(wrapper->IsContinuousVictoryActivityEnable());
}

// The new-version notice, with the server client started on a router of our own host.
class HttpWrapperNewVersionTest : public test::ActivityTest {
protected:
    // Init wants a services object, but these tests check nothing it would show, so its calls do
    // nothing.
    struct QuietServices : ServerClientServices {
        void ShowCircleLoading(float) override {}
        void CloseCircleLoading() override {}
        void OpenNoNetTips(const std::string&, const std::string&, const std::string&,
                           std::function<void()>) override {}
        void SetWebSocketUrl(const std::optional<std::string>&) override {}
    };
    // Two hosts become acceptable for downloads here: the one in the router address and the one in
    // the extra list. The services member is built before this body runs, so it can be passed on.
    HttpWrapperNewVersionTest() {
        client = &kit.scene().createRoot("Client").addComponent<MyHttpClient>();
        wrapper->Init(*client, services, "https://game.example.org/GetRouter", {"cdn.example.org"});
    }
    // Replaces the whole config. Version 1.2.0 is what a notice's max_version is measured against,
    // and the channel goes in as its number.
    void useChannel(EChannelType channel) {
        GameConfig::ResetCurrent();
        ASSERT_TRUE(GameConfig::LoadCurrent(R"({"VersionName": "1.2.0", "ChannelType": )" +
                                                std::to_string(static_cast<int>(channel)) + "}",
                                            "test")
                        .ok());
    }
    // By default the notice offers 1.3.0, which is newer than the 1.2.0 set by useChannel.
    Json version(const std::string& url, const std::string& max = "1.3.0") {
        Json element = test::eventElement(44, 1, now - kDay, now + kDay);
        element["config"] = {{"url", url}, {"max_version", max}, {"md5", "0123456789abcdef0123456789abcdef"}};
        return element;
    }
    QuietServices services;
    MyHttpClient* client = nullptr;
};

TEST_F(HttpWrapperNewVersionTest, OnlyAnHttpsAddressOnAConfiguredHostReachesTheSelfUpdate) {
    struct Case {
        const char* url;
        bool handed;
    };
    // The scheme must be https and the host must match whole. The refused rows cover plain http, a
    // foreign host, a known host that is only the start of a longer one, a user name before the
    // host, a file path and an empty address.
    const Case cases[] = {{"https://game.example.org/apk/match3.apk", true},
                          {"https://cdn.example.org/match3.apk", true},
                          {"http://game.example.org/apk/match3.apk", false},
                          {"https://evil.example.net/match3.apk", false},
                          {"https://game.example.org.evil.net/match3.apk", false},
                          {"https://user@game.example.org/match3.apk", false},
                          {"file:///sdcard/match3.apk", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The notice held from the round before would survive a refused one, so both traces are
        // wiped before each install.
        host.apk.clear();
        wrapper->NewVersionInfo.reset();
        install(Json::array({version(c.url)}));
        EXPECT_EQ(host.apk.size(), c.handed ? 1U : 0U);
        EXPECT_EQ(wrapper->NewVersionInfo != nullptr, c.handed);
    }
    // A cached list never hands over; a list without the notice keeps the held one.
    host.apk.clear();
    // The same address that was accepted from a server list is not handed over when the list is a
    // cached one.
    install(Json::array({version("https://game.example.org/a.apk")}), false);
    EXPECT_TRUE(host.apk.empty());
    install(Json::array({version("https://game.example.org/a.apk")}));
    install(Json::array({{{"event_id", 11}}}));
    EXPECT_TRUE(wrapper->NewVersionInfo);
}

TEST_F(HttpWrapperNewVersionTest, ANewerVersionCountsOnlyOnTheChinaChannel) {
    // Installed once, before a channel is chosen. The answer changes with the channel afterwards,
    // so it is worked out at each call and not at install.
    install(Json::array({version("https://game.example.org/a.apk", "1.3.0")}));
    for (const EChannelType channel :
         {EChannelType::AllSDK, EChannelType::VRDA, EChannelType::Amazon, EChannelType::WeChatMiniGame}) {
        SCOPED_TRACE(static_cast<int>(channel));
        useChannel(channel);
        EXPECT_FALSE(wrapper->IsHaveNewVersion());
    }
    useChannel(EChannelType::China);
    EXPECT_TRUE(wrapper->IsHaveNewVersion());
    // A max_version equal to the running 1.2.0 is not newer, even on the China channel.
    install(Json::array({version("https://game.example.org/a.apk", "1.2.0")}));
    EXPECT_FALSE(wrapper->IsHaveNewVersion());
    // The config is static, so the China channel must not stay behind for later tests.
    GameConfig::ResetCurrent();
}

}  // namespace http_wrapper_small_events_test
}  // namespace m3
