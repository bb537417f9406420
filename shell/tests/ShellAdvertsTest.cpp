/*
 * Plays rewarded adverts through the shell's level and award objects over a bench with a scripted
 * vendor, and checks which callback ends each play. A test that wants an advert scripts the vendor
 * through ready() first, then plays and lets bench seconds pass before it reads its counts. The
 * level object is reached through the slot that LevelAdverts::Install fills, while the award
 * object is called directly.
 */
#include "shell/ShellAdverts.h"

#include "sdk/ads/tests/AdsKit.h"

#include <gtest/gtest.h>

namespace m3 {
namespace shell_adverts_test {

using ads_kit::Bench;
using ads_kit::kRewardedUnit;
using plat::sdk::AdKind;
using plat::sdk::AdShowScript;

struct Outcome {
    int rewards = 0;
    int notWatched = 0;
};

// Both scripts go in before the clock moves, since the six seconds are there for the load to
// finish. The show script takes effect only at a later play.
void ready(Bench& bench, AdShowScript show = {}) {
    bench.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
    bench.vendor().scriptShow(AdKind::Rewarded, show);
    bench.Seconds(6);
}

TEST(ShellAdvertsTest, TheLevelPagesAdvertsEndEachPlayOnceOverTheAdvertManager) {
    struct Case {
        const char* name;
        bool load;
        bool reward;
        bool extraHide;
        int rewards, notWatched;
    };
    const Case cases[] = {{"nothing loaded", false, true, false, 0, 1},
                          {"watched", true, true, true, 1, 0},
                          {"closed early", true, false, true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        AdShowScript show;
        show.reward = c.reward;
        if (c.load) ready(bench, show);
        ShellLevelAdverts adverts;
        LevelAdverts::Install(&adverts);
        EXPECT_EQ(LevelAdverts::Current().IsRewardedReady(7), c.load);
        Outcome out;
        LevelAdverts::PlayForReward(
            7, [&] { ++out.rewards; }, [&] { ++out.notWatched; });
        bench.Seconds(2);
        // A second reward and hide arrive after the play has ended and must change neither count.
        // In the closed case this reward is the first one, yet the result stays at 0 rewards and 1
        // not watched.
        if (c.extraHide) {
            bench.vendor().fireReward(kRewardedUnit);
            bench.vendor().fireHidden(AdKind::Rewarded, kRewardedUnit);
            bench.Seconds(1);
        }
        // The slot holds a pointer to this pass's local object, so it is emptied before that
        // object goes out of scope.
        LevelAdverts::Install(nullptr);
        EXPECT_EQ(out.rewards, c.rewards);
        EXPECT_EQ(out.notWatched, c.notWatched);
    }
}

TEST(ShellAdvertsTest, TheAwardPagesAdvertsFailOnceWithoutAnAdvertAndReportAWatchedOne) {
    Bench bench;
    ShellRewardAdverts adverts;
    std::vector<std::string> seen;
    EXPECT_FALSE(adverts.IsRewardAdvertReady(RewardAdverts::kSignInPlacement));
    adverts.PlayRewardAdvert(
        RewardAdverts::kSignInPlacement, [&](bool w) { seen.push_back(w ? "watched" : "closed"); },
        [&] { seen.push_back("failed"); });
    // No bench time passes between the play and this check, so the failure has to be reported
    // within the call itself.
    EXPECT_EQ(seen, (std::vector<std::string>{"failed"}));
    ready(bench);
    EXPECT_TRUE(adverts.IsRewardAdvertReady());
    adverts.PlayRewardAdvert([&](bool w) { seen.push_back(w ? "watched" : "closed"); },
                             [&] { seen.push_back("failed"); });
    // The list is kept from the first play, so the next check also shows that the earlier failure
    // is not reported again.
    bench.Seconds(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed", "watched"}));
    EXPECT_EQ(bench.Count("record AdsBtnClick 5"), 1U) << "the wheel's placement";
}

// The wheel page's two records reach the trackers: its advert button shown (the wheel's placement)
// and the spin tapped (the wheel's advert button click).
TEST(ShellAdvertsTest, TheWheelsButtonShownAndSpinTappedReachTheTrackers) {
    Bench bench;
    ShellRewardAdverts adverts;
    adverts.RecordAdsBtnShow();
    adverts.RecordSpinClick();
    bench.Seconds(1);
    EXPECT_EQ(bench.Count("record AdsBtnShow 5"), 1U);
    EXPECT_EQ(bench.Count("record FuctionBtnClick 122"), 1U);
}

}  // namespace shell_adverts_test
}  // namespace m3
