// A battle frame at rest allocates nothing: once the level waits for a swap and its timers have
// run for a while, the controller's frame takes no memory from the heap, and a whole frame takes
// no more than the same stage's frame without a battle. The count comes from the sanitizer's allocator hooks
// (the benchmark BM_BattleFrameAtRest reports the same without them); without AddressSanitizer the test is
// skipped.

#include "battle/BattleManager.h"
#include "battle/tests/BattleStage.h"

#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <pthread.h>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace m3 {
namespace battle_frame_allocation_test {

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

class BattleFrameAllocationTest : public test::BattleStage {
protected:
    void frame(BattleManager& manager) {
        frames(1);
        manager.OnUpdate(1.0f / 60.0f);
    }
};

TEST_F(BattleFrameAllocationTest, AFrameAtRestAllocatesNothing) {
    if (!installCountingHooks())
        GTEST_SKIP() << "counts through the AddressSanitizer allocator; see BM_BattleFrameAtRest";
    start({});
    // What the stage's frames take without a battle (the platform's and the resource manager's
    // own work): a frame of the battle at rest may take no more.
    for (int n = 0; n < 60; ++n) frames(1);
    const std::int64_t stageBefore = heapAllocations.load();
    for (int n = 0; n < 600; ++n) frames(1);
    const std::int64_t stage = heapAllocations.load() - stageBefore;
    BattleManager& manager = enter(1);
    manager.StartGame();
    manager.StartGameAfterLevelStart({});
    GameDirector& director = GameDirector::getInstance();
    for (int n = 0; n < 3600 && director.MatchState() != GameState::GameState_WaitSwap; ++n) frame(manager);
    for (int n = 0; n < 600; ++n) frame(manager);  // hint timers and the like run once
    ASSERT_EQ(director.MatchState(), GameState::GameState_WaitSwap);
    ASSERT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);

    const std::int64_t beforeProbe = heapAllocations.load();
    auto* volatile probe = new std::int64_t(0);
    delete probe;
    ASSERT_GT(heapAllocations.load() - beforeProbe, 0) << "the allocation count is not live";

    // Up to three windows of 600 frames: on a loaded machine a late loader completion can land in
    // the first; a steady state must come.
    std::int64_t controller = 0;
    std::int64_t whole = 0;
    for (int window = 0; window < 3; ++window) {
        controller = 0;
        const std::int64_t before = heapAllocations.load();
        for (int n = 0; n < 600; ++n) {
            frames(1);
            const std::int64_t inFrame = heapAllocations.load();
            manager.OnUpdate(1.0f / 60.0f);
            controller += heapAllocations.load() - inFrame;
        }
        whole = heapAllocations.load() - before;
        if (controller == 0 && whole <= stage) break;
    }
    EXPECT_EQ(controller, 0) << "allocations of the controller in 600 frames at rest";
    EXPECT_LE(whole, stage) << "allocations in 600 whole frames at rest";
}

}  // namespace battle_frame_allocation_test
}  // namespace m3
