// Ice crushers on a live board: a hit lowers the level, and the control crushes the tail from its
// far end, one cell per crush time, with one score and one message per cell; the mission counts
// when the last cell goes, and the head leaves after that crush.
#include "engine/elements/IceCrusherControl.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace ice_crusher_test {

using MTy = MatchTypeEnum;
using M = MissionTypeEnum;

// A level-3 crusher with its head at (0, 1) and its tail to the right on (1..3, 1); a second one
// with its head at (4, 2) and one cell down on (4, 1) when asked for.
ElementLevel crushers(bool second) {
    ElementLevel level;
    level.rows = {
        second ? "ACDA." : "ACDAC",
        second ? "....." : "....D",
        "DCBAb",
    };
    level.elements[{0, 1}] = {72, 3, 2};
    if (second) {
        level.elements[{4, 2}] = {72, 1, 3};
    }
    level.mission = "[52, 3]";
    return level;
}

class IceCrusherTest : public ElementLevelFixture {
protected:
    ItemIceCrusher* cell(std::int32_t c, std::int32_t r = 1) { return itemAt<ItemIceCrusher>(c, r); }
    // The columns of row 1 whose crusher cell is still standing (not crushed), left to right.
    std::vector<std::int32_t> standing() {
        std::vector<std::int32_t> columns;
        for (std::int32_t c = 0; c < 4; ++c) {
            if (const ItemIceCrusher* part = cell(c);
                part != nullptr && part->BlockBase::isMatchStateNone()) {
                columns.push_back(c);
            }
        }
        return columns;
    }
    // Frames until the board is at rest again; on every crush message checks that the far end went.
    void runCrushes(std::vector<std::vector<std::int32_t>>& standingAtEachCrush,
                    std::vector<std::int32_t>& scores, std::vector<std::int32_t>& missionAtEachCrush) {
        director().consumeStep();
        director().setMatchState(GS::GameState_Matching);
        std::size_t seen = posted(MT::Msg_IceCrusherWork).size();
        std::int32_t score = pool().CurrentScore;
        for (int frame = 0; frame < 600 && director().MatchState() != GS::GameState_WaitSwap; ++frame) {
            director().matchGameLoop(kFrame);
            const auto works = posted(MT::Msg_IceCrusherWork);
            ASSERT_LE(works.size(), seen + 1) << "two crushes of one crusher in a frame";
            if (works.size() > seen) {
                seen = works.size();
                standingAtEachCrush.push_back(standing());
                scores.push_back(pool().CurrentScore - score);
                missionAtEachCrush.push_back(progress(M::Mission_IceCrusher));
            }
            score = pool().CurrentScore;
        }
    }
};

TEST_F(IceCrusherTest, HitsCrushTheTailFromTheFarEndOneScoredReportedCellAtATime) {
    struct Case {
        const char* name;
        MTy hitType;  // drill hits take 999 levels
        int hits;     // separate hits, each in its own turn
    };
    const Case cases[] = {
        {"three hits of one level", MTy::MatchType_Normal, 3},
        {"one hit of 999 levels", MTy::MatchType_Drill, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        start(crushers(false));
        ItemIceCrusher* head = cell(0);
        ASSERT_NE(head, nullptr);
        ASSERT_EQ(head->getLinkedObject().size(), 3u);
        const std::int32_t perCell = context_.config().Cof_Score_Common;

        std::vector<std::vector<std::int32_t>> standingAt;
        std::vector<std::int32_t> scores;
        std::vector<std::int32_t> missions;
        for (int h = 0; h < c.hits; ++h) {
            const std::int32_t before = pool().CurrentScore;
            hit(*cell(1), c.hitType);                // a tail cell passes the hit to the head
            EXPECT_EQ(pool().CurrentScore, before);  // the hit itself scores nothing
            runCrushes(standingAt, scores, missions);
        }
        const std::vector<std::vector<std::int32_t>> expected = {{0, 1, 2}, {0, 1}, {0}};
        EXPECT_EQ(standingAt, expected);
        EXPECT_EQ(scores, (std::vector<std::int32_t>{perCell, perCell, perCell}));
        EXPECT_EQ(missions, (std::vector<std::int32_t>{0, 0, 1}));  // counted as the last cell goes
        EXPECT_EQ(posted(MT::Msg_IceCrusherWork).size(), 3u);
        for (const PostedMessage& m : posted(MT::Msg_IceCrusherWork)) {
            EXPECT_EQ(m.objects[0], head);
        }
        EXPECT_TRUE(posted(MT::Msg_ItemMatch).empty());
        EXPECT_EQ(cell(0), nullptr);  // the head has left too
        EXPECT_EQ(registered(MyElement::Ele_IceCrusher), 0);
    }
}

TEST_F(IceCrusherTest, OneMatchTouchingTwoCellsLowersTheCrusherOnceAndHitsWithoutAnIdNeverMerge) {
    struct Case {
        std::uint64_t matchId;
        std::int32_t levelAfter;
    };
    for (const Case& c : {Case{77, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.matchId);
        director().exitGame();
        start(crushers(false));
        MatchInfoDef info(MTy::MatchType_Normal);
        info.matchUUID = c.matchId;
        match().itemIntoMatchStart(*cell(1), info);
        match().itemIntoMatchStart(*cell(2), info);
        EXPECT_EQ(cell(0)->ItemLevel(), c.levelAfter);
    }
}

TEST_F(IceCrusherTest, TwoCrushersHitInOneTurnCrushSideBySideAndHoldTheTurnMeanwhile) {
    start(crushers(true));
    ItemIceCrusher& first = *cell(0);
    ItemIceCrusher& second = *cell(4, 2);
    hit(first, MTy::MatchType_Drill);
    hit(second, MTy::MatchType_Drill);
    director().consumeStep();
    director().setMatchState(GS::GameState_Matching);
    director().matchGameLoop(kFrame);
    // One cell of each at once; the turn waits for the crushes.
    EXPECT_EQ(posted(MT::Msg_IceCrusherWork).size(), 2u);
    EXPECT_TRUE(first.IsCrushWork);
    EXPECT_TRUE(second.IsCrushWork);
    EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    EXPECT_EQ(posted(MT::Msg_IceCrusherWork).size(), 4u);
    EXPECT_EQ(progress(M::Mission_IceCrusher), 2);
    EXPECT_EQ(registered(MyElement::Ele_IceCrusher), 0);
}

}  // namespace ice_crusher_test
}  // namespace m3
