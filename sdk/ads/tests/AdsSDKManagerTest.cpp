/*
 * Checks when the advert manager loads, what a play does in which order, and which callbacks a
 * caller gets when the vendor fails, stays silent or repeats itself. A test scripts the vendor's
 * answers, moves the clock in tenths of a second and compares the callbacks and journal lines with
 * what it expects. The table tests build a new Bench for each case, so neither the clock nor the
 * journal carries over. Scripts have to be in place before the load or show they are meant to
 * answer.
 */
#include "sdk/ads/tests/AdsKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace m3 {
namespace ads_sdk_manager_test {

using ads_kit::Bench;
using ads_kit::kRewardedUnit;
using ads_kit::note;
using plat::sdk::AdKind;
using plat::sdk::AdShowScript;

// The lines of `want` appear in the journal in this order (others may lie between).
::testing::AssertionResult InOrder(const std::vector<std::string>& journal,
                                   const std::vector<std::string>& want) {
    // The search resumes one past each match, so a line listed twice must occur twice: the two
    // "host spinner off" entries of the rewarded test need two separate journal lines.
    auto at = journal.begin();
    for (const std::string& line : want) {
        at = std::find(at, journal.end(), line);
        if (at == journal.end()) return ::testing::AssertionFailure() << "missing or out of order: " << line;
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// Call it on a new Bench, since the adapter's own interstitial load goes out after about half a
// second. Six seconds pass the manager's first preload at 5 s and leave time for its answers.
void Ready(Bench& bench) {
    bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
    bench.vendor().scriptLoad(AdKind::Interstitial, {1, ""});
    bench.Seconds(6);
}

TEST(AdsSDKManagerTest, WithAdvertsSwitchedOffNothingLoadsAndAPlayCallsNoCallback) {
    struct Case {
        const char* name;
        bool enable, state, network;
    };
    // Each case switches off exactly one of the three conditions, which proves that each alone is
    // enough to stop adverts.
    const Case cases[] = {{"configuration", false, true, true},
                          {"stored switch", true, false, true},
                          {"no network", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.host.enable = c.enable;
        bench.host.state = c.state;
        bench.host.network = c.network;
        // The load is scripted to succeed, so a missing rewarded advert cannot be blamed on a
        // failed fill.
        bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
        // Long enough for the first preload at 5 s and the repeats at 185 s and 365 s, had adverts
        // been on.
        bench.Seconds(400);
        EXPECT_EQ(bench.Lines("record PreloadAds ").size(), 0U);
        EXPECT_EQ(sdk_test::FirstArgs(bench.vendor(), "load"), (std::vector<std::string>{"interstitial"}))
            << "only the adapter's own first load";
        // Puts a loaded advert into the vendor, so the false answer below can only come from the
        // switched-off condition.
        bench.vendor().makeReady(AdKind::Rewarded, kRewardedUnit);
        EXPECT_FALSE(bench.manager->IsPreloadRewardAds());
        int calls = 0;
        bench.manager->PlayRewardAds(
            Placement(3), [&] { ++calls; }, [&](const std::string&) { ++calls; }, [&](bool) { ++calls; });
        bench.manager->PlayInterstitialAds(
            Placement(16), [&] { ++calls; }, [&](const std::string&) { ++calls; }, [&] { ++calls; });
        // Outlasts the 30 s show timeout, so a failure callback that arrives late would be counted
        // too.
        bench.Seconds(40);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(bench.Count("host spinner on"), 0U);
        EXPECT_EQ(bench.host.interstitialPlays, 0);
    }
}

TEST(AdsSDKManagerTest, PreloadsFirstAtFiveSecondsThenEveryThreeMinutesAndNoRewardedOneDuringALevel) {
    Bench bench;  // unscripted loads fail, so every tick asks again
    bench.Seconds(4.9);
    EXPECT_TRUE(bench.Lines("record PreloadAds ").empty());
    // The clock passes from 4.9 s to 5.1 s, on either side of the first preload.
    bench.Seconds(0.2);
    EXPECT_EQ(bench.Lines("record PreloadAds "),
              (std::vector<std::string>{"record PreloadAds 1", "record PreloadAds 13"}));
    // Two more frames give the vendor time to answer the loads.
    bench.Frames(2);
    EXPECT_EQ(bench.Count("record PreloadAdsCallback 1 0No fill"), 1U);
    // The clock now stands at 184.8 s, just short of the second preload at 185 s.
    bench.Seconds(179.5);
    EXPECT_EQ(bench.Count("record PreloadAds 1"), 1U);
    // Set before the tick at 185 s, which the next second runs through.
    bench.host.inBattle = true;
    bench.Seconds(1);
    EXPECT_EQ(bench.Count("record PreloadAds 1"), 1U) << "rewarded waits for the level's end";
    EXPECT_EQ(bench.Count("record PreloadAds 13"), 2U) << "interstitials still load";
    bench.host.inBattle = false;
    // At 365.8 s the tick at 365 s has passed. A total of 2 means the rewarded load skipped at 185
    // s was not added on top.
    bench.Seconds(180);
    EXPECT_EQ(bench.Count("record PreloadAds 1"), 2U);
}

TEST(AdsSDKManagerTest, ARewardedPlayRunsItsStepsInOrderAndReportsTheTaskOnlyForTheTaskAdvertWithItsReward) {
    struct Case {
        int placement;
        bool reward;
        bool task;
    };
    // The second case differs from the first only in the reward and the third only in the
    // placement, so the task report is shown to need both placement 9 and a reward.
    const Case cases[] = {{9, true, true}, {9, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        // Placement and reward make one number for the failure message: 91, 90 and 31.
        SCOPED_TRACE(c.placement * 10 + c.reward);
        Bench bench;
        AdShowScript show;
        show.reward = c.reward;
        bench.vendor().scriptShow(AdKind::Rewarded, show);
        Ready(bench);
        ASSERT_TRUE(bench.manager->IsPreloadRewardAds());
        bench.manager->PlayRewardAds(
            Placement(c.placement), [] { note("caller shown"); }, {},
            [](bool r) { note(std::string("caller closed ") + (r ? "1" : "0")); });
        bench.Seconds(2);
        const std::string p = std::to_string(c.placement);
        const std::string r = c.reward ? "1" : "0";
        // The spinner goes off twice, once when the advert is shown and again at its close. The
        // bus message comes before the caller's closed callback, and the show-end record after it.
        EXPECT_TRUE(InOrder(bench.journal, {"record AdsBtnClick " + p, "host spinner on", "host stop audio",
                                            "host spinner off", "caller shown", "record AdsShow " + p + " 1",
                                            "bus REWARD_ADS_PLAYEDCOMPLETE", "host music", "host spinner off",
                                            "caller closed " + r, "host show time +1",
                                            "record AdsShowEnd " + p + " " + r, "host watched flag"}));
        EXPECT_EQ(bench.Count("host task Play_Ads 1 forced"), c.task ? 1U : 0U);
        // InOrder tolerates extra lines, so a second closed callback would only be caught by this
        // count.
        EXPECT_EQ(bench.Count("caller closed " + r), 1U);
    }
}

TEST(AdsSDKManagerTest, InterstitialsCountAtTheRequestAndTheLevelEndPlacementsKeepTheMusicOff) {
    struct Case {
        int placement;
        bool music;
    };
    const Case cases[] = {{15, false}, {16, false}, {17, false}, {13, true}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        Bench bench;
        Ready(bench);
        ASSERT_TRUE(bench.manager->IsPreloadInterstitialAds());
        EXPECT_FALSE(bench.manager->IsShowInterstitialAdsOver);
        int closed = 0;
        bench.manager->PlayInterstitialAds(Placement(c.placement), {}, {}, [&] { ++closed; });
        // Checked before any frame has run, so the count belongs to the request and not to the
        // vendor's show.
        EXPECT_EQ(bench.host.interstitialPlays, 1);
        bench.Seconds(1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(bench.Count("host music"), c.music ? 1U : 0U);
        EXPECT_EQ(bench.Count("host countdown 60"), 1U);
        EXPECT_EQ(bench.Count("bus INTERSTITIAL_ADS_CLOSE"), 1U);
        EXPECT_TRUE(bench.manager->IsShowInterstitialAdsOver);
    }
    // A separate bench whose interstitial fails to display. The flag checked at the end is the one
    // Page_Noads::ShouldQueue requires, so a failed show does not bring up that page.
    Bench failing;
    failing.vendor().scriptShow(AdKind::Interstitial, ads_kit::Failing("AdDisplayFailed"));
    Ready(failing);
    failing.manager->PlayInterstitialAds(Placement(16), {}, {}, {});
    failing.Seconds(1);
    EXPECT_EQ(failing.host.interstitialPlays, 1) << "a failed show still counts";
    EXPECT_FALSE(failing.manager->IsShowInterstitialAdsOver);
}

TEST(AdsSDKManagerTest, ARewardedPlayTheVendorNeverStartsFailsAfterThirtySecondsAndIgnoresItsLateEvents) {
    Bench bench;
    bench.vendor().scriptShow(AdKind::Rewarded, ads_kit::Silent());
    Ready(bench);
    std::vector<std::string> calls;
    bench.manager->PlayRewardAds(
        Placement(3), [&] { calls.push_back("shown"); },
        [&](const std::string& e) { calls.push_back("failed " + e); },
        [&](bool r) { calls.push_back(r ? "closed 1" : "closed 0"); });
    // 29.8 s and the 0.4 s further down bracket the 30 s limit: nothing is reported before it, and
    // the failure has arrived by 30.2 s.
    bench.Seconds(29.8);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bench.Count("host spinner off"), 0U);
    bench.Seconds(0.4);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed ShowTimeout"}));
    EXPECT_EQ(bench.Count("host spinner off"), 1U);
    EXPECT_EQ(bench.Count("record AdsShow 3 0ShowTimeout"), 1U);
    // The timeout has already ended this play, so a reward and a close arriving now must reach
    // neither the callbacks nor the show counter.
    bench.vendor().fireReward(kRewardedUnit);
    bench.vendor().fireHidden(AdKind::Rewarded, kRewardedUnit);
    bench.Seconds(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed ShowTimeout"}));
    EXPECT_EQ(bench.Count("host show time +1"), 0U);
}

TEST(AdsSDKManagerTest, ARewardIsGrantedOncePerWatchedAdvert) {
    struct Case {
        const char* name;
        AdShowScript show;
        bool extraHide;
        std::vector<std::string> calls;
    };
    AdShowScript watched;
    const AdShowScript silent = ads_kit::Silent();
    const AdShowScript failing = ads_kit::Failing("AdDisplayFailed");
    // The watched advert has already closed with its reward, so the extra pair must add nothing.
    // The silent one is still open, well inside its 30 s, so the close gets through but the reward
    // does not count without a show. The failed one ended at its failure and ignores both events.
    const Case cases[] = {
        {"a second close", watched, true, {"shown", "closed 1"}},
        {"a close with no show", silent, true, {"closed 0"}},
        {"a close after a failed show", failing, true, {"failed AdDisplayFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        bench.vendor().scriptShow(AdKind::Rewarded, c.show);
        Ready(bench);
        std::vector<std::string> calls;
        bench.manager->PlayRewardAds(
            Placement(3), [&] { calls.push_back("shown"); },
            [&](const std::string& e) { calls.push_back("failed " + e); },
            [&](bool r) { calls.push_back(r ? "closed 1" : "closed 0"); });
        bench.Seconds(1);
        if (c.extraHide) {
            // The reward is fired before the close, the order in which a genuine watch would grant
            // one.
            bench.vendor().fireReward(kRewardedUnit);
            bench.vendor().fireHidden(AdKind::Rewarded, kRewardedUnit);
        }
        bench.Seconds(2);
        EXPECT_EQ(calls, c.calls);
        EXPECT_LE(bench.Count("host show time +1"), 1U);
    }
}

}  // namespace ads_sdk_manager_test
}  // namespace m3
