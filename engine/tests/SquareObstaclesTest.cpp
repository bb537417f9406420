// The four 2x2 obstacles on a live board: the safe box's shared window, the fruit dish's
// quadrants, the bowling door and its one level per match, and the potion's bottles.
#include "engine/items/ItemBowling.h"
#include "engine/items/ItemFruitDish.h"
#include "engine/items/ItemPotion.h"
#include "engine/items/ItemSafeBox.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace m3 {
namespace square_obstacles_test {

using PT = PiecesType;
using MT = MatchTypeEnum;
using E = MyElement;

// The four cells of a block placed at (1, 2) on a 4 x 4 board, in link order.
constexpr std::array<CoordinateInt, 4> kCells = {{{1, 2}, {2, 2}, {2, 1}, {1, 1}}};

class SquareObstaclesTest : public MatchControlFixture {
protected:
    SquareObstaclesTest() {
        config().Cof_MatchTime_ItemSafeBox = 0.3f;
        config().Cof_MatchRecoverTime_FruitDish = 0.2f;
        config().Cof_MatchTime_ItemBowlingDoor = 0.25f;
        config().Cof_PiecesMatchNeedTime = 0.05f;
        setBoard({"....", "....", "....", "...."});
    }
    ItemBase* part(std::int32_t index) {
        const CoordinateInt cell = kCells[static_cast<std::size_t>(index)];
        return pool_.getItemsAtColumnRow(cell.column, cell.row)->getPiecesOrderItem();
    }
    // An effect aimed at a cell of the block.
    void strike(std::int32_t index, MT type = MT::MatchType_Horizontal, std::uint64_t matchId = 0) {
        MatchInfoDef info(type);
        info.matchUUID = matchId;
        const CoordinateInt cell = kCells[static_cast<std::size_t>(index)];
        control_.fixedPosHappenEffectMatch(info, cell.column, cell.row, true);
    }
    // Lets the match control's timers run for the given time.
    void wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            control_.update(0.05f);
        }
    }
};

TEST_F(SquareObstaclesTest, SafeBoxTakesEffectsOnlyAndOneWindowCoversAllFourCells) {
    auto* box = static_cast<ItemSafeBox*>(element(1, 2, E::Ele_SafeBox, 3));
    ASSERT_NE(box, nullptr);
    // A normal match beside it does not reach it.
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(part(i)->itemNeedPiecesRoundMatch(PT::PiecesType_A));
        EXPECT_FALSE(part(i)->itemNeedEffectRoundMatch(MT::MatchType_Color, PT::PiecesType_A));
    }
    strike(2);
    EXPECT_EQ(box->ItemLevel(), 2);
    // Within the window no cell takes another effect.
    for (std::int32_t i = 0; i < 4; ++i) {
        strike(i);
    }
    EXPECT_EQ(box->ItemLevel(), 2);
    wait(0.35f);
    strike(3);
    EXPECT_EQ(box->ItemLevel(), 1);
    wait(0.35f);
    strike(0, MT::MatchType_Bomb);
    EXPECT_EQ(box->ItemLevel(), 0);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(part(i)->MatchState, MatchState::MatchState_Matching) << i;
    }
    wait(0.4f);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(part(i), nullptr) << "the box left cell " << i;
    }
    EXPECT_EQ(pool_.getElementCount(E::Ele_SafeBox), 0);
}

TEST_F(SquareObstaclesTest, FruitDishQuadrantsTakeOneLevelEachWithinTheirOwnWindows) {
    auto* dish = static_cast<ItemFruitDish*>(element(1, 2, E::Ele_FruitDish));
    ASSERT_NE(dish, nullptr);
    // Both top quadrants hit at once: two levels.
    strike(0);
    strike(1);
    EXPECT_EQ(dish->ItemLevel(), 6);
    // The same quadrants again within their windows: nothing; the two others still take theirs.
    strike(0);
    strike(1);
    strike(2);
    strike(3);
    EXPECT_EQ(dish->ItemLevel(), 4);
    // Adjacent normal matches of any colour reach it, effects beside it only as colour bombs.
    EXPECT_TRUE(part(3)->itemNeedPiecesRoundMatch(PT::PiecesType_E));
    EXPECT_TRUE(part(3)->itemNeedEffectRoundMatch(MT::MatchType_Color, PT::PiecesType_A));
    EXPECT_FALSE(part(3)->itemNeedEffectRoundMatch(MT::MatchType_Bomb, PT::PiecesType_A));
    wait(0.25f);
    for (std::int32_t i = 0; i < 4; ++i) {
        strike(i);
    }
    EXPECT_EQ(dish->ItemLevel(), 0);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(part(i)->MatchState, MatchState::MatchState_Matching) << i;
    }
}

