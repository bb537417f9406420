#include "tools/m3sim/tests/LevelCorpus.h"

#include "tools/m3sim/LevelRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// Set by the build: 1 plays the full sweep, 0 the sample.
#ifndef M3_CORPUS_FULL
#error "M3_CORPUS_FULL must be defined by the build"
#endif

namespace m3sim {
namespace level_corpus_test {

namespace fs = std::filesystem;

// A run of the corpus: every level with the first-move player and with the random player. The
// full sweep plays seeds 1..20; a sanitizer build, many times slower per play, plays a sample:
// kSampledSeeds seeds per level, rotating through 1..20 with the level's place in name order,
// so the sample is the same on every run and covers every seed across the corpus.
// Each run is its own test, so ctest spreads them over the cores.
struct CorpusRun {
    std::string level;  // file name under assets/levels/
    PlayerKind player = PlayerKind::First;
    std::uint64_t seed = 0;  // random player only
};

void PrintTo(const CorpusRun& run, std::ostream* out) {
    *out << run.level
         << (run.player == PlayerKind::First ? " first" : " random seed " + std::to_string(run.seed));
}

// The random runs use 1/30 s frames: half the frames of the default, and a second frame time
// that every level has to survive.
constexpr float kRandomDt = 1.0f / 30.0f;
constexpr std::int64_t kCorpusMaxFrames = 20000;  // the longest level takes about 4,000

constexpr std::uint64_t kSeeds = 20;
constexpr std::uint64_t kSampledSeeds = 1;

std::vector<CorpusRun> corpusRuns() {
    std::vector<CorpusRun> runs;
    const std::vector<std::string> levels = tests::corpusLevels();
    for (std::uint64_t index = 0; index < levels.size(); ++index) {
        const std::string& level = levels[index];
        runs.push_back({level, PlayerKind::First, 0});
        if (M3_CORPUS_FULL) {
            for (std::uint64_t seed = 1; seed <= kSeeds; ++seed)
                runs.push_back({level, PlayerKind::Random, seed});
        } else {
            for (std::uint64_t k = 0; k < kSampledSeeds; ++k) {
                const std::uint64_t seed = 1 + (index * kSampledSeeds + k) % kSeeds;
                runs.push_back({level, PlayerKind::Random, seed});
            }
        }
    }
    return runs;
}

PlayOptions optionsOf(const CorpusRun& run) {
    PlayOptions options;
    options.levelPath = tests::levelPath(run.level);
    options.configPath = LevelRunner::bundledConfigPath();
    options.player = run.player;
    options.maxFrames = kCorpusMaxFrames;
    if (run.player != PlayerKind::First) options.seed = run.seed;
    if (run.player == PlayerKind::Random) options.dTime = kRandomDt;
    // A level with skills has their --skill lines in a file of the same name beside it.
    const fs::path skills = fs::path(options.levelPath).replace_extension(".skills");
    if (fs::exists(skills)) {
        m3::Result<std::vector<SkillDeclaration>> declared = LevelRunner::readSkillsFile(skills.string());
        EXPECT_TRUE(declared.ok()) << declared.error();
        if (declared) options.skills = std::move(declared).value();
    }
    return options;
}

class LevelCorpusTest : public testing::TestWithParam<CorpusRun> {};

TEST_P(LevelCorpusTest, PlaysToGameOverAndARerunGivesTheSameReportAndTrace) {
    const PlayOptions options = optionsOf(GetParam());
    std::ostringstream trace;
    const PlayOutcome outcome = LevelRunner::play(options, &trace);
    ASSERT_EQ(outcome.exitCode, LevelRunner::kExitDone) << outcome.error;
    EXPECT_TRUE(outcome.error.empty());

    const nlohmann::json report = nlohmann::json::parse(outcome.report);
    const std::vector<std::string> keys{"level", "result", "score", "stars", "steps_used", "frames", "swaps"};
    std::vector<std::string> found;
    for (auto it = report.begin(); it != report.end(); ++it) found.push_back(it.key());
    std::sort(found.begin(), found.end());
    std::vector<std::string> sortedKeys = keys;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    EXPECT_EQ(found, sortedKeys);
    EXPECT_EQ(report["level"], options.levelPath);
    const bool won = report["result"] == "win";
    EXPECT_TRUE(won || report["result"] == "lose") << report["result"];
    if (won) {
        EXPECT_GE(report["stars"], 1);
        EXPECT_LE(report["stars"], 3);
    } else {
        EXPECT_EQ(report["stars"], 0);
    }
    EXPECT_GT(report["frames"], 0);
    EXPECT_LE(report["frames"], options.maxFrames);
    // Every move the player made was a possible swap, so each one spent a step.
    EXPECT_EQ(report["steps_used"], report["swaps"].size());
    for (const auto& move : report["swaps"]) EXPECT_TRUE(move.size() == 2 || move.size() == 4) << move;

    // The trace ends with the game over the report was made from.
    const std::string text = trace.str();
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    const std::string over = " Msg_GameOver victory=" + std::string(won ? "1" : "0") +
                             " stars=" + std::to_string(report["stars"].get<int>()) +
                             " score=" + std::to_string(report["score"].get<int>()) +
                             " steps=" + std::to_string(report["steps_used"].get<int>());
    EXPECT_NE(text.find(over), std::string::npos) << last;

    std::ostringstream again;
    const PlayOutcome rerun = LevelRunner::play(options, &again);
    EXPECT_EQ(rerun.exitCode, outcome.exitCode);
    EXPECT_EQ(rerun.report, outcome.report);
    EXPECT_TRUE(again.str() == text) << "the trace differs on a rerun";
}

// Each level has the outcome it was designed for: the auto-play chooser wins it on at least one
// of seeds 1 to 20, unless its name says it is meant to be lost ("..._lost.json"), and then it
// wins on none. One test per level, so ctest spreads the levels over the cores.
class LevelOutcomeTest : public testing::TestWithParam<std::string> {};

TEST_P(LevelOutcomeTest, TheAutoPlayerHasTheOutcomeTheLevelWasDesignedFor) {
    const std::string& level = GetParam();
    const bool meantToBeLost = tests::isMeantToBeLost(level);
    CorpusRun run{level, PlayerKind::Ai, 0};
    std::string results;
    std::uint64_t won = 0;
    for (std::uint64_t seed = 1; seed <= kSeeds && (won == 0 || meantToBeLost); ++seed) {
        run.seed = seed;
        const PlayOptions options = optionsOf(run);
        const PlayOutcome outcome = LevelRunner::play(options, static_cast<std::ostream*>(nullptr));
        ASSERT_EQ(outcome.exitCode, LevelRunner::kExitDone) << "seed " << seed << ": " << outcome.error;
        const nlohmann::json report = nlohmann::json::parse(outcome.report);
        results += " " + std::to_string(seed) + ":" + report["result"].get<std::string>();
        if (report["result"] == "win" && won == 0) won = seed;
    }
    if (meantToBeLost) {
        EXPECT_EQ(won, 0u) << level << " is meant to be lost but the auto player wins it with seed " << won;
    } else {
        EXPECT_NE(won, 0u) << level << " is never won by the auto player on seeds 1.." << kSeeds << ":"
                           << results;
    }
}

// Up to twenty plays of a level: the release sweep only, where a play takes a fraction of a second.
#if M3_CORPUS_FULL
std::string levelName(const testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, LevelOutcomeTest, testing::ValuesIn(tests::corpusLevels()), levelName);
#else
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelOutcomeTest);
#endif

std::string runName(const testing::TestParamInfo<CorpusRun>& info) {
    std::string name = fs::path(info.param.level).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    if (info.param.player == PlayerKind::First) return name + "_first";
    return name + "_random" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Corpus, LevelCorpusTest, testing::ValuesIn(corpusRuns()), runName);

}  // namespace level_corpus_test
}  // namespace m3sim
