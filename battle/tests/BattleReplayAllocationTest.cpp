// A level played again in the same process, with the piece views as they ship: once the first
// play has filled the pools, the second play's frames at rest take nothing from the heap (the
// hint repeating, the idle animations), and its swaps (cascades, effects, flights) take no more
// than the engine alone takes for the same swaps. The count comes from the sanitizer's allocator
// hooks (the benchmarks BM_BattleFrameCascade and BM_BattleFrameChocolate count the same without
// them); without AddressSanitizer the test is skipped.

#include "battle/BattleManager.h"
#include "battle/BattlePoolManager.h"
#include "battle/tests/PieceKindStage.h"
#include "battle/views/PiecesMatchControl.h"

#include "resources/SpriteLoader.h"

#include "platform/testkit/HeapCount.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/SystemRandom.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {
namespace battle_replay_allocation_test {

using plat::test::HeapCount;

// 9 x 9, four colours (matches cascade), spawners along the top, moves to spare.
std::string cascadeLevel() {
    nlohmann::json level = nlohmann::json::parse(test::readLevelFile("plain_4colors.json"));
    level["mission"] = {1, 100000};  // out of reach: the level goes on
    level["missionLimit"] = {0, 999, 1000, 3000, 6000};
    return level.dump();
}

class BattleReplayAllocationTest : public test::PieceKindStage {
protected:
    bool waits() const {
        GameDirector& director = GameDirector::getInstance();
        return director.MatchState() == GameState::GameState_WaitSwap &&
               director.isCurrrentSwapPiecesEnable() && !director.isCurrentSwapHandling();
    }
    bool settle() {
        return runUntil([this] { return waits(); }, 3600);
    }
    bool swapFirst(BattleManager& manager) {
        for (const MatchSwap& swap : GameDirector::getInstance().getAllSwapEnableData()) {
            const Pieces* a = swap.PiecesA.get();
            const Pieces* b = swap.PiecesB.get();
            if (swap.clickMatch || a == nullptr || b == nullptr) continue;
            if (manager.TrySwapPieces(a->Column, a->Row, b->Column, b->Row)) return true;
        }
        return false;
    }
    // The battle started, a few swaps played out, then left at rest for a while.
    void play(BattleManager& manager) {
        manager.StartGame();
        bool started = false;
        manager.StartGameAfterLevelStart([&started] { started = true; });
        ASSERT_TRUE(runUntil([&started] { return started; }, 600));
        for (int swap = 0; swap < 4; ++swap) {
            ASSERT_TRUE(settle());
            ASSERT_TRUE(swapFirst(manager));
        }
        ASSERT_TRUE(settle());
        frames(600);  // the hint and idle animations run once
        ASSERT_TRUE(waits());
    }
    // Allocations in 600 frames at rest.
    std::int64_t framesAtRest() {
        const std::int64_t before = HeapCount::now();
        frames(600);
        return HeapCount::now() - before;
    }
};

// A fish's image is held from the battle's start, in a second battle too (leaving the first
// released its group): the first flight of each kind takes it without reading or decoding a file.
TEST_F(BattleReplayAllocationTest, EveryFishImageIsHeldFromTheBattlesStart) {
    if (!HeapCount::available())
        GTEST_SKIP() << "counts through the AddressSanitizer allocator; see BM_BattleFrameCascade";
    BattleManager& first = enterKinds(cascadeLevel());
    auto takenByImages = [] {
        std::int64_t taken = 0;
        for (std::string_view name : PiecesMatchControl::FishSpriteNames()) {
            const std::string key(name);  // within std::string's own room
            const std::int64_t before = HeapCount::now();
            const bool found = SpriteLoader::instance()->GetSprite(
                                   key, nullptr, BattlePoolManager::kResourceGroup) != nullptr;
            taken += HeapCount::now() - before;
            EXPECT_TRUE(found) << key;
        }
        return taken;
    };
    ASSERT_NE(SpriteLoader::instance(), nullptr);
    EXPECT_EQ(PiecesMatchControl::FishSpriteNames().size(), 6u);
    EXPECT_EQ(takenByImages(), 0);
    first.QuitGame();
    frames(300);
    enter(1, 600);
    EXPECT_EQ(takenByImages(), 0);
}

// Replaying adds nothing: the pools keep their objects and the frame's lists their storage, so
// once the first play has filled them the second play's frames at rest take nothing from the heap.
TEST_F(BattleReplayAllocationTest, ASecondPlayOfALevelAllocatesNothingPerFrameAtRest) {
    if (!HeapCount::available())
        GTEST_SKIP() << "counts through the AddressSanitizer allocator; see BM_BattleFrameCascade";
    const std::int64_t beforeProbe = HeapCount::now();
    auto* volatile probe = new std::int64_t(0);
    delete probe;
    ASSERT_GT(HeapCount::now() - beforeProbe, 0) << "the allocation count is not live";

    BattleManager& first = enterKinds(cascadeLevel());
    BattleManager::SetServices({});  // no watcher recording each spawn
    LogUtil::SetWriter([](LogSeverity, std::string_view) {});
    ASSERT_NO_FATAL_FAILURE(play(first));
    framesAtRest();
    first.QuitGame();
    frames(30);

    BattleManager& second = enter(1, 600);
    ASSERT_NO_FATAL_FAILURE(play(second));
    ASSERT_EQ(second.BattleStatus, EBattleStatus::BattleStatus_Running);
    EXPECT_EQ(framesAtRest(), 0) << "allocations in 600 frames at rest of the second play";
    ASSERT_TRUE(waits());
}

// ---- The same swaps played again, against the engine alone ----

using Swap = std::array<std::int32_t, 4>;  // column and row of each piece

bool atRest(const GameDirector& director) {
    return director.MatchState() == GameState::GameState_WaitSwap && director.isCurrrentSwapPiecesEnable() &&
           !director.isCurrentSwapHandling();
}

// The first swap the engine takes now (the one the plays make), or nothing.
std::optional<Swap> firstSwap() {
    for (const MatchSwap& swap : GameDirector::getInstance().getAllSwapEnableData()) {
        const Pieces* a = swap.PiecesA.get();
        const Pieces* b = swap.PiecesB.get();
        if (swap.clickMatch || a == nullptr || b == nullptr) continue;
        return Swap{a->Column, a->Row, b->Column, b->Row};
    }
    return std::nullopt;
}

class BattleReplaySwapsAllocationTest : public BattleReplayAllocationTest {
protected:
    static constexpr int kSwaps = 12;  // enough for specials made in cascades, their effects and flights
    static constexpr std::uint32_t kSeed = 7;

