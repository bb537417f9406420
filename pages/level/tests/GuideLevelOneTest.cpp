#include "battle/BattleHelper.h"
#include "battle/tests/BoardSwaps.h"
#include "battle/tests/RecordingServices.h"
#include "pages/level/GuideFormats.h"
#include "pages/level/GuideManager.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/tests/GuideStage.h"

#include "ui/framework/WindowHandler.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace m3::test {
namespace guide_level_one_test {

// The first level as shipped: its level file and its guide rows, on boards drawn from several
// seeds. The guide's first step waits for a match, so its swap must make one on every board.
class GuideLevelOneTest : public GuideStage, public testing::WithParamInterface<std::uint64_t> {
protected:
    GuideLevelOneTest() {
        levels["Level_1"] = readLevelFile("Level_1.json");
        MessageDispatcher::AddListener(DispatcherName::MATCH_GUIDE_COMPLETE, completionHandler());
    }
    ~GuideLevelOneTest() override {
        MessageDispatcher::RemoveListener(DispatcherName::MATCH_GUIDE_COMPLETE, completionHandler());
    }
    MessageHandler completionHandler() {
        return MessageHandler::Keyed(this, "completions", [this](const IMessage&) { ++completions_; });
    }

    std::vector<nlohmann::json> shippedGuideRows() {
        const nlohmann::json table = nlohmann::json::parse(readAsset("tables/ConfigGuide_TableData.json"));
        std::vector<nlohmann::json> rows;
        for (const nlohmann::json& row : table.at("Datas"))
            if (row.at("TriggerLevelId") == 1) rows.push_back(row);
        return rows;
    }
    // The first board: the file's pieces, colour by colour ("color" rows, row 0 first).
    std::vector<std::vector<std::int32_t>> filePieces() {
        const nlohmann::json level = nlohmann::json::parse(levels.at("Level_1"));
        std::vector<std::vector<std::int32_t>> rows;
        if (!level.contains("color")) return rows;
        for (const nlohmann::json& groups : level.at("color")) {
            std::vector<std::int32_t> row;
            for (std::size_t i = 0; i + 1 < groups.size(); i += 2)
                row.push_back(groups[i].get<std::int32_t>());
            rows.push_back(row);
        }
        return rows;
    }

    int completions_ = 0;
};

TEST_P(GuideLevelOneTest, TheGuidedSwapMakesAMatchAndTheGuideCompletes) {
    context_.boardGlobals().random_next = GetParam();
    const std::vector<nlohmann::json> rows = shippedGuideRows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_NE(enterLevel(1, {}, [&] { guideTable(rows); }), nullptr);
    ASSERT_TRUE(waitStep(EGuideType::BasicMatch));
    const std::vector<CellPos> cells = ConvertPos(guides().CurrentGuideConfig()->SwapPos);
    ASSERT_EQ(cells.size(), 2u);

    // Every seed starts from the file's board, so the guided swap is always the same one.
    const std::vector<std::vector<std::int32_t>> file = filePieces();
    ASSERT_EQ(file.size(), 9u);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) EXPECT_EQ(pieceTypeAt(c, r), file[r][c]) << c << "," << r;
    EXPECT_TRUE(swapMakesMatch(cells[0], cells[1]));

    BattleManager* battle = BattleManager::getInstance();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->TrySwapPieces(cells[0].x, cells[0].y, cells[1].x, cells[1].y));
    // The step goes on only once the board waits for a swap again: a move that met the level's
    // target would leave it waiting for good.
    ASSERT_TRUE(waitStep(EGuideType::BattleStep, 600)) << "the guided swap made no match, or ended the level";
    EXPECT_EQ(colourAProgress(), 3);  // one line of three
    ASSERT_TRUE(runUntil([&] { return guidePage() && !guidePage()->IsPlayingAnimation(); }, 120));
    guidePage()->Img_Click->onClick().run();
    ASSERT_TRUE(runUntil([&] { return guidePage() == nullptr; }, 120));
    std::vector<std::int32_t> ids;
    for (const nlohmann::json& row : rows) ids.push_back(row.at("Id").get<std::int32_t>());
    EXPECT_EQ(user->GetUserData().Guide.Guides, ids);
    EXPECT_EQ(completions_, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GuideLevelOneTest, testing::Values(1u, 2u, 3u, 4u, 5u));

// Every shipped board guide, on its own level as shipped: its first step shows (it is not left as a
// bad one) and its selected object is found and raised on the in-level screen.
class ShippedGuideRowsTest : public GuideStage, public testing::WithParamInterface<std::int32_t> {
protected:
    static nlohmann::json table() {
        return nlohmann::json::parse(readAsset("tables/ConfigGuide_TableData.json"));
    }
};

TEST_P(ShippedGuideRowsTest, TheBoardGuideShowsItsStepWithItsObjectOnItsLevel) {
    const std::int32_t level = GetParam();
    const std::string key = "Level_" + std::to_string(level);
    levels[key] = readLevelFile(key + ".json");
    const nlohmann::json rows = table().at("Datas");
    std::vector<nlohmann::json> all(rows.begin(), rows.end());
    ASSERT_NE(enterLevel(level, {}, [&] { guideTable(all); }), nullptr);
    ASSERT_TRUE(runUntil([&] { return guides().IsGuiding(); }, 300)) << "no step shows";
    const ConfigGuide* row = guides().CurrentGuideConfig();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TriggerLevelId, level);
    EXPECT_FALSE(logged("跳过引导步骤"));
    if (!row->SelectedGameObject.empty()) {
        ASSERT_NE(guidePage(), nullptr);
        EXPECT_NE(guidePage()->RaisedObject(), nullptr) << row->SelectedGameObject;
    }
}

