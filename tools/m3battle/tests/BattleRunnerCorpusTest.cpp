#include "tools/m3battle/BattleRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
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

// A level and the seeds it is played with. The full sweep plays every element and mission level
// with seeds 1 to 3; a sanitizer build, where one play takes half a minute, plays a sample of the
// levels that between them hold most element kinds, one seed each, rotating through 1 to 3.
struct CorpusRun {
    std::string level;
    std::vector<std::string> seeds;
};

std::vector<CorpusRun> corpus() {
    std::vector<std::string> files;
    if (M3_CORPUS_FULL) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(M3_SOURCE_DIR) + "/assets/levels")) {
            const std::string name = entry.path().filename().string();
            if ((name.starts_with("elem_") || name.starts_with("mission_")) && name.ends_with(".json"))
                files.push_back(name);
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
                 "mission_wood_box_cups.json"};
    }
    std::sort(files.begin(), files.end());
    std::vector<CorpusRun> runs;
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (M3_CORPUS_FULL)
            runs.push_back({files[index], {"1", "2", "3"}});
        else
            runs.push_back({files[index], {std::to_string(1 + index % 3)}});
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

class CorpusTest : public testing::TestWithParam<CorpusRun> {};

// Each element and mission level plays to its end page with each seed, twice with the same
// report and trace bytes, and every element kind shows its own view (no stand-in).
TEST_P(CorpusTest, PlaysToItsEndTheSameTwiceAndNoElementStandsIn) {
    for (const std::string& seed : GetParam().seeds) {
        SCOPED_TRACE("seed " + seed);
        const m3::Result<BattleOptions> options =
            BattleRunner::parseArguments({std::string(M3_SOURCE_DIR) + "/assets/levels/" + GetParam().level,
                                          "--player", "first", "--seed", seed});
        ASSERT_TRUE(options.ok()) << (options.ok() ? std::string() : options.error());
        std::ostringstream first;
        std::ostringstream second;
        const BattleOutcome a = BattleRunner::play(options.value(), &first, nullptr);
        ASSERT_EQ(a.exitCode, BattleRunner::kExitDone) << a.error;
        const BattleOutcome b = BattleRunner::play(options.value(), &second, nullptr);
        ASSERT_EQ(b.exitCode, BattleRunner::kExitDone) << b.error;
        EXPECT_EQ(a.report, b.report);
        EXPECT_TRUE(first.str() == second.str()) << "the two runs' view traces differ";
        for (const std::string& kind : neutralElements(first.str()))
            ADD_FAILURE() << "a neutral view stands for element kind " << kind;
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
