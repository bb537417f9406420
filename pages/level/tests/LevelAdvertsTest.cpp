#include "pages/level/LevelAdverts.h"

#include "pages/level/tests/LevelAdvertsKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace level_adverts_test {

// Only a watched advert rewards, and only once, however the advert side reports its close.
TEST(LevelAdvertsTest, OnlyAWatchedAdvertRewardsOnce) {
    struct Case {
        std::vector<EAdResult> reports;  // what the advert side sends, in order
        int rewards;
        int notWatched;
    };
    const Case cases[] = {
        {{EAdResult::Watched}, 1, 0},
        {{EAdResult::NotWatched}, 0, 1},
        {{EAdResult::Watched, EAdResult::Watched}, 1, 0},
        {{EAdResult::NotWatched, EAdResult::Watched}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reports.size());
        // Reports every result it was given to the one callback of a play.
        struct Repeating : LevelAdverts {
            std::vector<EAdResult> reports;
            void PlayRewarded(std::int32_t, Closed closed) override {
                for (EAdResult r : reports) closed(r);
            }
        } adverts;
        adverts.reports = c.reports;
        testkit::ScopedLevelAdverts installed(adverts);
        int rewards = 0;
        int notWatched = 0;
        LevelAdverts::PlayForReward(
            7, [&] { ++rewards; }, [&] { ++notWatched; });
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(notWatched, c.notWatched);
    }
}

// Without installed adverts nothing is ready, every gate is closed and a play ends unwatched.
TEST(LevelAdvertsTest, TheDefaultShowsNothing) {
    LevelAdverts& adverts = LevelAdverts::Current();
    EXPECT_FALSE(adverts.IsRewardedReady(7));
    EXPECT_FALSE(adverts.CanShowInterstitial(20));
    EXPECT_FALSE(adverts.IsInLevelGiftOpen());
    EXPECT_FALSE(adverts.IsPreLevelAdvertOpen());
    EXPECT_TRUE(adverts.InLevelGiftAwardText().empty());
    int rewards = 0;
    int notWatched = 0;
    LevelAdverts::PlayForReward(
        7, [&] { ++rewards; }, [&] { ++notWatched; });
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(notWatched, 1);
}

// The recording stand-in holds each play open until the test closes it and logs placement and
// outcome.
TEST(LevelAdvertsTest, TheRecorderLogsPlacementAndOutcome) {
    testkit::RecordingLevelAdverts adverts;
    testkit::ScopedLevelAdverts installed(adverts);
    int rewards = 0;
    LevelAdverts::PlayForReward(7, [&] { ++rewards; });
    LevelAdverts::PlayForReward(9, [&] { ++rewards; });
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(adverts.close(EAdResult::NotWatched));
    EXPECT_TRUE(adverts.close(EAdResult::Watched));
    EXPECT_FALSE(adverts.close(EAdResult::Watched));
    LevelAdverts::Current().ShowInterstitial(20);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(adverts.journal,
              (std::vector<std::string>{"rewarded 7 not watched", "rewarded 9 watched", "interstitial 20"}));
}

}  // namespace level_adverts_test
}  // namespace m3