    // Every play of the level draws the same boards: the engine's board, move and general draws
    // seeded alike (as m3battle's --seed does).
    void seed() {
        context_.setSystemRandom(std::make_unique<SeededSystemRandom>(kSeed));
        MatchDataPool& pool = GameDirector::getInstance().getMatchDataPool();
        pool.setChessBoardSeed(kSeed);
        pool.setMoveAiSeed(kSeed);
    }

    // The battle started, then kSwaps swaps, each the first the engine takes (recorded in
    // `made`), or, given `replay`, those swaps (each must be the first the engine takes again).
    // Returns the allocations from the first swap to the rest after the last.
    std::int64_t playSwaps(BattleManager& manager, std::vector<Swap>& made, const std::vector<Swap>* replay) {
        manager.StartGame();
        bool started = false;
        manager.StartGameAfterLevelStart([&started] { started = true; });
        EXPECT_TRUE(runUntil([&started] { return started; }, 600));
        EXPECT_TRUE(settle());
        frames(120);  // the pools' last loads (sounds) finish before the count
        EXPECT_TRUE(waits());
        made.reserve(kSwaps);
        const std::int64_t before = HeapCount::now();
        for (int n = 0; n < kSwaps; ++n) {
            if (!waits()) break;
            const std::optional<Swap> swap = firstSwap();
            if (!swap) break;
            if (replay != nullptr && (made.size() >= replay->size() || (*replay)[made.size()] != *swap)) {
                ADD_FAILURE() << "the replay's board differs at swap " << made.size();
                break;
            }
            if (!manager.TrySwapPieces((*swap)[0], (*swap)[1], (*swap)[2], (*swap)[3])) {
                ADD_FAILURE() << "swap " << made.size() << " refused";
                break;
            }
            made.push_back(*swap);
            if (!settle()) {
                GameDirector& d = GameDirector::getInstance();
                ADD_FAILURE() << "no rest after swap " << made.size() << ": state "
                              << static_cast<int>(d.MatchState()) << " enabled "
                              << d.isCurrrentSwapPiecesEnable() << " handling " << d.isCurrentSwapHandling()
                              << " battle " << static_cast<int>(manager.BattleStatus);
                break;
            }
        }
        const std::int64_t taken = HeapCount::now() - before;
        EXPECT_TRUE(waits());
        return taken;
    }

