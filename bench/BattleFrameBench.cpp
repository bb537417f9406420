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
#include "platform/ui/UiSystem.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/BoardGlobals.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
        keepDraws();
        manager = &enterKinds(level);
        BattleManager::SetServices({});  // no watcher recording every sound and spawn
        LogUtil::SetWriter([](LogSeverity, std::string_view) {});
        return start();
    }
    // The level restarted in the same battle (a restart keeps the pools and returns every copy),
    // the engine's draws back where the first play's started: the same swaps then play the same
    // boards.
    bool replay() {
        restoreDraws();
        manager->RestartGame();
        frames(30);
        return start();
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
    // The first swap the engine takes, made: the two cells (column, row, column, row).
    std::optional<std::array<std::int32_t, 4>> swapFirst() {
        for (const MatchSwap& swap : GameDirector::getInstance().getAllSwapEnableData()) {
            const Pieces* a = swap.PiecesA.get();
            const Pieces* b = swap.PiecesB.get();
            if (swap.clickMatch || a == nullptr || b == nullptr) continue;
            if (manager->TrySwapPieces(a->Column, a->Row, b->Column, b->Row))
                return std::array<std::int32_t, 4>{a->Column, a->Row, b->Column, b->Row};
        }
        return std::nullopt;
    }
    // What the engine holds now: score, moves, and each cell's piece and items.
    std::vector<std::int64_t> engineState() {
        MatchDataPool& pool = GameDirector::getInstance().getMatchDataPool();
        const BoardGlobals& g = pool.boardGlobals();
        std::vector<std::int64_t> held{pool.CurrentScore, pool.MoveStep};
        for (std::int32_t row = 0; row < g.TotalNumRows; ++row) {
            for (std::int32_t column = 0; column < g.TotalNumColumns; ++column) {
                const Pieces* pieces = pool.getPiecesWithPos(column, row);
                held.push_back(pieces != nullptr ? static_cast<std::int64_t>(pieces->PiecesType.get()) : -1);
                held.push_back(pieces != nullptr ? static_cast<std::int64_t>(pieces->EffectType()) : -1);
                if (const MatchItem* items = pool.getItemsAtColumnRow(column, row)) {
                    for (const ItemBase* item : items->getWholeItems()) {
                        held.push_back(static_cast<std::int64_t>(item->ElementType()));
                        held.push_back(item->ItemLevel());
                    }
                }
                held.push_back(-2);  // the cell's end
            }
        }
        return held;
    }
    plat::Platform& screen() { return platform(); }

    BattleManager* manager = nullptr;

private:
    bool start() {
        manager->StartGame();
        bool started = false;
        manager->StartGameAfterLevelStart([&started] { started = true; });
        return runUntil([&started] { return started; }, 600) && settle();
    }
    // The engine's draws run on from level to level; a replay puts back where they stood.
    void keepDraws() {
        const BoardGlobals& g = context_.boardGlobals();
        boardDraw_ = g.random_next;
        moveDraw_ = g.random_next_ai;
        fixedSeed_ = g.fixedSeed;
        context_.setSystemRandom(nullptr);
    }
    void restoreDraws() {
        BoardGlobals& g = context_.boardGlobals();
        g.random_next = boardDraw_;
        g.random_next_ai = moveDraw_;
        g.fixedSeed = fixedSeed_;
        context_.setSystemRandom(nullptr);
    }
    std::uint64_t boardDraw_ = 0;
    std::uint64_t moveDraw_ = 0;
    bool fixedSeed_ = false;
};

// side x side (9 by default) with spawners along the top, four colours (so matches cascade), moves
// to spare and a goal out of reach: the first possible swap keeps the board busy for as long as a
// benchmark runs.
std::string cascadeLevel(int side = 9) {
    nlohmann::json level = nlohmann::json::parse(bench::kThirtySwapLevel);
    if (side != 9) {
        nlohmann::json rows = nlohmann::json::array();
        for (int row = 0; row < side; ++row) {
            nlohmann::json cells = nlohmann::json::array();
            for (int column = 0; column < side; ++column)
                cells.push_back(row == side - 1 ? nlohmann::json::array({1, 1}) : nlohmann::json::array());
            rows.push_back(cells);
        }
        level["column"] = side;
        level["row"] = side;
        level["element"] = rows;
    }
    level["colorEnable"] = {1, 1, 1, 1, 0, 0, 0};
    level["mission"] = {1, 100000};
    level["missionLimit"] = {0, 999, 1000, 3000, 6000};
    return level.dump();
}

