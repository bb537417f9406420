/*
 * Measures the frame cost of the drop simulation on three levels, once with the board at rest and
 * once while it refills after pieces are cleared. Each benchmark builds its own board, which loads
 * a level and runs frames until the drop control reports completion, so timing starts from a
 * settled state. Both then step the drop control by a fixed frame and report heap allocations
 * beside the time.
 */
#include "bench/CountingAllocator.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/level/LevelDataLoader.h"
#include "engine/refill/DropControl.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace m3 {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A loaded level on its own engine with the gravity model and its per-frame speeds.
struct GravityBoard {
    explicit GravityBoard(const char* levelName) {
        MatchConfig& config = context.config();
        (void)config.Cof_SetConfigData(std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml");
        // Written after the configuration file is read, so the file's values cannot replace them,
        // and before the level is loaded.
        config.Cof_DropModel = 1;
        config.Cof_VerticalDropSpeedStart = 0.049f;
        config.Cof_VerticalDropSpeedUp = 0.284f;
        config.Cof_VerticalDropMaxSpeed = 0.1775f;
        std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + levelName);
        std::stringstream text;
        text << in.rdbuf();
        LevelDataLoader loader(pool);
        // Aborts on failure, since a constructor has no result to return and a board without its
        // level would give meaningless timings.
        if (!loader.loadLevelFromDataString(text.str()).ok() || !pool.initGameStart().ok()) {
            std::abort();
        }
        drop.initData();
        settle();
    }
    // Runs at most 3600 frames, one simulated minute, and aborts if the drops have not completed
    // by then.
    void settle() {
        for (int n = 0; n < 60 * 60; ++n) {
            drop.update(kFrame);
            pool.releaseDeletedObjects();
            if (drop.handleComplete()) {
                return;
            }
        }
        std::abort();
    }
    // Declaration order matters: the pool is built from the context and the drop control from the
    // pool, and destruction runs in reverse.
    EngineContext context;
    EngineContext::Scope scope{context};
    MatchDataPool pool{context};
    DropControl drop{pool};
};

// The benchmark argument indexes this array, so both DenseRange(0, 2) registrations must follow a
// change in its length.
constexpr std::array<const char*, 3> kLevels{"plain_4colors.json", "transmitters.json",
                                             "gravity_slants.json"};

// One frame of a settled board: nothing moves, nothing may be allocated.
void BM_GravityDropFrameAtRest(benchmark::State& state) {
    GravityBoard board(kLevels[static_cast<std::size_t>(state.range(0))]);
    // Read after the board has settled, which keeps loading out of the count.
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        board.drop.update(kFrame);
        benchmark::DoNotOptimize(board.drop.handleComplete());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(CountingAllocator::allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GravityDropFrameAtRest)->ArgName("level")->DenseRange(0, 2);

// A whole refill: the bottom three rows are cleared and the board settles again.
void BM_GravityDropRefillThreeRows(benchmark::State& state) {
    GravityBoard board(kLevels[static_cast<std::size_t>(state.range(0))]);
    std::int64_t frames = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::int32_t c = 0; c < 9; ++c) {
            for (std::int32_t r = 0; r < 3; ++r) {
                board.pool.deletePieces(board.pool.getPiecesWithPos(c, r));
            }
        }
        board.pool.releaseDeletedObjects();
        // Read once the cleared pieces are released, so only the refill's allocations count.
        const std::int64_t before = CountingAllocator::allocations();
        state.ResumeTiming();
        // Completion is checked after the update, so each refill counts at least one frame.
        do {
            board.drop.update(kFrame);
            board.pool.releaseDeletedObjects();
            ++frames;
        } while (!board.drop.handleComplete());
        allocations += CountingAllocator::allocations() - before;
    }
    // For example, 120 frames over 3 iterations report 40.
    state.counters["frames/refill"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["allocs/refill"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GravityDropRefillThreeRows)->ArgName("level")->DenseRange(0, 2);

}  // namespace
}  // namespace m3
