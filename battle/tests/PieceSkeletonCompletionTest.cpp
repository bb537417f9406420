// A skeleton's one-shot completion waits off the heap, ends once, and is let go unrun when a new
// play, a loop or the skeleton's end cuts its play.

#include "battle/BattlePoolManager.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/tests/ElementStage.h"
#include "battle/views/PieceSkeleton.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"
#include "platform/testkit/HeapCount.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace m3::test {
namespace piece_skeleton_completion_test {

using plat::test::HeapCount;

constexpr BattleObjectType kGrow = toBattleObjectType(EBattleSpineType::Spine_Jam);

class PieceSkeletonCompletionTest : public ElementScriptTest {
protected:
    plat::SkeletonAnimation* spawnGrowth() {
        plat::SkeletonAnimation* skeleton = pools().SpawnComponent<plat::SkeletonAnimation>(kGrow, true);
        EXPECT_TRUE(PieceSkeleton::CanRun(skeleton, "spread"));
        return skeleton;
    }
};

// A capture the size of a jam growth's end (handles, a board count, a spawn order): after the
// first play the table holds its slot, so a play and its end take nothing from the heap.
TEST_F(PieceSkeletonCompletionTest, AWarmPlayKeepsItsCompletionOffTheHeap) {
    if (!HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    enterLevel("elem_passive_jam.json");
    plat::SkeletonAnimation* skeleton = spawnGrowth();
    ASSERT_NE(skeleton, nullptr);
    int ended = 0;
    const std::array<std::uint64_t, 8> words{1, 2, 3, 4, 5, 6, 7, 8};
    auto play = [&] {
        PieceSkeleton::Once(skeleton, "spread", false, [&ended, words] { ended += words[7] == 8 ? 1 : 100; });
    };
    play();
    frames(60);
    ASSERT_EQ(ended, 1);
    ewatch.animations.reserve(ewatch.animations.size() + 16);  // the watch's own lines are not counted
    std::int64_t inPlays = 0;
    for (int i = 0; i < 4; ++i) {
        const std::int64_t before = HeapCount::now();
        play();
        inPlays += HeapCount::now() - before;
        frames(60);
    }
    EXPECT_EQ(inPlays, 0);
    EXPECT_EQ(ended, 5) << "each play ends once";
}

// What a cut play's completion holds goes at once (a new play, a loop) or at the next play
// (its skeleton destroyed), and it never runs; the play that replaced it still ends.
TEST_F(PieceSkeletonCompletionTest, ACutPlaysCompletionIsLetGoUnrun) {
    enterLevel("elem_passive_jam.json");
    plat::SkeletonAnimation* skeleton = spawnGrowth();
    ASSERT_NE(skeleton, nullptr);
    const auto held = std::make_shared<int>(0);
    int cut = 0;
    int kept = 0;

    PieceSkeleton::Once(skeleton, "spread", false, [held, &cut] { ++cut; });
    EXPECT_EQ(held.use_count(), 2);
    PieceSkeleton::Once(skeleton, "spread", false, [&kept] { ++kept; });
    EXPECT_EQ(held.use_count(), 1) << "replaced by a new play";
    frames(60);
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(kept, 1);

    PieceSkeleton::Once(skeleton, "spread", false, [held, &cut] { ++cut; });
    PieceSkeleton::Loop(skeleton, "spread");
    EXPECT_EQ(held.use_count(), 1) << "replaced by a loop";
    frames(60);
    EXPECT_EQ(cut, 0);

    plat::SkeletonAnimation* other = spawnGrowth();
    ASSERT_NE(other, nullptr);
    PieceSkeleton::Once(other, "spread", false, [held, &cut] { ++cut; });
    other->node().destroy();
    frames(60);
    EXPECT_EQ(cut, 0);
    PieceSkeleton::Once(skeleton, "spread", false, [&kept] { ++kept; });
    EXPECT_EQ(held.use_count(), 1) << "its skeleton is gone";
    frames(60);
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(kept, 2);
}

// A pooled copy that went back with a wait still held is played next by an effect's own step,
// which clears the skeleton's completions: the held wait goes then, not when the copy is freed.
TEST_F(PieceSkeletonCompletionTest, AnEffectsPlayOfAPooledCopyLetsItsOldWaitGo) {
    enterLevel("elem_passive_jam.json");
    plat::SkeletonAnimation* skeleton = spawnGrowth();
    ASSERT_NE(skeleton, nullptr);
    const auto held = std::make_shared<int>(0);
    int cut = 0;
    PieceSkeleton::Once(skeleton, "spread", false, [held, &cut] { ++cut; });
    pools().DespawnComponent(skeleton, false);
    EXPECT_EQ(held.use_count(), 2);
    plat::SkeletonAnimation* again = match_effects::PlaySpineAt(kGrow, {}, 0, "spread", false, true);
    ASSERT_EQ(again, skeleton) << "the pool hands back its last copy";
    EXPECT_EQ(held.use_count(), 1);
    frames(60);
    EXPECT_EQ(cut, 0);
}

}  // namespace piece_skeleton_completion_test
}  // namespace m3::test
