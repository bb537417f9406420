// Mushrooms on a live board: hits ripen them one level at a time, and only when every mushroom of
// the zone is ripe and out of its recover window do they all go together.
#include "engine/elements/MushroomControl.h"
#include "engine/items/ItemMushroom.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace mushroom_test {

using MTy = MatchTypeEnum;

// Two mushrooms at (1, 1) and (3, 1) among set pieces; the bomb gives the board a move.
ElementLevel twoMushrooms(std::int32_t levelA, std::int32_t levelB) {
    ElementLevel level;
    level.rows = {
        "ACDAC",
        "C.A.D",
        "DCBAb",
    };
    level.elements[{1, 1}] = {52, levelA};
    level.elements[{3, 1}] = {52, levelB};
    return level;
}

class MushroomTest : public ElementLevelFixture {
protected:
    ItemMushroom* mushroom(std::int32_t c) { return itemAt<ItemMushroom>(c, 1); }
    std::size_t wholeMatches() { return posted(MT::Msg_MushroomWholeMatch).size(); }
};

TEST_F(MushroomTest, HitsRipenOneLevelAtATimeWhateverTheirDamage) {
    start(twoMushrooms(3, 3));
    ItemMushroom& m = *mushroom(1);
    hit(m, MTy::MatchType_StepToEffect);  // 999 levels
    EXPECT_EQ(m.ItemLevel(), 2);
    EXPECT_FALSE(m.isMatchRecoverStateNone());
    playTurn();
    hit(m, MTy::MatchType_Drill);
    EXPECT_EQ(m.ItemLevel(), 1);
    playTurn();
    hit(m, MTy::MatchType_StepToEffect);  // a ripe one refuses
    EXPECT_EQ(m.ItemLevel(), 1);
    EXPECT_EQ(wholeMatches(), 0u);  // the other is still growing
    EXPECT_EQ(registered(MyElement::Ele_Mushroom), 2);
}

TEST_F(MushroomTest, TheZoneGoesAsAWholeOnlyWhenEveryMushroomIsRipeAndAtRest) {
    struct Case {
        const char* name;
        std::int32_t levelA;
        std::int32_t levelB;
        std::int32_t firstZoneColumn;  // the match zone starts here (the board is 0..4)
        bool matched;
        std::size_t count;
    };
    const Case cases[] = {
        {"both ripe once the hit lands", 2, 1, 0, true, 2},
        {"one still growing", 3, 1, 0, false, 0},
        {"a growing one in the zone holds a ripe one outside", 2, 3, 2, false, 0},
        {"the ripe one in the zone goes alone", 3, 1, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().exitGame();
        start(twoMushrooms(c.levelA, c.levelB));
        context_.boardGlobals().MZ_StartColumn = c.firstZoneColumn;
        hit(*mushroom(1));
        playTurn();
        const auto matches = posted(MT::Msg_MushroomWholeMatch);
        ASSERT_EQ(matches.size(), c.matched ? 1u : 0u);
        if (c.matched) {
            EXPECT_EQ(matches[0].objects.size(), c.count);
            EXPECT_EQ(registered(MyElement::Ele_Mushroom), 2 - static_cast<std::int32_t>(c.count));
            // They are off the board once their match time has run.
            EXPECT_EQ(mushroom(3), nullptr);
        } else {
            EXPECT_EQ(registered(MyElement::Ele_Mushroom), 2);
        }
    }
}

TEST_F(MushroomTest, TheRipeningHitTriggersTheWholeMatchOnlyAfterItsRecoverWindow) {
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        director().exitGame();
        context_.config().Cof_MushroomCollectImmediately = immediate;
        start(twoMushrooms(2, 1));
        ItemMushroom& m = *mushroom(1);
        hit(m);
        director().consumeStep();
        director().setMatchState(GS::GameState_Matching);
        int frames = 0;
        while (wholeMatches() == 0 && frames < 600) {
            director().matchGameLoop(kFrame);
            ++frames;
        }
        EXPECT_TRUE(m.isMatchRecoverStateNone());
        ASSERT_EQ(wholeMatches(), 1u);
        const float window = context_.config().Cof_MatchTime_ItemMushroom;
        EXPECT_GE(static_cast<float>(frames) * kFrame, window - kFrame);
        EXPECT_LE(static_cast<float>(frames) * kFrame, window + 3.0f * kFrame);
        // The turn waits the match time before it ends.
        EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
        EXPECT_GT(tickUntil(GS::GameState_WaitSwap), static_cast<int>(window / kFrame) - 2);
        context_.config().Cof_MushroomCollectImmediately = false;
    }
}

}  // namespace mushroom_test
}  // namespace m3
