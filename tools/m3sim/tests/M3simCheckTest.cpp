// Runs the m3sim binary (built with the same sanitizers as the tests) on level files: every
// level of the corpus is printed, every malformed one gives exit code 2 and one line on stderr,
// and none crashes or hangs.

#include "tools/m3sim/tests/LevelCorpus.h"
#include "tools/m3sim/tests/M3simProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace m3sim {
namespace m3sim_check_test {

using tests::expectBadInput;
using tests::jsonFilesIn;
using tests::readText;
using tests::runM3sim;
using tests::RunResult;
using tests::sourceDir;
using tests::splitLines;
using tests::words;
using tests::writeText;
namespace fs = std::filesystem;

// Gives each test a directory of its own for the levels and configurations it writes, and removes
// it with the fixture. The m3sim binary runs as a separate process, so these files, the arguments
// and the captured output are how a test and the tool meet.
class M3simCheckTest : public ::testing::Test {
protected:
    M3simCheckTest() { dir_ = tests::freshTestDir("m3sim_"); }
    ~M3simCheckTest() override { fs::remove_all(dir_); }

    // Several tests call this in a loop with the same name, so the previous run must have finished
    // before the next file is written over it.
    fs::path file(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        writeText(path, text);
        return path;
    }

    // The board lines of a check: the words after "|", top row first.
    static std::vector<std::vector<std::string>> boardRows(const std::string& out) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : splitLines(out)) {
            const auto bar = line.find(" | ");
            // Two leading spaces and a bar within the first six characters mark a board row; an
            // indented line with its bar further right is left out. In "  2 | B:1 . ." the
            // separator is at index 3, so the tokens start at index 6 and the row becomes B:1,
            // ".", ".".
            if (line.rfind("  ", 0) == 0 && bar != std::string::npos && bar < 6) {
                rows.push_back(words(line.substr(bar + 3)));
            }
        }
        return rows;
    }

    fs::path dir_;
};

TEST_F(M3simCheckTest, EveryCorpusLevelIsPrintedWithoutAWarning) {
    const std::vector<fs::path> files = jsonFilesIn(sourceDir() / "assets/levels");
    // An empty list would let the loop pass without checking a single level.
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const RunResult run = runM3sim({"check", path.string()});
        ASSERT_TRUE(run.exited) << run.err;
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        const nlohmann::json level = nlohmann::json::parse(readText(path));
        // A level may leave out its size; 9 is then taken for that side, and the printed board is
        // measured against it.
        const int rows = level.value("row", 9);
        const int columns = level.value("column", 9);
        EXPECT_EQ(run.out.rfind("level " + path.string() + "\n", 0), 0u);
        const auto board = boardRows(run.out);
        ASSERT_EQ(static_cast<int>(board.size()), rows);
        for (const auto& row : board) EXPECT_EQ(static_cast<int>(row.size()), columns);
        // The leading newline ties each heading to the start of a line, so the same words inside
        // another line do not count.
        EXPECT_NE(run.out.find("\nelements (name, code, count):\n"), std::string::npos);
        EXPECT_NE(run.out.find("\nmissions (kind, code, target):\n"), std::string::npos);
        EXPECT_NE(run.out.find("\nlimits: "), std::string::npos);
        EXPECT_NE(run.out.find("\nstars: "), std::string::npos);
    }
}

