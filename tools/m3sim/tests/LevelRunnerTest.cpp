/*
 * Plays levels in-process through LevelRunner::play and checks the exit code, JSON report and
 * message trace it gives back, then feeds argument lists to LevelRunner::parsePlayArguments. The
 * playing tests mostly start from one small level and change an option or two, so a difference
 * between two traces can be put down to that option. One test also drives the engine by hand in
 * its own context and compares the runner's first swap with the chooser's move. Tests that need
 * altered or broken files write them to a temporary directory that goes away with the fixture.
 */
#include "tools/m3sim/LevelRunner.h"

#include "tools/m3sim/tests/LevelCorpus.h"
#include "tools/m3sim/tests/M3simProcess.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/director/GameDirector.h"
#include "engine/hints/AutoPlayAiControl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace m3sim {
namespace level_runner_test {

namespace fs = std::filesystem;

// ---- Options, seeds, players ----

PlayOptions smallLevel() {
    // Sets the two paths and nothing else; seed, player, frame time and frame limit keep the
    // PlayOptions defaults until a test overrides them.
    PlayOptions options;
    options.levelPath = tests::levelPath("plain_4colors.json");
    options.configPath = LevelRunner::bundledConfigPath();
    return options;
}

struct Played {
    PlayOutcome outcome;
    std::string trace;
};

Played play(const PlayOptions& options) {
    std::ostringstream trace;
    // The trace member starts empty and is filled afterwards, because the stream holds the whole
    // text only once LevelRunner::play has returned.
    Played played{LevelRunner::play(options, &trace), {}};
    played.trace = trace.str();
    return played;
}

// With the first-move player kept, another seed must change the trace; with seed 1 kept, another
// player must change the report. The last check replays the same options and expects an identical
// trace, so the random player's moves must follow from the seed.
TEST(LevelRunnerTest, SeedChangesTheBoardAndTheRandomMoves) {
    PlayOptions options = smallLevel();
    options.seed = 1;
    const Played firstSeed1 = play(options);
    options.seed = 2;
    const Played firstSeed2 = play(options);
    // Both runs must have succeeded before they are compared, since a failed run could differ for
    // the wrong reason.
    ASSERT_EQ(firstSeed1.outcome.exitCode, 0) << firstSeed1.outcome.error;
    ASSERT_EQ(firstSeed2.outcome.exitCode, 0) << firstSeed2.outcome.error;
    // The board stream differs, so the first-move player meets other boards.
    EXPECT_NE(firstSeed1.trace, firstSeed2.trace);

    options.player = PlayerKind::Random;
    options.seed = 1;
    const Played random1 = play(options);
    ASSERT_EQ(random1.outcome.exitCode, 0) << random1.outcome.error;
    EXPECT_NE(random1.outcome.report, firstSeed1.outcome.report);  // same board, other moves
    EXPECT_EQ(play(options).trace, random1.trace);
}

TEST(LevelRunnerTest, AiPlaysTheChoosersMoveOnTheSameBoard) {
    PlayOptions options = smallLevel();
    options.seed = 9;
    options.player = PlayerKind::Ai;
    const Played ai = play(options);
    ASSERT_EQ(ai.outcome.exitCode, 0) << ai.outcome.error;
    EXPECT_EQ(play(options).trace, ai.trace);  // the chooser draws nothing: reruns are identical
    options.player = PlayerKind::Random;
    EXPECT_NE(play(options).outcome.report, ai.outcome.report);

    // The first move is the one the chooser recommends on the first waiting board.
    m3::EngineContext context;
    const m3::EngineContext::Scope scope(context);
    ASSERT_TRUE(LevelRunner::loadConfig(context.config(), options.configPath).ok());
    const m3::Result<std::string> text = LevelRunner::readInput(options.levelPath);
    ASSERT_TRUE(text.ok());
    m3::GameDirector& director = m3::GameDirector::getInstance();
    // Both streams get the seed the runner played with (9), and get it before the level is loaded
    // and started. Otherwise this engine could come to another first board, and the chooser's
    // advice could not be compared with the report.
    director.getMatchDataPool().setChessBoardSeed(*options.seed);
    director.getMatchDataPool().setMoveAiSeed(*options.seed);
    ASSERT_TRUE(director.loadLevelData(text.value()).ok());
    director.gameStart();
    // The loop is bounded so that a board that never settles fails the assertion below instead of
    // hanging the test.
    for (int frame = 0; frame < 10000 && director.MatchState() != m3::GameState::GameState_WaitSwap;
         ++frame) {
        director.matchGameLoop(options.dTime);
    }
    ASSERT_EQ(director.MatchState(), m3::GameState::GameState_WaitSwap);
    m3::AutoPlayAiControl chooser(director.getMatchDataPool(), *director.getMissionControl(),
                                  *director.getMatchControl(), *director.getSwapTipsControl());
    const std::optional<m3::OperateInfoStr> best = chooser.getCommendOperate();
    ASSERT_TRUE(best.has_value());
    director.exitGame();
    const nlohmann::json report = nlohmann::json::parse(ai.outcome.report);
    ASSERT_FALSE(report["swaps"].empty());
    // A double click is reported as two numbers and a swap as four, column before row. A swap from
    // column 3, row 4 to column 4, row 4 is [3, 4, 4, 4]; a double click on the first cell is [3,
    // 4].
    const std::vector<int> expected =
        best->douleClickMatch
            ? std::vector<int>{best->startColumn, best->startRow}
            : std::vector<int>{best->startColumn, best->startRow, best->endColumn, best->endRow};
    EXPECT_EQ(report["swaps"][0].get<std::vector<int>>(), expected);
}

// The frame of the first line of a kind in a trace; -1 when none.
long long firstFrameOf(const std::string& trace, const std::string& kind) {
    // The spaces around the kind keep it from matching inside a longer message name. From the
    // match the search goes back to the line's start, where the frame number stands: "12
    // Msg_SwapPieces ..." gives 12, as stoll stops at the first character that is not a digit.
    const std::size_t at = trace.find(" " + kind + " ");
    if (at == std::string::npos) return -1;
    const std::size_t lineStart = trace.rfind('\n', at);
    return std::stoll(trace.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
}

TEST(LevelRunnerTest, FrameTimeSetsHowManyFramesASwapTakes) {
    // The bundled configuration times a swap at 0.3 s: 18 frames of 1/60 s, 9 of 1/30 s, 12 of
    // 0.025 s, or one more where the float countdown is left a hair above 0.
    const struct {
        float dTime;
        long long frames;
    } kCases[] = {{1.0f / 60.0f, 18}, {1.0f / 30.0f, 9}, {0.025f, 12}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dTime);
        PlayOptions options = smallLevel();
        options.dTime = c.dTime;
        // A hundred frames are meant to cover the first swap, not the whole level, so the exit
        // code is not checked here.
        options.maxFrames = 100;
        const Played played = play(options);
        const long long swapped = firstFrameOf(played.trace, "Msg_SwapPieces");
        const long long spent = firstFrameOf(played.trace, "Msg_StepConsume");
        // Also catches the -1 that firstFrameOf returns for a missing message, which would make
        // the difference below meaningless.
        ASSERT_GT(swapped, 0) << played.trace;
        ASSERT_GT(spent, 0) << played.trace;
        EXPECT_GE(spent - swapped, c.frames);
        EXPECT_LE(spent - swapped, c.frames + 1);
    }
}

TEST(LevelRunnerTest, NoGameOverWithinMaxFramesIsExitOneNamingTheLevel) {
    PlayOptions options = smallLevel();
    options.maxFrames = 30;
    const Played played = play(options);
    EXPECT_EQ(played.outcome.exitCode, LevelRunner::kExitNoGameOver);
    EXPECT_TRUE(played.outcome.report.empty());
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(played.outcome.error.rfind(options.levelPath + ": no game over within 30 frames", 0), 0u)
        << played.outcome.error;
    EXPECT_EQ(played.outcome.error.find('\n'), std::string::npos);
    // The trace holds the frames that ran, and no more.
    ASSERT_FALSE(played.trace.empty());
    // The search starts at size - 2 to step over the final newline. In "1 a\n2 b\n" it finds the
    // newline at index 3 and the number read is 2. With a single line, npos + 1 wraps to 0 and the
    // whole trace is used.
    const std::size_t lastLine = played.trace.rfind('\n', played.trace.size() - 2);
    EXPECT_LE(std::stoll(played.trace.substr(lastLine + 1)), 30);
}

class LevelRunnerFilesTest : public testing::Test {
protected:
    LevelRunnerFilesTest() { dir_ = tests::freshTestDir("m3sim_runner_"); }
    ~LevelRunnerFilesTest() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the path is handed to a reader.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(LevelRunnerFilesTest, BadFilesAreBadInputWithOneLineNamingTheFile) {
    const std::string goodLevel = tests::levelPath("plain_4colors.json");
    const struct {
        std::string level;
        // When empty, the loop puts in the bundled configuration.
        std::string config;
        std::string named;     // the file the error names
        std::string fragment;  // and what it says
    } kCases[] = {
        {(dir_ / "missing.json").string(), "", (dir_ / "missing.json").string(), "cannot read the file"},
        {dir_.string(), "", dir_.string(), "cannot read the file"},
        {file("broken.json", "{\"column\": 9, \"row\""), "", (dir_ / "broken.json").string(), ""},
        {file("tiny.json", R"({"column": 0, "row": 9})"), "", (dir_ / "tiny.json").string(), ""},
        {goodLevel, (dir_ / "none.yaml").string(), (dir_ / "none.yaml").string(), ""},
        {goodLevel, file("bad.yaml", "Cof_DropModel: [1, 2\n"), (dir_ / "bad.yaml").string(), ""},
    };
    // Level faults are paired with the bundled configuration and configuration faults with a good
    // level, so each case has one cause for its error.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level + " / " + c.config);
        PlayOptions options;
        options.levelPath = c.level;
        options.configPath = c.config.empty() ? LevelRunner::bundledConfigPath() : c.config;
        std::ostringstream trace;
        const PlayOutcome outcome = LevelRunner::play(options, &trace);
        EXPECT_EQ(outcome.exitCode, LevelRunner::kExitBadInput);
        EXPECT_TRUE(outcome.report.empty());
        EXPECT_NE(outcome.error.find(c.named), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find(c.fragment), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << outcome.error;
    }
}

// ---- Arguments ----

TEST_F(LevelRunnerFilesTest, DrillWaitingForTheLaunchCallStillStrikesAndTheLevelEnds) {
    // With no strike wait a full drill waits for the presentation's start call, which the runner
    // makes; without it the turn would never settle.
    std::ifstream in(LevelRunner::bundledConfigPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string key = "Time_DrillWaitStrike: 0.5";
    // Replacing at npos would throw, so a renamed or retimed key in the bundled file has to fail
    // here first.
    ASSERT_NE(config.find(key), std::string::npos);
    config.replace(config.find(key), key.size(), "Time_DrillWaitStrike: 0");
    PlayOptions options;
    options.levelPath = tests::levelPath("elem_drill.json");
    options.configPath = file("no_drill_wait.yaml", config);
    const Played played = play(options);
    ASSERT_EQ(played.outcome.exitCode, LevelRunner::kExitDone) << played.outcome.error;
    EXPECT_NE(played.trace.find("type=20"), std::string::npos);  // a drill bored
}

TEST(LevelRunnerArgumentsTest, ReadsEveryOption) {
    // The seed is 2^64 - 1, the largest value a 64-bit unsigned seed can hold; the refusal table
    // below tries one more.
    const m3::Result<PlayOptions> parsed = LevelRunner::parsePlayArguments(
        {"level.json", "--config", "c.yaml", "--seed", "18446744073709551615", "--player", "random", "--dt",
         "0.05", "--max-frames", "1234", "--trace", "out.trace"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const PlayOptions& o = parsed.value();
    EXPECT_EQ(o.levelPath, "level.json");
    EXPECT_EQ(o.configPath, "c.yaml");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.player, PlayerKind::Random);
    EXPECT_FLOAT_EQ(o.dTime, 0.05f);
    EXPECT_EQ(o.maxFrames, 1234);
    EXPECT_EQ(o.tracePath, "out.trace");
}

TEST(LevelRunnerArgumentsTest, DefaultsAreTheBundledConfigFirstPlayerAndSixtyFrames) {
    // The option stands before the level here and after it in the previous test, so both orders
    // are covered. As the player is given, its default needs the separate parse at the end.
    const m3::Result<PlayOptions> parsed = LevelRunner::parsePlayArguments({"--player", "ai", "level.json"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed.value().configPath, LevelRunner::bundledConfigPath());
    EXPECT_EQ(parsed.value().player, PlayerKind::Ai);
    EXPECT_FALSE(parsed.value().seed.has_value());
    EXPECT_FLOAT_EQ(parsed.value().dTime, 1.0f / 60.0f);
    EXPECT_EQ(parsed.value().maxFrames, 200000);
    EXPECT_TRUE(parsed.value().tracePath.empty());
    EXPECT_EQ(LevelRunner::parsePlayArguments({"level.json"}).value().player, PlayerKind::First);
}

TEST(LevelRunnerArgumentsTest, RefusesWrongArgumentsWithOneLine) {
    // Several cases sit just past a limit: 18446744073709551616 is 2^64, and 0.00009 is just under
    // the smallest frame time of 0.0001. A frame count must be plain digits, so "1e3" is refused,
    // while "1e-30" is read as a frame time and fails on its range.
    const struct {
        std::vector<std::string> args;
        const char* fragment;
    } kCases[] = {
        {{}, "needs a level file"},
        {{"--seed", "3"}, "needs a level file"},
        {{"a.json", "b.json"}, "unexpected argument \"b.json\""},
        {{"a.json", "--fast"}, "unexpected argument \"--fast\""},
        {{"a.json", "--seed"}, "--seed needs a value"},
        {{"a.json", "--seed", "-1"}, "--seed \"-1\""},
        {{"a.json", "--seed", "18446744073709551616"}, "--seed"},
        {{"a.json", "--seed", "12x"}, "--seed \"12x\""},
        {{"a.json", "--player", "best"}, "--player \"best\" is not first, random or ai"},
        {{"a.json", "--dt", "0"}, "--dt \"0\""},
        {{"a.json", "--dt", "-0.1"}, "--dt"},
        {{"a.json", "--dt", "nan"}, "--dt"},
        {{"a.json", "--dt", "inf"}, "--dt"},
        {{"a.json", "--dt", "2"}, "from 0.0001 to 1"},
        {{"a.json", "--dt", "1e-30"}, "from 0.0001 to 1"},
        {{"a.json", "--dt", "0.00009"}, "--dt \"0.00009\""},
        {{"a.json", "--max-frames", "0"}, "--max-frames \"0\""},
        {{"a.json", "--max-frames", "1e3"}, "--max-frames"},
        {{"a.json", "--trace", ""}, "--trace needs a file name"},
        {{"a.json", "--config"}, "--config needs a value"},
    };
    for (const auto& c : kCases) {
        std::string joined;
        // Brackets keep the arguments apart in a failure message and make an empty one visible as
        // [].
        for (const std::string& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const m3::Result<PlayOptions> parsed = LevelRunner::parsePlayArguments(c.args);
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.fragment), std::string::npos) << parsed.error();
        EXPECT_EQ(parsed.error().find('\n'), std::string::npos);
    }
}

}  // namespace level_runner_test
}  // namespace m3sim
