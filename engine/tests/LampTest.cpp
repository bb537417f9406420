// Lamps on a live board: the settle check after a consumed move counts every lamp of the zone
// down, raises the ones left alone to level 2 at most, and holds the turn while they light up.
#include "engine/elements/LampControl.h"
#include "engine/items/ItemLamp.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace lamp_test {

using MTy = MatchTypeEnum;

// Two lamps at (1, 1) and (3, 1) among set pieces; the bomb gives the board a move.
ElementLevel twoLamps(std::int32_t levelA, std::int32_t levelB, const std::string& extra = "") {
    ElementLevel level;
    level.rows = {
        "ACDAC",
        "C.A.D",
        "DCBAb",
    };
    level.elements[{1, 1}] = {50, levelA};
    level.elements[{3, 1}] = {50, levelB};
    level.extra = extra;
    return level;
}

class LampTest : public ElementLevelFixture {
protected:
    ItemLamp* lamp(std::int32_t c) { return itemAt<ItemLamp>(c, 1); }
};

TEST_F(LampTest, ALampLeftAloneGainsALevelAtEachSettleCheckUpToTwoAndAHitOneWaitsACheck) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::vector<bool> hitInTurn;  // per turn: the lamp is hit once before the move
        std::vector<std::int32_t> levelAfterTurn;
    };
    const Case cases[] = {
        {"untouched from level 1", 1, {false, false, false}, {2, 2, 2}},
        {"untouched at level 2", 2, {false, false}, {2, 2}},
        {"hit from 2 to 1, then left", 2, {true, false, false}, {1, 2, 2}},
        {"hit in two turns, then left", 3, {true, true, false, false}, {2, 1, 2, 2}},
        {"hit again as soon as it rose", 2, {true, false, true, false}, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        start(twoLamps(c.level, 2));
        for (std::size_t turn = 0; turn < c.hitInTurn.size(); ++turn) {
            SCOPED_TRACE(turn);
            posted_.clear();
            const std::int32_t before = lamp(1)->ItemLevel();
            if (c.hitInTurn[turn]) {
                hit(*lamp(1));
            }
            playTurn();
            EXPECT_EQ(lamp(1)->ItemLevel(), c.levelAfterTurn[turn]);
            // Only a lamp that rose is reported; the level-2 lamp never does.
            const auto upgrades = posted(MT::Msg_LampAutoUpgrade);
            const bool rose = c.levelAfterTurn[turn] > before - (c.hitInTurn[turn] ? 1 : 0);
            ASSERT_EQ(upgrades.size(), rose ? 1u : 0u);
            if (rose) {
                EXPECT_EQ(upgrades[0].objects, std::vector<const BlockBase*>{lamp(1)});
            }
            EXPECT_EQ(lamp(3)->ItemLevel(), 2);
        }
    }
}

TEST_F(LampTest, OnlyASettleCheckAfterAConsumedMoveCountsDown) {
    start(twoLamps(1, 1));
    playTurn(false);
    EXPECT_EQ(lamp(1)->ItemLevel(), 1);
    EXPECT_TRUE(posted(MT::Msg_LampAutoUpgrade).empty());
    playTurn(true);
    EXPECT_EQ(lamp(1)->ItemLevel(), 2);
    EXPECT_EQ(posted(MT::Msg_LampAutoUpgrade).size(), 1u);
    EXPECT_EQ(posted(MT::Msg_LampAutoUpgrade)[0].objects.size(), 2u);  // both, in registry order
}

TEST_F(LampTest, ALampOutOfPlayKeepsItsCountdownAndLevel) {
    struct Case {
        const char* name;
        std::string extra;
        std::int32_t firstZoneColumn;  // the match zone starts here (the board is 0..4)
    };
    const Case cases[] = {
        {"under a curtain", R"("curtain": [{"x": 1, "y": 1, "w": 1, "h": 1, "t": 1, "c": 10}],)", 0},
        {"outside the match zone", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        start(twoLamps(1, 1, c.extra));
        context_.boardGlobals().MZ_StartColumn = c.firstZoneColumn;
        for (int turn = 0; turn < 3; ++turn) {
            playTurn();
        }
        EXPECT_EQ(lamp(1)->ItemLevel(), 1);
        EXPECT_EQ(lamp(1)->getRecoverCountDown(), 1);
        EXPECT_EQ(lamp(3)->ItemLevel(), 2);  // the one in play rose
    }
}

TEST_F(LampTest, ARisingLampHoldsTheTurnAndShrugsOffHitsUntilItsTimeHasRun) {
    start(twoLamps(1, 2));
    director().consumeStep();
    director().setMatchState(GS::GameState_Matching);
    director().matchGameLoop(kFrame);  // the settle check raises the lamp
    ASSERT_EQ(lamp(1)->ItemLevel(), 2);
    EXPECT_EQ(director().MatchState(), GS::GameState_Matching);

    const float hold = context_.config().Cof_Time_LampAutoUpgrade;
    const float lock = context_.config().Cof_MatchTime_ItemLamp;
    ASSERT_LT(lock, hold);
    float elapsed = 0.0f;
    while (elapsed + kFrame < lock - 0.001f) {
        hit(*lamp(1));
        EXPECT_EQ(lamp(1)->ItemLevel(), 2) << elapsed;
        director().matchGameLoop(kFrame);
        elapsed += kFrame;
        EXPECT_EQ(director().MatchState(), GS::GameState_Matching) << elapsed;
    }
    director().matchGameLoop(kFrame);
    director().matchGameLoop(kFrame);
    hit(*lamp(1));
    EXPECT_EQ(lamp(1)->ItemLevel(), 1);
    EXPECT_GT(tickUntil(GS::GameState_WaitSwap), 0);
}

TEST_F(LampTest, ACheckThatRaisesNothingPostsNothingAndEndsTheTurnAtOnce) {
    start(twoLamps(2, 2));
    director().consumeStep();
    director().setMatchState(GS::GameState_Matching);
    director().matchGameLoop(kFrame);
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    EXPECT_TRUE(posted(MT::Msg_LampAutoUpgrade).empty());
}

}  // namespace lamp_test
}  // namespace m3
