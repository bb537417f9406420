#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/match/MatchDetector.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace {

// A match control that does nothing, so only detection is measured.
class IdleHost : public MatchDetectHost {
public:
    std::int32_t getMatchBonus() const override { return 0; }
    void setMatchBonus(std::int32_t) override {}
    void setIsFirstNormalMatch(bool) override {}
    bool getIntoFinalMatching() const override { return false; }
    ItemBase* tryMakePiecesMatch(Pieces&, const MatchInfoDef&) override { return nullptr; }
    bool piecesIntoAutoMatch(Pieces&) override { return false; }
    bool handleNormalMatchCreateJam(const std::vector<CoordinateInt>&) override { return false; }
    void handleChainRoundEliminate(const std::vector<CreateRoundMatch>&) override {}
    void addBalloonBombDelay(const BalloonBombStart&) override {}
    bool hasChainAtColumnRow(std::int32_t, std::int32_t) override { return false; }
    void completeNormalPiecesCollectMissionWithChain(MatchChain&) override {}
    void increaseFixedTypeStatistic(StatisticTypeEnum, std::int32_t) override {}
    void completeMatchCollectPiecesWithChain(MatchChain&) override {}
    void tryCollectMarkWithChainMatch(MatchChain&) override {}
    void normalMatchGetScore(std::int32_t, MatchChain&, const std::vector<ItemBase*>&) override {}
};

// A 9 x 9 board whose colours (c + 3r) mod 6 make no line and no square; with matches, every
// third row is colour A instead (three lines of nine).
void fillBoard(MatchDataPool& pool, bool withMatches) {
    if (!pool.setBoardSize(9, 9).ok()) {
        return;
    }
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            const std::int32_t colour = withMatches && r % 3 == 0 ? 0 : (c + 3 * r) % 6;
            pool.createPiecesAtColumnRow(c, r, static_cast<PiecesType>(1 + colour),
                                         PiecesEffectType::PiecesEffect_None, 0);
        }
    }
}

// The completion test run every frame at rest.
void BM_IsExistCouldMatchsAtRest(benchmark::State& state) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    fillBoard(pool, false);
    IdleHost host;
    MatchDetector detector(pool, host);
    bool ready = false;
    for (auto _ : state) {
        ready = detector.isExistCouldMatchs();
        benchmark::DoNotOptimize(ready);
    }
    state.counters["ready"] = ready ? 1 : 0;
}
BENCHMARK(BM_IsExistCouldMatchsAtRest);

// The full detection with merging, squares and ordering; chains come from the reused pool.
void BM_CheckEnableMatchChain(benchmark::State& state) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    fillBoard(pool, state.range(0) != 0);
    IdleHost host;
    MatchDetector detector(pool, host);
    std::size_t chains = 0;
    for (auto _ : state) {
        chains += detector.checkEnableMatchChain().size();
    }
    state.counters["chains"] =
        benchmark::Counter(static_cast<double>(chains), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CheckEnableMatchChain)->ArgName("matches")->Arg(0)->Arg(1);

// The completion test after one write a frame, on the kept snapshot: a piece's colour changes in
// place (every type is looked at again), or two pieces swap cells (only their columns are read
// again), or (mode 2) a piece's drop state flips, as in a drop frame where no piece changes cell
// (the snapshot reads nothing again). The board keeps no line, so every ask scans.
void BM_IsExistCouldMatchsAfterOneWrite(benchmark::State& state) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    fillBoard(pool, false);
    IdleHost host;
    MatchDetector detector(pool, host);
    const bool swap = state.range(0) == 1;
    const bool dropState = state.range(0) == 2;
    Pieces* a = pool.getPiecesWithPos(4, 4);
    Pieces* b = pool.getPiecesWithPos(4, 5);
    const PiecesType colour = a->PiecesType;
    bool ready = false;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (swap) {
            pool.performSwap(*a, *b);
        } else if (dropState) {
            a->DropState = flip ? DropState::DropState_Dropping : DropState::DropState_None;
        } else {
            // Colour F at (4, 4) makes no line and no square with its neighbours.
            a->PiecesType = flip ? PiecesType::PiecesType_F : colour;
        }
        ready = detector.isExistCouldMatchs();
        benchmark::DoNotOptimize(ready);
    }
    state.counters["ready"] = ready ? 1 : 0;
}
BENCHMARK(BM_IsExistCouldMatchsAfterOneWrite)->ArgName("swap")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
}  // namespace m3
