/*
 * Plays a set of effects levels to their end and uses the view trace to check that pooled fish
 * objects are handed back. Each level name becomes one parameterised test, which runs the level
 * with a fixed player and seed, then tallies the trace's spawn and despawn lines by type name. The
 * report's "loose" figure covers the other pooled objects, which are not tallied one by one.
 */
#include "tools/m3battle/BattleRunner.h"

#include "battle/BattleObjectType.h"
#include "battle/BattlePoolHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace m3battle {
namespace battle_runner_effects_test {

class EffectsLevelTest : public testing::TestWithParam<const char*> {};

// Each effects level played to its end page and past the tail: every fish sprite and fish
// target marker taken from a pool went back to it, and no pooled object is left out unheld.
TEST_P(EffectsLevelTest, EveryFishAndMarkerGoesBackAndNothingIsLeftOut) {
    const std::string level = GetParam();
    m3::Result<BattleOptions> options =
        BattleRunner::parseArguments({std::string(M3_SOURCE_DIR) + "/assets/levels/" + level + ".json",
                                      "--player", "first", "--seed", "1"});
    // Must stop the test on failure, because the options are read from the result right after.
    ASSERT_TRUE(options.ok()) << (options.ok() ? std::string() : options.error());
    std::ostringstream trace;
    const BattleOutcome outcome = BattleRunner::play(options.value(), &trace, nullptr);
    ASSERT_EQ(outcome.exitCode, BattleRunner::kExitDone) << outcome.error;
    EXPECT_EQ(nlohmann::json::parse(outcome.report)["loose"], 0);

    // Both names are taken from the pool helper and not written out, so a renamed type can't leave
    // the test looking for a name that no longer occurs.
    const std::string fish(
        m3::BattlePoolHelper::TypeName(m3::toBattleObjectType(m3::EBattleComponentType::FishFlySprite)));
    const std::string marker(m3::BattlePoolHelper::TypeName(
        m3::toBattleObjectType(m3::EBattleSpineType::Spine_Fish_Target_Notice)));
    std::map<std::string, int> spawned;
    std::map<std::string, int> returned;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        // Only the first three fields matter: a line such as "40 spawn X" adds one to
        // spawned["X"], and the rest of the line is ignored.
        std::istringstream fields(line);
        std::string frame, kind, name;
        fields >> frame >> kind >> name;
        if (kind == "spawn") ++spawned[name];
        if (kind == "despawn") ++returned[name];
    }
    for (const std::string& name : {fish, marker}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(returned[name], spawned[name]);
        // A name absent from the trace reads as 0 in both maps, so the equality above would hold
        // even if no fish flew. Levels with "fish" in their name must therefore show at least one
        // spawn of each type.
        if (level.find("fish") != std::string::npos) {
            EXPECT_GT(spawned[name], 0);  // the fish flew
        }
    }
}

// The names hold just letters and underscores, which gtest accepts in test names, so they serve
// unchanged as both file stem and test name. Each must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Levels, EffectsLevelTest,
    testing::Values("effects_bomb", "effects_colour", "effects_fish", "effects_horizontal",
                    "effects_vertical", "effects_steps_won", "effects_pair_bomb_bomb",
                    "effects_pair_bomb_colour", "effects_pair_colour_colour", "effects_pair_fish_bomb",
                    "effects_pair_fish_colour", "effects_pair_fish_fish", "effects_pair_fish_horizontal",
                    "effects_pair_fish_vertical", "effects_pair_horizontal_bomb",
                    "effects_pair_horizontal_colour", "effects_pair_horizontal_horizontal",
                    "effects_pair_vertical_bomb", "effects_pair_vertical_colour",
                    "effects_pair_vertical_horizontal", "effects_pair_vertical_vertical"),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace battle_runner_effects_test
}  // namespace m3battle
