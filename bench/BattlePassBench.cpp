// The battle pass page over a season of many levels: opened and closed again (its list built, its
// rows drawn), and its list scrolled a row a frame with the rows it recycles redrawn.

#include "bench/CountingAllocator.h"

#include "pages/events/battle_pass/tests/BattlePassFixture.h"

#include "core/log/LogUtil.h"

#include <benchmark/benchmark.h>

namespace m3 {
namespace {

class BattlePassStage : public testkit::BattlePassFixture {
public:
    explicit BattlePassStage(std::int32_t levels) {
        season(levels);
        returning(levels * 5);
        openCity();
        LogUtil::SetLogLevelQuiet(E_LogLevel::Error);
    }
    void TestBody() override {}
    events::Page_BattlePassActivity* openPage() { return openPass(); }
    void closePage() {
        if (events::Page_BattlePassActivity* p = page()) p->OnCloseBtnClick();
        frames(20, 0.05);
    }
    using BattlePassFixture::frames;
};

void BM_BattlePassPageOpen(benchmark::State& state) {
    BattlePassStage stage(50);
    if (!stage.openPage()) {
        state.SkipWithError("the battle pass page did not open");
        return;
    }
    stage.closePage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stage.openPage());
        state.PauseTiming();
        stage.closePage();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BattlePassPageOpen)->Unit(benchmark::kMillisecond);

void BM_BattlePassScroll(benchmark::State& state) {
    BattlePassStage stage(98);  // with the header and the safe box: 100 entries
    events::Page_BattlePassActivity* page = stage.openPage();
    events::LoopList_BattlePass* list = page ? page->List() : nullptr;
    if (!list || list->ItemDatas().size() != 100) {
        state.SkipWithError("the battle pass list did not open with 100 entries");
        return;
    }
    int at = 0;
    auto step = [&] {
        at = (at + 1) % 100;
        list->ToTargetPos(at, false, 0.0f, {});
        stage.frames(1, 1.0 / 60);
    };
    for (int i = 0; i < 200; ++i) step();  // warm: every view made and bound
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) step();
    const std::int64_t allocations = CountingAllocator::allocations() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BattlePassScroll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
