// The campaign road headless, from a fresh data folder: the privacy terms, level 1's guide and
// every guide after it completed by touches through the platform's input queue, each level played
// by the engine's own chooser, the counters checked against the engine after every settled board,
// one level lost out of moves and retried, up to the road's last level. The release sweep plays
// levels 1 to 60; the sanitizer tree a shorter road through the first guides and the loss.

#include "app/tests/CampaignRoad.h"

#include "app/GameApp.h"
#include "app/tests/RoadKit.h"

#include "data/EnergyDataManager.h"
#include "data/UserDataManager.h"

#include "platform/Platform.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#ifndef M3_ROAD_LAST_LEVEL
#define M3_ROAD_LAST_LEVEL 11
#endif

namespace m3::app {
namespace campaign_road_test {

namespace fs = std::filesystem;

// Touches (or the mouse, on a desktop profile) into the platform's input queue, which lets one
// change in each frame.
class QueueHands : public road::Hands {
public:
    explicit QueueHands(plat::Platform& platform) : platform_(platform), input_(platform.input()) {}
    void tap(plat::Vec2 at) override {
        if (touch()) {
            input_.tap(at);
        } else {
            input_.click(at);
        }
        queued_ += 3;
    }
    void drag(plat::Vec2 from, plat::Vec2 to) override {
        const plat::Vec2 mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
        if (touch()) {
            input_.press(from);
            input_.moveTo(mid);
            input_.moveTo(to);
            input_.release(to);
        } else {
            input_.mouseMove(from);
            input_.mouseDown();
            input_.mouseMove(mid);
            input_.mouseMove(to);
            input_.mouseUp();
        }
        queued_ += 5;
    }
    bool idle() const override { return queued_ == 0; }
    void frame() {
        if (queued_ > 0) --queued_;
    }

private:
    bool touch() const { return platform_.app().profile() == plat::DeviceProfile::Android; }
    plat::Platform& platform_;
    plat::ScriptedInput input_;
    int queued_ = 0;
};

TEST(CampaignRoadTest, ANewPlayerPlaysTheCampaignWithEveryGuideAndCounterRight) {
    road::Folder data("m3campaign-");  // nothing in it: a new player
    GameOptions o = road::headless(data.path, 1, 60000 + 8000 * M3_ROAD_LAST_LEVEL);
    road::RoadPlan plan;
    plan.lastLevel = M3_ROAD_LAST_LEVEL;
    plan.lostLevel = 10;
    std::unique_ptr<QueueHands> hands;
    std::unique_ptr<road::Road> theRoad;
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!hands) {
            hands = std::make_unique<QueueHands>(platform);
            theRoad = std::make_unique<road::Road>(plan, *hands);
        }
        hands->frame();
        // The chooser loses a few late levels and no life store is built yet: a player out of
        // lives gets them back at once rather than waiting for them.
        UserDataManager* user = UserDataManager::instance();
        if (user != nullptr && !user->HasEnergy()) user->FillEnergy(EnergyDataManager::kReasonRecover, true);
        if (!theRoad->step(platform, frame)) platform.app().quit();
    });
    ASSERT_TRUE(theRoad) << "the game never ran a frame";
    const road::Road& r = *theRoad;
    std::string seen;
    for (std::size_t i = r.pages.size() > 12 ? r.pages.size() - 12 : 0; i < r.pages.size(); ++i)
        seen += r.pages[i] + " ";
    ASSERT_TRUE(r.verdict.empty()) << r.verdict << "; last pages: " << seen;
    ASSERT_TRUE(r.done) << "the road ended at frame " << app.framesRun() << "; last pages: " << seen;
    EXPECT_EQ(code, kExitDone);
    EXPECT_EQ(r.pages.front(), "Page_Privacy");
    for (std::int32_t level = 1; level <= plan.lastLevel; ++level)
        EXPECT_NE(std::find(r.won.begin(), r.won.end(), level), r.won.end())
            << "level " << level << " not won";
    // The guides of the first levels: the swap of level 1, the hammer of level 8, the start screen's boosters
    // of level 9.
    for (std::int32_t level : {1, 8, 9}) {
        if (level > plan.lastLevel) continue;
        EXPECT_NE(std::find(r.guidesDone.begin(), r.guidesDone.end(), level), r.guidesDone.end())
            << "no guide at level " << level;
    }
    if (plan.lostLevel <= plan.lastLevel) {
        EXPECT_EQ(r.lostAt, plan.lostLevel);
        EXPECT_TRUE(r.retried);
    }
    EXPECT_GT(r.counterChecks, r.moves / 2);
}

}  // namespace campaign_road_test
}  // namespace m3::app
