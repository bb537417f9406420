// The game run in-process, headless: a returning player's level entered from the level start
// screen, played by the engine's own chooser until the moves run out, the continue declined, and
// the level start screen back as a retry.

#include "app/GameApp.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleManager.h"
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

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace m3::app {
namespace level_road_test {

namespace fs = std::filesystem;

// A level the chooser loses on every seed it was tried with, with a continue offered.
constexpr std::int32_t kLostLevel = 10;

struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("m3road-" + std::to_string(std::random_device()()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

ui::UIBase* shownPage(const std::string& name) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    ui::UIWindow* window = windows ? windows->GetWindow(name) : nullptr;
    ui::UIBase* page = window ? window->TargetUIBase.get() : nullptr;
    return page && page->node().activeInHierarchy() ? page : nullptr;
}

// Presses the page's button at path when it is shown and takes clicks.
bool press(ui::UIBase& page, const std::string& path) {
    plat::Node* node = page.node().find(path);
    plat::Button* button = node ? node->getComponent<plat::Button>() : nullptr;
    if (button == nullptr || !node->activeInHierarchy() || !button->isInteractable()) return false;
    button->press();
    return true;
}

TEST(LevelRoadTest, ALevelPlayedOutOfMovesFromTheStartScreenBringsTheRetryStartScreenBack) {
    Folder data;
    UserData archive;
    archive.MaxPassLevelId = kLostLevel - 1;
    archive.Energy = 5;
    ASSERT_TRUE(UserDataManager::WriteArchive((data.path / "UserData").string(), archive.ToArchiveText()).ok);
    std::ofstream(data.path / "prefs.json")
        << R"({"format": 1, "ints": {"AcceptPrivacyInfo": 1}, "floats": {}, "strings": {}})";

    GameOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.data = data.path;
    o.shipped = M3_PACKED_DIR;
    o.tables = M3_TABLE_DIR;
    o.seed = 1;
    o.frames = 20000;
    enum class Step { Login, City, Start, Play, Declined, Done } step = Step::Login;
    std::int64_t since = 0;
    std::int32_t livesAtStart = -1;
    std::int32_t livesAtRetry = -1;
    int swaps = 0;
    bool won = false;
    bool declined = false;
    LevelDetailData retry;
    GameApp app(o);
    const int code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        auto settled = [&](ui::UIBase* page, int wait) {
            if (page == nullptr) return false;
            if (since == 0) since = frame;
            return frame - since >= wait;
        };
        auto next = [&](Step s) {
            step = s;
            since = 0;
        };
        switch (step) {
            case Step::Login:
                if (ui::UIBase* page = shownPage("Page_Login");
                    settled(page, 90) && press(*page, "Tran_Btns/Btn_Login"))
                    next(Step::City);
                return;
            case Step::City:
                if (ui::UIBase* page = shownPage("Page_City"); settled(page, 30) && press(*page, "Btn_Start"))
                    next(Step::Start);
                return;
            case Step::Start:
                if (ui::UIBase* page = shownPage("Page_LevelDetail"); settled(page, 90)) {
                    livesAtStart = UserDataManager::instance()->GetEnergyCount();
                    if (press(*page, "SafePanel/Tran_Ani/Btn_StartGame")) next(Step::Play);
                }
                return;
            case Step::Play:
                if (shownPage("Page_BattleSuccess") != nullptr ||
                    shownPage("Page_BattleMissionComplete") != nullptr) {
                    won = true;
                    platform.app().quit();
                } else if (declined && shownPage("Page_LevelDetail") != nullptr) {
                    next(Step::Declined);  // opened over the offer, which it hides
                } else if (ui::UIBase* offer = shownPage("Page_BattleResurgence"); settled(offer, 60)) {
                    // Declined (a first press may only show the give-up tips).
                    if ((frame - since) % 30 == 0 && press(*offer, "SafePanel/Tran_Up/Frame/Btn_Close"))
                        declined = true;
                } else if (BattleManager::getInstance() != nullptr && BattleEngineQueries::PlayAiMove()) {
                    ++swaps;
                }
                return;
            case Step::Declined:
                if (ui::UIBase* page = shownPage("Page_LevelDetail"); settled(page, 30)) {
                    if (auto* detail = dynamic_cast<Page_LevelDetail*>(page)) retry = detail->Data();
                    livesAtRetry = UserDataManager::instance()->GetEnergyCount();
                    next(Step::Done);
                    platform.app().quit();
                }
                return;
            case Step::Done: return;
        }
    });
    ASSERT_FALSE(won) << "the chooser won level " << kLostLevel << " after " << swaps << " swaps";
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step) << " after " << swaps
                                << " swaps, frame " << app.framesRun();
    EXPECT_EQ(code, kExitDone);
    EXPECT_GT(swaps, 5);
    EXPECT_EQ(retry.LevelId, kLostLevel);
    EXPECT_TRUE(retry.IsRetry);
    EXPECT_EQ(retry.FromPage, "Page_BattleResurgence");
    EXPECT_TRUE(retry.InitSelectedProps.empty());
    // The life staked at the start went with the declined continue.
    EXPECT_EQ(livesAtStart, 5);
    EXPECT_EQ(livesAtRetry, 4);
}

}  // namespace level_road_test
}  // namespace m3::app
