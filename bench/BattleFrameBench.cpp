#include "bench/BenchPlay.h"
#include "bench/CountingAllocator.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleTypes.h"

#include "resources/ComponentPoolManager.h"

#include "core/app/AppPlatform.h"
#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

namespace m3 {
namespace {

using bench::kFrame;
using bench::readLevel;

// One frame of a battle at rest: the level waits for a swap, the controller is Running and ticks
// the engine; nothing of the battle may be allocated (also BattleFrameAllocationTest).
void BM_BattleFrameAtRest(benchmark::State& state) {
    LogUtil::SetWriter([](LogSeverity, std::string_view) {});
    bench::BenchEngine engine;
    plat::HeadlessRunner runner;
    const AppPlatform::Scope scope(runner.platform());
    registerBattleTypes(runner.platform().types());
    runner.platform().scenes().activeScene().createRoot("Pools").addComponent<ComponentPoolManager>();
    const std::string level = readLevel("plain_5colors.json");
    BattleHelper::SetLevelTextSource(
        [&level](std::string_view) -> std::optional<std::string> { return level; });
    BattleManager& manager = BattleManager::CreateInstance();
    bool ready = false;
    manager.InitData(EnterBattleData{1, ELevelType::Normal, {}, 0},
                     [&ready](const Result<>&) { ready = true; });
    for (int n = 0; n < 600 && !ready; ++n) runner.advance(1, kFrame);
    manager.StartGame();
    manager.StartGameAfterLevelStart({});
    GameDirector& director = GameDirector::getInstance();
    for (int n = 0; n < 3600 && director.MatchState() != GameState::GameState_WaitSwap; ++n)
        manager.OnUpdate(kFrame);
    for (int n = 0; n < 600; ++n) manager.OnUpdate(kFrame);  // past the first hint
    if (director.MatchState() != GameState::GameState_WaitSwap) {
        state.SkipWithError("the level does not wait for a swap");
    } else {
        const std::int64_t before = CountingAllocator::allocations();
        for (auto _ : state) manager.OnUpdate(kFrame);
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(CountingAllocator::allocations() - before) /
                               static_cast<double>(state.iterations()));
    }
    manager.QuitGame();
    BattleHelper::SetLevelTextSource({});
    BattleHelper::ClearLevelRuntimeCache();
    director.exitGame();
    LogUtil::Reset();
}
BENCHMARK(BM_BattleFrameAtRest);

}  // namespace
}  // namespace m3
