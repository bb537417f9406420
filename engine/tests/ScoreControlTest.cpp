/*
 * Checks the points that CommonScoreControl gives for chains, item hits, single pieces, swap
 * combinations and cleared steps, and the bonus factor behind some of them. A scoring test puts
 * what it needs into the fixture's pool_, calls a rule through rules_, then reads the result back
 * from pool_.scoreRecordList and pool_.CurrentScore. Both pile up from call to call, so the
 * table-driven scoring tests call clearGains() before each case. Those that create pieces inside
 * the loop call pool_.initData() first as well.
 */
#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/board/MatchChain.h"
#include "engine/level/CommonScoreControl.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace m3 {
namespace score_control_test {

using E = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;

// The helpers put pieces and items straight into the pool, with no match or swap being run, so a
// test chooses exactly what a rule gets to see.
class ScoreControlTest : public MatchDataPoolFixture {
protected:
    Pieces* effectPiece(std::int32_t column, std::int32_t row, E effect,
                        PiecesType type = PiecesType::PiecesType_A) {
        return pool_.createPiecesAtColumnRow(column, row, type, effect, 0);
    }
    // A horizontal chain in row 2 from column 0; effects[i] is the effect of the i-th piece.
    MatchChain chainOf(const std::vector<E>& effects) {
        // The chain is built from pieces created in the pool, so a test can find the i-th one
        // again at column i, row 2 and change it.
        MatchChain chain;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            chain.addPieces(*effectPiece(static_cast<std::int32_t>(i), 2, effects[i]));
        }
        return chain;
    }
    ItemBase* item(ItemTypeEnum type, std::int32_t level, std::int32_t baseScore,
                   OrderTypeEnum order = OrderTypeEnum::OrderType_Bottom) {
        // The pool takes ownership and the returned pointer only borrows. The item is given no
        // board cell here; itemMatchGetScore is told the cell as arguments.
        auto* made = pool_.adopt(std::make_unique<ItemBase>(pool_.uuidCreator(), type, level));
        made->MatchBaseScore = baseScore;
        made->setOrderType(order);
        return made;
    }
    // The only gain recorded since the last clear.
    const RecordScore& onlyGain() {
        // EXPECT_EQ, since ASSERT_EQ does not compile in a function that returns a value. front()
        // needs a record to be there, so tests that expect no gain look at scoreRecordList
        // directly.
        EXPECT_EQ(pool_.scoreRecordList.size(), 1u);
        return pool_.scoreRecordList.front();
    }
    void clearGains() {
        // The sum is reset along with the list, because tests compare CurrentScore with the one
        // gain just recorded.
        pool_.scoreRecordList.clear();
        pool_.CurrentScore = 0;
    }

    CommonScoreControl control_{pool_};
    ScoreControl& rules_ = control_;  // the director calls the rules through the base
};

// ---- Factor ----