TEST_F(SquareObstaclesTest, BowlingOpensItsDoorFirstAndTakesOneLevelPerMatchId) {
    struct Case {
        const char* name;
        MT type;  // a step-to-effect hit carries the damage of 999
        std::int32_t levelAfter;
        bool doorOpen;
    };
    const Case cases[] = {
        {"a hit of one only opens the door", MT::MatchType_Horizontal, 6, true},
        {"a hit of 999 opens the door and knocks every pin down", MT::MatchType_StepToEffect, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"....", "....", "....", "...."});
        auto* bowling = static_cast<ItemBowling*>(element(1, 2, E::Ele_Bowling));
        ASSERT_NE(bowling, nullptr);
        // Closed, it takes nothing from neighbours.
        EXPECT_FALSE(part(1)->itemNeedPiecesRoundMatch(PT::PiecesType_A));
        strike(1, c.type);
        EXPECT_EQ(bowling->ItemLevel(), c.levelAfter);
        EXPECT_EQ(static_cast<ItemBowling*>(part(3))->isDoorOpened(), c.doorOpen);
        EXPECT_TRUE(part(1)->itemNeedPiecesRoundMatch(PT::PiecesType_A));
    }

    setBoard({"....", "....", "....", "...."});
    auto* bowling = static_cast<ItemBowling*>(element(1, 2, E::Ele_Bowling));
    strike(0);
    wait(0.3f);  // the door's reaction
    // One match that reaches all four cells takes one level; the next match takes the next.
    for (std::int32_t i = 0; i < 4; ++i) {
        strike(i, MT::MatchType_Bomb, 41);
    }
    EXPECT_EQ(bowling->ItemLevel(), 5);
    for (std::int32_t i = 0; i < 4; ++i) {
        strike(i, MT::MatchType_Bomb, 42);
    }
    EXPECT_EQ(bowling->ItemLevel(), 4);
    strike(2, MT::MatchType_Bomb, 41);  // an old match id never counts again
    EXPECT_EQ(bowling->ItemLevel(), 4);
}

TEST_F(SquareObstaclesTest, PotionHitsEmptyTheBottleTheirColourPicks) {
    using Bottles = std::array<PT, 4>;
    constexpr PT A = PT::PiecesType_A;
    constexpr PT B = PT::PiecesType_B;
    constexpr PT C = PT::PiecesType_C;
    constexpr PT D = PT::PiecesType_D;
    constexpr PT None = PT::PiecesType_None;
    struct Case {
        const char* name;
        std::int32_t part;  // link order: 1 right-top (bottle 1), 2 right-bottom (bottle 3)
        PT colour;
        Bottles after;
    };
    const Case cases[] = {
        {"its own colour on the aimed bottle", 1, A, {A, None, B, C}},
        {"the first bottle of the colour when the aimed one differs", 2, A, {None, A, B, C}},
        {"a colour no bottle holds empties nothing", 1, D, {A, A, B, C}},
        {"a colourless hit empties the aimed bottle", 2, None, {A, A, B, None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"....", "....", "....", "...."});
        ItemBase* made = pool_.createElementAtColumnRow(1, 2, E::Ele_Potion, 1, 1, 1, 2, 3);
        auto* potion = static_cast<ItemPotion*>(made);
        ASSERT_NE(potion, nullptr);
        MatchInfoDef hit(MT::MatchType_NormalRound);
        hit.matchPiecesType = c.colour;
        control_.itemIntoMatchStart(*part(c.part), hit);
        EXPECT_EQ(potion->ItemLevel(), 3);
        const auto& bottles = potion->getPotionTypeList();
        EXPECT_EQ(bottles, c.after);
    }
}

TEST_F(SquareObstaclesTest, PotionColourlessHitOnAnEmptyBottleEmptiesOneFromADrawnStart) {
    for (std::uint64_t seed : {1u, 7u, 12345u, 99u}) {
        SCOPED_TRACE(seed);
        setBoard({"....", "....", "....", "...."});
        auto* potion =
            static_cast<ItemPotion*>(pool_.createElementAtColumnRow(1, 2, E::Ele_Potion, 1, 1, 0, 2, 3));
        ASSERT_NE(potion, nullptr);
        // Bottles A, empty, B, C; the hit lands on the empty bottle 1.
        pool_.setChessBoardSeed(seed);
        const std::int32_t start = pool_.RandomInt(0, 3);
        const std::int32_t next = pool_.RandomInt(0, 3);
        pool_.setChessBoardSeed(seed);
        std::array<PT, 4> expected = potion->getPotionTypeList();
        for (std::int32_t k = 0; k < 4; ++k) {
            auto& bottle = expected[static_cast<std::size_t>((start + k) % 4)];
            if (bottle != PT::PiecesType_None) {
                bottle = PT::PiecesType_None;
                break;
            }
        }
        strike(1, MT::MatchType_Bomb, 7);
        EXPECT_EQ(potion->getPotionTypeList(), expected);
        EXPECT_EQ(potion->ItemLevel(), 3);
        // One draw from the board stream, the one the board model would have made.
        EXPECT_EQ(pool_.RandomInt(0, 3), next);
    }
}

TEST_F(SquareObstaclesTest, PotionTakesOneBottlePerMatchIdAndAHeavyHitEmptiesThemAll) {
    auto* potion =
        static_cast<ItemPotion*>(pool_.createElementAtColumnRow(1, 2, E::Ele_Potion, 1, 1, 2, 3, 4));
    ASSERT_NE(potion, nullptr);
    for (std::int32_t i = 0; i < 4; ++i) {
        strike(i, MT::MatchType_Bomb, 9);
    }
    EXPECT_EQ(potion->ItemLevel(), 3);
    // Neighbouring matches reach it only in a colour a bottle still holds.
    EXPECT_FALSE(part(2)->itemNeedPiecesRoundMatch(PT::PiecesType_A));
    EXPECT_TRUE(part(2)->itemNeedPiecesRoundMatch(PT::PiecesType_B));
    strike(3, MT::MatchType_StepToEffect, 10);
    EXPECT_EQ(potion->ItemLevel(), 0);
    for (const PT bottle : potion->getPotionTypeList()) {
        EXPECT_EQ(bottle, PT::PiecesType_None);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(part(i)->MatchState, MatchState::MatchState_Matching) << i;
    }
}

}  // namespace square_obstacles_test
}  // namespace m3
