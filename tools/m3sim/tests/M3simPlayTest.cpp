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
#include <vector>

namespace m3sim {
namespace {

namespace fs = std::filesystem;
using tests::expectBadInput;
using tests::readText;
using tests::runM3sim;
using tests::RunResult;

class M3simPlayTest : public testing::Test {
protected:
    M3simPlayTest() { dir_ = tests::freshTestDir("m3sim_play_"); }
    ~M3simPlayTest() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(M3simPlayTest, PrintsOneJsonLineAndWritesTheTraceOfTheInProcessRun) {
    const struct {
        std::vector<std::string> options;
        PlayerKind player;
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
        const RunResult run = runM3sim(args, std::chrono::seconds(120));
        ASSERT_TRUE(run.exited) << run.err;
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;

        PlayOptions options;
        options.levelPath = level;
        options.configPath = LevelRunner::bundledConfigPath();
        options.player = c.player;
        options.dTime = c.dTime;
        if (c.seed >= 0) options.seed = static_cast<std::uint64_t>(c.seed);
        std::ostringstream trace;
        const PlayOutcome inProcess = LevelRunner::play(options, &trace);
        ASSERT_EQ(inProcess.exitCode, 0) << inProcess.error;
        EXPECT_EQ(run.out, inProcess.report + "\n");
        EXPECT_TRUE(readText(tracePath) == trace.str()) << "the trace file differs from the in-process trace";
    }
}

TEST_F(M3simPlayTest, NoGameOverWithinMaxFramesIsExitOneWithOneLine) {
    const std::string level = tests::levelPath("plain_3colors.json");
    const RunResult run = runM3sim({"play", level, "--max-frames", "5"});
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(run.err.rfind("m3sim: " + level + ": no game over within 5 frames (state GameState_", 0), 0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(M3simPlayTest, BadInputIsExitTwoWithOneLine) {
    const std::string level = tests::levelPath("plain_3colors.json");
    const std::string noDir = (dir_ / "no" / "such" / "dir" / "x.trace").string();
    expectBadInput(runM3sim({"play"}), "", "play needs a level file");
    expectBadInput(runM3sim({"play", level, "--player", "smart"}), "", "--player \"smart\"");
    expectBadInput(runM3sim({"play", (dir_ / "gone.json").string()}), (dir_ / "gone.json").string(),
                   "cannot read the file");
    expectBadInput(runM3sim({"play", level, "--trace", noDir}), noDir, "cannot write the trace");
}

TEST_F(M3simPlayTest, TraceNamingAnInputFileIsBadInputAndLeavesTheFileWhole) {
    const std::string levelText = readText(tests::levelPath("plain_3colors.json"));
    const std::string configText = readText(LevelRunner::bundledConfigPath());
    const fs::path level = dir_ / "level.json";
    const fs::path config = dir_ / "config.yaml";
    const fs::path linked = dir_ / "linked.json";
    tests::writeText(level, levelText);
    tests::writeText(config, configText);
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
        tests::writeText(config, configText);
        expectBadInput(
            runM3sim({"play", level.string(), "--config", config.string(), "--trace", c.trace.string()}),
            c.trace.string(), "");
        EXPECT_TRUE(readText(c.input) == c.text) << c.input << " was overwritten";
    }
}

TEST_F(M3simPlayTest, HelpDescribesPlayAndTheAiFallback) {
    const RunResult run = runM3sim({"--help"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("m3sim play LEVEL.json"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("plays as random"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1 no game over within --max-frames"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace m3sim