TEST_F(ScoreControlTest, MatchFactorFollowsKindWayAndCombination) {
    // The three inputs work together: EffectSwap_BombWithLine gives 2.0 for the swap itself but
    // 3.5 for a MatchType_Bomb hit it sets off. Without a combination the type decides, as in 1.5
    // for a line and 2.0 for a bomb, except that MatchWay_CrossProp brings a line down to 1.0.
    struct Case {
        MT type;
        MW way;
        ES swap;
        float factor;
    };
    const Case cases[] = {
        // the swap itself
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_None, 1.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_LineWithLine, 1.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_BombWithLine, 2.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_BombWithBomb, 2.5f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_FishWithLine, 1.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_FishWithBomb, 1.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_FishWithFish, 1.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_ColorWithNormal, 2.5f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_ColorWithHor, 3.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_ColorWithVer, 3.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_ColorWithBomb, 3.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_ColorWithFish, 1.0f},
        {MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect, ES::EffectSwap_ColorWithColor, 3.0f},
        // hits further away that a combination set off
        {MT::MatchType_Horizontal, MW::MatchWay_Normal, ES::EffectSwap_LineWithLine, 3.0f},
        {MT::MatchType_Bomb, MW::MatchWay_Normal, ES::EffectSwap_BombWithLine, 3.5f},
        {MT::MatchType_Bomb, MW::MatchWay_Normal, ES::EffectSwap_BombWithBomb, 1.0f},
        {MT::MatchType_Color, MW::MatchWay_Normal, ES::EffectSwap_ColorWithColor, 1.0f},
        // no combination
        {MT::MatchType_Horizontal, MW::MatchWay_CrossProp, ES::EffectSwap_None, 1.0f},
        {MT::MatchType_Horizontal, MW::MatchWay_Normal, ES::EffectSwap_None, 1.5f},
        {MT::MatchType_Vertical, MW::MatchWay_Normal, ES::EffectSwap_None, 1.5f},
        {MT::MatchType_Fish, MW::MatchWay_Normal, ES::EffectSwap_None, 1.5f},
        {MT::MatchType_FishRound, MW::MatchWay_Normal, ES::EffectSwap_None, 1.5f},
        {MT::MatchType_Bomb, MW::MatchWay_Normal, ES::EffectSwap_None, 2.0f},
        {MT::MatchType_Color, MW::MatchWay_Normal, ES::EffectSwap_None, 2.5f},
        {MT::MatchType_BombWithBomb, MW::MatchWay_Normal, ES::EffectSwap_None, 4.0f},
        {MT::MatchType_ColorWithColor, MW::MatchWay_Normal, ES::EffectSwap_None, 5.0f},
        {MT::MatchType_Normal, MW::MatchWay_Normal, ES::EffectSwap_None, 1.0f},
        {MT::MatchType_Drill, MW::MatchWay_Auto, ES::EffectSwap_None, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " way "
                                        << static_cast<int>(c.way) << " swap " << static_cast<int>(c.swap));
        EXPECT_FLOAT_EQ(CommonScoreControl::getBonusOfMatchTyep(MatchInfoDef(c.type, c.way, c.swap)),
                        c.factor);
    }
}

// ---- Chains ----

