#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/match/MatchControl.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace {

// A 9 x 9 board whose colours (c + 3r) mod 6 make no line and no square.
void fillRestBoard(MatchDataPool& pool) {
    if (!pool.setBoardSize(9, 9).ok()) {
        return;
    }
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            pool.createPiecesAtColumnRow(c, r, static_cast<PiecesType>(1 + (c + 3 * r) % 6),
                                         PiecesEffectType::PiecesEffect_None, 0);
        }
    }
}

void enableColours(MatchDataPool& pool, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        pool.normalPiecesTypeEnable[pool.NormalPiecesTypeOrder[static_cast<std::size_t>(i)]] = true;
    }
}

// One frame of a board at rest: the update and the completion test.
void BM_MatchControlFrameAtRest(benchmark::State& state) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    fillRestBoard(pool);
    MatchControl control(pool);
    control.initData();
    bool done = false;
    for (auto _ : state) {
        control.update(1.0f / 60.0f);
        done = control.handleComplete();
        benchmark::DoNotOptimize(done);
    }
    state.counters["complete"] = done ? 1 : 0;
}
BENCHMARK(BM_MatchControlFrameAtRest);

// The swap search run after every turn.
void BM_DetectPossibleSwaps(benchmark::State& state) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    fillRestBoard(pool);
    MatchControl control(pool);
    control.initData();
    for (auto _ : state) {
        control.detectPossibleSwaps();
        benchmark::DoNotOptimize(control.possibleSwaps.data());
    }
    state.counters["swaps"] = static_cast<double>(control.possibleSwaps.size());
}
BENCHMARK(BM_DetectPossibleSwaps);

// One shuffle of a full 9 x 9 board of five colours.
void BM_Shuffle(benchmark::State& state) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    fillRestBoard(pool);
    MatchControl control(pool);
    control.initData();
    std::vector<Pieces*> taken;
    for (auto _ : state) {
        benchmark::DoNotOptimize(control.shuffle(taken));
    }
}
BENCHMARK(BM_Shuffle);

// The first board of an empty 9 x 9 level with five colours.
void BM_InitPieces(benchmark::State& state) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    MatchControl control(pool);
    for (auto _ : state) {
        state.PauseTiming();
        if (!pool.setBoardSize(9, 9).ok()) {
            state.SkipWithError("board size refused");
            break;
        }
        enableColours(pool, 5);
        control.initData();
        state.ResumeTiming();
        benchmark::DoNotOptimize(control.initPieces().ok());
    }
}
BENCHMARK(BM_InitPieces);

}  // namespace
}  // namespace m3
