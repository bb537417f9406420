#include "bench/CountingAllocator.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchConfig.h"
#include "engine/level/LevelDataLoader.h"
#include "engine/refill/DropControlV2.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace m3 {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A loaded level on its own engine, with the bundled configuration and the directional model.
struct DropBoard {
    explicit DropBoard(const char* levelName) {
        (void)context.config().Cof_SetConfigData(std::string(M3_SOURCE_DIR) +
                                                 "/assets/engine/MatchThreeConfig.yaml");
        std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + levelName);
        std::stringstream text;
        text << in.rdbuf();
        LevelDataLoader loader(pool);
        if (!loader.loadLevelFromDataString(text.str()).ok() || !pool.initGameStart().ok()) {
            std::abort();
        }
        drop.initData();
        settle();
    }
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
    EngineContext context;
    EngineContext::Scope scope{context};
    MatchDataPool pool{context};
    DropControlV2 drop{pool};
};

// One frame of a settled board: nothing moves, nothing may be allocated.
void BM_DropFrameAtRest(benchmark::State& state) {
    DropBoard board("holes_and_roads.json");
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        board.drop.update(kFrame);
        benchmark::DoNotOptimize(board.drop.handleComplete());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(CountingAllocator::allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DropFrameAtRest);

// One frame of a settled board whose every line cell holds a piece, as in most frames of a
// play where only countdowns run.
void BM_DropFrameAtRestFullLines(benchmark::State& state) {
    DropBoard board("plain_4colors.json");
    for (auto _ : state) {
        board.drop.update(kFrame);
        benchmark::DoNotOptimize(board.drop.handleComplete());
    }
}
BENCHMARK(BM_DropFrameAtRestFullLines);

// A whole refill: the bottom three rows are cleared and the board settles again. The
// allocations per refill are the new pieces and their messages' records, nothing per frame.
void BM_DropRefillThreeRows(benchmark::State& state) {
    DropBoard board(state.range(0) == 0 ? "plain_4colors.json" : "transmitters.json");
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
        const std::int64_t before = CountingAllocator::allocations();
        state.ResumeTiming();
        do {
            board.drop.update(kFrame);
            board.pool.releaseDeletedObjects();
            ++frames;
        } while (!board.drop.handleComplete());
        allocations += CountingAllocator::allocations() - before;
    }
    state.counters["frames/refill"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["allocs/refill"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DropRefillThreeRows)->ArgName("transmitters")->Arg(0)->Arg(1);

}  // namespace
}  // namespace m3