// Draws the platform's current frame at its screen size (1080 x 1920) on a software surface,
// once per iteration; the first draw (textures loaded) is left out. The frame does not change, so
// each draw after the first only compares it with the last; `whole` draws every one afresh (as a
// frame in which everything moved, a camera shake, costs).
void drawFrames(benchmark::State& state, plat::Platform& platform, bool whole) {
    plat::OffscreenCanvas canvas(platform.app().screenWidth(), platform.app().screenHeight());
    if (!canvas.ok()) {
        state.SkipWithError("no software surface");
        return;
    }
    // Laid out with the fonts it is drawn with, as the game does.
    const std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform);
    plat::SdlRenderer renderer(canvas.surface(), *fonts);
    renderer.draw(platform);
    SDL_RenderPresent(canvas.renderer());
    const std::int64_t before = CountingAllocator::allocations();
    for (auto _ : state) {
        if (whole) renderer.redrawAll();
        renderer.draw(platform);
        SDL_RenderPresent(canvas.renderer());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(CountingAllocator::allocations() - before) /
                           static_cast<double>(state.iterations()));
}

// A full 9 x 9 board at rest, six colours and every special piece, drawn (target: under 4 ms).
void drawBoardAtRest(benchmark::State& state, bool whole) {
    ShippedBattle stage;
    if (!stage.play(test::kindLevel())) {
        state.SkipWithError("the level does not wait for a swap");
        return;
    }
    stage.frame();
    drawFrames(state, stage.screen(), whole);
}
void BM_BattleDrawBoardAtRest(benchmark::State& state) {
    drawBoardAtRest(state, false);
}
BENCHMARK(BM_BattleDrawBoardAtRest)->Unit(benchmark::kMillisecond);
void BM_BattleDrawBoardAtRestWhole(benchmark::State& state) {
    drawBoardAtRest(state, true);
}
BENCHMARK(BM_BattleDrawBoardAtRestWhole)->Unit(benchmark::kMillisecond);

// A shipped battle's frames, a swap made (untimed) whenever the board comes to rest. Steady play
// is a level played again in the same process: a first play of kWarmUpFrames and then as many
// frames as are measured (the pools reach what the board needs, kept lists their sizes), the
// level restarted (its pools kept) with the engine's draws as they were, and its second play, the same swaps
// at the same frames, measured after its own kWarmUpFrames: each iteration is one frame, its
// allocations counted. `first-play allocs/frame` counts the first play's frames after its warm-up,
// so the hitches of a first play stay in sight.
constexpr int kWarmUpFrames = 1200;
constexpr int kMeasuredFrames = 4000;

struct SwapAt {
    std::int64_t frame = 0;
    std::array<std::int32_t, 4> cells{};
    bool operator==(const SwapAt&) const = default;
};

// One play's frames: the swaps made, and the allocations of the frames themselves.
struct Play {
    std::vector<SwapAt> swaps;
    std::int64_t frames = 0;
    std::int64_t allocations = 0;
    bool stuck = false;  // the board came to rest and took no swap
};

// A swap when the board is at rest; false when it takes none.
bool swapAtRest(ShippedBattle& stage, Play& play) {
    if (stage.waits()) {
        const std::optional<std::array<std::int32_t, 4>> swap = stage.swapFirst();
        if (!swap) {
            play.stuck = true;
            return false;
        }
        play.swaps.push_back({play.frames, *swap});
    }
    return true;
}
// One frame; its allocations go to the play.
void frameOf(ShippedBattle& stage, Play& play) {
    const std::int64_t before = CountingAllocator::allocations();
    stage.frame();
    play.allocations += CountingAllocator::allocations() - before;
    ++play.frames;
}
void step(ShippedBattle& stage, Play& play) {
    if (swapAtRest(stage, play)) frameOf(stage, play);
}

void runFrames(benchmark::State& state, const std::string& level) {
    ShippedBattle stage;
    if (!stage.play(level)) {
        state.SkipWithError("the level does not wait for a swap");
        return;
    }
    const auto measured = static_cast<std::int64_t>(state.max_iterations);
    Play first;
    for (std::int64_t n = 0; n < kWarmUpFrames && !first.stuck; ++n) step(stage, first);
    first.allocations = 0;
    for (std::int64_t n = 0; n < measured && !first.stuck; ++n) step(stage, first);
    const std::vector<std::int64_t> firstEnd = stage.engineState();
    const bool firstRunning = stage.manager->BattleStatus == EBattleStatus::BattleStatus_Running;
    if (first.stuck || !stage.replay()) {
        state.SkipWithError(first.stuck ? "no swap the engine takes" : "the level does not start again");
        return;
    }

    Play second;
    for (std::int64_t n = 0; n < kWarmUpFrames && !second.stuck; ++n) step(stage, second);
    second.allocations = 0;
    const plat::UiSystem& ui = stage.screen().ui();
    const std::size_t buildsBefore = ui.drawListBuilds();
    for (auto _ : state) {
        if (stage.waits()) {
            state.PauseTiming();  // the swap is not the frame's work
            const bool swapped = swapAtRest(stage, second);
            state.ResumeTiming();
            if (!swapped) {
                state.SkipWithError("no swap the engine takes");
                break;
            }
        }
        frameOf(stage, second);
    }
    if (!firstRunning || stage.manager->BattleStatus != EBattleStatus::BattleStatus_Running)
        state.SkipWithError("the level ended during the run");
    else if (second.swaps != first.swaps || stage.engineState() != firstEnd)
        state.SkipWithError("the second play does not repeat the first");
    const auto perFrame = [measured](std::int64_t count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(measured));
    };
    state.counters["allocs/frame"] = perFrame(second.allocations);
    state.counters["first-play allocs/frame"] = perFrame(first.allocations);
    std::int64_t swaps = 0;  // the swaps of the measured frames
    for (const SwapAt& swap : second.swaps) swaps += swap.frame >= kWarmUpFrames ? 1 : 0;
    state.counters["swaps"] = static_cast<double>(swaps);
    // How often the frame's draw list was built whole (each one walks the whole scene).
    state.counters["list builds/frame"] =
        perFrame(static_cast<std::int64_t>(ui.drawListBuilds() - buildsBefore));
}

