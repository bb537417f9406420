// The battle scene's whole frame as the game runs it while a full 9 x 9 board cascades: the
// scene's update (engine tick, views, tweens, animators) and, for the frame, the software drawing
// of the 1080 x 1920 screen.

#include "bench/BenchPlay.h"
#include "bench/CountingAllocator.h"

#include "battle/BattleManager.h"
#include "battle/tests/PieceKindStage.h"

#include "core/log/LogUtil.h"

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"

#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace m3 {
namespace {

// The shipped battle (templates, controllers, skeletons, particles, art) on a headless platform.
class CascadeStage : public test::PieceKindStage {
public:
    void TestBody() override {}

    // 9 x 9 with spawners along the top, four colours so matches cascade, and a goal out of reach.
    bool play() {
        nlohmann::json level = nlohmann::json::parse(bench::kThirtySwapLevel);
        level["colorEnable"] = {1, 1, 1, 1, 0, 0, 0};
        level["mission"] = {1, 100000};
        level["missionLimit"] = {0, 999, 1000, 3000, 6000};
        manager = &enterKinds(level.dump());
        BattleManager::SetServices({});
        LogUtil::SetWriter([](LogSeverity, std::string_view) {});
        manager->StartGame();
        bool started = false;
        manager->StartGameAfterLevelStart([&started] { started = true; });
        return runUntil([&started] { return started; }, 600) && runUntil([this] { return waits(); }, 3600);
    }
    bool waits() const {
        GameDirector& director = GameDirector::getInstance();
        return director.MatchState() == GameState::GameState_WaitSwap &&
               director.isCurrrentSwapPiecesEnable() && !director.isCurrentSwapHandling();
    }
    // The first swap the engine takes; false when there is none.
    bool swap() {
        for (const MatchSwap& s : GameDirector::getInstance().getAllSwapEnableData()) {
            const Pieces* a = s.PiecesA.get();
            const Pieces* b = s.PiecesB.get();
            if (s.clickMatch || a == nullptr || b == nullptr) continue;
            if (manager->TrySwapPieces(a->Column, a->Row, b->Column, b->Row)) return true;
        }
        return false;
    }
    // Keeps the board cascading: a swap (untimed) whenever it comes to rest.
    bool keepCascading(benchmark::State& state) {
        if (!waits()) return true;
        state.PauseTiming();
        const bool swapped = swap();
        state.ResumeTiming();
        if (!swapped) state.SkipWithError("no swap the engine takes");
        return swapped;
    }
    void update() { frames(1); }
    plat::Platform& screen() { return platform(); }

    BattleManager* manager = nullptr;
};

// The allocations of the timed frames, per frame.
void countAllocations(benchmark::State& state, std::int64_t before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(CountingAllocator::allocations() - before) /
                           static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

// One frame: the scene's update and the software drawing of the screen (target: under 4 ms).
void BM_BattleSceneFrameInCascade(benchmark::State& state) {
    CascadeStage stage;
    if (!stage.play() || !stage.swap()) {
        state.SkipWithError("the level takes no swap");
        return;
    }
    plat::OffscreenCanvas canvas(stage.screen().app().screenWidth(), stage.screen().app().screenHeight());
    if (!canvas.ok()) {
        state.SkipWithError("no software surface");
        return;
    }
    // Laid out with the fonts it is drawn with, as the game does.
    const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(stage.screen());
    plat::SdlRenderer renderer(canvas.renderer(), *fonts);
    renderer.draw(stage.screen());  // textures and glyphs loaded once, outside the timing
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        if (!stage.keepCascading(state)) break;
        stage.update();
        renderer.draw(stage.screen());
        SDL_RenderPresent(canvas.renderer());
    }
    countAllocations(state, before);
    if (stage.manager->BattleStatus != EBattleStatus::BattleStatus_Running)
        state.SkipWithError("the level ended during the run");
}
BENCHMARK(BM_BattleSceneFrameInCascade)->Unit(benchmark::kMillisecond);

// The same frame's scene update alone, headless.
void BM_BattleSceneUpdateInCascade(benchmark::State& state) {
    CascadeStage stage;
    if (!stage.play() || !stage.swap()) {
        state.SkipWithError("the level takes no swap");
        return;
    }
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        if (!stage.keepCascading(state)) break;
        stage.update();
    }
    countAllocations(state, before);
    if (stage.manager->BattleStatus != EBattleStatus::BattleStatus_Running)
        state.SkipWithError("the level ended during the run");
}
BENCHMARK(BM_BattleSceneUpdateInCascade)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
