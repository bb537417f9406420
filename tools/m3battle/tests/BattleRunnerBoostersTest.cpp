// m3battle's boosters and hint: the pre-level list, the player's idle wait and a booster used
// through the touch path, as the view trace and the report show them.

#include "tools/m3battle/BattleRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace m3battle {
namespace battle_runner_boosters_test {

std::string levelPath(const std::string& name) {
    return std::string(M3_SOURCE_DIR) + "/assets/levels/" + name;
}

// One finished run as the tests read it: the parsed report and the view trace cut into lines. Both
// searches match plain substrings, so the tests put a space before the event name to match a whole
// field after the frame number.
struct Played {
    nlohmann::json report;
    std::vector<std::string> trace;
    std::size_t count(const std::string& part) const {
        std::size_t n = 0;
        // Counts lines, not occurrences: a line that holds the part twice adds one.
        for (const std::string& line : trace) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The frame of the first line holding part, or -1.
    long long firstFrame(const std::string& part) const {
        // The frame is the text before the line's first space, so "120 move ..." gives 120.
        for (const std::string& line : trace)
            if (line.find(part) != std::string::npos) return std::stoll(line.substr(0, line.find(' ')));
        return -1;
    }
};

// Uses EXPECT and not ASSERT because gtest's fatal assertions need a function returning void.
// After a failed run the report stays null, and the tests' report.at() then throws, which fails
// the test too.
Played play(std::vector<std::string> args) {
    m3::Result<BattleOptions> parsed = BattleRunner::parseArguments(args);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? std::string() : parsed.error());
    std::ostringstream trace;
    const BattleOutcome outcome = BattleRunner::play(parsed.value(), &trace, nullptr);
    EXPECT_EQ(outcome.exitCode, BattleRunner::kExitDone) << outcome.error;
    Played run;
    if (outcome.exitCode == BattleRunner::kExitDone) run.report = nlohmann::json::parse(outcome.report);
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) run.trace.push_back(line);
    return run;
}

TEST(BattleRunnerBoostersTest, PreLevelPropsThrowTheirPiecesAddStepsOnceAndCountTwo) {
    // The list has three entries, but props_used is 2: StepCountEx shows as the single step event
    // and is not counted as a prop.
    const Played run = play({levelPath("plain_4colors.json"), "--pre-level", "Prop_1,Prop_3,StepCountEx=7"});
    EXPECT_EQ(run.count(" spawn Effect_PropThrow"), 3U);
    EXPECT_EQ(run.count(" bus BATTLE_STEP_ADD"), 1U);
    EXPECT_EQ(run.report.at("props_used"), 2);
    EXPECT_EQ(run.report.at("loose"), 0);
    // Placed before the first move.
    EXPECT_LT(run.firstFrame(" spawn Effect_PropThrow"), run.firstFrame(" move "));
}

TEST(BattleRunnerBoostersTest, AnIdlePlayerSeesAHintBeforeTheFirstMove) {
    const Played idle = play({levelPath("plain_4colors.json"), "--idle", "6"});
    // This must come first, as firstFrame gives -1 for a missing line and -1 would pass the
    // "before the first move" comparison below.
    ASSERT_GE(idle.firstFrame(" hint show"), 0);
    EXPECT_LT(idle.firstFrame(" hint show"), idle.firstFrame(" move "));
    EXPECT_GE(idle.count(" hint clear"), 1U);
    // The same level without --idle is the control: it shows that the hint comes from the wait and
    // not from the level.
    const Played quick = play({levelPath("plain_4colors.json")});
    EXPECT_EQ(quick.count(" hint show"), 0U);
    EXPECT_EQ(quick.report.at("props_used"), 0);
}