// One frame of the battle scene (the engine's tick, the views' animators and tweens, headless)
// while a board of the given side cascades (target: under 1 ms up to 32 x 32, no allocation after
// the warm-up).
void BM_BattleFrameCascade(benchmark::State& state) {
    runFrames(state, cascadeLevel(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BattleFrameCascade)
    ->ArgName("side")
    ->Arg(9)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames);

// 9 x 9, four colours, two chocolate machines and chocolate spreading from them, butter over the
// bottom rows' pieces and rows of linked black candies; moves to spare and a goal out of reach.
std::string chocolateLevel() {
    nlohmann::json level = nlohmann::json::parse(cascadeLevel());
    const nlohmann::json none = nlohmann::json::array();
    auto at = [](int code, int levelOf) { return nlohmann::json::array({code, levelOf}); };
    nlohmann::json rows = nlohmann::json::array();
    for (int row = 0; row < 9; ++row) {
        nlohmann::json cells = nlohmann::json::array();
        for (int column = 0; column < 9; ++column) {
            nlohmann::json cell = none;
            if (row == 0 && (column == 0 || column == 8)) cell = at(26, 1);  // chocolate machine
            if (row == 0 && column >= 2 && column <= 6) cell = at(68, 2);    // butter
            if (row == 1 && (column <= 1 || column >= 7)) cell = at(68, 2);
            if (row == 1 && column >= 3 && column <= 5) cell = at(22, 1);  // chocolate
            if (row == 2 && (column == 1 || column == 2 || column == 6 || column == 7)) cell = at(22, 2);
            if (row == 3 && column >= 1 && column <= 7) cell = at(42, 2);  // black candies
            if (row == 4 && column >= 3 && column <= 5) cell = at(42, 1);
            if (row == 8) cell = at(1, 1);  // spawners
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    level["element"] = rows;
    return level.dump();
}

// The same frame on the chocolate board: chocolate spreading over the butter, black candies'
// links breaking (target: under 1 ms, no allocation after the warm-up).
void BM_BattleFrameChocolate(benchmark::State& state) {
    runFrames(state, chocolateLevel());
}
BENCHMARK(BM_BattleFrameChocolate)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// 9 x 9 of four colours with jam, white chocolate and marshmallow lumps in three bands: each turn
// the spreaders grow (jam over its neighbours, chocolate over a piece, a lump onto a free cell).
std::string spreadersLevel() {
    nlohmann::json level = nlohmann::json::parse(cascadeLevel());
    nlohmann::json element = nlohmann::json::array();
    for (int row = 0; row < 9; ++row) {
        nlohmann::json line = nlohmann::json::array();
        for (int column = 0; column < 9; ++column) {
            nlohmann::json cell = nlohmann::json::array();
            if (row == 0 && column % 3 == 0) cell = {34, 1};  // jam
            if (row == 8) cell = {1, 1};                      // spawners
            if (row == 4 && column % 4 == 1) cell = {31, 1};  // white chocolate
            if (row == 1 && column % 4 == 2) cell = {38, 1};  // marshmallow lump
            line.push_back(cell);
        }
        element.push_back(line);
    }
    level["element"] = element;
    return level.dump();
}

// One frame of the battle scene while spreaders grow each turn, made as the cascade's is
// (target: under 1 ms headless; no allocation per frame once warm).
void BM_BattleFrameSpreaders(benchmark::State& state) {
    runFrames(state, spreadersLevel());
}
BENCHMARK(BM_BattleFrameSpreaders)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

// A frame in the middle of a cascade (a third of a second after a swap: pieces cleared,
// the rest falling), drawn (target: under 4 ms).
void drawCascadeFrame(benchmark::State& state, bool whole) {
    ShippedBattle stage;
    if (!stage.play(cascadeLevel()) || !stage.swapFirst()) {
        state.SkipWithError("the level takes no swap");
        return;
    }
    for (int n = 0; n < 20; ++n) stage.frame();
    drawFrames(state, stage.screen(), whole);
}
void BM_BattleDrawFrame(benchmark::State& state) {
    drawCascadeFrame(state, false);
}
BENCHMARK(BM_BattleDrawFrame)->Unit(benchmark::kMillisecond);
void BM_BattleDrawFrameWhole(benchmark::State& state) {
    drawCascadeFrame(state, true);
}
BENCHMARK(BM_BattleDrawFrameWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
