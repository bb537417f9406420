// Runs `m3sim check` and `m3sim play` on the small level files of tests/bounded, each built to
// make one part of the engine do more work than its board needs (lines that double at every
// transmitter pair, thousands of groups in one cell, a big board whose first board can never be
// accepted) or to overflow a sum of the file's values. Each must get its verdict: the level's
// report, or exit code 2 with one line naming the limit. ctest gives each case a generous
// timeout, so a return of the slow path shows as a hang rather than as a slow pass.

#include "tools/m3sim/tests/M3simProcess.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace m3sim {
namespace bounded_levels_test {

using tests::expectBadInput;
using tests::runM3sim;
using tests::RunResult;
using tests::sourceDir;
using tests::splitLines;
using tests::words;

struct BoundedLevel {
    const char* file;
    // Empty: the level loads and both commands end with exit code 0. Otherwise both refuse it
    // with exit code 2 and this piece of the error.
    const char* error;
};

const BoundedLevel kLevels[] = {
    {"moveline_transmitter_pairs.json", "branch beyond 4096 lines or 524288 cells"},
    {"spawners_in_one_cell.json", "17 element groups in the cell (0, 8); the limit is 16"},
    {"board_32x32.json", ""},
    {"board_32x32_ready_line.json", "no first board in 1000 attempts is free of ready matches"},
    {"mission_targets_int_max.json", "target 2147483647 is outside the limit -1000000..1000000"},
    {"walnut_counts_old_version.json",
     "\"walnutMinNum_1\": value 2147483647 is outside the limit -1000000..1000000"},
    {"bear_level_huge.json", "bear level 1073741824 reaches outside the 9 x 9 board"},
    {"mission_999_replaced.json", ""},
};

void PrintTo(const BoundedLevel& level, std::ostream* out) {
    *out << level.file;
}

// One case per file and command, so each has the whole ctest timeout.
class BoundedLevelsTest : public ::testing::TestWithParam<std::tuple<BoundedLevel, const char*>> {
protected:
    static const BoundedLevel& level() { return std::get<0>(GetParam()); }
    static std::string path() { return (sourceDir() / "tools/m3sim/tests/bounded" / level().file).string(); }
};

TEST_P(BoundedLevelsTest, CheckAndPlayGetTheirVerdict) {
    // The ctest timeout is the real guard; this one only keeps a hung child from outliving it.
    const RunResult result = runM3sim({std::get<1>(GetParam()), path()}, std::chrono::seconds(300));
    if (*level().error != '\0') {
        expectBadInput(result, path(), level().error);
    } else {
        EXPECT_FALSE(result.timedOut);
        ASSERT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.code, 0) << result.err;
    }
}

// A later pair of the chocolate kind replaced the 999 ("every chocolate on the board"): the
// target stays the pair's 1, not the two chocolates the board holds.
TEST(BoundedLevelsReportTest, ALaterMissionPairClearsTheWholeBoardTarget) {
    const RunResult result =
        runM3sim({"check", (sourceDir() / "tools/m3sim/tests/bounded/mission_999_replaced.json").string()});
    ASSERT_EQ(result.code, 0) << result.err;
    std::vector<std::string> chocolate;
    for (const std::string& line : splitLines(result.out)) {
        const std::vector<std::string> w = words(line);
        if (!w.empty() && w.front() == "Mission_Chocolate") chocolate = w;
    }
    EXPECT_EQ(chocolate, (std::vector<std::string>{"Mission_Chocolate", "11", "1"})) << result.out;
}

INSTANTIATE_TEST_SUITE_P(SmallFiles, BoundedLevelsTest,
                         ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::Values("check", "play")),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).file;
                             name = name.substr(0, name.find('.')) + "_" + std::get<1>(info.param);
                             std::string out;
                             bool upper = true;
                             for (const char c : name) {
                                 if (c == '_') {
                                     upper = true;
                                 } else {
                                     out +=
                                         upper
                                             ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                             : c;
                                     upper = false;
                                 }
                             }
                             return out;
                         });

}  // namespace bounded_levels_test
}  // namespace m3sim