TEST_F(M3simCheckTest, BoardTokensNameThePieceAndTheTopElementTopRowFirst) {
    // Row 0: A, a liquorice of level 2, a colourless bomb on ice; row 1: a hole in the middle;
    // row 2: B under a spawner.
    const fs::path level = file("tokens.json", R"({"column": 3, "row": 3, "colorEnable": [1, 1, 1],
        "color": [[1, 0, 10, 2, 0, 4], [], [2, 0]],
        "element": [[[], [], [14, 1]], [[], [2, 1], []], [[1, 1], [], []]]})");
    // The "color" rows are flat lists with two numbers per cell: [1, 0, 10, 2, 0, 4] is (1, 0),
    // (10, 2), (0, 4), printed as A, L2 and _b. The element group [14, 1] on the third cell adds
    // ":14". Cells without a preset are printed as ".", as are those past the end of a short row.
    // File row 0 is the bottom one, so it comes last in the expected board.
    const RunResult run = runM3sim({"check", level.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    using Row = std::vector<std::string>;
    EXPECT_EQ(boardRows(run.out),
              (std::vector<Row>{{"B:1", ".", "."}, {".", "#", "."}, {"A", "L2", "_b:14"}}));
    // The label is the row's index in the file, so the top line of a board three rows high carries
    // 2, not 0.
    EXPECT_NE(run.out.find("  2 | B:1"), std::string::npos) << run.out;
}

TEST_F(M3simCheckTest, PrintsElementsMissionsLimitsAndStars) {
    const struct {
        const char* file;
        // Both word lists are compared with a whole line split into words, so column widths do not
        // matter but every word must agree: a count of 5 is not met by 50. The limits and stars
        // texts are compared as the beginning of a line, which lets the last case give shortened
        // ones.
        std::vector<std::string> element;
        std::vector<std::string> mission;
        const char* limits;
        const char* stars;
    } kCases[] = {
        {"fences.json",
         {"Ele_Fence", "49", "5"},
         {"Mission_ColorD", "4", "20"},
         "limits: 20 steps, 0 s (a step level)",
         "stars: 1000 / 3000 / 6000"},
        {"time_limit.json",
         {"Ele_PiecesCreate", "1", "9"},
         {"Mission_ColorB", "2", "40"},
         "limits: 0 steps, 60 s (a time level)",
         "stars: 2000 / 5000 / 9000"},
        {"transmitters.json",
         {"holes", "2", "9"},
         {"Mission_ColorC", "3", "25"},
         "limits: 24 steps",
         "stars: 1000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const RunResult run = runM3sim({"check", (sourceDir() / "assets/levels" / c.file).string()});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> lines = splitLines(run.out);
        const auto hasWords = [&](const std::vector<std::string>& expected) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& l) { return words(l) == expected; });
        };
        EXPECT_TRUE(hasWords(c.element)) << run.out;
        EXPECT_TRUE(hasWords(c.mission)) << run.out;
        EXPECT_NE(run.out.find(std::string("\n") + c.limits), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("\n") + c.stars), std::string::npos) << run.out;
    }
}

TEST_F(M3simCheckTest, LevelThatCannotStartFailsAsPlayFails) {
    // A 2 by 2 board has no room for three pieces in a row, so no first board can offer a move,
    // although the file itself is well formed.
    const fs::path level = file("tiny.json", R"({"eVersion": 4, "column": 2, "row": 2,
        "colorEnable": [1, 1, 1, 0, 0, 0, 0], "element": [[[], []], [[], []]],
        "mission": [1, 23], "missionLimit": [0, 23, 1000, 3000, 6000]})");
    const RunResult check = runM3sim({"check", level.string()});
    const RunResult play = runM3sim({"play", level.string()});
    expectBadInput(check, level.string(), "level cannot start");
    // Comparing the two error texts directly keeps check and play reporting this failure alike,
    // beyond the fragment tested above.
    EXPECT_EQ(check.err, play.err);
}

