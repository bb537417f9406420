/*
 * Drives SDKManager and the SDKBase advert logic with adapters that write what reaches them into
 * one shared list, then compares that list, the callbacks and the log with exact expectations. Hub
 * tests pass an adapter list to the manager, while the advert tests call a lone Recording, with or
 * without an attached environment. Timing is checked by moving FakeEnvironment's clock by hand, so
 * no test waits in real time. The shared list outlives a test, which is why the fixture empties it
 * first.
 */
#include "sdk/hub/SDKManager.h"

#include "sdk/hub/GASDK.h"
#include "sdk/hub/GameSdkEnvironment.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/tests/SdkFixture.h"

#include <gtest/gtest.h>

namespace m3 {
namespace sdk_manager_test {

using sdk_test::FakeEnvironment;
using sdk_test::LogCapture;

// One static list serves all the recorders, so the order of calls across different adapters can be
// seen, not just the order within one.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// An adapter that notes what reaches it; `loaded` answers the advert-loaded checks.
class Recording : public SDKBase {
public:
    // The view is stored without a copy, so the text behind the name must outlive the adapter. The
    // literals and the constexpr table used here do.
    explicit Recording(std::string_view name) : name_(name) {}
    using SDKBase::PlayInterstitialAds;
    using SDKBase::PlayRewardAds;
    using SDKBase::PreloadRewardAds;
    std::string_view ClassName() const override { return name_; }
    void OnCreate() override { Seen().push_back(std::string(name_) + ":create"); }
    void UpdateLanguage(ELanguageType t) override {
        Seen().push_back(std::string(name_) + ":lang" + std::to_string(static_cast<int>(t)));
    }
    void RecordSignIn(std::int32_t day) override {
        Seen().push_back(std::string(name_) + ":signin" + std::to_string(day));
    }
    // Rewarded and interstitial checks share one flag, so a test switches both kinds of advert
    // together.
    bool CheckIsPreloadRewardAds() override { return loaded; }
    bool CheckIsPreloadInterstitialAds() override { return loaded; }
    // Notes the request and reports nothing back, so no loaded callback comes from here.
    void PreloadRewardAds() override { Seen().push_back("preload"); }
    void PlayRewardAds() override { Seen().push_back("play"); }
    void PlayInterstitialAds() override { Seen().push_back("playInterstitial"); }
    // Answers before returning, with a fixed user, which lets the tests read the result on the
    // next line. The failure callback is unnamed because this log-in cannot fail.
    void Login(LoginCallback success, LoginCallback) override {
        SDKLoginResult result;
        result.IsLogin = true;
        result.UserId = "u1";
        if (success) success(result);
    }
    bool loaded = true;

private:
    std::string_view name_;
};

constexpr std::string_view kNine[] = {"ADJustSDK",   "AIHelpSDK",   "AppleSignInSDK",
                                      "FacebookSDK", "FireBaseSDK", "GASDK",
                                      "SelfMaxSDK",  "SelfSDK",     "UmpSDK"};

std::vector<SDKManager::AdapterEntry> NineRecorders() {
    std::vector<SDKManager::AdapterEntry> list;
    // The name is captured by value, since the factory runs after this loop's variable has gone.
    for (std::string_view name : kNine)
        list.push_back({name, [name] { return std::make_unique<Recording>(name); }});
    return list;
}

class SDKManagerTest : public ::testing::Test {
protected:
    // Without this, entries from an earlier test in the same process would show up in the next
    // one's comparison.
    SDKManagerTest() { Seen().clear(); }
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    LogCapture log;
};

TEST_F(SDKManagerTest, CreatesAdaptersInOrderAndFansReportsOutInThatOrder) {
    SDKManager hub(env, NineRecorders());
    RecordManager recorder(hub);
    recorder.SetConsent(true);
    // Drops whatever the adapters noted during construction and consent, so the comparison covers
    // just the two reports below.
    Seen().clear();
    recorder.RecordSignIn(3);
    hub.UpdateLanguage(ELanguageType::Ko);
    // Eighteen entries are expected: nine sign-ins with day 3, then nine language changes, where
    // Ko has the number 9. Comparing whole vectors also catches an adapter that is skipped or
    // called twice.
    std::vector<std::string> expected;
    for (std::string_view name : kNine) expected.push_back(std::string(name) + ":signin3");
    for (std::string_view name : kNine) expected.push_back(std::string(name) + ":lang9");
    EXPECT_EQ(Seen(), expected);
    EXPECT_EQ(hub.FacebookSdk()->ClassName(), "FacebookSDK");
    EXPECT_EQ(hub.AppleSDK()->ClassName(), "AppleSignInSDK");
    EXPECT_EQ(hub.GetAdsSDK()->ClassName(), "SelfMaxSDK");
    // Compares pointers, so the log-in adapter must be the same object as the Facebook one.
    EXPECT_EQ(hub.GetLoginSDK(), hub.FacebookSdk());
}

TEST_F(SDKManagerTest, TheBuildListHoldsTheLandedAdaptersInTableOrder) {
    std::vector<std::string_view> names;
    for (const auto& entry : SDKManager::BuildAdapters()) names.push_back(entry.name);
    EXPECT_EQ(names,
              (std::vector<std::string_view>{"ADJustSDK", "AIHelpSDK", "AppleSignInSDK", "FacebookSDK",
                                             "FireBaseSDK", "GASDK", "SelfMaxSDK", "SelfSDK", "UmpSDK"}));
}

TEST_F(SDKManagerTest, GetSDKMatchesTheExactClassOnly) {
    SDKManager hub(env);
    EXPECT_NE(hub.GetSDK<GASDK>(), nullptr);
    // Has to come before the failing lookup, because captured lines stay for the whole test.
    EXPECT_FALSE(log.Contains("GetSDK error"));
    // The adapters derive from SDKBase, so a lookup that accepted base classes would return one of
    // them here instead of null.
    EXPECT_EQ(hub.GetSDK<SDKBase>(), nullptr);
    EXPECT_TRUE(log.Contains(
        "SDKManager--GetSDK error,SDKBase is not exsit in SDKList!Please check define symbols!"));
}

// The close of a rewarded advert and when its reward is reported.
TEST_F(SDKManagerTest, RewardedCloseWaitsHalfASecondForTheReward) {
    struct Case {
        const char* name;
        double rewardAfterClose;  // < 0: before the close; > 1: never
        std::vector<std::string> expected;
        double checkAt;
    };
    // In the second row the reward comes at 0.3 and the clock then moves 0.5 - 0.3 = 0.2 further,
    // ending at 0.5 with one granted close. The last two rows never deliver a reward and differ in
    // when they look: at 0.4 nothing has been reported, at 0.5 the close without a reward has.
    const Case cases[] = {
        {"reward before the close", -1, {"close:1"}, 0.0},
        {"reward 0.3 s after the close", 0.3, {"close:1"}, 0.5},
        {"no reward within 0.5 s", 2.0, {"close:0"}, 0.5},
        {"nothing before the grace ends", 2.0, {}, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment and adapter per row start the clock at 0 and keep a pending close from
        // reaching the next row.
        auto caseEnv = std::make_shared<FakeEnvironment>();
        Recording sdk("Max");
        sdk.Attach(caseEnv);
        std::vector<std::string> got;
        sdk.PlayRewardAds(
            nullptr, nullptr, [&](bool rewarded) { got.push_back(rewarded ? "close:1" : "close:0"); },
            nullptr);
        if (c.rewardAfterClose < 0) sdk.OnRewardedVideoGetReward(true);
        sdk.OnRewardedVideoClosed();
        if (c.rewardAfterClose >= 0 && c.rewardAfterClose <= 1) {
            caseEnv->Advance(c.rewardAfterClose);
            sdk.OnRewardedVideoGetReward(true);
            caseEnv->Advance(c.checkAt - c.rewardAfterClose);
        } else {
            caseEnv->Advance(c.checkAt);
        }
        EXPECT_EQ(got, c.expected);
        // Once the close is reported the received flag must be down again, or the next play would
        // begin with a reward already counted.
        if (!c.expected.empty()) {
            EXPECT_FALSE(sdk.HasReceivedRewardedVideoAward());
        }
    }
}

TEST_F(SDKManagerTest, AdvertFrontEndOnAndOffADevice) {
    Recording sdk("Max");
    sdk.Attach(env);
    std::vector<std::string> got;
    // Copies the text into the returned callback, because the parameter ends with this call, and
    // refers to the list that outlives it.
    auto note = [&](std::string what) { return [&got, what] { got.push_back(what); }; };
    auto failed = [&](const std::string& e) { got.push_back("failed:" + e); };
    auto close = [&](bool r) { got.push_back(r ? "close:1" : "close:0"); };

    // A player's build: nothing loaded, so the play fails with close(false) and never grants.
    sdk.loaded = false;
    sdk.PlayRewardAds(note("shown"), failed, close, nullptr);
    sdk.PlayInterstitialAds(note("shown"), failed, note("closed"), nullptr);
    sdk.PreloadRewardAds(note("loaded"), failed);
    // The two adverts fail by different routes: the rewarded one through the close callback with
    // false, the interstitial one through the failure callback with a text.
    EXPECT_EQ(got, (std::vector<std::string>{"close:0", "failed:Has not prepare"}));
    EXPECT_EQ(Seen(), (std::vector<std::string>{"preload"}));
    EXPECT_TRUE(log.Contains("PlayRewardAds failed!!! Has no Rewarded Video!"));

    // Only a test build is off a device: the reward is granted at once, preloads do nothing.
    got.clear();
    Seen().clear();
    // The loaded flag stays false, so the grants below show that it does not matter off a device.
    env->mobile = false;
    sdk.PlayRewardAds(note("shown"), failed, close, nullptr);
    sdk.PlayInterstitialAds(note("ishown"), failed, note("iclosed"), nullptr);
    sdk.PreloadRewardAds(note("loaded"), failed);
    EXPECT_EQ(got, (std::vector<std::string>{"shown", "close:1", "ishown", "iclosed"}));
    EXPECT_TRUE(Seen().empty());
    EXPECT_TRUE(sdk.IsPreloadRewardAds());
}

TEST_F(SDKManagerTest, AnAdapterWithoutAnEnvironmentActsAsOnADevice) {
    Recording sdk("Max");
    sdk.loaded = false;
    // Starts as true so that a false at the end proves the callback ran.
    bool closed = true;
    sdk.PlayRewardAds(
        nullptr, nullptr, [&](bool r) { closed = r; }, nullptr);
    EXPECT_FALSE(closed);
}

TEST_F(SDKManagerTest, LogInsForwardAndWeChatFailsAtOnce) {
    SDKManager hub(env, NineRecorders());
    std::string user;
    hub.LoginFB([&](const SDKLoginResult& r) { user = r.UserId; }, nullptr, false);
    EXPECT_EQ(user, "u1");
    // A result wrongly marked as logged in would add 10, so a total of 1 means exactly one call
    // with a failed result.
    int failed = 0;
    hub.LoginWX(
        nullptr, [&](const SDKLoginResult& r) { failed += r.IsLogin ? 10 : 1; }, false);
    hub.LoginWX(nullptr, nullptr, false);  // no failure callback: only the log
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains("SDKManager--LoginWX error,No DEFINE_WXLOGIN"));

    // Without a social adapter in the build the log-in fails at once rather than hanging.
    SDKManager bare(env, {});
    int bareFailed = 0;
    bare.LoginApple(
        nullptr, [&](const SDKLoginResult&) { ++bareFailed; }, false);
    EXPECT_EQ(bareFailed, 1);
}

TEST_F(SDKManagerTest, FixedAnswersAndTheLoginResultText) {
    SDKManager hub(env, {});
    EXPECT_TRUE(hub.GetAntiAddctionCheckPay(0));
    EXPECT_TRUE(hub.GetAntiAddctionCheckPay(999999));
    EXPECT_EQ(hub.GetAntiAddctionLeftTime(), 10000);
    EXPECT_EQ(hub.GetAntiAddctionMaxTime(), 10000);
    EXPECT_FALSE(hub.IsWXLoginEnabled());
    EXPECT_FALSE(hub.AntiAddictionIsEnable());
    EXPECT_EQ(hub.GetAdjustADID(), "");
    // The fourth value must stay out of the text, which the exact comparison below enforces.
    SDKLoginResult r{true, "none", "user7", "secretIdentityToken"};
    EXPECT_EQ(r.ToString(), "IsLogin = True \nUserId = user7 \nError = none \n");
}

// A player's build on any machine is on a device: rewarded plays go through the adverts, never
// granted at once; only a test switches that off.
TEST_F(SDKManagerTest, TheGamesEnvironmentIsOnADeviceUnlessATestSaysOtherwise) {
    GameSdkEnvironment game;
    EXPECT_TRUE(game.IsMobileDevice());
    GameSdkEnvironment::SetOffDeviceForTests(true);
    EXPECT_FALSE(game.IsMobileDevice());
    // The switch is static and would carry over into later tests. The checks above do not stop the
    // test when they fail, so this line is still reached.
    GameSdkEnvironment::SetOffDeviceForTests(false);
    EXPECT_TRUE(game.IsMobileDevice());
}

}  // namespace sdk_manager_test
}  // namespace m3
