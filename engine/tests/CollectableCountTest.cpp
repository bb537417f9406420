// The count of collectables on the board (collectCurrentList) through a whole level load: the
// pieces the level file places and those the first board adds count only under a collect
// mission the level targets, so an untargeted kind neither gets an entry nor stands in for
// the collectables the level asks for.

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/RecordMission.h"
#include "engine/director/GameDirector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace m3 {
namespace collectable_count_test {

using M = MissionTypeEnum;

// A 9 x 9 level of three colours with spawners on the top row that may drop collectables,
// two collectables A on row 6 and the given missions and minimum count on the board.
std::string collectLevel(const std::string& missions, int collectMin) {
    nlohmann::ordered_json level = {{"eVersion", 4}, {"column", 9}, {"row", 9}, {"colorEnable", {1, 1, 1}}};
    nlohmann::ordered_json color = nlohmann::ordered_json::array();
    for (int row = 0; row < 9; ++row) color.push_back(nlohmann::ordered_json::array());
    color[6] = {0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 8, 0};  // columns 2 and 6
    level["color"] = color;
    nlohmann::ordered_json element = nlohmann::ordered_json::array();
    for (int row = 0; row < 9; ++row) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (int column = 0; column < 9; ++column) {
            cells.push_back(row == 8 ? nlohmann::ordered_json{1, 3} : nlohmann::ordered_json::array());
        }
        element.push_back(cells);
    }
    level["element"] = element;
    level["mission"] = nlohmann::ordered_json::parse(missions);
    level["collectExpect"] = {1, 3};  // "collectMin" is read with it
    level["collectMin"] = collectMin;
    level["missionLimit"] = {0, 20, 1000, 2000, 3000};
    return level.dump();
}

int piecesOnBoard(const MatchDataPool& pool, PiecesType type) {
    int count = 0;
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const Pieces* p = pool.getPiecesWithPos(c, r);
            count += p != nullptr && p->PiecesType == type ? 1 : 0;
        }
    }
    return count;
}

TEST(CollectableCountTest, OnlyTargetedCollectMissionsCountTheLevelsAndTheFirstBoardsCollectables) {
    const struct {
        const char* name;
        const char* missions;
        int collectMin;
        bool countsA;  // the kinds with an entry
        bool countsB;
        int counted;  // the collectables counted in all
    } kCases[] = {
        // The two A count and meet their target, so the first board adds a B for the minimum.
        {"both kinds targeted", "[7, 2, 8, 2]", 3, true, true, 3},
        // The A pieces count for nothing: three B are placed for the minimum.
        {"only B targeted", "[8, 4]", 3, false, true, 3},
        {"no collect mission", "[1, 10]", 3, false, false, 0},
        {"a level naming Mission_None", "[0, 4, 1, 10]", 3, false, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EngineContext context;
        const EngineContext::Scope scope(context);
        ASSERT_TRUE(context.config().Cof_SetConfigData(std::string(M3_SOURCE_DIR) +
                                                       "/assets/engine/MatchThreeConfig.yaml"));
        GameDirector& director = GameDirector::getInstance();
        const Result<> loaded = director.loadLevelData(collectLevel(c.missions, c.collectMin));
        ASSERT_TRUE(loaded) << loaded.error();

        const MatchDataPool& pool = director.getMatchDataPool();
        const auto& counts = pool.collectCurrentList;
        EXPECT_EQ(counts.contains(M::Mission_CollectA), c.countsA);
        EXPECT_EQ(counts.contains(M::Mission_CollectB), c.countsB);
        EXPECT_FALSE(counts.contains(M::Mission_None));
        EXPECT_EQ(pool.getCollectMissionCurrentNum(), c.counted);
        // Each count is what stands on the board of its kind.
        const int onBoardA = piecesOnBoard(pool, PiecesType::PiecesType_CollectA);
        const int onBoardB = piecesOnBoard(pool, PiecesType::PiecesType_CollectB);
        EXPECT_EQ(counts.contains(M::Mission_CollectA) ? counts.at(M::Mission_CollectA) : 0,
                  c.countsA ? onBoardA : 0);
        EXPECT_EQ(counts.contains(M::Mission_CollectB) ? counts.at(M::Mission_CollectB) : 0,
                  c.countsB ? onBoardB : 0);
        EXPECT_GE(onBoardA, 2);  // the file's pieces stay
        EXPECT_EQ(onBoardA + onBoardB, 2 + (c.countsA || c.countsB ? c.collectMin - (c.countsA ? 2 : 0) : 0));
        director.exitGame();
    }
}

}  // namespace collectable_count_test
}  // namespace m3