TEST_F(M3simCheckTest, ValuesNothingWillUseAreWarnedAboutWithExitZero) {
    std::string text = readText(tests::levelPath("plain_4colors.json"));
    nlohmann::json level = nlohmann::json::parse(text);
    // Each change is meant to cause its own warning. The mission list holds (kind, target) pairs,
    // so {1, 0, 999, 5} is kind 1 with target 0 and the unknown kind 999 with target 5, which
    // makes two. The last three limits are the star scores, out of order because 5000 comes before
    // 3000. With element 777 that makes the four lines expected below.
    level["element"][0][0] = {777, 1};
    level["mission"] = {1, 0, 999, 5};
    level["missionLimit"] = {0, 23, 5000, 3000, 6000};
    const RunResult run = runM3sim({"check", file("odd.json", level.dump()).string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_FALSE(run.out.empty());
    const std::vector<std::string> lines = splitLines(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("m3sim: warning: ", 0), 0u) << line;
    EXPECT_NE(run.err.find("element code 777"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("mission 1 has the target 0"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("mission kind 999"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("star scores 5000 / 3000 / 6000"), std::string::npos) << run.err;

    // The unchanged level gives no warning, so the four above come from the edits.
    const RunResult plain = runM3sim({"check", tests::levelPath("plain_4colors.json")});
    EXPECT_EQ(plain.code, 0);
    EXPECT_TRUE(plain.err.empty()) << plain.err;
}

TEST_F(M3simCheckTest, MissionsNothingCanProduceOrCreditAreWarnedAbout) {
    // Shared end of the messages for missions that have no source at all; a target that is merely
    // too high is worded differently and has its own test below.
    const std::string never = "collects something no cell or spawner of the level can produce";
    const struct Case {
        // Most rows come in pairs, one where the mission has no source and one where a small patch
        // supplies it. For colour F the patch gives index 6 of the weight row the value 1 while
        // the colour stays disabled; a draw weight alone is enough to silence the warning. A
        // preset piece, a spawner or a gift piece can be a source as well.
        const char* what;
        nlohmann::json mission;
        nlohmann::json patch;  // keys set on the level; "cell" is [row, column, group] of "element",
                               // "color" one preset group at (0, 0)
        std::string warning;   // empty: no warning at all
    } kCases[] = {
        {"ice, none on the board", {9, 5}, {}, "mission 9 (Mission_Ice) " + never},
        {"ice on a cell", {9, 1}, {{"cell", {0, 0, {14, 1}}}}, ""},
        {"a colour the level does not enable", {6, 10}, {}, "mission 6 (Mission_ColorF) " + never},
        {"an enabled colour", {2, 10}, {}, ""},
        {"a disabled colour with a draw weight",
         {6, 10},
         {{"colorProbability", {{0, 1, 1, 1, 1, 0, 1, 0}}}},
         ""},
        {"a disabled colour preset on the board", {6, 2}, {{"color", {6, 0}}}, ""},
        {"collectables, no spawner drops them", {7, 3}, {}, "mission 7 (Mission_CollectA) " + never},
        {"collectables from a spawner", {7, 3}, {{"cell", {8, 0, {1, 3}}}}, ""},
        {"walnuts from a spawner", {31, 4}, {{"cell", {8, 4, {1, 17}}}}, ""},
        {"walnuts, the spawners drop none",
         {31, 4},
         {{"cell", {8, 4, {1, 3}}}},
         "mission 31 (Mission_Walnut) " + never},
        {"jam out of gift pieces", {25, 3}, {{"giftRandomEle", {34, 1, 50}}}, ""},
        {"bears, none anywhere", {24, 2}, {}, "mission 24 (Mission_BearBottomIce) " + never},
        {"bears on a cell", {24, 1}, {{"cell", {0, 0, {28, 1, 0}}}}, ""},
        {"special pieces are made by play", {13, 5}, {}, ""},
        {"the kind that stands for none", {0, 5}, {}, "mission kind 0 (Mission_None) is one nothing credits"},
    };
    const nlohmann::json base = nlohmann::json::parse(readText(tests::levelPath("plain_4colors.json")));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so a patch cannot leak into the next one.
        nlohmann::json level = base;
        level["mission"] = c.mission;
        // A case with an empty patch holds a null value, over which items() yields nothing, so
        // just its mission changes.
        for (const auto& [key, value] : c.patch.items()) {
            // "cell" and "color" are shorthands of this table and are never written to the level
            // under that form. {8, 4, {1, 17}} puts the group [1, 17] into row 8, column 4 of
            // "element", replacing what the cell held.
            if (key == "cell") {
                level["element"][value[0].get<int>()][value[1].get<int>()] = value[2];
            } else if (key == "color") {
                // One preset group at (0, 0); the other cells are left to the generator.
                nlohmann::json rows = nlohmann::json::array();
                // Nine rows of 18 numbers make nine cells of two numbers each. The value {6, 0}
                // then fills the first two numbers of row 0, which is the cell at (0, 0).
                for (int r = 0; r < 9; ++r) {
                    nlohmann::json row = nlohmann::json::array();
                    for (int col = 0; col < 18; ++col) row.push_back(0);
                    rows.push_back(row);
                }
                rows[0][0] = value[0];
                rows[0][1] = value[1];
                level["color"] = rows;
            } else {
                level[key] = value;
            }
        }
        const RunResult run = runM3sim({"check", file("mission.json", level.dump()).string()});
        ASSERT_EQ(run.code, 0) << run.err;
        if (c.warning.empty()) {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            const std::vector<std::string> lines = splitLines(run.err);
            // Exactly one line is allowed, so a patch that sets off an additional warning fails
            // the case too.
            ASSERT_EQ(lines.size(), 1u) << run.err;
            EXPECT_NE(lines[0].find(c.warning), std::string::npos) << run.err;
        }
    }
}

// The shipped levels as they were before their fixes: no player could win them, and the check
// names what each can never produce.
TEST_F(M3simCheckTest, LevelsNoPlayerCanWinAreWarnedAbout) {
    const struct {
        const char* file;
        std::vector<std::string> warnings;  // one stderr line holds each, in order
    } kCases[] = {
        {"mission_bears.json",
         {"mission 28 (Mission_BearInHoney) has the target 2 but the level can produce at most 0: 0 of 2 "
          "bears in honey stand under honey"}},
        {"mission_cat_mail.json",
         {"mission 39 (Mission_Cat) has the target 2 but the level can produce at most 1: 1 cats"}},
        {"mission_liquorice_walnut.json",
         {"mission 30 (Mission_Liquorice) has the target 6 but the level can produce at most 3: 3 liquorice",
          "mission 31 (Mission_Walnut) has the target 4 but the level can produce at most 2: 2 walnuts"}},
        {"oversize_focus.json",
         {"random bears under ice: 2 found no room", "random bears under ice: 1 found no room",
          "mission 9 (Mission_Ice) has the target 27 but the level can produce at most 18: 18 ice cells"}},
        {"mission_balloon.json",
         {"mission 38 (Mission_Balloon) collects something no cell or spawner of the level can produce"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const RunResult run =
            runM3sim({"check", (sourceDir() / "tools/m3sim/tests/unwinnable" / c.file).string()});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> lines = splitLines(run.err);
        // The count is asserted before the loop because c.warnings is indexed by the number of the
        // stderr line; an extra line would read past its end.
        ASSERT_EQ(lines.size(), c.warnings.size()) << run.err;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.warnings[i]), std::string::npos) << lines[i];
        // The fixed level beside it in the corpus gives none.
        const RunResult fixed = runM3sim({"check", tests::levelPath(c.file)});
        ASSERT_EQ(fixed.code, 0) << fixed.err;
        EXPECT_TRUE(fixed.err.empty()) << fixed.err;
    }
}

TEST_F(M3simCheckTest, TargetsAboveWhatTheFileFixesAreWarnedAbout) {
    // Joins the target to the supply in the expected messages. What follows it in a case is the
    // highest count the level can reach and where that count comes from.
    const std::string most = " but the level can produce at most ";
    // Liquorice at (0, 0) and (2, 0), a walnut at (4, 0); the rest left to the first board.
    const nlohmann::json presets = {{10, 1, 0, 0, 10, 2, 0, 0, 11, 2}};
    // The board made below holds two liquorice and one walnut, so targets of 2 and 1 are the
    // highest without a warning. With a double box each liquorice may count twice: 2 * 2 = 4, so a
    // target of 4 passes and 5 is reported. A source that can go on supplying, such as a spawner
    // or gift pieces, lifts the limit. Ice counts by cell, so the single group {14, 2} still
    // supplies 1.
    const struct Case {
        const char* what;
        nlohmann::json mission;
        nlohmann::json patch;  // keys set on the level; "cell" is [row, column, group] of "element"
        std::string warning;   // empty: no warning at all
    } kCases[] = {
        {"liquorice, two on the board", {30, 2}, {}, ""},
        {"liquorice, more than the board holds",
         {30, 3},
         {},
         "mission 30 (Mission_Liquorice) has the target 3" + most + "2: 2 liquorice pieces"},
        {"liquorice from a spawner", {30, 9}, {{"cell", {8, 0, {1, 5}}}, {"liqMinCount", 2}}, ""},
        {"liquorice out of gift pieces", {30, 9}, {{"giftRandomEle", {20, 1, 50}}}, ""},
        {"a double box counts a piece twice", {30, 4}, {{"cell", {0, 0, {23, 1}}}}, ""},
        {"a double box counts it twice, no more",
         {30, 5},
         {{"cell", {0, 0, {23, 1}}}},
         "at most 4: 2 liquorice"},
        {"walnuts, one on the board",
         {31, 2},
         {},
         "mission 31 (Mission_Walnut) has the target 2" + most + "1: 1 walnuts"},
        {"walnuts from a spawner", {31, 2}, {{"cell", {8, 4, {1, 17}}}}, ""},
        {"balloons among the colours", {38, 40}, {{"colorEnable", {1, 1, 1, 1, 0, 0, 1}}}, ""},
        {"balloons from a fixed spawn",
         {38, 5},
         {{"cell", {8, 3, {1, 1}}}, {"fixedDrop", {{"35", {7, 0}}}}},
         ""},
        {"cats, one in a nest",
         {39, 2},
         {{"cell", {4, 4, {56, 2, 1}}}},
         "mission 39 (Mission_Cat) has the target 2" + most + "1: 1 cats"},
        {"cats, one in a nest, target one", {39, 1}, {{"cell", {4, 4, {56, 2, 1}}}}, ""},
        {"a bear in honey under honey", {28, 1}, {{"cell", {4, 4, {41, 1, 40, 1}}}}, ""},
        {"a bear in honey beside it",
         {28, 1},
         {{"cell", {4, 4, {41, 1}}}},
         "mission 28 (Mission_BearInHoney) has the target 1" + most + "0: 0 of 1"},
        {"ice, one cell",
         {9, 2},
         {{"cell", {3, 3, {14, 2}}}},
         "mission 9 (Mission_Ice) has the target 2" + most + "1: 1 ice cells"},
        {"ice, one cell, target one", {9, 1}, {{"cell", {3, 3, {14, 2}}}}, ""},
    };
    nlohmann::json base = nlohmann::json::parse(readText(tests::levelPath("plain_4colors.json")));
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < 9; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int col = 0; col < 18; ++col) row.push_back(0);
        rows.push_back(row);
    }
    // The ten numbers cover five cells of row 0: (10, 1), (0, 0), (10, 2), (0, 0), (11, 2). Index
    // 4 is the first number of column 2, which is how the second liquorice lands there. The
    // remaining zeros leave their cells to the generator.
    for (std::size_t i = 0; i < presets[0].size(); ++i) rows[0][i] = presets[0][i];
    // The presets go into the shared base, so each case starts with the same two liquorice and one
    // walnut, and its patch adds to them.
    base["color"] = rows;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        nlohmann::json level = base;
        level["mission"] = c.mission;
        for (const auto& [key, value] : c.patch.items()) {
            if (key == "cell") {
                level["element"][value[0].get<int>()][value[1].get<int>()] = value[2];
            } else {
                level[key] = value;
            }
        }
        const RunResult run = runM3sim({"check", file("supply.json", level.dump()).string()});
        ASSERT_EQ(run.code, 0) << run.err;
        if (c.warning.empty()) {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            const std::vector<std::string> lines = splitLines(run.err);
            ASSERT_EQ(lines.size(), 1u) << run.err;
            EXPECT_NE(lines[0].find(c.warning), std::string::npos) << run.err;
        }
    }
}

TEST_F(M3simCheckTest, AFirstBoardThatSomeSeedsCannotBuildIsWarnedAbout) {
    // One row: C C B _ C. Only a C drawn for the free cell offers a swap (B with it makes C C C),
    // and C is drawn once in 2000 / weight: so rare that some seeds find no first board in
    // their attempts.
    const auto rare = [&](int weight) {
        // The weight row is indexed by colour, with index 0 unused: A and B weigh 1000 each and C
        // gets the argument. For 3 that is 3 / 2003, about 0.15 % per draw. If each attempt draws
        // the cell once, a seed misses in all 1000 attempts roughly two times in nine. For 50 it
        // is about 2.4 %, and a miss in 1000 attempts is next to impossible.
        return file("rare.json", R"({"eVersion": 4, "column": 5, "row": 1, "colorEnable": [1, 1, 1],
            "colorProbability": [[0, 1000, 1000, )" +
                                     std::to_string(weight) + R"(]],
            "color": [[3, 0, 3, 0, 2, 0, 0, 0, 3, 0]],
            "mission": [1, 5], "missionLimit": [0, 20, 100, 200, 300]})");
    };
    // Each call of rare() writes over the same rare.json, so a weight has to be run before the
    // next one is made.
    const RunResult some = runM3sim({"check", rare(3).string()});
    ASSERT_EQ(some.code, 0) << some.err;
    const std::vector<std::string> lines = splitLines(some.err);
    ASSERT_EQ(lines.size(), 1u) << some.err;
    // The message is matched on both sides of the number of failing seeds, which is left open: the
    // test needs some of the eight seeds to fail, not a particular count.
    EXPECT_NE(lines[0].find("the first board depends on the seed: it cannot be built for "),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(" of seeds 1..8 ("), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("no first board in 1000 attempts"), std::string::npos) << lines[0];

    // Drawn often enough, every seed builds it; drawn too rarely, the level does not start at all.
    const RunResult every = runM3sim({"check", rare(50).string()});
    ASSERT_EQ(every.code, 0) << every.err;
    EXPECT_TRUE(every.err.empty()) << every.err;
    const fs::path never = rare(0);
    // With weight 0 a C is never drawn, so no seed can build the board; that is bad input with
    // exit code 2 rather than a warning.
    expectBadInput(runM3sim({"check", never.string()}), never.string(), "no first board in 1000 attempts");
}

TEST_F(M3simCheckTest, TimesThatCannotReachAGameOverAreWarnedAbout) {
    const std::string shipped = readText(sourceDir() / "assets/engine/MatchThreeConfig.yaml");
    const auto withSwapTime = [&](const std::string& seconds) {
        std::string yaml = shipped;
        const auto at = yaml.find("Time_SwapPieces:");
        // A lambda that returns a value cannot use ASSERT, which returns without one. If the key
        // were missing, the replace below would throw and still stop the test.
        EXPECT_NE(at, std::string::npos);
        // Replaces from the key up to, but not including, the newline, so whatever follows the old
        // value on that line goes with it and the next line keeps its place.
        yaml.replace(at, yaml.find('\n', at) - at, "Time_SwapPieces: " + seconds);
        return yaml;
    };
    // The runner's defaults, 200000 frames of 1/60 s, come to about 3333 s of game time, and the
    // cases fall on either side. Twenty steps of 150.2 s take 3004 s and fit, while 200.2 s each
    // take 4004 s and do not. For the time level a single turn of 200.2 s fits, but one of 3600.2
    // s is longer than the whole run.
    const struct {
        const char* level;
        const char* swapSeconds;
        const char* warning;  // empty: none
    } kCases[] = {
        {"fences.json", "0.3", ""},
        // 20 steps of 200.2 s each: 4004 s.
        {"fences.json", "200", "times cannot reach a game over: 20 steps of at least 200.2 s"},
        {"fences.json", "150", ""},
        // A time level's clock runs whatever the swaps take; one turn longer than the run does not.
        {"time_limit.json", "200", ""},
        {"time_limit.json", "3600", "a clock of 60 s and turns of at least 3600.2 s"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.level) + " swap " + c.swapSeconds);
        const fs::path config = file("times.yaml", withSwapTime(c.swapSeconds));
        const RunResult run = runM3sim({"check", tests::levelPath(c.level), "--config", config.string()});
        ASSERT_EQ(run.code, 0) << run.err;
        if (std::string(c.warning).empty()) {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            const std::vector<std::string> lines = splitLines(run.err);
            ASSERT_EQ(lines.size(), 1u) << run.err;
            EXPECT_NE(lines[0].find(c.warning), std::string::npos) << run.err;
        }
    }
}

