// Eggs on a live board: a hit that would break one marks it due instead, the next settle check
// hatches it into colour-B chicks that stay locked for a while, and eggs hatching together never
// share a chick.
#include "engine/elements/EggControl.h"
#include "engine/items/ItemEgg.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace m3 {
namespace egg_test {

using PT = PiecesType;
using MTy = MatchTypeEnum;

class EggTest : public ElementLevelFixture {
protected:
    ItemEgg* egg(std::int32_t c, std::int32_t r) { return itemAt<ItemEgg>(c, r); }
    // The chicks of each hatch message, in order.
    std::vector<std::vector<const BlockBase*>> hatches() {
        std::vector<std::vector<const BlockBase*>> lists;
        for (const PostedMessage& m : posted(MT::Msg_ItemEggBrood)) {
            lists.emplace_back(m.objects.begin() + 1, m.objects.end());
        }
        return lists;
    }
};

// Two eggs on the top row and four pieces that may hatch: (0, 0) A, (1, 0) C, (3, 1) C and (4, 0)
// D. Colour B, the bomb and the egg cells never do.
ElementLevel twoEggsFourCandidates(std::int32_t eggNum) {
    ElementLevel level;
    level.rows = {
        "..BCB",
        "ACBbD",
    };
    level.elements[{0, 1}] = {25, 1};
    level.elements[{1, 1}] = {25, 1};
    level.extra = "\"eggNum\": " + std::to_string(eggNum) + ",";
    return level;
}

TEST_F(EggTest, AHitOfAnyDamageThatWouldBreakItMarksItDueAndTheSettleCheckHatchesIt) {
    struct Case {
        const char* name;
        std::int32_t level;
        MTy hitType;  // the step-to-effect hit takes 999 levels
        std::int32_t levelAfterHit;
        bool due;
    };
    const Case cases[] = {
        {"a 999 hit on a full egg", 3, MTy::MatchType_StepToEffect, 1, true},
        {"a plain hit on a level-1 egg", 1, MTy::MatchType_Normal, 1, true},
        {"a plain hit on a level-2 egg", 2, MTy::MatchType_Normal, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        ElementLevel level = twoEggsFourCandidates(2);
        level.elements.erase({1, 1});
        level.elements[{0, 1}] = {25, c.level};
        start(level);
        ItemEgg* target = egg(0, 1);
        ASSERT_NE(target, nullptr);

        hit(*target, c.hitType);
        EXPECT_EQ(target->ItemLevel(), c.levelAfterHit);
        EXPECT_EQ(target->NeedBrood, c.due);
        EXPECT_TRUE(target->isMatchStateNone());
        EXPECT_EQ(registered(MyElement::Ele_Egg), 1);
        // A due egg refuses further hits.
        if (c.due) {
            hit(*target, MTy::MatchType_StepToEffect);
            EXPECT_EQ(target->ItemLevel(), 1);
        }

        // A due egg hatches at the first settle check and the director pauses.
        director().setMatchState(GS::GameState_Matching);
        director().matchGameLoop(kFrame);
        if (c.due) {
            EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
        } else {
            EXPECT_GT(tickUntil(GS::GameState_WaitSwap), 0);  // after its recover window
        }
        const auto lists = hatches();
        ASSERT_EQ(lists.size(), c.due ? 1u : 0u);
        if (c.due) {
            EXPECT_EQ(lists[0].size(), 2u);
            EXPECT_EQ(target->ItemLevel(), ItemEgg::MaxLevel);
            EXPECT_FALSE(target->NeedBrood);
        } else {
            EXPECT_EQ(target->ItemLevel(), 1);
        }
        EXPECT_EQ(registered(MyElement::Ele_Egg), 1);  // an egg never leaves
    }
}

TEST_F(EggTest, EggsHatchingTogetherNeverShareAChickAndTheSecondGetsWhatIsLeft) {
    struct Case {
        std::int32_t eggNum;
        std::size_t first;
        std::size_t second;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 1}, {4, 4, 0}, {1000000, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eggNum);
        director().exitGame();
        start(twoEggsFourCandidates(c.eggNum));
        for (const std::int32_t column : {0, 1}) {
            hit(*egg(column, 1), MTy::MatchType_StepToEffect);
        }
        ASSERT_TRUE(director().getEggControl()->checkEggBrood());

        const auto lists = hatches();
        ASSERT_EQ(lists.size(), 2u);
        EXPECT_EQ(posted(MT::Msg_ItemEggBrood)[0].objects[0], egg(0, 1));  // registry order
        EXPECT_EQ(lists[0].size(), c.first);
        EXPECT_EQ(lists[1].size(), c.second);
        std::set<const BlockBase*> chicks(lists[0].begin(), lists[0].end());
        chicks.insert(lists[1].begin(), lists[1].end());
        EXPECT_EQ(chicks.size(), c.first + c.second);
        const std::set<std::pair<std::int32_t, std::int32_t>> candidates = {{0, 0}, {1, 0}, {3, 1}, {4, 0}};
        for (const BlockBase* chick : chicks) {
            EXPECT_TRUE(candidates.contains({chick->Column, chick->Row}))
                << chick->Column << "," << chick->Row;
            EXPECT_EQ(static_cast<const Pieces*>(chick)->PiecesType, PT::PiecesType_B);
        }
        // Both close up, even the one that found no piece.
        EXPECT_EQ(egg(0, 1)->ItemLevel(), ItemEgg::MaxLevel);
        EXPECT_EQ(egg(1, 1)->ItemLevel(), ItemEgg::MaxLevel);
        EXPECT_EQ(director().getEggControl()->getBroodPiecesList().size(), c.first + c.second);
    }
}

TEST_F(EggTest, OnlyPlainRestingUncoveredPiecesOfOtherColoursThanBMayHatch) {
    ElementLevel level;
    level.rows = {
        ".ACDA",
        "CAbDC",
        "DCBAD",
    };
    level.elements[{0, 2}] = {25, 1};
    level.elements[{2, 2}] = {40, 1};  // honey over the piece
    level.extra = R"("curtain": [{"x": 3, "y": 2, "w": 1, "h": 1, "t": 1, "c": 10}],)";
    start(level);
    // The other states a piece may be in when the check runs.
    pool().getPiecesWithPos(0, 0)->BeInSwapping = true;
    pool().getPiecesWithPos(0, 1)->BeInCombining = true;
    pool().getPiecesWithPos(1, 0)->MatchState = MatchState::MatchState_Matching;
    pool().getPiecesWithPos(1, 2)->increaseBeEffectMatchLock();
    pool().getPiecesWithPos(4, 2)->DropState = DropState::DropState_Dropping;  // a dropping piece may

    std::vector<PiecesRef> found;
    director().getEggControl()->findPiecesForEggBrood(found);
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    for (const PiecesRef& ref : found) {
        cells.emplace_back(ref->Column, ref->Row);
    }
    // Column by column, rows upwards: not colour B (2, 0), the bomb (2, 1), under honey (2, 2) or
    // the curtain (3, 2), swapping, combining, matching or effect-locked.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{1, 1}, {3, 0}, {3, 1},
                                                                         {4, 0}, {4, 1}, {4, 2}};
    EXPECT_EQ(cells, expected);
}

