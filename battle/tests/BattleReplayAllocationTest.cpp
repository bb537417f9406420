// A level played again in the same process, with the piece views as they ship: once the first
// play has filled the pools, the second play's frames at rest take nothing from the heap (the
// hint repeating, the idle animations). The count comes from the sanitizer's allocator hooks (the benchmarks
// BM_BattleFrameCascade and BM_BattleFrameChocolate count the same without them); without AddressSanitizer
// the test is skipped.

#include "battle/BattleManager.h"
#include "battle/tests/PieceKindStage.h"

#include "platform/tests/HeapCount.h"

#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace m3 {
namespace battle_replay_allocation_test {

using plat::test::HeapCount;

// 9 x 9, four colours (matches cascade), spawners along the top, moves to spare.
std::string cascadeLevel() {
    nlohmann::json level = nlohmann::json::parse(test::readLevelFile("plain_4colors.json"));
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

}  // namespace battle_replay_allocation_test
}  // namespace m3