TEST_F(M3simCheckTest, TheConfigOptionChoosesTheEngineConfiguration) {
    // With colourless special pieces off, a bomb of unknown colour waits for the first board.
    std::string yaml = readText(sourceDir() / "assets/engine/MatchThreeConfig.yaml");
    // Replaces each occurrence, not just the first. The search text is 25 characters long, and its
    // replacement no longer contains it, so the loop comes to an end.
    for (std::size_t at; (at = yaml.find("Option_EffectWithColor: 2")) != std::string::npos;) {
        yaml.replace(at, 25, "Option_EffectWithColor: 1");
    }
    const fs::path config = file("config.yaml", yaml);
    const fs::path level =
        file("bomb.json", R"({"column": 3, "row": 3, "colorEnable": [1, 1, 1], "color": [[0, 4]]})");
    const RunResult bundled = runM3sim({"check", level.string()});
    ASSERT_EQ(bundled.code, 0) << bundled.err;
    // Rows come back top first, so back().front() is the bottom-left cell, where the level puts
    // its bomb of no colour. The same file must print _b with the bundled configuration and ?b
    // with the changed one, which shows that the option reached the loader.
    EXPECT_EQ(boardRows(bundled.out).back().front(), "_b");
    const RunResult other = runM3sim({"check", level.string(), "--config", config.string()});
    ASSERT_EQ(other.code, 0) << other.err;
    EXPECT_EQ(boardRows(other.out).back().front(), "?b");
}

