// The game run in-process, headless: a returning player's level entered from the level start
// screen and played by the engine's own chooser: out of moves, the continue declined, the level
// start screen back as a retry; or won, the win page, and back to the city.

#include "app/GameApp.h"
#include "app/tests/CityRoad.h"
#include "app/tests/RoadKit.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleManager.h"
#include "pages/level/Page_BattleSuccess.h"
#include "pages/level/Page_LevelDetail.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace m3::app {
namespace level_road_test {

namespace fs = std::filesystem;

// A level the chooser loses on the run's seed, with a continue offered; one it wins, past the
// threshold that sends a winner straight on to the next level.
constexpr std::int32_t kLostLevel = 10;
constexpr std::int32_t kWonLevel = 17;

using road::press;
using road::shownPage;

// What one road saw.
struct RoadEnd {
    int code = -1;
    int step = 0;
    int swaps = 0;
    bool won = false;
    bool cityAgain = false;
    bool done = false;     // reached its last page
    bool refused = false;  // the start screen refused the start, and was closed
    std::int64_t frames = 0;
    std::int32_t livesAtStart = -1;
    std::int32_t livesAtEnd = -1;
    LevelDetailData retry;
    std::int32_t stars = -1;  // the level's record after the end
};

// The player's highest level entered through the log-in, the city and the start screen, played by
// the chooser to its end: a loss declines the continue and stops at the retry start screen; a win
// leaves the win page and stops in the city.
RoadEnd playTheRoad(std::int32_t level, const fs::path& shipped = M3_PACKED_DIR) {
    road::Folder data("m3road-");
    RoadEnd end;
    if (!road::writeReturningPlayer(data.path, level - 1)) return end;
    GameOptions o = road::headless(data.path, 1, 20000, shipped);
    enum class Step { Login, City, Start, Play, Declined, Won, Back, Done } step = Step::Login;
    std::int64_t since = 0;
    std::int64_t startedAt = 0;  // the start's press
    bool declined = false;
    GameApp app(o);
    end.code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        auto settled = [&](ui::UIBase* page, int wait) {
            if (page == nullptr) return false;
            if (since == 0) since = frame;
            return frame - since >= wait;
        };
        auto next = [&](Step s) {
            step = s;
            since = 0;
        };
        UserDataManager* user = UserDataManager::instance();
        switch (step) {
            case Step::Login:
                if (ui::UIBase* page = shownPage("Page_Login");
                    settled(page, 90) && press(*page, "Tran_Btns/Btn_Login"))
                    next(Step::City);
                return;
            case Step::City:
                if (ui::UIBase* page = shownPage("Page_City"); settled(page, 30)) {
                    plat::Node* level = test::nextLevelButton(*page);
                    plat::Button* button = level ? level->getComponent<plat::Button>() : nullptr;
                    if (button != nullptr && button->isInteractable()) {
                        button->press();
                        next(Step::Start);
                    }
                }
                return;
            case Step::Start:
                if (ui::UIBase* page = shownPage("Page_LevelDetail"); settled(page, 90)) {
                    end.livesAtStart = user->GetEnergyCount();
                    if (press(*page, "SafePanel/Tran_Ani/Btn_StartGame")) {
                        next(Step::Play);
                        startedAt = frame;
                    }
                }
                return;
            case Step::Play:
                if (auto* detail = dynamic_cast<Page_LevelDetail*>(shownPage("Page_LevelDetail"));
                    detail && !detail->HasLevelData() && !declined) {
                    // The level cannot be had: the start is refused and close leads back.
                    if (frame - startedAt < 30) return;
                    end.refused = true;
                    if (press(*detail, "SafePanel/Tran_Ani/Btn_Close")) next(Step::Back);
                } else if (shownPage("Page_BattleSuccess") != nullptr) {
                    end.won = true;
                    next(Step::Won);
                } else if (declined && shownPage("Page_LevelDetail") != nullptr) {
                    next(Step::Declined);  // opened over the offer, which it hides
                } else if (ui::UIBase* offer = shownPage("Page_BattleResurgence"); settled(offer, 60)) {
                    // Declined (a first press may only show the give-up tips).
                    if ((frame - since) % 30 == 0 && press(*offer, "SafePanel/Tran_Up/Frame/Btn_Close"))
                        declined = true;
                } else if (BattleManager::getInstance() != nullptr && BattleEngineQueries::PlayAiMove()) {
                    ++end.swaps;
                }
                return;
            case Step::Declined:
                if (ui::UIBase* page = shownPage("Page_LevelDetail"); settled(page, 30)) {
                    if (auto* detail = dynamic_cast<Page_LevelDetail*>(page)) end.retry = detail->Data();
                    end.livesAtEnd = user->GetEnergyCount();
                    next(Step::Done);
                    platform.app().quit();
                }
                return;
            case Step::Won:
                if (ui::UIBase* page = shownPage("Page_BattleSuccess"); settled(page, 240)) {
                    if (auto* success = dynamic_cast<Page_BattleSuccess*>(page))
                        success->HandleOnShadeClick();
                } else if (page == nullptr && shownPage("Page_City") != nullptr) {
                    end.cityAgain = true;
                    end.livesAtEnd = user->GetEnergyCount();
                    const LevelData* record = user->GetLevelData(level);
                    end.stars = record ? record->StarCount : 0;
                    next(Step::Done);
                    platform.app().quit();
                }
                return;
            case Step::Back:
                if (ui::UIBase* page = shownPage("Page_City");
                    settled(page, 30) && shownPage("Page_LevelDetail") == nullptr) {
                    end.cityAgain = true;
                    end.livesAtEnd = user->GetEnergyCount();
                    next(Step::Done);
                    platform.app().quit();
                }
                return;
            case Step::Done: return;
        }
    });
    end.step = static_cast<int>(step);
    end.done = step == Step::Done;
    end.frames = app.framesRun();
    return end;
}

