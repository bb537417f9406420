// Replays a few small levels and compares the message trace and the report with the checked-in
// ones in golden/, byte for byte. A change of engine behaviour shows here first; when it is
// meant, regenerate the files (see golden/README.md):
//     M3_UPDATE_GOLDEN=1 ctest --test-dir build/asan -R GoldenTraceTest

#include "tools/m3sim/LevelRunner.h"
#include "tools/m3sim/tests/LevelCorpus.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace m3sim {
namespace golden_trace_test {

namespace fs = std::filesystem;

struct GoldenRun {
    const char* name;   // golden/NAME.trace and golden/NAME.json
    const char* level;  // under assets/levels/
    PlayerKind player;
    int seed;  // -1: none
};

const GoldenRun kGoldenRuns[] = {
    {"plain_3colors.first", "plain_3colors.json", PlayerKind::First, -1},
    {"time_limit.first", "time_limit.json", PlayerKind::First, -1},
    {"fences.random-2", "fences.json", PlayerKind::Random, 2},
    {"plain_4colors.random-3", "plain_4colors.json", PlayerKind::Random, 3},
    // One level of each element family, and a skill level with its declared skills.
    {"elem_passive_jam.first", "elem_passive_jam.json", PlayerKind::First, -1},
    {"elem_spawner_walnut.first", "elem_spawner_walnut.json", PlayerKind::First, -1},
    {"elem_portal_shown.first", "elem_portal_shown.json", PlayerKind::First, -1},
    {"elem_curtain_colours.first", "elem_curtain_colours.json", PlayerKind::First, -1},
    {"elem_fence_sides.first", "elem_fence_sides.json", PlayerKind::First, -1},
    {"elem_bear_under_ice.random-4", "elem_bear_under_ice.json", PlayerKind::Random, 4},
    {"elem_spreaders_and_blockers.first", "elem_spreaders_and_blockers.json", PlayerKind::First, -1},
    {"elem_mixed_strikes.first", "elem_mixed_strikes.json", PlayerKind::First, -1},
    {"skill_honey.ai-2", "skill_honey.json", PlayerKind::Ai, 2},
};

void PrintTo(const GoldenRun& run, std::ostream* out) {
    *out << run.name;
}

fs::path goldenDir() {
    return fs::path(M3_SOURCE_DIR) / "tools/m3sim/tests/golden";
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool updating() {
    const char* update = std::getenv("M3_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

class GoldenTraceTest : public testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenTraceTest, ReplaysTheCheckedInTraceByteForByte) {
    const GoldenRun& run = GetParam();
    PlayOptions options;
    options.levelPath = tests::levelPath(run.level);
    options.configPath = LevelRunner::bundledConfigPath();
    options.player = run.player;
    if (run.seed >= 0) options.seed = static_cast<std::uint64_t>(run.seed);
    // A skill level's skills are in the file of the same name beside it, as the corpus reads them.
    const fs::path skills = fs::path(options.levelPath).replace_extension(".skills");
    if (fs::exists(skills)) {
        m3::Result<std::vector<SkillDeclaration>> declared = LevelRunner::readSkillsFile(skills.string());
        ASSERT_TRUE(declared.ok()) << declared.error();
        options.skills = std::move(declared).value();
    }
    std::ostringstream trace;
    const PlayOutcome outcome = LevelRunner::play(options, &trace);
    ASSERT_EQ(outcome.exitCode, LevelRunner::kExitDone) << outcome.error;
    // The report as `m3sim play assets/levels/LEVEL ...` prints it from the source folder.
    nlohmann::ordered_json report = nlohmann::ordered_json::parse(outcome.report);
    report["level"] = std::string("assets/levels/") + run.level;
    const std::string reportLine = report.dump() + "\n";

    const fs::path tracePath = goldenDir() / (std::string(run.name) + ".trace");
    const fs::path reportPath = goldenDir() / (std::string(run.name) + ".json");
    if (updating()) {
        fs::create_directories(goldenDir());
        std::ofstream(tracePath, std::ios::binary) << trace.str();
        std::ofstream(reportPath, std::ios::binary) << reportLine;
        std::cout << "wrote " << tracePath.string() << " and " << reportPath.string() << "\n";
        return;
    }
    ASSERT_TRUE(fs::exists(tracePath)) << tracePath << " is missing: run with M3_UPDATE_GOLDEN=1";
    EXPECT_EQ(readText(reportPath), reportLine);
    const std::string expected = readText(tracePath);
    const std::string actual = trace.str();
    if (actual != expected) {
        // The first line that differs says more than two 100 KB strings.
        std::istringstream a(actual);
        std::istringstream e(expected);
        std::string lineA;
        std::string lineE;
        int number = 0;
        while (true) {
            ++number;
            const bool moreA = static_cast<bool>(std::getline(a, lineA));
            const bool moreE = static_cast<bool>(std::getline(e, lineE));
            if (!moreA && !moreE) break;
            if (!moreA || !moreE || lineA != lineE) {
                ADD_FAILURE() << tracePath.filename() << " differs at line " << number
                              << "\n  expected: " << (moreE ? lineE : "<end>")
                              << "\n  actual:   " << (moreA ? lineA : "<end>");
                break;
            }
        }
        EXPECT_EQ(actual.size(), expected.size());
        FAIL() << "the trace differs from " << tracePath;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GoldenTraceTest, testing::ValuesIn(kGoldenRuns),
                         [](const testing::TestParamInfo<GoldenRun>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace golden_trace_test
}  // namespace m3sim