// One file per check of the loader; each holds the expected error piece in "_expect".
TEST_F(M3simCheckTest, EveryMalformedLevelExitsTwoWithOneLine) {
    const std::vector<fs::path> files = jsonFilesIn(sourceDir() / "engine/tests/data/bad_levels");
    // A lower bound rather than an exact count: new bad levels can be added freely, but a moved or
    // emptied directory fails.
    ASSERT_GE(files.size(), 60u);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        // The expectation is read out of the level itself, so files here must be valid JSON with a
        // wrong content; text that does not parse belongs to the next test. A file without
        // "_expect" gives an empty string and fails the assertion below instead of passing
        // unchecked.
        const std::string expect = nlohmann::json::parse(readText(path)).value("_expect", "");
        ASSERT_FALSE(expect.empty());
        expectBadInput(runM3sim({"check", path.string()}), path.string(), expect);
    }
}

TEST_F(M3simCheckTest, TruncatedAndMutatedLevelsExitTwoWithOneLine) {
    struct Case {
        std::string name;
        std::string text;
        std::string fragment;
    };
    std::vector<Case> cases;
    const std::vector<fs::path> corpus = jsonFilesIn(sourceDir() / "assets/levels");
    // Cuts each file to between 1/7 and 5/7 of its length, in turn by index: 700 bytes become 100
    // for the first file, 500 for the fifth and 100 again for the sixth. The closing brace is lost
    // each time. Every fourth file also gets a version that lacks just the last brace, the
    // smallest cut that breaks it.
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const std::string text = readText(corpus[i]);
        const std::string stem = corpus[i].stem().string();
        cases.push_back(
            {stem + "_cut.json", text.substr(0, text.size() * (i % 5 + 1) / 7), "not valid JSON"});
        if (i % 4 == 0)
            cases.push_back({stem + "_no_end.json", text.substr(0, text.rfind('}')), "not valid JSON"});
    }
    // Swaps the first occurrence of one piece of a corpus level for a faulty one and queues the
    // result, leaving the rest of the file as it was. The fragment then has to name that fault.
    const auto mutate = [&](const char* name, const std::string& from, const std::string& to,
                            const char* fragment) {
        std::string text = readText(sourceDir() / "assets/levels" / name);
        const auto at = text.find(from);
        // In a lambda this leaves the lambda alone: the test is marked as failed, no case is
        // queued for this edit, and the others still run.
        ASSERT_NE(at, std::string::npos) << name << ": " << from;
        text.replace(at, from.size(), to);
        cases.push_back({std::string("mutated_") + name, text, fragment});
    };
    mutate("plain_3colors.json", "\"column\": 9", "\"column\": true",
           "\"column\": expected an integer, found true");
    mutate("plain_4colors.json", "\"row\": 9", "\"row\": 0", "board height 0 is not in 1..32");
    mutate("oversize_focus.json", "\"focus\": [4, 4, 4, 12]", "\"focus\": [4, 4, 4, 17]",
           "focus point (4, 17)");
    mutate("transmitters.json", "[8,5,8,3]", "[8,5,9,3]", "transmitter exit (9, 3)");
    mutate("curtains.json", "\"w\":4", "\"w\":5", "curtain corner (9, 0)");
    mutate("elements_assorted.json", "[33,2]", "[33,2,33,2]", "where element 33 already holds its layer");
    mutate("mission_safe_box_potion.json", "[59,3]", "[59]", "element 59 without its level");
    mutate("spawn_rules_and_drops.json", "\"26\": [5, 4]", "\"26\": [8, 4]", "colour 8 is not 1..7");
    mutate("collectables.json", "\"collectMin\": 1", "\"collectMinimum\": 1", "missing key \"collectMin\"");
    mutate("fences.json", "\"mission\": [4, 20]", "\"mission\": [4, 20, 1]", "(kind, target) pairs");
    mutate("plain_5colors.json", "[1, 1, 1, 1, 1, 0, 0]", "[1, 1, 0, 0, 0, 0, 0]", "2 colours enabled");
    cases.push_back({"empty.json", "", "the level text is empty"});
    cases.push_back({"null.json", "null", "the level is null"});
    cases.push_back({"array.json", "[[1, 2], [3]]", "the level is an array, not an object"});
    // The length is passed because the text begins with a zero byte; without it the string would
    // end there and be empty.
    cases.push_back({"binary.json", std::string("\x00\x01{\xff\"col", 8), "not valid JSON"});
    // A hundred thousand open brackets must be turned away by a depth limit; a parser that
    // recursed into each of them could run out of stack and crash instead of printing its line.
    cases.push_back({"deep.json", "{\"x\": " + std::string(100000, '['), "nested deeper than"});
    std::string many = "{\"colorEnable\": [";
    // The loop adds 100000 entries and the closing piece one more, hence the 100001 in the
    // expected message.
    for (int i = 0; i < 100000; ++i) many += "1,";
    cases.push_back({"many_colours.json", many + "1]}", "100001 entries"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file(c.name, c.text);
        // The path is passed beside the fragment, as the error has to say which file is at fault.
        expectBadInput(runM3sim({"check", path.string()}), path.string(), c.fragment);
    }
}