// The levels with a board guide in the shipped table, all of them.
constexpr std::int32_t kBoardGuideLevels[] = {1, 8};

TEST(ShippedGuideLevelsTest, EveryShippedBoardGuideLevelIsPlayedAbove) {
    const nlohmann::json table = nlohmann::json::parse(readAsset("tables/ConfigGuide_TableData.json"));
    std::set<std::int32_t> levels;
    for (const nlohmann::json& row : table.at("Datas"))
        if (row.at("TriggerTag") == "Battle" && row.at("IsOpen") == 1)
            levels.insert(row.at("TriggerLevelId").get<std::int32_t>());
    EXPECT_EQ(levels, std::set<std::int32_t>(std::begin(kBoardGuideLevels), std::end(kBoardGuideLevels)));
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedGuideRowsTest, testing::ValuesIn(kBoardGuideLevels));

// The battle's pages service of the game: returning to the in-level screen closes what is above it.
struct ClosingPages : RecordingServices {
    using RecordingServices::RecordingServices;
    void ReturnToPage(std::string_view pageName) override {
        RecordingServices::ReturnToPage(pageName);
        if (ui::WindowHandler* w = ui::WindowHandler::Current()) w->ReturnBack(std::string(pageName));
    }
};

// The first level's guide on a level its guided swap ends: the swap meets the target, or it is
// the last move. The guide page must be gone, its guide completed once, before the end page opens.
class GuideEndsTheLevelTest : public GuideLevelOneTest {
protected:
    struct Case {
        const char* name;
        std::vector<int> mission;
        int moves;
        const char* endPage;
        bool battleClosesPages;  // the battle closes the pages above the in-level screen at a win
    };
    void play(const Case& c) {
        nlohmann::json level = nlohmann::json::parse(readLevelFile("Level_1.json"));
        level["mission"] = c.mission;
        level["missionLimit"][1] = c.moves;
        levels["Level_1"] = level.dump();
        BattleHelper::ClearLevelRuntimeCache();
        // As in the game, the guide manager is there before the in-level screen opens.
        guideTable({});
        ASSERT_NE(openBattle({1, ELevelType::Normal, {}, 0}, false), nullptr);
        guides();
        closeBattle();
        user->GetUserData().Guide = {};
        flow.calls.clear();
        completions_ = 0;
        const std::vector<nlohmann::json> rows = shippedGuideRows();
        ASSERT_NE(enterLevel(1, {}, [&] { guideTable(rows); }), nullptr);
        if (c.battleClosesPages) BattleManager::SetServices({&closing_, &services, &services, &seen});
        ASSERT_TRUE(waitStep(EGuideType::BasicMatch));
        const std::vector<CellPos> cells = ConvertPos(guides().CurrentGuideConfig()->SwapPos);
        ASSERT_EQ(cells.size(), 2u);
        BattleManager* battle = BattleManager::getInstance();
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(battle->TrySwapPieces(cells[0].x, cells[0].y, cells[1].x, cells[1].y));
        ASSERT_TRUE(runUntil([&] { return opened(c.endPage); }, 900)) << c.endPage << " never opened";
        // When the end page opens the guide is already gone: it is the top page, over the board.
        EXPECT_EQ(guidePage(), nullptr);
        EXPECT_FALSE(guides().IsGuiding());
        EXPECT_EQ(windows->Windows().back()->WindowName, c.endPage);
        EXPECT_TRUE(windows->IsInteractEnable());
        std::vector<std::int32_t> ids;
        for (const nlohmann::json& row : rows) ids.push_back(row.at("Id").get<std::int32_t>());
        EXPECT_EQ(user->GetUserData().Guide.Guides, ids);
        EXPECT_EQ(user->GetUserData().Guide.RealTimeGuides, std::vector<std::int32_t>{ids[0]});
        std::vector<std::string> reports;
        for (const std::string& call : flow.calls)
            if (call.rfind("RecordNewbieGuide", 0) == 0) reports.push_back(call);
        EXPECT_EQ(reports, std::vector<std::string>{"RecordNewbieGuide 1 2"});
        EXPECT_EQ(completions_, 1);
        frames(60);  // nothing more comes of the guide
        EXPECT_EQ(completions_, 1);
        EXPECT_EQ(guidePage(), nullptr);
        EXPECT_FALSE(GuideManager::IsTriggerGuideByLevelId(1, "Battle"));
    }
    ~GuideEndsTheLevelTest() override {
        BattleManager::SetServices({&services, &services, &services, &seen});
    }
    ClosingPages closing_{journal};
};

TEST_P(GuideEndsTheLevelTest, TheGuidedSwapThatEndsTheLevelCompletesTheGuideFirst) {
    context_.boardGlobals().random_next = GetParam();
    const Case cases[] = {
        {"wins", {1, 3}, 16, "Page_BattleMissionComplete", false},
        {"wins, the battle closing the pages above its screen",
         {1, 3},
         16,
         "Page_BattleMissionComplete",
         true},
        {"uses the last move", {1, 12}, 1, "Page_BattleResurgence", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c);
        if (HasFatalFailure()) return;
        closeBattle();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GuideEndsTheLevelTest, testing::Values(1u, 2u));

}  // namespace guide_level_one_test
}  // namespace m3::test
