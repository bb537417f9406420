// A battle frame at rest allocates nothing: once the level waits for a swap and its timers have
// run for a while, the controller's frame takes no memory from the heap, and a whole frame takes
// no more than the same stage's frame without a battle. The count comes from the sanitizer's allocator hooks
// (the benchmark BM_BattleFrameAtRest reports the same without them); without AddressSanitizer the test is
// skipped.

#include "battle/BattleManager.h"
#include "battle/tests/BattleStage.h"

#include "platform/testkit/HeapCount.h"

#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace m3 {
namespace battle_frame_allocation_test {

using plat::test::HeapCount;

class BattleFrameAllocationTest : public test::BattleStage {
protected:
    void frame(BattleManager& manager) {
        frames(1);
        manager.OnUpdate(1.0f / 60.0f);
    }
};

TEST_F(BattleFrameAllocationTest, AFrameAtRestAllocatesNothing) {
    if (!HeapCount::available())
        GTEST_SKIP() << "counts through the AddressSanitizer allocator; see BM_BattleFrameAtRest";
    start({});
    // What the stage's frames take without a battle (the platform's and the resource manager's
    // own work): a frame of the battle at rest may take no more.
    for (int n = 0; n < 60; ++n) frames(1);
    const std::int64_t stageBefore = HeapCount::now();
    for (int n = 0; n < 600; ++n) frames(1);
    const std::int64_t stage = HeapCount::now() - stageBefore;
    BattleManager& manager = enter(1);
    manager.StartGame();
    manager.StartGameAfterLevelStart({});
    GameDirector& director = GameDirector::getInstance();
    for (int n = 0; n < 3600 && director.MatchState() != GameState::GameState_WaitSwap; ++n) frame(manager);
    for (int n = 0; n < 600; ++n) frame(manager);  // hint timers and the like run once
    ASSERT_EQ(director.MatchState(), GameState::GameState_WaitSwap);
    ASSERT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);

    const std::int64_t beforeProbe = HeapCount::now();
    auto* volatile probe = new std::int64_t(0);
    delete probe;
    ASSERT_GT(HeapCount::now() - beforeProbe, 0) << "the allocation count is not live";

    // Up to three windows of 600 frames: on a loaded machine a late loader completion can land in
    // the first; a steady state must come.
    std::int64_t controller = 0;
    std::int64_t whole = 0;
    for (int window = 0; window < 3; ++window) {
        controller = 0;
        const std::int64_t before = HeapCount::now();
        for (int n = 0; n < 600; ++n) {
            frames(1);
            const std::int64_t inFrame = HeapCount::now();
            manager.OnUpdate(1.0f / 60.0f);
            controller += HeapCount::now() - inFrame;
        }
        whole = HeapCount::now() - before;
        if (controller == 0 && whole <= stage) break;
    }
    EXPECT_EQ(controller, 0) << "allocations of the controller in 600 frames at rest";
    EXPECT_LE(whole, stage) << "allocations in 600 whole frames at rest";
}

}  // namespace battle_frame_allocation_test
}  // namespace m3