    // The same level, no views: the director alone, a frame at a time as the battle ticks it,
    // making the recorded swaps. The allocations from the first swap to the rest after the last.
    std::int64_t engineAlone(const std::string& level, const std::vector<Swap>& swaps) {
        GameDirector::getInstance().exitGame();  // forgets the director: a fresh one plays
        seed();
        GameDirector& director = GameDirector::getInstance();
        EXPECT_TRUE(director.loadLevelData(level).ok());
        director.gameStart();
        auto rest = [&director] {
            for (int n = 0; n < 3600 && !atRest(director); ++n) director.matchGameLoop(1.0f / 60.0f);
            return atRest(director);
        };
        EXPECT_TRUE(rest());
        const std::int64_t before = HeapCount::now();
        for (const Swap& swap : swaps) {
            if (firstSwap() != swap) {
                ADD_FAILURE() << "the engine alone plays another board";
                break;
            }
            EXPECT_TRUE(director.trySwapPieces(swap[0], swap[1], swap[2], swap[3]));
            if (!rest()) break;
        }
        const std::int64_t taken = HeapCount::now() - before;
        GameDirector::getInstance().exitGame();
        return taken;
    }
};

// Replaying the same swaps, the presentation adds nothing to the engine's own count: the second
// play's cascades, effects and flights reuse what the first play left in the pools.
TEST_F(BattleReplaySwapsAllocationTest, ASecondPlayOfTheSameSwapsTakesNoMoreThanTheEngineAlone) {
    if (!HeapCount::available())
        GTEST_SKIP() << "counts through the AddressSanitizer allocator; see BM_BattleFrameCascade";
    const std::string level = cascadeLevel();
    seed();
    BattleManager& first = enterKinds(level);
    BattleManager::SetServices({});
    LogUtil::SetWriter([](LogSeverity, std::string_view) {});
    std::vector<Swap> swaps;
    playSwaps(first, swaps, nullptr);
    ASSERT_EQ(swaps.size(), static_cast<std::size_t>(kSwaps)) << "the level stopped taking swaps";
    first.QuitGame();
    frames(300);  // the first play's pools are destroyed over frames: all of them before counting

    seed();
    BattleManager& second = enter(1, 600);
    std::vector<Swap> again;
    const std::int64_t withViews = playSwaps(second, again, &swaps);
    ASSERT_EQ(again, swaps);
    ASSERT_EQ(second.BattleStatus, EBattleStatus::BattleStatus_Running);
    second.QuitGame();
    frames(30);

    const std::int64_t engine = engineAlone(level, swaps);
    EXPECT_LE(withViews, engine) << "the second play took " << withViews << " allocations in " << swaps.size()
                                 << " swaps; the engine alone " << engine;
}

}  // namespace battle_replay_allocation_test
}  // namespace m3
