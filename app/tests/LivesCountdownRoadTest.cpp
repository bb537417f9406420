// The game run in-process, headless: a player short of a life waits in the city; the lives
// button counts down each second and the life comes back when its time is up, without a restart.

#include "app/GameApp.h"
#include "app/tests/RoadKit.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "ui/framework/UIBase.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace m3::app {
namespace lives_countdown_road_test {

namespace fs = std::filesystem;

constexpr const char* kButton = "SafePanel/Tran_Hide/Tran_UpBtnBar/Btn_Energy/";

// The shipped seconds a life takes to come back.
std::int64_t recoverySeconds() {
    std::ifstream in(fs::path(M3_SOURCE_DIR) / "assets/tables/ConfigGlobal_TableData.json");
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded()) return 0;
    for (const auto& row : table.value("Datas", nlohmann::json::array()))
        if (row.value("Id", "") == "EnergyRecoveryCD") return std::stoll(row.value("Value", "0"));
    return 0;
}

std::string textAt(ui::UIBase& page, const std::string& path) {
    plat::Node* node = page.node().find(std::string(kButton) + path);
    plat::Text* text = node ? node->getComponent<plat::Text>() : nullptr;
    return text && node->activeInHierarchy() ? text->text() : std::string("(hidden)");
}

TEST(LivesCountdownRoadTest, TheCitysLivesCountdownTicksAndTheLifeComesBackWhileThePlayerWaits) {
    const std::int64_t interval = recoverySeconds();
    ASSERT_GT(interval, 20);
    road::Folder data("m3lives-");
    {
        // Four of five lives, the fifth due about 40 s after the start (the log-in takes a few).
        UserData archive;
        archive.MaxPassLevelId = 3;
        archive.Energy = 4;
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        archive.EnergyRecoverStartTimestamp = now.time_since_epoch().count() - (interval - 40);
        ASSERT_TRUE(
            UserDataManager::WriteArchive((data.path / "UserData").string(), archive.ToArchiveText()).ok);
        std::ofstream(data.path / "prefs.json")
            << R"({"format": 1, "ints": {"AcceptPrivacyInfo": 1}, "floats": {}, "strings": {}})";
    }
    std::vector<std::string> countdowns;  // the countdown read once a second in the city
    std::string countWhenBack;
    std::int32_t livesInCity = -1;
    bool loggedIn = false;
    std::int64_t cityFrom = 0;
    GameApp app(road::headless(data.path, 1, 60 * 90));
    app.run([&](plat::Platform& platform, std::int64_t frame) {
        if (!loggedIn) {
            if (ui::UIBase* login = road::shownPage("Page_Login"); login && frame > 90)
                loggedIn = road::press(*login, "Tran_Btns/Btn_Login");
            return;
        }
        ui::UIBase* city = road::shownPage("Page_City");
        if (city == nullptr) return;
        if (cityFrom == 0) cityFrom = frame;
        if ((frame - cityFrom) % 60 != 30) return;
        UserDataManager* user = UserDataManager::instance();
        if (livesInCity < 0) livesInCity = user->GetEnergyCount();
        if (user->GetEnergyCount() == 5) {
            countWhenBack = textAt(*city, "Txt_EnergeMax");
            platform.app().quit();
            return;
        }
        countdowns.push_back(textAt(*city, "Txt_EnergeCountdown"));
    });
    ASSERT_TRUE(loggedIn);
    EXPECT_EQ(livesInCity, 4);
    ASSERT_GE(countdowns.size(), 3u) << "the city first shown at frame " << cityFrom;
    // Each reading a second apart shows one second less.
    for (std::size_t i = 1; i < countdowns.size(); ++i) EXPECT_NE(countdowns[i], countdowns[i - 1]) << i;
    EXPECT_EQ(countdowns.front().rfind("00:00:", 0), 0u) << countdowns.front();
    EXPECT_NE(countWhenBack, "(hidden)") << "the lives button does not show them full";
}

}  // namespace lives_countdown_road_test
}  // namespace m3::app