TEST_F(ScoreControlTest, ChainScoresFollowTheWorkedExamples) {
    // Plain pieces count 10 each, any ice cake adds its base, and matchBonus multiplies that sum.
    // What a fired bomb or a newly made piece brings is added afterwards, unscaled.
    struct Case {
        const char* name;
        std::vector<E> effects;
        std::int32_t combineIndex;  // -1: no combine piece
        E combineEffect;            // the effect the combine piece now carries
        std::int32_t matchBonus;
        std::int32_t iceCakeBase;  // 0: no ice cake under the chain
        std::int32_t expected;
    };
    // Five with a bomb making a colour bomb: three plain pieces give 30, and 340 against 370 for
    // the second chain shows that matchBonus scales just that 30. The other 310 is fixed, for the
    // bomb that fires and the piece that is made. Four making a line piece give 3 x 10 + 20 = 50,
    // as the combine piece does not count as a plain one.
    const Case cases[] = {
        {"plain three, first chain",
         {E::PiecesEffect_None, E::PiecesEffect_None, E::PiecesEffect_None},
         -1,
         E::PiecesEffect_None,
         1,
         0,
         30},
        {"plain three, third chain",
         {E::PiecesEffect_None, E::PiecesEffect_None, E::PiecesEffect_None},
         -1,
         E::PiecesEffect_None,
         3,
         0,
         90},
        {"four making a line piece", std::vector<E>(4, E::PiecesEffect_None), 1, E::PiecesEffect_Horizontal,
         1, 0, 50},
        {"five with a bomb making a colour bomb",
         {E::PiecesEffect_None, E::PiecesEffect_Bomb, E::PiecesEffect_None, E::PiecesEffect_None,
          E::PiecesEffect_None},
         2,
         E::PiecesEffect_Color,
         1,
         0,
         340},
        {"the same as second chain",
         {E::PiecesEffect_None, E::PiecesEffect_Bomb, E::PiecesEffect_None, E::PiecesEffect_None,
          E::PiecesEffect_None},
         2,
         E::PiecesEffect_Color,
         2,
         0,
         370},
        {"three over an ice cake", std::vector<E>(3, E::PiecesEffect_None), -1, E::PiecesEffect_None, 2, 1000,
         2060},
        {"making a fish", std::vector<E>(4, E::PiecesEffect_None), 0, E::PiecesEffect_Fish, 1, 0, 50},
        {"making a bomb", std::vector<E>(5, E::PiecesEffect_None), 0, E::PiecesEffect_Bomb, 1, 0, 70},
        {"line and chameleon fire with it",
         {E::PiecesEffect_Vertical, E::PiecesEffect_Chameleon, E::PiecesEffect_None},
         -1,
         E::PiecesEffect_None,
         1,
         0,
         10 + 200 + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same cells, so the pool is set up again before new pieces are created.
        pool_.initData();
        clearGains();
        MatchChain chain = chainOf(c.effects);
        if (c.combineIndex >= 0) {
            Pieces* combine = pool_.getPiecesWithPos(c.combineIndex, 2);
            // The effect is changed after the chain is built, as the combine piece is one of the
            // chain's own. Its new effect must not score as a fired one: the line case gives 50,
            // well under the 200 that a fired line piece brings.
            combine->changePiecesEffect(c.combineEffect);
            chain.CombineEffectPieces = PiecesRef(combine);
        }
        std::vector<ItemBase*> items;
        // The ice cake's 1000 joins the 30 of the three pieces before the bonus: (30 + 1000) x 2 =
        // 2060. Were the snow's 5000 let in, the result would be 12060.
        if (c.iceCakeBase > 0) {
            items.push_back(item(ItemTypeEnum::ItemType_IceCake, 0, c.iceCakeBase));
            items.push_back(
                item(ItemTypeEnum::ItemType_Snow, 0, 5000));  // only ice cakes join the chain's base
        }
        rules_.normalMatchGetScore(c.matchBonus, chain, items);
        EXPECT_EQ(onlyGain().score, c.expected);
        EXPECT_EQ(onlyGain().order, ScoreOrderEnum::ScoreOrder_Middle);
        EXPECT_EQ(pool_.CurrentScore, c.expected);
    }
}

// The pieces are added as rows 1, 3, 2, so the expected row 3 comes neither from the first nor
// from the last one added. A larger row is higher on the board.
TEST_F(ScoreControlTest, ChainGainIsShownAtItsHighestLeftmostPiece) {
    MatchChain chain;
    chain.addPieces(*piece(4, 1));
    chain.addPieces(*piece(4, 3));
    chain.addPieces(*piece(4, 2));
    rules_.normalMatchGetScore(1, chain, {});
    EXPECT_EQ(onlyGain().column, 4);
    EXPECT_EQ(onlyGain().row, 3);
}

TEST_F(ScoreControlTest, EmptyChainScoresNothing) {
    MatchChain chain;
    // A bonus of 5 has nothing to scale, and no record with score 0 is made either.
    rules_.normalMatchGetScore(5, chain, {});
    EXPECT_TRUE(pool_.scoreRecordList.empty());
    EXPECT_EQ(pool_.CurrentScore, 0);
}

TEST_F(ScoreControlTest, GainsAddUpInTheCurrentScore) {
    // Starts from a score other than 0 so that overwriting would show: 1000 + 2 x 2500 = 6000.
    pool_.CurrentScore = 1000;
    rules_.clearStepGetScore(1, 2);
    rules_.clearStepGetScore(3, 4);
    EXPECT_EQ(pool_.CurrentScore, 6000);
    ASSERT_EQ(pool_.scoreRecordList.size(), 2u);
    EXPECT_EQ(pool_.scoreRecordList[1].column, 3);
    EXPECT_EQ(pool_.scoreRecordList[1].row, 4);
    EXPECT_EQ(pool_.scoreRecordList[1].score, 2500);
    EXPECT_EQ(pool_.scoreRecordList[1].order, ScoreOrderEnum::ScoreOrder_Middle);
}

// ---- Items ----

TEST_F(ScoreControlTest, ItemHitsScoreFactorTimesBaseTimesLevels) {
    // levelAfterHit is the level the item is created with, since the rule is called once the hit
    // has been taken; levels is how many levels that hit took off, and it multiplies the score.
    struct Case {
        const char* name;
        ItemTypeEnum type;
        std::int32_t levelAfterHit;
        OrderTypeEnum layer;
        MatchInfoDef hit;
        std::int32_t baseScore;
        std::int32_t levels;
        std::int32_t expected;  // 0: nothing recorded
        ScoreOrderEnum order;
    };
    // Score is factor x base x levels, cut to a whole number: 1.5 x 33 = 49.5 gives 49. The egg,
    // mail box and dog food rows hold the factor at 1, so the egg gets 100 x 2 = 200 and not 500.
    // Clamping is needed for 5 x 2000000000 x 3, far past what a 32-bit integer holds. Top and
    // pieces layers record as ScoreOrder_Top, bottom and none as ScoreOrder_Bottom.
    const Case cases[] = {
        {"snow cake under a bomb blast", ItemTypeEnum::ItemType_Snow, 0, OrderTypeEnum::OrderType_Bottom,
         MatchInfoDef(MT::MatchType_Bomb), 100, 1, 200, ScoreOrderEnum::ScoreOrder_Bottom},
        {"top item on the top layer", ItemTypeEnum::ItemType_IceBrick, 1, OrderTypeEnum::OrderType_Top,
         MatchInfoDef(MT::MatchType_Bomb), 100, 1, 200, ScoreOrderEnum::ScoreOrder_Top},
        {"pieces-layer item on the top layer", ItemTypeEnum::ItemType_Potion, 1,
         OrderTypeEnum::OrderType_Pieces, MatchInfoDef(MT::MatchType_Normal), 30, 2, 60,
         ScoreOrderEnum::ScoreOrder_Top},
        {"layerless item on the bottom layer", ItemTypeEnum::ItemType_Fence, 0, OrderTypeEnum::OrderType_None,
         MatchInfoDef(MT::MatchType_Normal), 30, 1, 30, ScoreOrderEnum::ScoreOrder_Bottom},
        {"egg under a colour bomb keeps factor 1", ItemTypeEnum::ItemType_Egg, 1,
         OrderTypeEnum::OrderType_Pieces, MatchInfoDef(MT::MatchType_Color), 100, 2, 200,
         ScoreOrderEnum::ScoreOrder_Top},
        {"mail box keeps factor 1", ItemTypeEnum::ItemType_MailBox, 1, OrderTypeEnum::OrderType_Pieces,
         MatchInfoDef(MT::MatchType_Bomb), 100, 1, 100, ScoreOrderEnum::ScoreOrder_Top},
        {"dog food keeps factor 1", ItemTypeEnum::ItemType_DogFood, 1, OrderTypeEnum::OrderType_Pieces,
         MatchInfoDef(MT::MatchType_ColorWithColor), 100, 1, 100, ScoreOrderEnum::ScoreOrder_Top},
        {"lamp still lit scores nothing", ItemTypeEnum::ItemType_Lamp, 1, OrderTypeEnum::OrderType_Pieces,
         MatchInfoDef(MT::MatchType_Bomb), 100, 1, 0, ScoreOrderEnum::ScoreOrder_Top},
        {"lamp out scores", ItemTypeEnum::ItemType_Lamp, 0, OrderTypeEnum::OrderType_Pieces,
         MatchInfoDef(MT::MatchType_Bomb), 100, 1, 200, ScoreOrderEnum::ScoreOrder_Top},
        {"fraction truncated toward zero", ItemTypeEnum::ItemType_Snow, 0, OrderTypeEnum::OrderType_Bottom,
         MatchInfoDef(MT::MatchType_Horizontal), 33, 1, 49, ScoreOrderEnum::ScoreOrder_Bottom},
        {"gain below 1 records nothing", ItemTypeEnum::ItemType_Snow, 0, OrderTypeEnum::OrderType_Bottom,
         MatchInfoDef(MT::MatchType_Normal), 0, 1, 0, ScoreOrderEnum::ScoreOrder_Bottom},
        {"huge base score is clamped", ItemTypeEnum::ItemType_Snow, 0, OrderTypeEnum::OrderType_Bottom,
         MatchInfoDef(MT::MatchType_ColorWithColor), 2000000000, 3, 2147483647,
         ScoreOrderEnum::ScoreOrder_Bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearGains();
        // The cell 5, 6 is handed to the rule and has to come back unchanged in the record, column
        // first and then row.
        rules_.itemMatchGetScore(c.hit, *item(c.type, c.levelAfterHit, c.baseScore, c.layer), 5, 6, c.levels);
        if (c.expected == 0) {
            EXPECT_TRUE(pool_.scoreRecordList.empty());
            EXPECT_EQ(pool_.CurrentScore, 0);
            continue;
        }
        EXPECT_EQ(onlyGain().score, c.expected);
        EXPECT_EQ(onlyGain().order, c.order);
        EXPECT_EQ(onlyGain().column, 5);
        EXPECT_EQ(onlyGain().row, 6);
    }
}

TEST_F(ScoreControlTest, CurrentScoreSaturatesInsteadOfOverflowing) {
    // 2147483000 + 2500 is 1853 past the 32-bit maximum; the sum has to stop there and not wrap to
    // a negative score.
    pool_.CurrentScore = 2147483000;
    rules_.clearStepGetScore(0, 0);
    EXPECT_EQ(pool_.CurrentScore, 2147483647);
}

// ---- Single pieces ----

TEST_F(ScoreControlTest, SinglePiecesScoreByKindAndFactor) {
    struct Case {
        const char* name;
        PiecesType type;
        E effect;
        MatchInfoDef hit;
        std::int32_t expected;  // 0: nothing recorded
    };
    const MatchInfoDef horizontal(MT::MatchType_Horizontal, MW::MatchWay_Normal);
    // Plain pieces are worth 10 and liquorice, walnut, shell and jade rock 100 before the factor:
    // 15 and 150 under a horizontal blast at 1.5. A plain piece gets 10 under the cross prop at
    // 1.0 and 50 under a colour-bomb pair at 5.0. Plain pieces of a normal match record nothing
    // here, as they score with their chain.
    const Case cases[] = {
        {"liquorice under a horizontal blast", PiecesType::PiecesType_Liquorice, E::PiecesEffect_None,
         horizontal, 150},
        {"walnut", PiecesType::PiecesType_Walnut, E::PiecesEffect_None, horizontal, 150},
        {"shell", PiecesType::PiecesType_Shell, E::PiecesEffect_None, horizontal, 150},
        {"jade rock", PiecesType::PiecesType_JadeRock, E::PiecesEffect_None, horizontal, 150},
        {"plain piece", PiecesType::PiecesType_A, E::PiecesEffect_None, horizontal, 15},
        {"collectable", PiecesType::PiecesType_CollectA, E::PiecesEffect_None, horizontal, 10000},
        {"chameleon", PiecesType::PiecesType_B, E::PiecesEffect_Chameleon, MatchInfoDef(MT::MatchType_Bomb),
         200},
        {"line piece", PiecesType::PiecesType_A, E::PiecesEffect_Horizontal, horizontal, 200},
        {"vertical piece", PiecesType::PiecesType_A, E::PiecesEffect_Vertical, horizontal, 200},
        {"bomb", PiecesType::PiecesType_A, E::PiecesEffect_Bomb, horizontal, 250},
        {"colour bomb", PiecesType::PiecesType_None, E::PiecesEffect_Color, horizontal, 300},
        {"fish", PiecesType::PiecesType_A, E::PiecesEffect_Fish, horizontal, 0},
        {"plain piece of a normal match", PiecesType::PiecesType_A, E::PiecesEffect_None,
         MatchInfoDef(MT::MatchType_Normal), 0},
        {"plain piece of a swap combination", PiecesType::PiecesType_A, E::PiecesEffect_None,
         MatchInfoDef(MT::MatchType_Horizontal, MW::MatchWay_SwapEffect), 0},
        {"plain piece under the cross prop", PiecesType::PiecesType_A, E::PiecesEffect_None,
         MatchInfoDef(MT::MatchType_Horizontal, MW::MatchWay_CrossProp), 10},
        {"plain piece under a colour-bomb pair", PiecesType::PiecesType_A, E::PiecesEffect_None,
         MatchInfoDef(MT::MatchType_ColorWithColor), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_.initData();
        clearGains();
        Pieces* p = effectPiece(3, 7, c.effect, c.type);
        rules_.singlePiecesMatchGetScore(c.hit, *p);
        if (c.expected == 0) {
            EXPECT_TRUE(pool_.scoreRecordList.empty());
            continue;
        }
        EXPECT_EQ(onlyGain().score, c.expected);
        EXPECT_EQ(onlyGain().column, 3);
        EXPECT_EQ(onlyGain().row, 7);
        EXPECT_EQ(onlyGain().order, ScoreOrderEnum::ScoreOrder_Middle);
    }
}

// ---- Swap combinations ----

TEST_F(ScoreControlTest, SwapCombinationsScoreFixedAmounts) {
    struct Case {
        ES swap;
        std::int32_t expected;
    };
    // The amounts do not follow the factor table: LineWithLine and FishWithBomb both have factor
    // 1.0 there, yet score 500 and 1000. The values 13 and -1 are expected to record nothing, as
    // EffectSwap_None does.
    const Case cases[] = {
        {ES::EffectSwap_None, 0},
        {ES::EffectSwap_LineWithLine, 500},
        {ES::EffectSwap_BombWithLine, 1000},
        {ES::EffectSwap_BombWithBomb, 1500},
        {ES::EffectSwap_FishWithLine, 500},
        {ES::EffectSwap_FishWithBomb, 1000},
        {ES::EffectSwap_FishWithFish, 500},
        {ES::EffectSwap_ColorWithNormal, 300},
        {ES::EffectSwap_ColorWithHor, 2000},
        {ES::EffectSwap_ColorWithVer, 2000},
        {ES::EffectSwap_ColorWithBomb, 2500},
        {ES::EffectSwap_ColorWithFish, 2000},
        {ES::EffectSwap_ColorWithColor, 5000},
        {static_cast<ES>(13), 0},
        {static_cast<ES>(-1), 0},
    };
    // The same two colour bombs serve all cases, which shows that the amount comes from the swap
    // argument and not from the effects the pieces carry.
    Pieces* a = effectPiece(2, 2, E::PiecesEffect_Color);
    Pieces* b = effectPiece(3, 2, E::PiecesEffect_Color);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.swap));
        clearGains();
        rules_.swapEffectGetScore(c.swap, a, b);
        if (c.expected == 0) {
            EXPECT_TRUE(pool_.scoreRecordList.empty());
            continue;
        }
        EXPECT_EQ(onlyGain().score, c.expected);
        EXPECT_EQ(pool_.CurrentScore, c.expected);
    }
}

