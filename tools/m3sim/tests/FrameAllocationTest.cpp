// Frames at rest allocate nothing: once the director waits for a swap and its timers have run
// for a while, further frames take no memory from the heap.
//
// The count comes from the sanitizer's allocator hooks, so the test binary keeps ASan's own
// operator new (and its checks); without AddressSanitizer the test is skipped and the
// benchmark BM_DirectorFrameAtRest reports the same count.

#include "tools/m3sim/tests/LevelCorpus.h"

#include "platform/testkit/HeapCount.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace m3sim {
namespace frame_allocation_test {

constexpr float kFrame = 1.0f / 60.0f;

using m3::plat::test::HeapCount;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool waiting(const m3::GameDirector& director) {
    return director.MatchState() == m3::GameState::GameState_WaitSwap &&
           director.isCurrrentSwapPiecesEnable() && !director.isCurrentSwapHandling();
}

// Frames until the director waits for a swap; false when it never does.
bool settle(m3::GameDirector& director) {
    for (int n = 0; n < 60 * 60; ++n) {
        if (waiting(director)) return true;
        director.matchGameLoop(kFrame);
    }
    return waiting(director);
}

bool moveFirst(m3::GameDirector& director) {
    for (const m3::MatchSwap& swap : director.getAllSwapEnableData()) {
        const m3::Pieces* a = swap.PiecesA.get();
        const m3::Pieces* b = swap.PiecesB.get();
        if (a == nullptr || swap.clickMatch || b == nullptr) continue;
        if (director.trySwapPieces(a->Column, a->Row, b->Column, b->Row)) return true;
    }
    return false;
}

class FrameAllocationTest : public testing::TestWithParam<const char*> {};

TEST_P(FrameAllocationTest, FramesAtRestAllocateNothing) {
    if (!HeapCount::available()) {
        GTEST_SKIP()
            << "counts through the AddressSanitizer allocator (./test.sh); see BM_DirectorFrameAtRest";
    }
    m3::EngineContext context;
    const m3::EngineContext::Scope scope(context);
    ASSERT_TRUE(context.config().Cof_SetConfigData(std::string(M3_SOURCE_DIR) +
                                                   "/assets/engine/MatchThreeConfig.yaml"));
    m3::GameDirector& director = m3::GameDirector::getInstance();
    ASSERT_TRUE(director.loadLevelData(readText(tests::levelPath(GetParam()))));
    director.gameStart();

    // The count is live: a plain allocation shows in it. (A resolved move need not allocate:
    // its pieces and lists reuse memory.)
    const std::int64_t beforeProbe = HeapCount::now();
    auto* volatile probe = new std::int64_t(0);
    delete probe;
    ASSERT_GT(HeapCount::now() - beforeProbe, 0) << "the allocation count is not live";

    // At rest on the first board, then again after a move has been resolved.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn == 0 ? "first board" : "after a move");
        ASSERT_TRUE(settle(director));
        for (int n = 0; n < 600; ++n) director.matchGameLoop(kFrame);  // hint timers and the like run once
        ASSERT_TRUE(waiting(director));
        const std::int64_t before = HeapCount::now();
        for (int n = 0; n < 600; ++n) director.matchGameLoop(kFrame);
        EXPECT_EQ(HeapCount::now() - before, 0) << "allocations in 600 frames at rest";
        ASSERT_TRUE(waiting(director));
        if (turn == 0) {
            ASSERT_TRUE(moveFirst(director));
        }
    }
    director.exitGame();
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameAllocationTest,
                         testing::Values("plain_5colors.json", "time_limit.json", "fences.json",
                                         "holes_and_roads.json", "transmitters.json", "mission_jam.json",
                                         "elements_assorted.json", "oversize_focus.json"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace frame_allocation_test
}  // namespace m3sim
