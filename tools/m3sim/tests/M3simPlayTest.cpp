// Runs the m3sim binary's play command: what it prints and writes is what the runner gives
// in-process, and its exit codes and error lines follow the command-line rules.

#include "tools/m3sim/LevelRunner.h"
#include "tools/m3sim/tests/LevelCorpus.h"
#include "tools/m3sim/tests/M3simProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace m3sim {
namespace m3sim_play_test {

namespace fs = std::filesystem;
using tests::expectBadInput;
using tests::readText;
using tests::runM3sim;
using tests::RunResult;

// gtest builds a new fixture object for each test, so the tests share no files, and the folder
// goes away with the object even when an assertion ends the test early.
class M3simPlayTest : public testing::Test {
protected:
    // freshTestDir reads the name of the running test, so this works only while a test is current,
    // as it is when gtest constructs the fixture.
    M3simPlayTest() { dir_ = tests::freshTestDir("m3sim_play_"); }
    ~M3simPlayTest() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Plays the same level once in a child process and once through LevelRunner::play, then compares
// the report and the trace. The first case passes no options, so it also pins the command line's
// defaults to the first-move player and a step of 1/60.
TEST_F(M3simPlayTest, PrintsOneJsonLineAndWritesTheTraceOfTheInProcessRun) {
    const struct {
        std::vector<std::string> options;
        PlayerKind player;
        // -1 means no seed is given: the in-process options then keep their own default.
        int seed;
        float dTime;
    } kCases[] = {
        {{}, PlayerKind::First, -1, 1.0f / 60.0f},
        {{"--player", "random", "--seed", "6", "--dt", "0.025"}, PlayerKind::Random, 6, 0.025f},
    };
    const std::string level = tests::levelPath("fences.json");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seed);
        const fs::path tracePath = dir_ / "run.trace";
        std::vector<std::string> args{"play", level, "--trace", tracePath.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // A whole game is played here, so the limit is raised from the helper's 30 seconds.
        const RunResult run = runM3sim(args, std::chrono::seconds(120));
        ASSERT_TRUE(run.exited) << run.err;
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;

        PlayOptions options;
        options.levelPath = level;
        options.configPath = LevelRunner::bundledConfigPath();
        options.player = c.player;
        options.dTime = c.dTime;
        // The guard keeps -1 from being cast to a huge unsigned seed.
        if (c.seed >= 0) options.seed = static_cast<std::uint64_t>(c.seed);
        std::ostringstream trace;
        const PlayOutcome inProcess = LevelRunner::play(options, &trace);
        ASSERT_EQ(inProcess.exitCode, 0) << inProcess.error;
        // The report itself has no line end; the command adds exactly one.
        EXPECT_EQ(run.out, inProcess.report + "\n");
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both traces in full, as
        // EXPECT_EQ would.
        EXPECT_TRUE(readText(tracePath) == trace.str()) << "the trace file differs from the in-process trace";
    }
}

// Five frames are too few to finish this level. That is exit code 1, apart from the 2 of bad
// input, and nothing may reach stdout.
TEST_F(M3simPlayTest, NoGameOverWithinMaxFramesIsExitOneWithOneLine) {
    const std::string level = tests::levelPath("plain_3colors.json");
    const RunResult run = runM3sim({"play", level, "--max-frames", "5"});
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // rfind with position 0 can match only at the start, so 0 means the line begins with this
    // text. The name of the state after the prefix is left open.
    EXPECT_EQ(run.err.rfind("m3sim: " + level + ": no game over within 5 frames (state GameState_", 0), 0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(M3simPlayTest, BadInputIsExitTwoWithOneLine) {
    const std::string level = tests::levelPath("plain_3colors.json");
    // None of the parent folders exist, so the trace cannot be opened, and the command is expected
    // to report that instead of creating them.
    const std::string noDir = (dir_ / "no" / "such" / "dir" / "x.trace").string();
    // The first two cases pass an empty file name because the fault lies in the arguments; the
    // last two must name the path at fault.
    expectBadInput(runM3sim({"play"}), "", "play needs a level file");
    expectBadInput(runM3sim({"play", level, "--player", "smart"}), "", "--player \"smart\"");
    expectBadInput(runM3sim({"play", (dir_ / "gone.json").string()}), (dir_ / "gone.json").string(),
                   "cannot read the file");
    expectBadInput(runM3sim({"play", level, "--trace", noDir}), noDir, "cannot write the trace");
}

// The trace path reaches an input in four ways: the level's own path, the same path with a "." in
// it, a hard link, and the configuration's path. Comparing path strings would miss the second and
// third.
TEST_F(M3simPlayTest, TraceNamingAnInputFileIsBadInputAndLeavesTheFileWhole) {
    const std::string levelText = readText(tests::levelPath("plain_3colors.json"));
    const std::string configText = readText(LevelRunner::bundledConfigPath());
    const fs::path level = dir_ / "level.json";
    const fs::path config = dir_ / "config.yaml";
    const fs::path linked = dir_ / "linked.json";
    tests::writeText(level, levelText);
    tests::writeText(config, configText);
    // A second name for the same file: opening linked.json for writing would truncate level.json
    // too.
    fs::create_hard_link(level, linked);
    const struct {
        fs::path trace;
        fs::path input;  // the file the trace would overwrite
        std::string text;
    } kCases[] = {
        {level, level, levelText},
        {dir_ / "." / "level.json", level, levelText},
        {linked, level, levelText},
        {config, config, configText},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.trace.string());
        tests::writeText(level, levelText);  // the same inode: the link stays
        // Both inputs are restored before each case, so damage done in one cannot fail the next.
        tests::writeText(config, configText);
        // The error must name the trace as it was typed, not the input it resolves to. The wording
        // is left open by the empty fragment.
        expectBadInput(
            runM3sim({"play", level.string(), "--config", config.string(), "--trace", c.trace.string()}),
            c.trace.string(), "");
        EXPECT_TRUE(readText(c.input) == c.text) << c.input << " was overwritten";
    }
}

// Each run fails before play begins, so the command must not truncate the trace file until the
// level and configuration are loaded and the game has started.
TEST_F(M3simPlayTest, TraceOfARunThatCannotStartKeepsTheOldTrace) {
    const fs::path trace = dir_ / "trace.txt";
    const fs::path level = dir_ / "level.json";
    tests::writeText(level, R"({"eVersion": 4, "column": 2, "row": 2, "colorEnable": [1, 1, 1, 0, 0, 0, 0],
        "element": [[[], []], [[], []]], "mission": [1, 23], "missionLimit": [0, 23, 1000, 3000, 6000]})");
    const fs::path badConfig = dir_ / "bad.yaml";
    // The bracket is never closed, which makes this invalid YAML.
    tests::writeText(badConfig, "Option_GameModel: [\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
    } kCases[] = {
        {"missing level", {"play", (dir_ / "none.json").string()}},
        {"bad configuration",
         {"play", tests::levelPath("plain_3colors.json"), "--config", badConfig.string()}},
        {"level that cannot start", {"play", level.string()}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        tests::writeText(trace, "the old trace\n");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--trace", trace.string()});
        // The reasons differ from case to case, so only the exit code and the single error line
        // are checked.
        expectBadInput(runM3sim(args), "", "");
        EXPECT_EQ(readText(trace), "the old trace\n");
    }
}

// Opening a pipe for reading normally waits for a writer, and none comes here. The command has to
// look at the file type before it opens the file; otherwise runM3sim kills it at the time limit
// and expectBadInput reports it as hung.
TEST_F(M3simPlayTest, PipesAndFoldersAreRefusedWithoutBlocking) {
    const fs::path fifo = dir_ / "fifo";
    // A fatal check, since without the pipe the cases below would only test a missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    expectBadInput(runM3sim({"play", fifo.string()}), fifo.string(), "not a regular file");
    expectBadInput(runM3sim({"check", fifo.string()}), fifo.string(), "not a regular file");
    expectBadInput(runM3sim({"config", fifo.string()}), fifo.string(), "not a regular file");
    // The level is a good one here, so the refusal must come from the configuration path.
    expectBadInput(runM3sim({"play", tests::levelPath("plain_3colors.json"), "--config", fifo.string()}),
                   fifo.string(), "not a regular file");
    expectBadInput(runM3sim({"check", dir_.string()}), dir_.string(), "is a folder");
}

// --help is given without the file that the usage line asks for, so it must be handled before the
// check for missing arguments.
TEST_F(M3simPlayTest, EverySubcommandAnswersHelp) {
    const struct {
        const char* command;
        const char* usage;
    } kCases[] = {
        {"play", "usage: m3sim play LEVEL.json"},
        {"check", "usage: m3sim check LEVEL.json"},
        {"config", "usage: m3sim config FILE.yaml"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.command);
        const RunResult run = runM3sim({c.command, "--help"});
        // code stays -1 unless the process exited by itself, so this also catches a crash or a
        // timeout.
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out.rfind(c.usage, 0), 0u) << run.out;
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
}

TEST_F(M3simPlayTest, HelpDescribesPlayAndTheAiPlayer) {
    const RunResult run = runM3sim({"--help"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Only fragments are matched, so the text around them can change freely.
    EXPECT_NE(run.out.find("m3sim play LEVEL.json"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ai: the engine's auto-play chooser"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 no game over within --max-frames"), std::string::npos) << run.out;
}

}  // namespace m3sim_play_test
}  // namespace m3sim
