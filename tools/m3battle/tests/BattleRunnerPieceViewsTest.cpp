#include "tools/m3battle/BattleRunner.h"

#include "core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace m3battle {
namespace battle_runner_piece_views_test {

// A 9 x 9 level whose first two rows place every special piece and the other kinds that carry a
// colour: bomb, colour bomb, fish, both lines, gifts, chameleons and two dice.
const char* const kPresetLevel = R"({"eVersion": 4, "column": 9, "row": 9,
  "colorEnable": [1, 1, 1, 1, 1, 1, 0],
  "element": [[[], [], [], [], [], [], [], [], []], [[], [], [], [], [], [], [], [], []],
              [[], [], [], [], [], [], [], [], []], [[], [], [], [], [], [], [], [], []],
              [[], [], [], [], [], [], [], [], []], [[], [], [], [], [], [], [], [], []],
              [[], [], [], [], [], [], [], [], []], [[], [], [], [], [], [], [], [], []],
              [[], [], [], [], [], [], [], [], []]],
  "color": [[1, 4, 0, 5, 3, 1, 4, 2, 1, 3, 2, 7, 5, 7, 3, 6, 6, 6],
            [1, 8, 3, 2, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]],
  "mission": [1, 24], "missionLimit": [0, 24, 1000, 3000, 6000]})";

// Played through the shipped templates, every preset special gets its own view: no stand-in
// shows for a piece, and the pieces that land after the first swaps show their landing.
TEST(BattleRunnerPieceViewsTest, PresetSpecialsGetTheirOwnViewsAndLandingsShow) {
    m3::test::TempFolder folder;
    folder.put("Level_Presets.json", kPresetLevel);
    m3::Result<BattleOptions> options = BattleRunner::parseArguments(
        {folder / "Level_Presets.json", "--player", "first", "--seed", "3", "--max-frames", "900"});
    ASSERT_TRUE(options.ok()) << (options.ok() ? std::string() : options.error());
    std::ostringstream trace;
    BattleRunner::play(options.value(), &trace, nullptr);
    std::set<std::string> spawned;
    bool neutralPiece = false;
    bool landing = false;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string frame, kind, name;
        fields >> frame >> kind >> name;
        if (kind == "spawn") spawned.insert(name);
        if (kind == "neutral" && line.find(" item=piece_") != std::string::npos) neutralPiece = true;
        if (kind == "anim" && name == "Ani_Pieces_Drop_Down") landing = true;
    }
    for (const char* view :
         {"PieceEffect_Bomb", "PieceEffect_Color", "PieceEffect_Fish", "PieceEffect_Vertical",
          "PieceEffect_Horizontal", "PieceEffect_Gift", "PieceEffect_Chameleon", "PieceEffect_Dice"}) {
        EXPECT_TRUE(spawned.contains(view)) << view;
    }
    EXPECT_FALSE(neutralPiece);
    EXPECT_TRUE(landing);
}

}  // namespace battle_runner_piece_views_test
}  // namespace m3battle
