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
namespace {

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

class M3simCheckTest : public ::testing::Test {
protected:
    M3simCheckTest() { dir_ = tests::freshTestDir("m3sim_"); }
    ~M3simCheckTest() override { fs::remove_all(dir_); }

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
            if (line.rfind("  ", 0) == 0 && bar != std::string::npos && bar < 6) {
                rows.push_back(words(line.substr(bar + 3)));
            }
        }
        return rows;
    }

    fs::path dir_;
};

TEST_F(M3simCheckTest, EveryCorpusLevelIsPrinted) {
    // Corpus levels the check rightly warns about; every other level gives no warning.
    const std::map<std::string, std::string> kKnownWarnings = {
        // Its balloon target needs balloons, which its colours leave out.
        {"mission_balloon.json", "mission 38 (Mission_Balloon) collects something no cell or spawner"},
        // Its sections ask for random bears under ice but hold no free iced room for them.
        {"oversize_focus.json", "random bears under ice: "},
    };
    const std::vector<fs::path> files = jsonFilesIn(sourceDir() / "assets/levels");
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const RunResult run = runM3sim({"check", path.string()});
        ASSERT_TRUE(run.exited) << run.err;
        ASSERT_EQ(run.code, 0) << run.err;
        const auto known = kKnownWarnings.find(path.filename().string());
        if (known == kKnownWarnings.end()) {
            EXPECT_TRUE(run.err.empty()) << run.err;
        } else {
            const std::vector<std::string> lines = splitLines(run.err);
            EXPECT_FALSE(lines.empty());
            for (const std::string& line : lines)
                EXPECT_NE(line.find(known->second), std::string::npos) << line;
        }
        const nlohmann::json level = nlohmann::json::parse(readText(path));
        const int rows = level.value("row", 9);
        const int columns = level.value("column", 9);
        EXPECT_EQ(run.out.rfind("level " + path.string() + "\n", 0), 0u);
        const auto board = boardRows(run.out);
        ASSERT_EQ(static_cast<int>(board.size()), rows);
        for (const auto& row : board) EXPECT_EQ(static_cast<int>(row.size()), columns);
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
    const RunResult run = runM3sim({"check", level.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    using Row = std::vector<std::string>;
    EXPECT_EQ(boardRows(run.out),
              (std::vector<Row>{{"B:1", ".", "."}, {".", "#", "."}, {"A", "L2", "_b:14"}}));
    EXPECT_NE(run.out.find("  2 | B:1"), std::string::npos) << run.out;
}

TEST_F(M3simCheckTest, PrintsElementsMissionsLimitsAndStars) {
    const struct {
        const char* file;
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
    const fs::path level = file("tiny.json", R"({"eVersion": 4, "column": 2, "row": 2,
        "colorEnable": [1, 1, 1, 0, 0, 0, 0], "element": [[[], []], [[], []]],
        "mission": [1, 23], "missionLimit": [0, 23, 1000, 3000, 6000]})");
    const RunResult check = runM3sim({"check", level.string()});
    const RunResult play = runM3sim({"play", level.string()});
    expectBadInput(check, level.string(), "level cannot start");
    EXPECT_EQ(check.err, play.err);
}

TEST_F(M3simCheckTest, ValuesNothingWillUseAreWarnedAboutWithExitZero) {
    std::string text = readText(tests::levelPath("plain_4colors.json"));
    nlohmann::json level = nlohmann::json::parse(text);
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

    const RunResult plain = runM3sim({"check", tests::levelPath("plain_4colors.json")});
    EXPECT_EQ(plain.code, 0);
    EXPECT_TRUE(plain.err.empty()) << plain.err;
}

TEST_F(M3simCheckTest, MissionsNothingCanProduceOrCreditAreWarnedAbout) {
    const std::string never = "collects something no cell or spawner of the level can produce";
    const struct Case {
        const char* what;
        nlohmann::json mission;
        nlohmann::json patch;  // keys set on the level; "cell" is [row, column, group] of "element",
                               // "color" one preset group at (0, 0)
        std::string warning;   // empty: no warning at all
    } kCases[] = {
        {"ice, none on the board", {9, 5}, {}, "mission 9 (Mission_Ice) " + never},
        {"ice on a cell", {9, 5}, {{"cell", {0, 0, {14, 1}}}}, ""},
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
        nlohmann::json level = base;
        level["mission"] = c.mission;
        for (const auto& [key, value] : c.patch.items()) {
            if (key == "cell") {
                level["element"][value[0].get<int>()][value[1].get<int>()] = value[2];
            } else if (key == "color") {
                // One preset group at (0, 0); the other cells are left to the generator.
                nlohmann::json rows = nlohmann::json::array();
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
            ASSERT_EQ(lines.size(), 1u) << run.err;
            EXPECT_NE(lines[0].find(c.warning), std::string::npos) << run.err;
        }
    }
}

TEST_F(M3simCheckTest, TheConfigOptionChoosesTheEngineConfiguration) {
    // With colourless special pieces off, a bomb of unknown colour waits for the first board.
    std::string yaml = readText(sourceDir() / "assets/engine/MatchThreeConfig.yaml");
    for (std::size_t at; (at = yaml.find("Option_EffectWithColor: 2")) != std::string::npos;) {
        yaml.replace(at, 25, "Option_EffectWithColor: 1");
    }
    const fs::path config = file("config.yaml", yaml);
    const fs::path level =
        file("bomb.json", R"({"column": 3, "row": 3, "colorEnable": [1, 1, 1], "color": [[0, 4]]})");
    const RunResult bundled = runM3sim({"check", level.string()});
    ASSERT_EQ(bundled.code, 0) << bundled.err;
    EXPECT_EQ(boardRows(bundled.out).back().front(), "_b");
    const RunResult other = runM3sim({"check", level.string(), "--config", config.string()});
    ASSERT_EQ(other.code, 0) << other.err;
    EXPECT_EQ(boardRows(other.out).back().front(), "?b");
}

// One file per check of the loader; each holds the expected error piece in "_expect".
TEST_F(M3simCheckTest, EveryMalformedLevelExitsTwoWithOneLine) {
    const std::vector<fs::path> files = jsonFilesIn(sourceDir() / "engine/tests/data/bad_levels");
    ASSERT_GE(files.size(), 60u);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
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
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const std::string text = readText(corpus[i]);
        const std::string stem = corpus[i].stem().string();
        cases.push_back(
            {stem + "_cut.json", text.substr(0, text.size() * (i % 5 + 1) / 7), "not valid JSON"});
        if (i % 4 == 0)
            cases.push_back({stem + "_no_end.json", text.substr(0, text.rfind('}')), "not valid JSON"});
    }
    const auto mutate = [&](const char* name, const std::string& from, const std::string& to,
                            const char* fragment) {
        std::string text = readText(sourceDir() / "assets/levels" / name);
        const auto at = text.find(from);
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
    cases.push_back({"binary.json", std::string("\x00\x01{\xff\"col", 8), "not valid JSON"});
    cases.push_back({"deep.json", "{\"x\": " + std::string(100000, '['), "nested deeper than"});
    std::string many = "{\"colorEnable\": [";
    for (int i = 0; i < 100000; ++i) many += "1,";
    cases.push_back({"many_colours.json", many + "1]}", "100001 entries"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file(c.name, c.text);
        expectBadInput(runM3sim({"check", path.string()}), path.string(), c.fragment);
    }
}

TEST_F(M3simCheckTest, CommandLineFaultsExitTwoWithOneLine) {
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
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fragment);
        expectBadInput(runM3sim(c.args), "", c.fragment);
    }
}

TEST_F(M3simCheckTest, OutputThatCannotBeWrittenIsAnErrorNotSuccess) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string good = (sourceDir() / "assets/levels/plain_3colors.json").string();
    const std::vector<std::string> kCommands[] = {
        {"check", good},
        {"play", good, "--max-frames", "20000"},
        {"config", (sourceDir() / "assets/engine/MatchThreeConfig.yaml").string()},
        {"--help"},
    };
    for (const auto& args : kCommands) {
        SCOPED_TRACE(args.front());
        expectBadInput(runM3sim(args, std::chrono::seconds(120), "/dev/full"), "", "stdout: cannot write");
    }
}

TEST_F(M3simCheckTest, HelpDocumentsTheCommandsAndTheBoardTokens) {
    const RunResult run = runM3sim({"--help"});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* text : {"m3sim check LEVEL.json [--config FILE.yaml]", "m3sim config FILE.yaml",
                             "exit codes", "TOKEN   = PIECE [EFFECT] [LEVEL] [\":\" ELEMENT]", "# hole"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    }
}

TEST_F(M3simCheckTest, TheConfigCommandStillSummarisesAConfiguration) {
    const RunResult run =
        runM3sim({"config", (sourceDir() / "assets/engine/MatchThreeConfig.yaml").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("engine configuration ", 0), 0u);
}

}  // namespace
}  // namespace m3sim
