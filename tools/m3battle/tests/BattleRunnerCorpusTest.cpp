#include "tools/m3battle/BattleRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Set by the build: 1 plays every level with each seed, 0 the sanitizer build's sample.
#ifndef M3_CORPUS_FULL
#error "M3_CORPUS_FULL must be defined by the build"
#endif

namespace m3battle {
namespace battle_runner_corpus_test {

// A level and the seeds it is played with. The full sweep plays every level with seeds 1 to 3
// (the element and mission levels twice, to compare the bytes); a sanitizer build, where one play
// takes half a minute, plays a sample of the levels that between them hold most element kinds,
// one seed each, rotating through 1 to 3.
struct CorpusRun {
    std::string level;
    std::vector<std::string> seeds;
    bool twice = true;
};

std::vector<CorpusRun> corpus() {
    std::vector<std::string> files;
    if (M3_CORPUS_FULL) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(M3_SOURCE_DIR) + "/assets/levels")) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".json")) files.push_back(name);
        }
    } else {
        files = {"elem_bear_under_ice.json",
                 "elem_black_candy.json",
                 "elem_bowling.json",
                 "elem_cat.json",
                 "elem_chocolate.json",
                 "elem_collection_creator.json",
                 "elem_curtain_colours.json",
                 "elem_honey.json",
                 "elem_portal_hidden.json",
                 "elements_assorted.json",
                 "mix_spreaders_blockers.json",
                 "mission_bowling_butter.json",
                 "mission_ceramic_dog_food.json",
                 "mission_colour_stones.json",
                 "mission_safe_box_potion.json",
                 "mission_wood_box_cups.json",
                 "skill_egg.json"};
    }
    std::sort(files.begin(), files.end());
    std::vector<CorpusRun> runs;
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::string& name = files[index];
        if (M3_CORPUS_FULL)
            runs.push_back(
                {name, {"1", "2", "3"}, name.starts_with("elem_") || name.starts_with("mission_")});
        else
            runs.push_back({name, {std::to_string(1 + index % 3)}, true});
    }
    return runs;
}

// The engine kinds the neutral lines of a trace stand for (elements only, not pieces).
std::set<std::string> neutralElements(const std::string& trace) {
    std::set<std::string> kinds;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string frame, kind, name, item;
        fields >> frame >> kind >> name >> item;
        if (kind != "neutral" || !item.starts_with("item=")) continue;
        const std::string what = item.substr(5);
        if (!what.empty() &&
            std::all_of(what.begin(), what.end(), [](unsigned char ch) { return std::isdigit(ch); }))
            kinds.insert(what);
    }
    return kinds;
}

constexpr double kSettleSeconds = 2.0;

class CorpusTest : public testing::TestWithParam<CorpusRun> {};

// Each level plays to its end page with each seed; the element and mission levels twice with the
// same report and trace bytes. At every swap wait the player moves in, the screen shows the
// engine's board (every piece and element by its own view, on its cell, in its state, and no view
// for what the engine let go), and no element stands in.
TEST_P(CorpusTest, PlaysToItsEndWithTheViewsFollowingTheEngine) {
    const std::filesystem::path file =
        std::filesystem::path(M3_SOURCE_DIR) / "assets" / "levels" / GetParam().level;
    std::vector<std::string> skills;
    std::filesystem::path skillsFile = file;
    skillsFile.replace_extension(".skills");
    if (std::filesystem::exists(skillsFile)) {
        std::ifstream in(skillsFile);
        for (std::string word; in >> word;) skills.push_back(word);
    }
    for (const std::string& seed : GetParam().seeds) {
        SCOPED_TRACE(GetParam().level + " seed " + seed);
        std::vector<std::string> args = {file.string(), "--player", "first", "--seed", seed};
        args.insert(args.end(), skills.begin(), skills.end());
        m3::Result<BattleOptions> options = BattleRunner::parseArguments(args);
        ASSERT_TRUE(options.ok()) << (options.ok() ? std::string() : options.error());
        options.value().checkViews = true;
        // The player lets each swap wait settle first (the effects' flights land, the last
        // animations end), so the check sees the board at rest; the moves are the same.
        options.value().idleSeconds = kSettleSeconds;
        std::ostringstream first;
        const BattleOutcome a = BattleRunner::play(options.value(), &first, nullptr);
        ASSERT_EQ(a.exitCode, BattleRunner::kExitDone) << a.error;
        // Every level but one won before its first move is checked.
        if (a.report.find("\"swaps\":[]") == std::string::npos) {
            EXPECT_GT(a.viewChecks, 0u);
        }
        for (const std::string& fault : a.viewFaults) ADD_FAILURE() << fault;
        if (a.viewFaultCount > a.viewFaults.size())
            ADD_FAILURE() << a.viewFaultCount - a.viewFaults.size() << " more view faults";
        for (const std::string& kind : neutralElements(first.str()))
            ADD_FAILURE() << "a neutral view stands for element kind " << kind;
        if (!GetParam().twice) continue;
        std::ostringstream second;
        const BattleOutcome b = BattleRunner::play(options.value(), &second, nullptr);
        ASSERT_EQ(b.exitCode, BattleRunner::kExitDone) << b.error;
        EXPECT_EQ(a.report, b.report);
        EXPECT_TRUE(first.str() == second.str()) << "the two runs' view traces differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CorpusTest, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<CorpusRun>& info) {
                             std::string name = info.param.level.substr(0, info.param.level.size() - 5);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace battle_runner_corpus_test
}  // namespace m3battle