TEST_F(M3simCheckTest, CommandLineFaultsExitTwoWithOneLine) {
    // A level that loads, so in the cases that use it the fault lies in the other arguments.
    const std::string good = (sourceDir() / "assets/levels/plain_3colors.json").string();
    const fs::path badYaml = file("bad.yaml", "Option_GameModel: [1\n");
    const struct {
        std::vector<std::string> args;
        std::string fragment;
    } kCases[] = {
        {{}, "no command"},
        {{"bogus"}, "unknown command \"bogus\""},
        {{"check"}, "check needs a level file"},
        {{"check", good, good}, "unexpected argument"},
        {{"check", good, "--config"}, "--config needs a file"},
        {{"check", (dir_ / "missing.json").string()}, "missing.json: cannot read the file"},
        {{"check", dir_.string()}, ": cannot read the file"},
        {{"check", good, "--config", (dir_ / "missing.yaml").string()}, "missing.yaml"},
        {{"check", good, "--config", badYaml.string()}, "bad.yaml"},
        {{"config"}, "config takes one file"},
    };
    // These faults have no file in common, and some involve none, so no path is passed to the
    // check; where a name matters it is part of the fragment, as in "missing.json: cannot read the
    // file".
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fragment);
        expectBadInput(runM3sim(c.args), "", c.fragment);
    }
}

