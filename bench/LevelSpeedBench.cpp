#include "bench/BenchPlay.h"
#include "bench/CountingAllocator.h"

#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/MsgDispatchDelegate.h"
#include "engine/core/PiecesType.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The engine's speed on a 9 x 9 six-colour board: whole levels of 30 swaps, on one thread and
// on several; the heaviest frames (a colour bomb swapped with a colour bomb, the turn's end);
// a frame in which only countdowns run; heap allocations per swap.
//
// The frame benchmarks time frames one by one with a steady clock inside the run, so they can
// report the heaviest frame of a turn, not only the mean; the countdown-only frames, near the
// clock's own cost, are also timed a run of consecutive ones at a time. Every benchmark runs a
// fixed number of plays on fixed seeds, so two engine builds do the same work and can be set
// side by side.

namespace m3 {
namespace {

using bench::BenchEngine;
using bench::kFrame;
using bench::kStuckFrames;
using bench::kThirtySwapLevel;
using bench::LevelPlay;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeeds = 16;  // board seeds 1 .. kSeeds; the plays of one benchmark run

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts the messages the bus delivers.
class MessageCounter : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType, const MsgBase&) override { ++messages; }
    std::int64_t messages = 0;
};

// What plays to game over made, summed over plays.
struct PlayTally {
    std::int64_t plays = 0;
    std::int64_t swaps = 0;
    std::int64_t frames = 0;
    double playSeconds = 0.0;  // from gameStart to the game over
    double loadSeconds = 0.0;  // loadLevelData
    // Steady play: from the moment the second swap of a play is taken to the moment its last
    // is (the level's load, first turn and game over left out).
    std::int64_t steadyAllocations = 0;
    std::int64_t steadySwaps = 0;
};

// Loads the level with the seed on the calling thread's engine (the load is timed in the tally,
// outside the benchmark's timer).
std::unique_ptr<LevelPlay> loadPlay(benchmark::State& state, std::uint64_t seed, PlayTally& tally) {
    state.PauseTiming();
    const Clock::time_point start = Clock::now();
    auto play = std::make_unique<LevelPlay>(kThirtySwapLevel, seed);
    tally.loadSeconds += secondsSince(start);
    state.ResumeTiming();
    return play;
}

// Starts the loaded level and plays it to its game over with the first-move player, one frame
// of 1/60 s at a time; false when it does not end.
bool playToGameOver(LevelPlay& play, PlayTally& tally) {
    GameDirector& director = play.director();
    const Clock::time_point start = Clock::now();
    director.gameStart();
    std::int64_t swaps = 0;
    std::int64_t allocationsAtSecondSwap = 0;
    std::int64_t allocationsAtLastSwap = 0;
    for (std::int64_t n = 0; !play.isOver(); ++n) {
        if (n > kStuckFrames) return false;
        director.matchGameLoop(kFrame);
        ++tally.frames;
        if (play.waitsForSwap() && play.moveFirst()) {
            ++swaps;
            allocationsAtLastSwap = CountingAllocator::allocations();
            if (swaps == 2) allocationsAtSecondSwap = allocationsAtLastSwap;
        }
    }
    tally.playSeconds += secondsSince(start);
    ++tally.plays;
    tally.swaps += swaps;
    if (swaps > 2) {
        tally.steadyAllocations += allocationsAtLastSwap - allocationsAtSecondSwap;
        tally.steadySwaps += swaps - 2;
    }
    return true;
}

double ratio(double part, double whole) {
    return whole > 0.0 ? part / whole : 0.0;
}

void reportPlays(benchmark::State& state, const PlayTally& tally) {
    const auto plays = static_cast<double>(tally.plays);
    const auto swaps = static_cast<double>(tally.swaps);
    state.SetItemsProcessed(tally.swaps);
    state.counters["swaps/s"] = benchmark::Counter(swaps, benchmark::Counter::kIsRate);
    state.counters["level_ms"] = ratio(tally.playSeconds * 1e3, plays);
    state.counters["load_us"] = ratio(tally.loadSeconds * 1e6, plays);
    state.counters["swaps/level"] = ratio(swaps, plays);
    state.counters["frames/swap"] = ratio(static_cast<double>(tally.frames), swaps);
    state.counters["allocs/swap"] =
        ratio(static_cast<double>(tally.steadyAllocations), static_cast<double>(tally.steadySwaps));
}

