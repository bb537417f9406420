#include "battle/tests/BoardSwaps.h"
#include "pages/level/GuideFormats.h"
#include "pages/level/GuideManager.h"
#include "pages/level/Page_Guide.h"
#include "pages/level/tests/GuideStage.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include <cstdint>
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

}  // namespace guide_level_one_test
}  // namespace m3::test
