#include "sdk/ads/tests/AdsKit.h"

#include <gtest/gtest.h>

#include <thread>

namespace m3 {
namespace self_max_sdk_test {

using ads_kit::Bench;
using ads_kit::kInterstitialUnit;
using ads_kit::kRewardedUnit;
using plat::sdk::AdKind;
using plat::sdk::AdLoadScript;
using plat::sdk::AdShowScript;

TEST(SelfMaxSDKTest, AMissingChannelKeyOrUnitLeavesAdvertsUnavailable) {
    struct Case {
        const char* name;
        bool channel;
        const char* key;
        const char* rewarded;
        const char* interstitial;
    };
    const Case cases[] = {{"no channel", false, "k", "r", "i"},
                          {"no key", true, "", "r", "i"},
                          {"no rewarded unit", true, "k", "", "i"},
                          {"no interstitial unit", true, "k", "r", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(false);
        bench.SetKeys(c.key, c.rewarded, c.interstitial);
        if (!c.channel) bench.env->channel.reset();
        bench.Start();
        bench.vendor().makeReady(AdKind::Rewarded, c.rewarded);
        bench.vendor().makeReady(AdKind::Interstitial, c.interstitial);
        EXPECT_EQ(bench.vendor().count("initialize"), 0U);
        EXPECT_FALSE(bench.max->CheckIsPreloadRewardAds());
        EXPECT_FALSE(bench.max->CheckIsPreloadInterstitialAds());
        bench.max->PlayRewardAds();
        EXPECT_EQ(bench.vendor().count("show"), 0U);
    }
}

TEST(SelfMaxSDKTest, StartsOnlyOnceConsentIsAnsweredWithThePrivacyFlagsFirstThenLoadsOneInterstitial) {
    for (const bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        Bench bench(false);
        bench.recorder = std::make_unique<RecordManager>(*bench.hub);  // a fresh answer
        RecordManager::SetInstance(bench.recorder.get());
        bench.Frames(20);
        EXPECT_EQ(bench.vendor().count("initialize"), 0U) << "waits for the player's answer";
        bench.recorder->SetConsent(consent);
        bench.Frames(8);
        const auto calls = bench.vendor().calls();
        std::vector<std::string> ops;
        for (const auto& call : calls) ops.push_back(call.operation);
        const std::vector<std::string> start(ops.begin(), ops.begin() + 6);
        EXPECT_EQ(start,
                  (std::vector<std::string>{"setListener", "setHasUserConsent", "setIsAgeRestrictedUser",
                                            "setDoNotSell", "setSdkKey", "initialize"}));
        const std::string c = consent ? "true" : "false";
        const std::string sell = consent ? "false" : "true";
        EXPECT_EQ(bench.vendor().callsTo("initialize").front().args,
                  (std::vector<std::string>{c, "false", sell}));
        EXPECT_EQ(bench.vendor().callsTo("setSdkKey").front().args, (std::vector<std::string>{"<set>"}));
        EXPECT_EQ(sdk_test::FirstArgs(bench.vendor(), "load"), (std::vector<std::string>{"interstitial"}));
    }
}

TEST(SelfMaxSDKTest, TheDebuggerShowsOnlyOffReleaseServersAndOffAmazon) {
    struct Case {
        EServerType server;
        EChannelType channel;
        bool debugger;
    };
    const Case cases[] = {{EServerType::release, EChannelType::VRDA, false},
                          {EServerType::debug, EChannelType::VRDA, true},
                          {EServerType::debug, EChannelType::Amazon, false},
                          {EServerType::release, EChannelType::Amazon, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.server) * 100 + static_cast<int>(c.channel));
        Bench bench(false);
        bench.env->server = c.server;
        bench.env->SetChannel(c.channel);
        bench.SetKeys("k", kRewardedUnit, kInterstitialUnit);
        bench.Start();
        const std::string on = c.debugger ? "on" : "off";
        EXPECT_EQ(bench.vendor().count("showMediationDebugger"), c.debugger ? 1U : 0U);
        EXPECT_EQ(sdk_test::FirstArgs(bench.vendor(), "setVerboseLogging"), (std::vector<std::string>{on}));
        EXPECT_EQ(sdk_test::FirstArgs(bench.vendor(), "setCreativeDebuggerEnabled"),
                  (std::vector<std::string>{on}));
    }
}

TEST(SelfMaxSDKTest, AnInterstitialDisplayFailureLoadsTwoInterstitials) {
    Bench bench;
    bench.vendor().scriptLoad(AdKind::Interstitial, {1, ""});
    bench.vendor().scriptShow(AdKind::Interstitial, ads_kit::Failing("AdDisplayFailed"));
    bench.Start();
    ASSERT_TRUE(bench.manager->IsPreloadInterstitialAds());
    const std::size_t before = bench.vendor().count("load");
    std::string failed;
    bench.manager->PlayInterstitialAds(Placement(16), {}, [&](const std::string& e) { failed = e; }, {});
    bench.Frames(1);
    EXPECT_EQ(failed, "AdDisplayFailed");
    EXPECT_EQ(bench.vendor().count("load") - before, 2U);
}

TEST(SelfMaxSDKTest, ARewardedAdvertHiddenBeforeItsRewardIsRewardedOnlyWithinHalfASecond) {
    struct Case {
        int rewardAfterHideFrames;  // -1: before the hide
        bool rewarded;
    };
    const Case cases[] = {{-1, true}, {3, true}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardAfterHideFrames);
        Bench bench;
        bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
        AdShowScript show;
        show.rewardFrames = c.rewardAfterHideFrames < 0 ? 1 : -1;
        show.hideFrames = 2;
        bench.vendor().scriptShow(AdKind::Rewarded, show);
        bench.Seconds(6);
        ASSERT_TRUE(bench.manager->IsPreloadRewardAds());
        std::vector<bool> closes;
        bench.manager->PlayRewardAds(Placement(3), {}, {}, [&](bool r) { closes.push_back(r); });
        bench.Frames(3);  // displayed, then hidden
        if (c.rewardAfterHideFrames >= 0) {
            bench.Frames(c.rewardAfterHideFrames - 1);
            bench.vendor().fireReward(kRewardedUnit);
        }
        bench.Frames(10);
        EXPECT_EQ(closes, (std::vector<bool>{c.rewarded}));
    }
}

TEST(SelfMaxSDKTest, TheKeyAndTheUnitIdsNeverReachTheLog) {
    sdk_test::LogCapture logs;
    Bench bench;
    bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
    bench.vendor().scriptLoad(AdKind::Interstitial, {1, ""});
    bench.Seconds(6);
    bench.manager->PlayRewardAds(Placement(3), {}, {}, {});
    bench.Seconds(1);
    bench.vendor().scriptShow(AdKind::Interstitial, ads_kit::Failing("AdDisplayFailed"));
    bench.manager->PlayInterstitialAds(Placement(16), {}, {}, {});
    bench.vendor().scriptLoad(AdKind::Rewarded, {1, "No fill"});
    bench.Seconds(1);
    ASSERT_TRUE(logs.Contains("OnRewardedAdDismissedEvent"));
    for (const char* secret : {"maxKeyZ9q", kRewardedUnit, kInterstitialUnit}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(logs.Contains(secret));
    }
}

TEST(SelfMaxSDKTest, EachRevenueEventFromTheVendorsThreadIsOneRecordOnTheMainThread) {
    Bench bench(false);
    bench.Start();
    bench.vendor().fireRevenue(AdKind::Rewarded, {kRewardedUnit, "NetA", "REWARDED", "p1", 0.25});
    bench.vendor().fireRevenue(AdKind::Interstitial, {kInterstitialUnit, "NetB", "INTER", "", 0.5});
    bench.vendor().fireRevenue(AdKind::Interstitial, {kInterstitialUnit, "NetB", "INTER", "", 0.5});
    bench.vendor().join();
    EXPECT_TRUE(bench.tracker->revenue.empty()) << "recorded off the frame";
    bench.Frames(1);
    ASSERT_EQ(bench.tracker->revenue.size(), 3U);
    const AdRevenuePaidData& first = bench.tracker->revenue[0];
    EXPECT_EQ(first.AdPlatform, "AppLovin");
    EXPECT_EQ(first.NetworkName, "NetA");
    EXPECT_EQ(first.AdUnitIdentifier, kRewardedUnit);
    EXPECT_EQ(first.AdFormat, "REWARDED");
    EXPECT_DOUBLE_EQ(first.Revenue, 0.25);
    EXPECT_EQ(first.Placement, "p1");
    for (const AdRevenuePaidData& data : bench.tracker->revenue) EXPECT_EQ(data.Currency, "USD");
    for (const std::thread::id id : bench.tracker->revenueThreads) EXPECT_EQ(id, std::this_thread::get_id());
    bench.Frames(3);
    EXPECT_EQ(bench.tracker->revenue.size(), 3U);
}

}  // namespace self_max_sdk_test
}  // namespace m3
