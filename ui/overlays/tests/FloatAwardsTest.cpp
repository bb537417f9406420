/*
 * Checks the award icons that float up over the game: their spread into columns, their staggered
 * starts, the reuse of widgets through a pool and the closing of the overlay after the last
 * landing. ShowFloatAwards writes the spread positions back into the caller's vector, which is how
 * the tests read them. Widgets move from Tran_AwardPool to Tran_AwardShow while flying and back
 * when done, so the child counts of those two nodes show who holds them. A last test runs the
 * start-up preload and checks that its assets outlive a release of their group.
 */
#include "resources/AssetBundleLoader.h"
#include "resources/BaseResourceLoader.h"
#include "resources/CachedAssetInfo.h"
#include "ui/overlays/Permanent_FloatAwards.h"
#include "ui/overlays/tests/OverlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3::ui {
namespace float_awards_test {

class FloatAwardsTest : public test::OverlayFixture {
protected:
    Permanent_FloatAwards& awards = overlay<Permanent_FloatAwards>("Permanent_FloatAwards");
    std::size_t flying() { return awards.node().find("Tran_AwardShow")->childCount(); }
};

TEST_F(FloatAwardsTest, FourIconsFallIntoThreeColumnsStartPointTwoSecondsApartAndTheLastLandingCloses) {
    std::vector<FloatAwardData> datas(4, FloatAwardData{"checker", 3, {0.5f, 1.0f, 0.0f}});
    int closes = 0;
    awards.HandleClose = [&] { ++closes; };
    awards.ShowFloatAwards(datas, {1, 0, 0});
    // Every icon starts at x 0.5 with a step of 1, and columns repeat after three, so the fourth
    // icon shares the first one's column: 0.5 - 1 = -0.5.
    const float expected[] = {-0.5f, 0.5f, 1.5f, -0.5f};  // offsets -1, 0, +1, -1
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(datas[i].WorldPos.x, expected[i]) << i;
    EXPECT_EQ(awards.ShowCount(), 1);
    std::vector<int> started;
    // Index i holds the count at (i + 1) * 0.05 s. The checks below use times midway between two
    // starts, so rounding in the summed frame times cannot tip them.
    for (int frame = 0; frame < 14; ++frame) {  // 0.05 s frames: starts at 0, 0.2, 0.4, 0.6 s
        frames(1, 0.05);
        started.push_back(awards.ShowCount());
    }
    EXPECT_EQ(started[2], 1);   // 0.15 s
    EXPECT_EQ(started[4], 2);   // 0.25 s
    EXPECT_EQ(started[8], 3);   // 0.45 s
    EXPECT_EQ(started[12], 4);  // 0.65 s: the first rises until 0.8 s
    EXPECT_TRUE(awards.IsShow());
    // Brings the clock to 1.5 s. The last icon starts at 0.6 s and rises for 0.8 s, so it has
    // landed by 1.4 s.
    play(0.8);
    EXPECT_FALSE(awards.IsShow());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(flying(), 0u);
    EXPECT_EQ(awards.node().find("Tran_AwardPool")->childCount(), 4u);  // kept for the next ones
}

TEST_F(FloatAwardsTest, TwoIconsSpreadByHalfAStepAndOneFliesAtOnce) {
    std::vector<FloatAwardData> two(2, FloatAwardData{"checker", 1, {0.0f, 0.0f, 0.0f}});
    awards.ShowFloatAwards(two, {0.5f, 0, 0});
    // With two icons there is no middle column, so each moves half of the 0.5 step to its side.
    EXPECT_FLOAT_EQ(two[0].WorldPos.x, -0.25f);
    EXPECT_FLOAT_EQ(two[1].WorldPos.x, 0.25f);
    EXPECT_EQ(awards.ShowCount(), 1);
    play(0.25);
    EXPECT_EQ(awards.ShowCount(), 2);
    play(1.0);
    EXPECT_FALSE(awards.IsShow());
    std::vector<FloatAwardData> one(1, FloatAwardData{"checker", 1, {0.3f, 0.0f, 0.0f}});
    awards.ShowFloatAwards(one, {1, 0, 0});
    EXPECT_FLOAT_EQ(one[0].WorldPos.x, 0.3f);
    EXPECT_EQ(awards.ShowCount(), 1);
    EXPECT_EQ(awards.node().find("Tran_AwardPool")->childCount(), 1u);  // one of the two reused
    std::vector<FloatAwardData> none;
    // An empty list must leave the icon already in flight alone, so the count stays at 1.
    awards.ShowFloatAwards(none, {1, 0, 0});
    EXPECT_EQ(awards.ShowCount(), 1);
}

TEST_F(FloatAwardsTest, AWidgetThatCannotFlyGoesBackAndLeavesNothingOpen) {
    // A pooled widget without a placement: it cannot rise, so it must not hold the overlay open.
    plat::Node& pool = *awards.node().find("Tran_AwardPool");
    // The bare node is the pool's only child, so the next award takes it instead of creating a
    // proper widget.
    pool.createChild("NoPlacement");
    int closes = 0;
    awards.HandleClose = [&] { ++closes; };
    std::vector<FloatAwardData> one(1, FloatAwardData{"checker", 1, {0.0f, 0.0f, 0.0f}});
    awards.ShowFloatAwards(one, {1, 0, 0});
    EXPECT_EQ(awards.ShowCount(), 0);
    EXPECT_FALSE(awards.IsShow());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(pool.childCount(), 1u);
}

TEST_F(FloatAwardsTest, TheStartUpPreloadHoldsItsWidgetsAndTheGiftBoxForTheRun) {
    // Start-up awaits it from its own task, whether or not the overlay is shown.
    const plat::TaskHandle init = ResourceManager::instance()->startTask(awards.AsyncInit());
    EXPECT_TRUE(init.isRunning());  // the list loads over frames
    // Bounded at 20 frames, so a preload that never ends fails the status check and does not hang
    // the run.
    for (int i = 0; i < 20 && init.isRunning(); ++i) frames(1);
    ASSERT_EQ(init.status(), plat::TaskStatus::Finished);
    BaseResourceLoader* loader = ResourceManager::instance()->Loader();
    for (const std::string& name : Permanent_FloatAwards::PreloadAssets()) {
        SCOPED_TRACE(name);
        CachedAssetInfo* record = loader->GetCachedAssetInfo(name);
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->AssetObject, nullptr);
        // Bundles hold what their assets are kept for.
        auto* inBundle = dynamic_cast<CachedABAssetInfo*>(record);
        // A plain CachedAssetInfo gives a null cast here, and stopping at once keeps the lines
        // below from dereferencing it.
        ASSERT_TRUE(inBundle && inBundle->ABInfo);
        EXPECT_TRUE(inBundle->ABInfo->IsPermanent);
        EXPECT_TRUE(inBundle->ABInfo->HasCachedTheGroup(Permanent_FloatAwards::kGroup));
    }
    ResourceManager::instance()->ReleaseAssetWithGroupName(Permanent_FloatAwards::kGroup, false);
    for (const std::string& name : Permanent_FloatAwards::PreloadAssets()) {
        CachedAssetInfo* record = loader->GetCachedAssetInfo(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_NE(record->AssetObject, nullptr) << name;  // permanent: kept
    }
}

}  // namespace float_awards_test
}  // namespace m3::ui