TEST_F(ScoreControlTest, SwapCombinationIsShownAtTheLeftPieceOrTheUpperOfOneColumn) {
    struct Case {
        const char* name;
        CoordinateInt a;  // (-1, -1): no piece A
        CoordinateInt b;  // (-1, -1): no piece B
        CoordinateInt shown;
    };
    // The smaller column wins, and in one column the larger row: (4, 1) with (4, 2) shows at (4,
    // 2) whichever of them is A. With no piece B the gain shows at A. With no piece A it is
    // recorded at (-1, -1), and B's cell is not used in its place.
    const Case cases[] = {
        {"B right of A", {2, 2}, {3, 2}, {2, 2}}, {"B left of A", {3, 2}, {2, 2}, {2, 2}},
        {"B above A", {4, 1}, {4, 2}, {4, 2}},    {"B below A", {4, 2}, {4, 1}, {4, 2}},
        {"no piece B", {5, 5}, {-1, -1}, {5, 5}}, {"no piece A", {-1, -1}, {5, 5}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_.initData();
        clearGains();
        // A negative column stands for a missing piece and turns into a null pointer, which
        // swapEffectGetScore has to accept on either side while still recording the full 5000.
        Pieces* a = c.a.column >= 0 ? effectPiece(c.a.column, c.a.row, E::PiecesEffect_Color) : nullptr;
        Pieces* b = c.b.column >= 0 ? effectPiece(c.b.column, c.b.row, E::PiecesEffect_Color) : nullptr;
        rules_.swapEffectGetScore(ES::EffectSwap_ColorWithColor, a, b);
        EXPECT_EQ(onlyGain().score, 5000);
        EXPECT_EQ(onlyGain().column, c.shown.column);
        EXPECT_EQ(onlyGain().row, c.shown.row);
    }
}

}  // namespace score_control_test
}  // namespace m3