TEST_F(M3simCheckTest, OutputThatCannotBeWrittenIsAnErrorNotSuccess) {
    // On Linux, writes to this device fail as if the disk were full. Systems without it skip the
    // test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string good = (sourceDir() / "assets/levels/plain_3colors.json").string();
    // Each command would succeed with a working stdout, so the expected failure can come only from
    // writing. For play this means the level must be over within 20000 frames; otherwise it would
    // end with the exit code for no game over instead.
    const std::vector<std::string> kCommands[] = {
        {"check", good},
        {"play", good, "--max-frames", "20000"},
        {"config", (sourceDir() / "assets/engine/MatchThreeConfig.yaml").string()},
        {"--help"},
    };
    for (const auto& args : kCommands) {
        SCOPED_TRACE(args.front());
        // The generous time limit leaves room for the play command, which goes through a whole
        // level before it has a report to write.
        expectBadInput(runM3sim(args, std::chrono::seconds(120), "/dev/full"), "", "stdout: cannot write");
    }
}

TEST_F(M3simCheckTest, HelpDocumentsTheCommandsAndTheBoardTokens) {
    const RunResult run = runM3sim({"--help"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Looks for key phrases rather than the full text, so the help can be reworded around them;
    // the usage lines and the token grammar that users copy from have to stay.
    for (const char* text : {"m3sim check LEVEL.json [--config FILE.yaml]", "m3sim config FILE.yaml",
                             "exit codes", "TOKEN   = PIECE [EFFECT] [LEVEL] [\":\" ELEMENT]", "# hole"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST_F(M3simCheckTest, TheConfigCommandStillSummarisesAConfiguration) {
    const RunResult run =
        runM3sim({"config", (sourceDir() / "assets/engine/MatchThreeConfig.yaml").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // Fixes just the opening words of the summary, so its contents may follow the shipped
    // configuration without changing this test.
    EXPECT_EQ(run.out.rfind("engine configuration ", 0), 0u);
}

}  // namespace m3sim_check_test
}  // namespace m3sim