// One play per iteration on board seeds firstSeed, firstSeed + 1 ... (wrapping at kSeeds), each
// on a fresh level, its teardown untimed; false (the benchmark skipped) when a level did not end.
bool playLevels(benchmark::State& state, PlayTally& tally, std::uint64_t firstSeed, bool onlyGameOver) {
    std::uint64_t next = firstSeed;
    for (auto _ : state) {
        std::unique_ptr<LevelPlay> play = loadPlay(state, 1 + next++ % kSeeds, tally);
        if (onlyGameOver) {
            play->director().setMsgDispatchLimit({MsgDispatchType::Msg_GameOver});
        }
        if (!playToGameOver(*play, tally)) {
            state.SkipWithError("a level did not end");
            return false;
        }
        state.PauseTiming();
        play.reset();
        state.ResumeTiming();
    }
    return true;
}

// The 30-swap level from gameStart to its game over at 1/60 s frames, with the bus letting only
// the game over through (the fast-forward of a simulation); one play per iteration, on board
// seeds 1 .. kSeeds. The load is not timed (load_us reports it). allocs/swap counts steady play.
void BM_Level30Swaps(benchmark::State& state) {
    BenchEngine engine;
    PlayTally tally;
    if (!playLevels(state, tally, 0, true)) {
        return;
    }
    reportPlays(state, tally);
}
BENCHMARK(BM_Level30Swaps)->Iterations(kSeeds)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same plays with every message delivered to a receiver (as a presentation would get
// them): allocs/swap is what steady play allocates with the whole message stream.
void BM_Level30SwapsAllMessages(benchmark::State& state) {
    MessageCounter counter;  // outlives the engine, whose teardown may still post
    BenchEngine engine;
    engine.context().msgDispatch().registMsgReceive(counter);
    PlayTally tally;
    if (!playLevels(state, tally, 0, false)) {
        return;
    }
    reportPlays(state, tally);
    state.counters["messages/swap"] =
        ratio(static_cast<double>(counter.messages), static_cast<double>(tally.swaps));
}
BENCHMARK(BM_Level30SwapsAllMessages)->Iterations(kSeeds)->UseRealTime()->Unit(benchmark::kMillisecond);

// The 30-swap level fast-forwarded on N threads at once, each with its own engine context and
// the same kSeeds plays (each thread starting at another seed). swaps/s is the sum over the
// threads (wall time); swaps/s/thread shows how far it falls short of N times one thread.
void BM_Level30SwapsThreads(benchmark::State& state) {
    BenchEngine engine;  // this thread's own
    PlayTally tally;
    if (!playLevels(state, tally, static_cast<std::uint64_t>(state.thread_index()), true)) {
        return;
    }
    reportPlays(state, tally);
    state.counters["swaps/s/thread"] = benchmark::Counter(
        static_cast<double>(tally.swaps), benchmark::Counter::kIsRate | benchmark::Counter::kAvgThreads);
    // The per-play figures are means over the threads, not sums.
    for (const char* name : {"level_ms", "load_us", "swaps/level", "frames/swap", "allocs/swap"}) {
        state.counters[name].flags = benchmark::Counter::kAvgThreads;
    }
}
BENCHMARK(BM_Level30SwapsThreads)
    ->Iterations(kSeeds)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One frame of a play, as its replays measured it.
struct FrameRecord {
    GameState before = GameState::GameState_None;  // the state the frame started in
    GameState after = GameState::GameState_None;   // the state it left
    bool silent = false;                           // it posted no message
    double seconds = 0.0;                          // the least time over the replays
};

// The turn's end: a frame that leaves the matching state. The after-matching steps and the
// search for a possible swap ran in it.
bool isTurnEnd(const FrameRecord& frame) {
    return frame.before == GameState::GameState_Matching && frame.after != GameState::GameState_Matching;
}

// A frame in which only countdowns run: one that stays in the matching state and posts no
// message (the matched pieces' countdown before they go, with nothing landing or moving on to
// another cell). Any engine that posts the same messages has the same such frames.
bool isCountdownOnly(const FrameRecord& frame) {
    return frame.before == GameState::GameState_Matching && frame.after == GameState::GameState_Matching &&
           frame.silent;
}

constexpr int kReplays = 5;

// What is played and timed: from the frame after setUp (untimed) until stop says so; when
// movesFirst, the first-move player moves whenever the director waits (between frames).
struct PlayScript {
    const char* levelText;
    bool (*setUp)(LevelPlay&);
    bool (*stop)(const LevelPlay&);
    bool movesFirst;
};

// Plays the script kReplays times, each on a fresh engine with every message delivered, and
// times every frame with the steady clock. The engine is deterministic, so each replay does the
// same work frame by frame; a frame's time is its least over the replays, so a replay that the
// system interrupts in one frame does not count there. Empty when the replays differ, the setup
// fails or the play does not stop.
std::vector<FrameRecord> profileFrames(const PlayScript& script, std::uint64_t seed) {
    std::vector<FrameRecord> frames;
    for (int replay = 0; replay < kReplays; ++replay) {
        MessageCounter counter;  // outlives the engine, whose teardown may still post
        BenchEngine engine;
        engine.context().msgDispatch().registMsgReceive(counter);
        LevelPlay play(script.levelText, seed);
        if (!script.setUp(play)) return {};
        GameDirector& director = play.director();
        std::size_t n = 0;
        for (; !script.stop(play); ++n) {
            if (static_cast<std::int64_t>(n) > kStuckFrames) return {};
            if (script.movesFirst && play.waitsForSwap()) play.moveFirst();
            FrameRecord frame;
            frame.before = director.MatchState();
            const std::int64_t messages = counter.messages;
            const Clock::time_point start = Clock::now();
            director.matchGameLoop(kFrame);
            frame.seconds = secondsSince(start);
            frame.after = director.MatchState();
            frame.silent = counter.messages == messages;
            if (replay == 0) {
                frames.push_back(frame);
                continue;
            }
            if (n >= frames.size() || frames[n].before != frame.before || frames[n].after != frame.after ||
                frames[n].silent != frame.silent) {
                return {};
            }
            frames[n].seconds = std::min(frames[n].seconds, frame.seconds);
        }
        if (n != frames.size()) return {};
    }
    return frames;
}

// The times of the frames that pass the filter.
struct FrameStats {
    std::int64_t count = 0;
    double seconds = 0.0;  // sum
    double worst = 0.0;

    void add(double frameSeconds) {
        ++count;
        seconds += frameSeconds;
        worst = std::max(worst, frameSeconds);
    }
    double mean() const { return ratio(seconds, static_cast<double>(count)); }
};

FrameStats statsOf(const std::vector<FrameRecord>& frames, bool (*filter)(const FrameRecord&)) {
    FrameStats stats;
    for (const FrameRecord& frame : frames) {
        if (filter(frame)) stats.add(frame.seconds);
    }
    return stats;
}

bool swapColourBombs(LevelPlay& play) {
    GameDirector& director = play.director();
    director.gameStart();
    play.settle();
    const auto colourBomb = [&](std::int32_t column) {
        const Pieces* pieces = director.piecesAtColumnRow(column, 4);
        return pieces != nullptr && pieces->EffectType() == PiecesEffectType::PiecesEffect_Color;
    };
    return play.waitsForSwap() && colourBomb(4) && colourBomb(5) && director.trySwapPieces(4, 4, 5, 4);
}

bool startLevel(LevelPlay& play) {
    play.director().gameStart();
    return true;
}

bool turnIsOver(const LevelPlay& play) {
    return play.waitsForSwap() || play.isOver();
}

bool levelIsOver(const LevelPlay& play) {
    return play.isOver();
}

bool anyFrame(const FrameRecord&) {
    return true;
}

bool notTurnEnd(const FrameRecord& frame) {
    return !isTurnEnd(frame);
}

const PlayScript kColourBombPairTurn{bench::kColourBombPairLevel, &swapColourBombs, &turnIsOver, false};
const PlayScript kThirtySwapPlay{kThirtySwapLevel, &startLevel, &levelIsOver, true};
constexpr std::uint64_t kProfiledLevels = 4;  // board seeds of the 30-swap level profiled

// The turn of two colour bombs swapped on a full 9 x 9 board of six colours, from the swap to
// the next wait for a swap, one board seed per iteration (1 .. kSeeds). The benchmark's time
// is the turn's heaviest frame other than the turn's end; max_us the largest of them over the
// seeds, mean_us the mean of those frames, turn_end_us the mean turn's end.
void BM_HeaviestFrameColourBombPair(benchmark::State& state) {
    FrameStats heaviest;
    FrameStats others;
    FrameStats turnEnds;
    std::uint64_t next = 0;
    for (auto _ : state) {
        const std::vector<FrameRecord> frames = profileFrames(kColourBombPairTurn, 1 + next++ % kSeeds);
        if (frames.empty()) {
            state.SkipWithError("the colour bomb pair did not play the same on every replay");
            return;
        }
        const FrameStats turn = statsOf(frames, &notTurnEnd);
        const FrameStats end = statsOf(frames, &isTurnEnd);
        heaviest.add(turn.worst);
        others.count += turn.count;
        others.seconds += turn.seconds;
        turnEnds.count += end.count;
        turnEnds.seconds += end.seconds;
        state.SetIterationTime(turn.worst);
    }
    state.counters["max_us"] = heaviest.worst * 1e6;
    state.counters["mean_us"] = others.mean() * 1e6;
    state.counters["turn_end_us"] = turnEnds.mean() * 1e6;
    state.counters["frames/turn"] =
        ratio(static_cast<double>(others.count), static_cast<double>(heaviest.count));
}
BENCHMARK(BM_HeaviestFrameColourBombPair)->Iterations(kSeeds)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The turn's end of every turn of the 30-swap level (first-move player, every message
// delivered), one whole play per iteration on board seeds 1 .. kProfiledLevels. The benchmark's
// time is the mean turn's end; max_us the heaviest; heaviest_us the heaviest frame of any kind
// and mean_us the mean of all frames of the plays.
void BM_HeaviestFrameTurnEnd(benchmark::State& state) {
    FrameStats turnEnds;
    FrameStats all;
    std::uint64_t next = 0;
    for (auto _ : state) {
        const std::vector<FrameRecord> frames = profileFrames(kThirtySwapPlay, 1 + next++ % kSeeds);
        if (frames.empty()) {
            state.SkipWithError("the level did not play the same on every replay");
            return;
        }
        const FrameStats ends = statsOf(frames, &isTurnEnd);
        const FrameStats level = statsOf(frames, &anyFrame);
        turnEnds.count += ends.count;
        turnEnds.seconds += ends.seconds;
        turnEnds.worst = std::max(turnEnds.worst, ends.worst);
        all.count += level.count;
        all.seconds += level.seconds;
        all.worst = std::max(all.worst, level.worst);
        state.SetIterationTime(ends.mean());
    }
    state.counters["max_us"] = turnEnds.worst * 1e6;
    state.counters["heaviest_us"] = all.worst * 1e6;
    state.counters["mean_us"] = all.mean() * 1e6;
    state.counters["turn_ends/level"] =
        ratio(static_cast<double>(turnEnds.count), static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HeaviestFrameTurnEnd)
    ->Iterations(kProfiledLevels)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The smallest time two clock reads take: the clock's own share of a frame's time.
double clockSeconds() {
    double least = 1.0;
    for (int n = 0; n < 1000; ++n) {
        const Clock::time_point start = Clock::now();
        least = std::min(least, secondsSince(start));
    }
    return least;
}

// Consecutive frames that pass a filter: frames first .. first + count - 1 of a profiled play.
struct FrameRun {
    std::size_t first = 0;
    std::size_t count = 0;
    double seconds = 1.0;  // the least time over the replays, the run timed as one
};

std::vector<FrameRun> runsOf(const std::vector<FrameRecord>& frames, bool (*filter)(const FrameRecord&)) {
    std::vector<FrameRun> runs;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        if (!filter(frames[n])) continue;
        if (runs.empty() || runs.back().first + runs.back().count != n) runs.push_back(FrameRun{n, 0});
        ++runs.back().count;
    }
    return runs;
}

// Replays the script kReplays times and times each run with one pair of clock reads, so the
// clock's share is spread over the run's frames. Only frames that stay in the matching state can
// be in a run: the player has no move to make between them. False when a replay does not make
// the frames profileFrames recorded.
bool timeRuns(const PlayScript& script, std::uint64_t seed, const std::vector<FrameRecord>& frames,
              std::vector<FrameRun>& runs) {
    for (int replay = 0; replay < kReplays; ++replay) {
        MessageCounter counter;  // outlives the engine, whose teardown may still post
        BenchEngine engine;
        engine.context().msgDispatch().registMsgReceive(counter);
        LevelPlay play(script.levelText, seed);
        if (!script.setUp(play)) return false;
        GameDirector& director = play.director();
        std::size_t n = 0;
        for (FrameRun& run : runs) {
            for (; n < run.first; ++n) {  // untimed, as profileFrames plays them
                if (script.stop(play)) return false;
                if (script.movesFirst && play.waitsForSwap()) play.moveFirst();
                director.matchGameLoop(kFrame);
            }
            if (director.MatchState() != GameState::GameState_Matching) return false;
            const std::int64_t messages = counter.messages;
            const Clock::time_point start = Clock::now();
            for (std::size_t k = 0; k < run.count; ++k) director.matchGameLoop(kFrame);
            const double seconds = secondsSince(start);
            n += run.count;
            if (counter.messages != messages || director.MatchState() != frames[n - 1].after) return false;
            run.seconds = std::min(run.seconds, seconds);
        }
    }
    return true;
}

// The frames in which only countdowns run (see isCountdownOnly) of whole plays of the 30-swap
// level, one play per iteration on board seeds 1 .. kProfiledLevels. The benchmark's time is
// their mean, each run of such frames timed as one; one_by_one_ns the mean of the same frames
// timed one by one, max_ns the heaviest so timed, clock_ns the clock's own share, included in
// both; own_ns the one-by-one mean less that share.
void BM_FrameCountdownOnly(benchmark::State& state) {
    FrameStats countdowns;
    double levelMeans = 0.0;  // of the frames timed one by one, summed
    std::int64_t runCount = 0;
    std::uint64_t next = 0;
    for (auto _ : state) {
        const std::uint64_t seed = 1 + next++ % kSeeds;
        const std::vector<FrameRecord> frames = profileFrames(kThirtySwapPlay, seed);
        std::vector<FrameRun> runs = runsOf(frames, &isCountdownOnly);
        if (frames.empty() || !timeRuns(kThirtySwapPlay, seed, frames, runs)) {
            state.SkipWithError("the level did not play the same on every replay");
            return;
        }
        const FrameStats level = statsOf(frames, &isCountdownOnly);
        countdowns.count += level.count;
        countdowns.seconds += level.seconds;
        countdowns.worst = std::max(countdowns.worst, level.worst);
        levelMeans += level.mean();
        double runSeconds = 0.0;
        for (const FrameRun& run : runs) runSeconds += run.seconds;
        runCount += static_cast<std::int64_t>(runs.size());
        state.SetIterationTime(ratio(runSeconds, static_cast<double>(level.count)));
    }
    const double clock = clockSeconds();
    const double oneByOne = ratio(levelMeans, static_cast<double>(state.iterations()));
    state.counters["one_by_one_ns"] = oneByOne * 1e9;
    state.counters["max_ns"] = countdowns.worst * 1e9;
    state.counters["clock_ns"] = clock * 1e9;
    state.counters["own_ns"] = (oneByOne - clock) * 1e9;
    state.counters["frames/level"] =
        ratio(static_cast<double>(countdowns.count), static_cast<double>(state.iterations()));
    state.counters["frames/run"] =
        ratio(static_cast<double>(countdowns.count), static_cast<double>(runCount));
}
BENCHMARK(BM_FrameCountdownOnly)->Iterations(kProfiledLevels)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace m3