TEST(LevelRoadTest, ALevelPlayedOutOfMovesFromTheStartScreenBringsTheRetryStartScreenBack) {
    const RoadEnd end = playTheRoad(kLostLevel);
    ASSERT_FALSE(end.won) << "the chooser won level " << kLostLevel << " after " << end.swaps << " swaps";
    ASSERT_TRUE(end.done) << "stopped at step " << end.step << " after " << end.swaps << " swaps, frame "
                          << end.frames;
    EXPECT_EQ(end.code, kExitDone);
    EXPECT_GT(end.swaps, 5);
    EXPECT_EQ(end.retry.LevelId, kLostLevel);
    EXPECT_TRUE(end.retry.IsRetry);
    EXPECT_EQ(end.retry.FromPage, "Page_BattleResurgence");
    EXPECT_TRUE(end.retry.InitSelectedProps.empty());
    // The life staked at the start went with the declined continue.
    EXPECT_EQ(end.livesAtStart, 5);
    EXPECT_EQ(end.livesAtEnd, 4);
}

// The battle's win opens the win page in the game, and leaving it returns to the city with the
// level passed and the staked life kept.
TEST(LevelRoadTest, AWonLevelOpensTheWinPageWhichLeadsBackToTheCity) {
    const RoadEnd end = playTheRoad(kWonLevel);
    ASSERT_TRUE(end.won) << "stopped at step " << end.step << " after " << end.swaps << " swaps, frame "
                         << end.frames;
    ASSERT_TRUE(end.cityAgain) << "the win page never led back to the city";
    EXPECT_EQ(end.code, kExitDone);
    EXPECT_GE(end.stars, 1);
    EXPECT_EQ(end.livesAtStart, 5);
    EXPECT_EQ(end.livesAtEnd, 5);
}

// A level bundle cut short: the start screen shows the level without its data and refuses the
// start; its close leads back to the city.
TEST(LevelRoadTest, ALevelBundleCutShortRefusesTheStartAndTheCloseLeadsBackToTheCity) {
    road::Folder scratch("m3road-");
    const fs::path shipped = scratch.path / "shipped";
    fs::copy(M3_PACKED_DIR, shipped, fs::copy_options::recursive);
    const fs::path bundle = shipped / "AssetBundles" / "levels.ab";
    ASSERT_TRUE(fs::exists(bundle));
    fs::resize_file(bundle, 64);
    const RoadEnd end = playTheRoad(kWonLevel, shipped);
    EXPECT_TRUE(end.refused) << "stopped at step " << end.step << ", frame " << end.frames;
    EXPECT_TRUE(end.cityAgain) << "no way back to the city";
    EXPECT_FALSE(end.won);
    EXPECT_EQ(end.swaps, 0);
    EXPECT_EQ(end.livesAtEnd, 5);  // nothing staked
    EXPECT_EQ(end.code, kExitDone);
}

}  // namespace level_road_test
}  // namespace m3::app
