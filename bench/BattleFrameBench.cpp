#include "bench/BenchPlay.h"
#include "bench/CountingAllocator.h"

#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattleTypes.h"
#include "battle/tests/PieceKindStage.h"

#include "resources/ComponentPoolManager.h"

#include "core/app/AppPlatform.h"
#include "core/log/LogUtil.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"

#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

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

// ---- The battle with the piece views as they ship ----

// The piece tests' stage (the shipped templates, controllers, skeletons, particles and art, the
// board's scene objects and GameManager, which runs the battle's frame), held outside a test.
class ShippedBattle : public test::PieceKindStage {
public:
    void TestBody() override {}

    // The level entered and started; false when it never waits for a swap.
    bool play(const std::string& level) {
        manager = &enterKinds(level);
        BattleManager::SetServices({});  // no watcher recording every sound and spawn
        LogUtil::SetWriter([](LogSeverity, std::string_view) {});
        manager->StartGame();
        bool started = false;
        manager->StartGameAfterLevelStart([&started] { started = true; });
        return runUntil([&started] { return started; }, 600) && settle();
    }
    void frame() { frames(1); }  // the scene's update: the engine's tick, the views and tweens
    bool waits() const {
        GameDirector& director = GameDirector::getInstance();
        return director.MatchState() == GameState::GameState_WaitSwap &&
               director.isCurrrentSwapPiecesEnable() && !director.isCurrentSwapHandling();
    }
    bool settle() {
        return runUntil([this] { return waits(); }, 3600);
    }
    // The first swap the engine takes.
    bool swapFirst() {
        for (const MatchSwap& swap : GameDirector::getInstance().getAllSwapEnableData()) {
            const Pieces* a = swap.PiecesA.get();
            const Pieces* b = swap.PiecesB.get();
            if (swap.clickMatch || a == nullptr || b == nullptr) continue;
            if (manager->TrySwapPieces(a->Column, a->Row, b->Column, b->Row)) return true;
        }
        return false;
    }
    plat::Platform& screen() { return platform(); }

    BattleManager* manager = nullptr;
};

// 9 x 9 with spawners along the top, four colours (so matches cascade), moves to spare and a
// goal out of reach: the first possible swap keeps the board busy for as long as a benchmark runs.
std::string cascadeLevel() {
    nlohmann::json level = nlohmann::json::parse(bench::kThirtySwapLevel);
    level["colorEnable"] = {1, 1, 1, 1, 0, 0, 0};
    level["mission"] = {1, 100000};
    level["missionLimit"] = {0, 999, 1000, 3000, 6000};
    return level.dump();
}

// Draws the platform's current frame at its screen size (1080 x 1920) on a software surface,
// once per iteration; the first draw (textures loaded) is left out.
void drawFrames(benchmark::State& state, plat::Platform& platform) {
    plat::OffscreenCanvas canvas(platform.app().screenWidth(), platform.app().screenHeight());
    if (!canvas.ok()) {
        state.SkipWithError("no software surface");
        return;
    }
    plat::SdlFonts fonts;
    plat::SdlRenderer renderer(canvas.surface(), fonts);
    renderer.draw(platform);
    SDL_RenderPresent(canvas.renderer());
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        renderer.draw(platform);
        SDL_RenderPresent(canvas.renderer());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(CountingAllocator::allocations() - before) /
                           static_cast<double>(state.iterations()));
}

// A full 9 x 9 board at rest, six colours and every special piece, drawn (target: under 4 ms).
void BM_BattleDrawBoardAtRest(benchmark::State& state) {
    ShippedBattle stage;
    if (!stage.play(test::kindLevel())) {
        state.SkipWithError("the level does not wait for a swap");
        return;
    }
    stage.frame();
    drawFrames(state, stage.screen());
}
BENCHMARK(BM_BattleDrawBoardAtRest)->Unit(benchmark::kMillisecond);

// One frame of the battle scene (the engine's tick, the views' animators and tweens, headless)
// while a 9 x 9 board cascades: a swap is made (untimed) whenever the board comes to rest
// (target: under 1 ms). Allocations are counted over the frames only.
void BM_BattleFrameCascade(benchmark::State& state) {
    ShippedBattle stage;
    if (!stage.play(cascadeLevel())) {
        state.SkipWithError("the level does not wait for a swap");
        return;
    }
    std::int64_t allocations = 0;
    std::int64_t swaps = 0;
    for (auto _ : state) {
        if (stage.waits()) {
            state.PauseTiming();
            const bool swapped = stage.swapFirst();
            state.ResumeTiming();
            if (!swapped) {
                state.SkipWithError("no swap the engine takes");
                break;
            }
            ++swaps;
        }
        const std::int64_t before = CountingAllocator::allocations();
        stage.frame();
        allocations += CountingAllocator::allocations() - before;
    }
    if (stage.manager->BattleStatus != EBattleStatus::BattleStatus_Running)
        state.SkipWithError("the level ended during the run");
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["swaps"] = static_cast<double>(swaps);
}
BENCHMARK(BM_BattleFrameCascade)->Unit(benchmark::kMicrosecond);

// A frame in the middle of a cascade (a third of a second after a swap: pieces cleared,
// the rest falling), drawn (target: under 4 ms).
void BM_BattleDrawFrame(benchmark::State& state) {
    ShippedBattle stage;
    if (!stage.play(cascadeLevel()) || !stage.swapFirst()) {
        state.SkipWithError("the level takes no swap");
        return;
    }
    for (int n = 0; n < 20; ++n) stage.frame();
    drawFrames(state, stage.screen());
}
BENCHMARK(BM_BattleDrawFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
