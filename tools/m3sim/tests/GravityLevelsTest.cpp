/*
 * Plays the gravity levels to game over with the first-move player and with the random player on
 * seeds 1 to 20, then plays each run again and requires the same report and trace. The runs are
 * listed from the level directory when the tests are registered, so a new level file adds 21 cases
 * without a change here. Every case reads its engine configuration from one temporary file per
 * process, an edited copy made on first use. A separate test loads that copy and checks which drop
 * model it selects.
 */
#include "tools/m3sim/LevelRunner.h"
#include "tools/m3sim/tests/LevelCorpus.h"

#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace m3sim {
namespace gravity_levels_test {

namespace fs = std::filesystem;

// The levels of the corpus built for the gravity drop model (file names starting "gravity_")
// are played with it: the shipped engine configuration with its gravity section selected.
// The corpus sweep plays them with the shipped (directional) model as well.
std::vector<std::string> gravityLevels() {
    std::vector<std::string> levels;
    for (const std::string& name : tests::corpusLevels()) {
        if (name.rfind("gravity_", 0) == 0) levels.push_back(name);
    }
    return levels;
}

// Written once per process (ctest runs the cases side by side) and removed at its exit.
class GravityConfigFile {
public:
    GravityConfigFile() {
        std::ifstream in(LevelRunner::bundledConfigPath());
        std::stringstream text;
        text << in.rdbuf();
        std::string config = text.str();
        // The newlines on both sides make this match a whole line only. When it is not found, the
        // text is written out unedited and nothing is reported here; the check of Cof_DropModel
        // below looks at what was really loaded.
        const std::string from = "\nOption_GameModel: 2\n";
        const std::size_t at = config.find(from);
        if (at != std::string::npos) config.replace(at, from.size(), "\nOption_GameModel: 1\n");
        path_ = (fs::path(testing::TempDir()) /
                 ("m3sim_gravity_config_" + std::to_string(static_cast<long long>(getpid())) + ".yaml"))
                    .string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // path() hands out its name.
        std::ofstream(path_) << config;
    }
    ~GravityConfigFile() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    GravityConfigFile(const GravityConfigFile&) = delete;
    GravityConfigFile& operator=(const GravityConfigFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The static is built on the first call, so merely listing the tests writes no file, and the
// returned reference stays valid until the process exits.
const std::string& gravityConfigPath() {
    static const GravityConfigFile file;
    return file.path();
}

struct GravityRun {
    std::string level;
    PlayerKind player = PlayerKind::First;
    std::uint64_t seed = 0;
};

void PrintTo(const GravityRun& run, std::ostream* out) {
    *out << run.level
         << (run.player == PlayerKind::First ? " first" : " random seed " + std::to_string(run.seed));
}

std::vector<GravityRun> gravityRuns() {
    std::vector<GravityRun> runs;
    for (const std::string& level : gravityLevels()) {
        runs.push_back({level, PlayerKind::First, 0});
        for (std::uint64_t seed = 1; seed <= 20; ++seed) runs.push_back({level, PlayerKind::Random, seed});
    }
    return runs;
}

TEST(GravityLevelsConfigTest, TheCorpusHoldsGravityLevelsAndTheConfigurationSelectsTheGravityModel) {
    EXPECT_GE(gravityLevels().size(), 2u);
    m3::EngineContext context;
    const m3::Result<> read = LevelRunner::loadConfig(context.config(), gravityConfigPath());
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(context.config().Cof_DropModel, 1);
}

class GravityLevelsTest : public testing::TestWithParam<GravityRun> {};

TEST_P(GravityLevelsTest, PlaysToGameOverWithTheGravityModelAndARerunIsIdentical) {
    PlayOptions options;
    options.levelPath = tests::levelPath(GetParam().level);
    options.configPath = gravityConfigPath();
    options.player = GetParam().player;
    options.maxFrames = 20000;
    // A first-move run leaves the seed unset and keeps the default frame time.
    if (options.player == PlayerKind::Random) {
        options.seed = GetParam().seed;
        options.dTime = 1.0f / 30.0f;
    }
    std::ostringstream trace;
    const PlayOutcome outcome = LevelRunner::play(options, &trace);
    ASSERT_EQ(outcome.exitCode, LevelRunner::kExitDone) << outcome.error;
    const nlohmann::json report = nlohmann::json::parse(outcome.report);
    EXPECT_TRUE(report["result"] == "win" || report["result"] == "lose") << report["result"];
    EXPECT_EQ(report["steps_used"], report["swaps"].size());
    // The spaces around the name keep a longer message name from matching.
    EXPECT_NE(trace.str().find(" Msg_GameOver "), std::string::npos);

    std::ostringstream again;
    const PlayOutcome rerun = LevelRunner::play(options, &again);
    EXPECT_EQ(rerun.report, outcome.report);
    // Compared inside EXPECT_TRUE so that a failure prints this short text instead of both traces.
    EXPECT_TRUE(again.str() == trace.str()) << "the trace differs on a rerun";
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique: seed 3
// on "gravity_a-b.json" becomes gravity_a_b_random3.
std::string runName(const testing::TestParamInfo<GravityRun>& info) {
    std::string name = fs::path(info.param.level).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    if (info.param.player == PlayerKind::First) return name + "_first";
    return name + "_random" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Gravity, GravityLevelsTest, testing::ValuesIn(gravityRuns()), runName);

}  // namespace gravity_levels_test
}  // namespace m3sim
