// A level played again in the same process, with the piece views as they ship: once the first
// play has filled the pools, the second play's frames at rest take no more from the heap than the
// first play's. The count comes from the sanitizer's allocator hooks (the benchmarks BM_BattleFrameCascade
// and BM_BattleFrameChocolate count the same without them); without AddressSanitizer the test is skipped.

#include "battle/BattleManager.h"
#include "battle/tests/PieceKindStage.h"

#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <pthread.h>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace m3 {
namespace battle_replay_allocation_test {

std::atomic<std::int64_t> heapAllocations{0};

#if defined(__SANITIZE_ADDRESS__)
// Only the test's own thread counts: the frame runs there, and a worker thread's allocation
// (a file or template finishing late on a loaded machine) is not the frame's.
pthread_t countedThread;

void countAllocation(const volatile void*, std::size_t) {
    if (pthread_equal(pthread_self(), countedThread)) heapAllocations.fetch_add(1, std::memory_order_relaxed);
}
void ignoreFree(const volatile void*) {}
#endif

bool installCountingHooks() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        countedThread = pthread_self();
        return __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree) != 0;
    }();
    return installed;
#else
    return false;
#endif
}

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
        const std::int64_t before = heapAllocations.load();
        frames(600);
        return heapAllocations.load() - before;
    }
};

// Replaying adds nothing: the pools keep their objects and the frame's lists their storage, so
// the second play's frames at rest take no more from the heap than the first play's did.
TEST_F(BattleReplayAllocationTest, ASecondPlayOfALevelAllocatesNoMorePerFrameAtRestThanTheFirst) {
    if (!installCountingHooks())
        GTEST_SKIP() << "counts through the AddressSanitizer allocator; see BM_BattleFrameCascade";
    const std::int64_t beforeProbe = heapAllocations.load();
    auto* volatile probe = new std::int64_t(0);
    delete probe;
    ASSERT_GT(heapAllocations.load() - beforeProbe, 0) << "the allocation count is not live";

    BattleManager& first = enterKinds(cascadeLevel());
    BattleManager::SetServices({});  // no watcher recording each spawn
    LogUtil::SetWriter([](LogSeverity, std::string_view) {});
    ASSERT_NO_FATAL_FAILURE(play(first));
    const std::int64_t firstAtRest = framesAtRest();
    first.QuitGame();
    frames(30);

    BattleManager& second = enter(1, 600);
    ASSERT_NO_FATAL_FAILURE(play(second));
    ASSERT_EQ(second.BattleStatus, EBattleStatus::BattleStatus_Running);
    EXPECT_LE(framesAtRest(), firstAtRest) << "allocations in 600 frames at rest of the second play";
    ASSERT_TRUE(waits());
}

}  // namespace battle_replay_allocation_test
}  // namespace m3
