#include "engine/refill/DropControlV2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/tests/DropControlTestFixture.h"

namespace m3 {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DropControlV2Test : public DropControlFixture {
public:
    DropControlV2& drop() {
        if (!drop_) {
            drop_ = std::make_unique<DropControlV2>(pool_, &host_);
            drop_->initData();
        }
        return *drop_;
    }
    // One frame; the recorder learns the frame number first.
    void frame(float dTime = kFrame) {
        recorder_.frame = ++frames_;
        drop().update(dTime);
    }
    // Frames until the model reports rest (at least one frame), checking the board after each.
    // The number of frames, or -1 when it did not settle within maxFrames.
    std::int32_t runUntilSettled(std::int32_t maxFrames, bool checkEveryFrame = true) {
        for (std::int32_t n = 1; n <= maxFrames; ++n) {
            frame();
            if (checkEveryFrame) {
                expectBoardConsistent();
                if (testing::Test::HasFailure()) {
                    return -1;
                }
            }
            if (drop().handleComplete()) {
                return n;
            }
        }
        return -1;
    }
    std::int32_t emptyFillableCells() const {
        const BoardGlobals& g = pool_.boardGlobals();
        std::int32_t empty = 0;
        for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
            for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
                if (canHoldPieces(c, r) && pool_.getPiecesWithPos(c, r) == nullptr) {
                    ADD_FAILURE() << "cell " << c << "," << r << " left empty";
                    ++empty;
                }
            }
        }
        return empty;
    }
    bool anyPiecesDropping() const {
        const BoardGlobals& g = pool_.boardGlobals();
        for (std::int32_t c = g.S_StartColumn; c <= g.S_EndColumn; ++c) {
            for (std::int32_t r = g.S_StartRow; r <= g.S_EndRow; ++r) {
                const Pieces* p = pool_.getPiecesWithPos(c, r);
                if (p != nullptr && (p->DropState == DropState::DropState_Dropping || p->MoveSpeed != 0.0f)) {
                    return true;
                }
            }
        }
        return false;
    }

    FakeDropHost host_;
    std::unique_ptr<DropControlV2> drop_;
    std::int32_t frames_ = 0;
};

// Every level of the list refills from an empty board: each cell that can hold a piece is
// reachable from a spawner, through holes, road lines, road ends, fences and transmitters.
class DropControlV2LevelTest : public DropControlV2Test, public testing::WithParamInterface<const char*> {};

TEST_P(DropControlV2LevelTest, EmptyBoardRefillsToAStableFullBoard) {
    loadLevel(GetParam());
    const std::int32_t frames = runUntilSettled(60 * 30);
    ASSERT_GT(frames, 0) << "did not settle";
    EXPECT_EQ(emptyFillableCells(), 0);
    EXPECT_FALSE(anyPiecesDropping());
    EXPECT_TRUE(drop().recordMovingList.empty());
    EXPECT_TRUE(drop().movePosLockList.empty());
    EXPECT_TRUE(pool_.transmitCopyList.empty());
    // At rest nothing moves and nothing is posted any more.
    const std::size_t posts = recorder_.drops.size();
    for (int n = 0; n < 10; ++n) {
        frame();
        EXPECT_TRUE(drop().handleComplete());
    }
    EXPECT_EQ(recorder_.drops.size(), posts);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DropControlV2LevelTest,
                         testing::Values("plain_4colors.json", "holes_and_roads.json", "transmitters.json",
                                         "spawn_rules_and_drops.json", "fences.json", "collectables.json",
                                         "mission_liquorice_walnut.json", "oversize_focus.json",
                                         "version_1_old_spawners.json", "coin_level.json", "mission_flies.json"));

}  // namespace
}  // namespace m3