TEST(BattleRunnerBoostersTest, AHammerSwingsShakesTheCameraAndTakesOneFromTheStock) {
    // The trace lines follow the hammer from pick to stock, one line for each stage. Exactly one
    // deduct line with left=2 shows that the stock was charged once, and props_used shows that the
    // report agrees.
    const Played run = play({levelPath("plain_4colors.json"), "--use", "Prop_5:4,4"});
    EXPECT_EQ(run.count(" prop pick id=Prop_5"), 1U);
    EXPECT_EQ(run.count(" prop hammer cell=4,4"), 1U);
    EXPECT_EQ(run.count(" spawn Spine_Hammer"), 1U);
    EXPECT_EQ(run.count(" prop strike kind=hammer shake=1"), 1U);
    EXPECT_EQ(run.count(" prop deduct id=Prop_5 left=2"), 1U);
    EXPECT_EQ(run.report.at("props_used"), 1);
    EXPECT_EQ(run.report.at("loose"), 0);
}

// The shuffle needs no cell: the pick applies it, and it counts once the board has settled.
TEST(BattleRunnerBoostersTest, AShuffleAppliedByItsPickCountsOnceAndTakesOneFromTheStock) {
    const Played run = play({levelPath("plain_4colors.json"), "--use", "Prop_6"});
    EXPECT_EQ(run.count(" prop shuffle"), 1U);
    // No cancel line may appear: a Prop_5 picked without a cell is put down again, as the next
    // test shows, while this pick has to take effect by itself.
    EXPECT_EQ(run.count(" prop cancel"), 0U);
    EXPECT_EQ(run.count(" prop used id=Prop_6 count=1"), 1U);
    EXPECT_EQ(run.count(" prop deduct id=Prop_6 left=2"), 1U);
    EXPECT_EQ(run.report.at("props_used"), 1);
    EXPECT_LT(run.firstFrame(" prop used id=Prop_6"), run.firstFrame(" move "));
}

TEST(BattleRunnerBoostersTest, APropTheTouchDoesNotTakeIsPutDownAndPlayGoesOn) {
    // Prop_5 is given no cell here, so it is picked and then cancelled. The play helper also
    // expects the run to reach its normal exit, so the cancelled prop must not stall the level.
    const Played run = play({levelPath("plain_4colors.json"), "--use", "Prop_5"});
    EXPECT_EQ(run.count(" prop cancel id=Prop_5"), 1U);
    EXPECT_EQ(run.report.at("props_used"), 0);
    EXPECT_GT(run.count(" move "), 0U);
}

TEST(BattleRunnerBoostersTest, BadBoosterArgumentsAreOneLineErrors) {
    // These cases are only parsed, never played. Each error is matched by a part of its text, so
    // the wording around that part may change freely.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{levelPath("plain_4colors.json"), "--pre-level", "Prop_1,,Prop_3"}, "an empty or over-long prop id"},
        {{levelPath("plain_4colors.json"), "--pre-level", "Prop_1;rm"}, "is not a prop id"},
        {{levelPath("plain_4colors.json"), "--idle", "-1"}, "is not a number of seconds"},
        {{levelPath("plain_4colors.json"), "--idle", "nan"}, "is not a number of seconds"},
        {{levelPath("plain_4colors.json"), "--use", "Prop_5:4"}, "is not C,R"},
        {{levelPath("plain_4colors.json"), "--use", "Prop_4:1,1>x"}, "is not C,R>C,R"},
        {{levelPath("plain_4colors.json"), "--use", ":1,1"}, "does not start with a prop id"},
        {{levelPath("plain_4colors.json"), "--use", "Prop_5", "--use", "Prop_7"}, "--use is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const m3::Result<BattleOptions> parsed = BattleRunner::parseArguments(c.args);
        // Has to be fatal, because error() is read next and is meaningful only for a failed parse.
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
    }
    std::string many = "Prop_1";
    // Sixteen more ids after the first make a list of 17, which has to be refused for its length,
    // as each id is well formed by itself.
    for (int i = 0; i < 16; ++i) many += ",Prop_1";
    EXPECT_FALSE(BattleRunner::parsePreLevel(many).ok());
    // The text after ">" is the second cell of a swipe, so "1,2>2,2" goes from column 1 to column
    // 2 in row 2.
    const m3::Result<BattleOptions::Use> swipe = BattleRunner::parseUse("Prop_4:1,2>2,2");
    ASSERT_TRUE(swipe.ok());
    EXPECT_EQ(swipe.value().to->first, 2);
}

}  // namespace battle_runner_boosters_test
}  // namespace m3battle