TEST_F(EggTest, ChicksStayLockedUntilTheirTimeHasRunAndHoldTheTurnMeanwhile) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& c : {Case{"at the settle check", false}, Case{"hatching at once", true}}) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        context_.config().Cof_EggBroodImmediately = c.immediate;
        start(twoEggsFourCandidates(4));
        ItemEgg& target = *egg(0, 1);
        hit(target, MTy::MatchType_StepToEffect);
        director().setMatchState(GS::GameState_Matching);
        director().matchGameLoop(kFrame);

        const auto lists = hatches();
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(lists[0].size(), 4u);
        std::vector<PiecesRef> chicks;
        for (const BlockBase* chick : lists[0]) {
            chicks.emplace_back(static_cast<Pieces*>(const_cast<BlockBase*>(chick)));
        }
        auto allLocked = [&] {
            return std::all_of(chicks.begin(), chicks.end(), [](const PiecesRef& p) {
                return p->isMoveLocked() && p->isSwapLocked() && p->isBeEffectMatchLocked() &&
                       !p->NormalMatchEnable;
            });
        };
        EXPECT_TRUE(allLocked());
        // Without the immediate setting the director waits its pause and the chicks go on the
        // first frame of matching after it; with it the chicks keep the turn open for that time.
        const float wait = context_.config().Cof_EggBroodWaitTime;
        if (!c.immediate) {
            EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
            EXPECT_FLOAT_EQ(director().getStateKeepTime(), wait);
        } else {
            EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
            EXPECT_FALSE(director().getEggControl()->handleComplete());
        }
        int frames = 0;
        while (allLocked() && frames < 1000) {
            director().matchGameLoop(kFrame);
            ++frames;
        }
        EXPECT_NEAR(static_cast<float>(frames + 1) * kFrame, wait + (c.immediate ? 0.0f : kFrame),
                    2.5f * kFrame);
        for (const PiecesRef& p : chicks) {
            EXPECT_FALSE(p->isMoveLocked());
            EXPECT_FALSE(p->isSwapLocked());
            EXPECT_FALSE(p->isBeEffectMatchLocked());
            EXPECT_TRUE(p->NormalMatchEnable);
        }
        context_.config().Cof_EggBroodImmediately = false;
    }
}

TEST_F(EggTest, AFrozenOrRecoveringEggNeitherTakesHitsNorHatches) {
    start(twoEggsFourCandidates(2));
    ItemEgg& frozen = *egg(0, 1);
    frozen.FreezeRound = 1;
    hit(frozen, MTy::MatchType_StepToEffect);
    EXPECT_EQ(frozen.ItemLevel(), 1);
    EXPECT_FALSE(frozen.NeedBrood);
    frozen.NeedBrood = true;  // due before it froze
    EXPECT_FALSE(director().getEggControl()->checkEggBrood());

    frozen.FreezeRound = 0;
    frozen.MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
    EXPECT_FALSE(director().getEggControl()->checkEggBrood());
    EXPECT_TRUE(posted(MT::Msg_ItemEggBrood).empty());
}

}  // namespace egg_test
}  // namespace m3
