#include "tools/m3sim/LevelRunner.h"
#include "tools/m3sim/tests/LevelCorpus.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace m3sim {
namespace level_runner_threads_test {

struct Played {
    int exitCode = -1;
    std::string report;
    std::string error;
    std::string trace;
};

Played play(const PlayOptions& options) {
    std::ostringstream trace;
    const PlayOutcome outcome = LevelRunner::play(options, &trace);
    return Played{outcome.exitCode, outcome.report, outcome.error, trace.str()};
}

// Plays on several threads at once, each with its own engine context, give the same report
// and the same message trace as the same plays one after another: nothing one engine does
// reaches another. Under the thread or address sanitizer a shared field shows as a race.
TEST(LevelRunnerThreadsTest, PlaysOnThreadsAtOnceMatchThePlaysAlone) {
    struct Case {
        const char* level;
        std::uint64_t seed;
        PlayerKind player;
    };
    const Case cases[] = {
        {"effects_pair_colour_colour.json", 1, PlayerKind::First},
        {"plain_3colors.json", 2, PlayerKind::Random},
        {"elements_assorted.json", 3, PlayerKind::First},
        {"effects_steps_won.json", 4, PlayerKind::Random},
    };
    std::vector<PlayOptions> options;
    for (const Case& c : cases) {
        PlayOptions one;
        one.levelPath = tests::levelPath(c.level);
        one.configPath = LevelRunner::bundledConfigPath();
        one.seed = c.seed;
        one.player = c.player;
        options.push_back(one);
    }

    std::vector<Played> alone;
    for (const PlayOptions& one : options) alone.push_back(play(one));

    std::vector<Played> together(options.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < options.size(); ++i) {
        threads.emplace_back([&, i] { together[i] = play(options[i]); });
    }
    for (std::thread& thread : threads) thread.join();

    for (std::size_t i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(options[i].levelPath);
        ASSERT_EQ(alone[i].exitCode, LevelRunner::kExitDone) << alone[i].error;
        EXPECT_FALSE(alone[i].trace.empty());
        EXPECT_EQ(together[i].exitCode, alone[i].exitCode) << together[i].error;
        EXPECT_EQ(together[i].report, alone[i].report);
        EXPECT_EQ(together[i].trace, alone[i].trace);
    }
}

}  // namespace level_runner_threads_test
}  // namespace m3sim
