#include "bench/BenchPlay.h"
#include "bench/CountingAllocator.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/PiecesType.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"
#include "engine/match/ColorWithColorMatchDelay.h"
#include "engine/match/MatchControl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace m3 {
namespace {

using bench::kColourBombPairLevel;
using bench::kFrame;
using bench::kStuckFrames;
using bench::readLevel;

constexpr const char* kLevel = "plain_5colors.json";                 // 9 x 9, five colours, 25 moves
constexpr const char* kSpecialsLevel = "preset_effect_pieces.json";  // 9 x 9, a row of preset specials

// A level started on its own engine with the bundled configuration; the first possible swap
// is the player's move.
class DirectorRun {
public:
    DirectorRun(const std::string& levelText, std::uint64_t seed) : play_(levelText, seed) {
        play_.director().gameStart();
    }

    GameDirector& director() { return play_.director(); }
    bool over() const { return play_.isOver(); }
    bool waiting() const { return play_.waitsForSwap(); }
    bool moveFirst() { return play_.moveFirst(); }  // the first possible swap the director takes
    void settle() { play_.settle(); }               // frames until a swap wait (or the level's end)

private:
    bench::BenchEngine engine_;
    bench::LevelPlay play_;
};

// One frame while the director waits for a swap: the swap input, the hint timers, the frame
// records; nothing may be allocated.
void BM_DirectorFrameAtRest(benchmark::State& state) {
    DirectorRun run(readLevel(kLevel), 7);
    run.settle();
    for (int n = 0; n < 600; ++n) run.director().matchGameLoop(kFrame);  // past the first hint
    if (!run.waiting()) {
        state.SkipWithError("the director does not wait for a swap");
        return;
    }
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        run.director().matchGameLoop(kFrame);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(CountingAllocator::allocations() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DirectorFrameAtRest);

// One frame while the board resolves a move (matches, drops, refills, the after-matching
// steps): every frame in GameState_Matching of a level played with the first possible swap,
// level after level. The frames in between run untimed.
void BM_DirectorFrameInCascade(benchmark::State& state) {
    const std::string level = readLevel(kLevel);
    std::uint64_t seed = 1;
    auto run = std::make_unique<DirectorRun>(level, seed);
    std::int64_t allocations = 0;
    std::int64_t framesOfRun = 0;
    for (auto _ : state) {
        while (run->director().MatchState() != GameState::GameState_Matching) {
            if (run->over() || framesOfRun > kStuckFrames) {
                framesOfRun = 0;
                run.reset();
                run = std::make_unique<DirectorRun>(level, ++seed);
                continue;
            }
            if (run->waiting() && run->moveFirst()) continue;
            run->director().matchGameLoop(kFrame);
            ++framesOfRun;
        }
        const std::int64_t before = CountingAllocator::allocations();
        const auto start = std::chrono::steady_clock::now();
        run->director().matchGameLoop(kFrame);
        ++framesOfRun;
        const auto end = std::chrono::steady_clock::now();
        allocations += CountingAllocator::allocations() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DirectorFrameInCascade)->UseManualTime();

// Whole levels from gameStart to their game over at 1/60 s frames, with the bus letting only
// the game over through (the fast-forward of a simulation). Loading is not timed.
void runWholeLevels(benchmark::State& state, const std::string& level) {
    std::int64_t frames = 0;
    std::int64_t allocations = 0;
    std::uint64_t seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<DirectorRun>(level, ++seed);
        run->director().setMsgDispatchLimit({MsgDispatchType::Msg_GameOver});
        const std::int64_t before = CountingAllocator::allocations();
        state.ResumeTiming();
        for (std::int64_t n = 0; !run->over(); ++n) {
            if (n > kStuckFrames) {
                state.SkipWithError("a level did not end");
                return;
            }
            run->director().matchGameLoop(kFrame);
            ++frames;
            if (run->waiting()) run->moveFirst();
        }
        allocations += CountingAllocator::allocations() - before;
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    const auto perLevel = [&](std::int64_t total) {
        return benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
    };
    state.counters["frames/level"] = perLevel(frames);
    state.counters["allocs/level"] = perLevel(allocations);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

// A whole plain level.
void BM_DirectorWholeLevelFastForward(benchmark::State& state) {
    runWholeLevels(state, readLevel(kLevel));
}
BENCHMARK(BM_DirectorWholeLevelFastForward)->Unit(benchmark::kMillisecond);

// A whole level that starts with a row of special pieces and goes on making them: fish, lines,
// bombs, colour bombs and their pairs go off all level long.
void BM_DirectorWholeLevelManySpecials(benchmark::State& state) {
    runWholeLevels(state, readLevel(kSpecialsLevel));
}
BENCHMARK(BM_DirectorWholeLevelManySpecials)->Unit(benchmark::kMillisecond);

// The running blast of two swapped colour bombs, or null when none runs (yet or any more).
const ColorWithColorMatchDelay* colourBombPairBlast(GameDirector& director) {
    for (const auto& record : director.getMatchControl()->_effectMatchDelayList) {
        if (record->DelayMatchType == DelayMatchTypeEnum::DelayMatch_ColorWithColor &&
            !record->MatchComplete) {
            return static_cast<const ColorWithColorMatchDelay*>(record.get());
        }
    }
    return nullptr;
}

// A fresh board with the two colour bombs swapped, run up to the frame that sets off the
// blast's first ring; null when the level does not get there.
std::unique_ptr<DirectorRun> colourBombPairAtBlast(std::uint64_t seed) {
    auto run = std::make_unique<DirectorRun>(kColourBombPairLevel, seed);
    run->settle();
    const auto colourBomb = [&](std::int32_t c) {
        const Pieces* pieces = run->director().piecesAtColumnRow(c, 4);
        return pieces != nullptr && pieces->EffectType() == PiecesEffectType::PiecesEffect_Color;
    };
    if (!run->waiting() || !colourBomb(4) || !colourBomb(5) || !run->director().trySwapPieces(4, 4, 5, 4)) {
        return nullptr;
    }
    // The pair waits before its first ring; the blast is running from the frame that ends the wait.
    for (int n = 0; n < 60 * 10; ++n) {
        const ColorWithColorMatchDelay* blast = colourBombPairBlast(run->director());
        if (blast != nullptr && (blast->MatchTimes > 0 || blast->DelayTime <= kFrame)) return run;
        run->director().matchGameLoop(kFrame);
    }
    return nullptr;
}

// One frame while two swapped colour bombs sweep a full 9 x 9 board of six colours ring by
// ring: every frame from the first ring to the last, on a fresh board per blast (set up
// untimed).
void BM_DirectorFrameInColourBombPair(benchmark::State& state) {
    std::uint64_t seed = 0;
    std::unique_ptr<DirectorRun> run;
    std::int64_t allocations = 0;
    std::int64_t blasts = 0;
    for (auto _ : state) {
        if (run == nullptr || colourBombPairBlast(run->director()) == nullptr) {
            run.reset();
            run = colourBombPairAtBlast(++seed);
            if (run == nullptr) {
                state.SkipWithError("the colour bomb pair did not go off");
                return;
            }
            ++blasts;
        }
        const std::int64_t before = CountingAllocator::allocations();
        const auto start = std::chrono::steady_clock::now();
        run->director().matchGameLoop(kFrame);
        const auto end = std::chrono::steady_clock::now();
        allocations += CountingAllocator::allocations() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["frames/blast"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / static_cast<double>(blasts));
}
BENCHMARK(BM_DirectorFrameInColourBombPair)->UseManualTime();

}  // namespace
}  // namespace m3
