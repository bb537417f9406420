// Profit items: extra steps and double fish take effect at once or at a later swap wait; special
// pieces are placed only while the board waits for a swap and otherwise wait for the next one.
#include "engine/level/ProfitItemControl.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace profit_item_test {

using P = ProfitItemEnum;
using E = PiecesEffectType;

class ProfitItemTest : public ElementLevelFixture {
protected:
    void receiveMsg(MsgDispatchType kind, const MsgBase& msg) override {
        ElementLevelFixture::receiveMsg(kind, msg);
        if (kind == MT::Msg_ProfitItemTakeEffect) {
            const auto& m = static_cast<const MsgProfitItemTakeEffect&>(msg);
            effects_.push_back({m.doubleFishEnable, m.addStepNum});
        } else if (kind == MT::Msg_RandomChangeToEffectPieces) {
            placed_.clear();
            for (const Pieces* p : *static_cast<const MsgRandomChangeToEffectPieces&>(msg).effectPiecesList) {
                ++placed_[p->getEffectType()];
            }
            ++placements_;
        }
    }

    static ElementLevel plainLevel() {
        ElementLevel level;
        level.rows.assign(9, ".........");
        level.spawners = true;
        return level;
    }
    ProfitItemControl& profit() { return *director().getProfitItemControl(); }

    struct Effect {
        bool doubleFish;
        std::int32_t steps;
        bool operator==(const Effect&) const = default;
    };
    std::vector<Effect> effects_;
    std::map<E, std::int32_t> placed_;
    std::int32_t placements_ = 0;
};

TEST_F(ProfitItemTest, StepsAndDoubleFishTakeEffectAtOnceWithOneReport) {
    struct Case {
        const char* name;
        ProfitItemList items;
        std::int32_t steps;
        bool doubleFish;
        bool reported;
    };
    const Case cases[] = {
        {"three steps twice", {{P::ProfitItem_AddStep3, 2}}, 6, false, true},
        {"one and five times two",
         {{P::ProfitItem_AddStep1, 1}, {P::ProfitItem_AddStep5, 2}},
         11,
         false,
         true},
        {"double fish", {{P::ProfitItem_DoubleFish, 0}}, 0, true, true},
        {"nothing", {{P::ProfitItem_None, 5}}, 0, false, false},
        {"negative steps", {{P::ProfitItem_AddStep2, -3}}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(plainLevel());
        effects_.clear();
        const std::int32_t before = pool().RemainStep;
        profit().addProfitItem(c.items, true, false);
        EXPECT_EQ(pool().RemainStep - before, c.steps);
        EXPECT_EQ(pool().DoubleAmountFish, c.doubleFish);
        if (c.reported) {
            EXPECT_EQ(effects_, (std::vector<Effect>{{c.doubleFish, c.steps}}));
        } else {
            EXPECT_TRUE(effects_.empty());
        }
        director().exitGame();
    }
}

TEST_F(ProfitItemTest, BombsAndLinesArePlacedWhileTheBoardWaitsForASwap) {
    start(plainLevel());
    profit().addProfitItem({{P::ProfitItem_BombAndLine, 2}}, true, false);
    ASSERT_EQ(placements_, 1);
    EXPECT_EQ(placed_[E::PiecesEffect_Bomb], 2);
    // Two line pieces, both of the one orientation drawn for the entry.
    EXPECT_EQ(placed_[E::PiecesEffect_Horizontal] + placed_[E::PiecesEffect_Vertical], 2);
    EXPECT_TRUE(placed_[E::PiecesEffect_Horizontal] == 0 || placed_[E::PiecesEffect_Vertical] == 0);
    EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
    EXPECT_TRUE(profit().getNeedChangeToEffectPiecesList().empty());
}

TEST_F(ProfitItemTest, EffectPiecesGrantedOutsideTheSwapWaitWaitForIt) {
    load(plainLevel());
    const std::int32_t before = pool().RemainStep;
    profit().addProfitItem({{P::ProfitItem_AddStep2, 1}, {P::ProfitItem_Color, 1}}, true, false);
    EXPECT_EQ(pool().RemainStep - before, 2);  // at once
    EXPECT_EQ(placements_, 0);
    ASSERT_EQ(profit().getNeedChangeToEffectPiecesList().size(), 1u);

    director().gameStart();
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    EXPECT_EQ(placements_, 1);
    EXPECT_EQ(placed_[E::PiecesEffect_Color], 1);
    EXPECT_TRUE(profit().getNeedChangeToEffectPiecesList().empty());
}

// A line entry draws its orientation whatever its count, so an empty entry places nothing but
// leaves the later draws of the board stream where they were.
TEST_F(ProfitItemTest, ALineEntryWithoutACountStillDrawsItsOrientation) {
    const ProfitItemList lists[] = {{{P::ProfitItem_Line, 0}}, {{P::ProfitItem_BombAndLine, -2}}};
    for (const ProfitItemList& list : lists) {
        load(plainLevel());
        pool().setChessBoardSeed(7);
        pool().Random();
        const std::int32_t second = pool().Random();
        pool().setChessBoardSeed(7);
        bool doubleFish = true;
        std::int32_t steps = 1;
        profit().parseProfitItem(list, doubleFish, steps);
        EXPECT_TRUE(profit().getNeedChangeToEffectPiecesList().empty());
        EXPECT_EQ(pool().Random(), second);
        director().exitGame();
    }
}

// A batch kept for later applies at the next swap wait, or at the one after when it asked to
// wait a round.
TEST_F(ProfitItemTest, AWaitingBatchAppliesAtTheSwapWaitItsRoundNames) {
    start(plainLevel());
    profit().addProfitItem({{P::ProfitItem_AddStep1, 1}}, false, false);
    profit().addProfitItem({{P::ProfitItem_AddStep2, 1}}, false, true);
    const std::int32_t before = pool().RemainStep;
    EXPECT_TRUE(effects_.empty());

    playTurn(false);
    EXPECT_EQ(pool().RemainStep - before, 1);
    EXPECT_EQ(profit().getWaitPutInProfitItemList().size(), 1u);
    playTurn(false);
    EXPECT_EQ(pool().RemainStep - before, 3);
    EXPECT_TRUE(profit().getWaitPutInProfitItemList().empty());
    EXPECT_EQ(effects_, (std::vector<Effect>{{false, 1}, {false, 2}}));
}

}  // namespace profit_item_test
}  // namespace m3
