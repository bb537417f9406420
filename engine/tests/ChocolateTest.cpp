// Chocolate spreads, the machine feeds it, white chocolate grows and spreads: each only after a
// consumed turn that left that kind untouched.
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineMessages.h"
#include "engine/elements/ChocolateControl.h"
#include "engine/items/ItemChocolate.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemWhiteChoc.h"
#include "engine/tests/ElementDirectorTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace chocolate_test {

using MT = MsgDispatchType;
using PE = PiecesEffectType;
// One board row of nine cells without an element. In the rows handed to level(), the index in the
// vector is the board row, counted from the bottom, and the position inside the string is the
// column.
const std::string kEmpty = "[[],[],[],[],[],[],[],[],[]]";

// Drives the chocolate control by hand and records what it posts. The two vectors survive a load,
// so a test that loads again or plays a second turn has to clear them before counting.
class ChocolateTest : public ElementDirectorFixture {
public:
    // The cell and the kind are copied while the message is read; the source stays a pointer
    // because the tests compare it by identity with an item on the board.
    struct Spread {
        ItemBase* source;
        CoordinateInt cell;
        MyElement kind;
    };
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        ElementDirectorFixture::receiveMsg(msgType, msgData);
        if (msgType == MT::Msg_ChocolateSpread) {
            const auto& msg = static_cast<const MsgChocolateSpread&>(msgData);
            // This check has to run inside the handler: the message goes out before the piece is
            // removed, and once the step is over the same cell holds no piece.
            EXPECT_EQ(pool().getPiecesWithPos(msg.newChocolate->Column, msg.newChocolate->Row),
                      msg.beCoveredPieces)
                << "the swallowed piece is still in place while the message is read";
            spreads.push_back({msg.sourceItem,
                               {msg.newChocolate->Column, msg.newChocolate->Row},
                               msg.newChocolate->ElementType()});
        } else if (msgType == MT::Msg_ChocolateGrow) {
            grown.push_back(static_cast<const MsgChocolateGrow&>(msgData).itemChocolate);
        }
    }
    ChocolateControl& control() { return *director().getChocolateControl(); }
    // Replaces the cell's piece.
    Pieces* setPiece(std::int32_t column, std::int32_t row, PE effect = PE::PiecesEffect_None,
                     PiecesType type = PiecesType::PiecesType_A) {
        // The old piece goes first, so that the cell is free for the new one.
        pool().deletePieces(pool().getPiecesWithPos(column, row));
        return pool().createPiecesAtColumnRow(column, row, type, effect, 0);
    }
    // One consumed move and the end-of-turn step; whether the control started something.
    bool turn() {
        // The order matters: afterHandleComplete() acts on a move that has already been reported,
        // and without one it returns false and starts nothing.
        control().happenConsumeStep();
        return control().afterHandleComplete();
    }
    // Frames until the control is at rest; the frames used, -1 past the limit.
    int untilRest() {
        // The update comes before the check, so the frame that brings the control to rest is
        // counted and a successful result is at least 1. The limit of 100 frames is 5 s of game
        // time.
        for (int frame = 1; frame <= 100; ++frame) {
            control().update(0.05f);
            if (control().handleComplete()) return frame;
        }
        return -1;
    }

    std::vector<Spread> spreads;
    std::vector<ItemBase*> grown;
};

// A level-2 chocolate at (4, 4), a level-1 white chocolate at (0, 8).
const std::vector<std::string> kBoth = {kEmpty,
                                        kEmpty,
                                        kEmpty,
                                        kEmpty,
                                        "[[],[],[],[],[22,2],[],[],[],[]]",
                                        kEmpty,
                                        kEmpty,
                                        kEmpty,
                                        "[[31,1],[],[],[],[],[],[],[],[]]"};

// Black and white chocolate are judged separately: a hit on one kind holds back that kind and
// leaves the other free to act in the same turn.
TEST_F(ChocolateTest, SpreadFollowsOnlyAConsumedTurnThatLeftTheKindUntouched) {
    struct Case {
        const char* name;
        bool consumeStep;
        bool hitBlack, createBlack, hitWhite;
        bool black, white;  // spread / growth expected
    };
    const Case cases[] = {
        {"no move consumed", false, false, false, false, false, false},
        {"untouched", true, false, false, false, true, true},
        {"a chocolate was hit", true, true, false, false, false, true},
        {"a chocolate was created", true, false, true, false, false, true},
        {"only white chocolate was hit", true, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(level(kBoth, "11, 2"));
        spreads.clear();
        grown.clear();
        ItemBase* black = itemAt(4, 4, MyElement::Ele_Chocolate);
        if (c.hitBlack) hit(black);
        // The counter is raised directly and no chocolate is placed, so the case shows that the
        // count by itself holds back the black spread.
        if (c.createBlack) pool().CreateChocolateNum = 1;
        if (c.hitWhite) {
            pool().missionTargetList[MissionTypeEnum::Mission_Chocolate] = 5;  // not met by the hit
            hit(itemAt(0, 8, MyElement::Ele_WhiteChoc));
        }
        if (c.consumeStep) control().happenConsumeStep();
        EXPECT_EQ(control().afterHandleComplete(), c.black || c.white);
        // White adds to both lists because it grows and spreads in the same step. The untouched
        // case gives 2 spreads and 1 growth, a hit on black gives 1 and 1, and a hit on white
        // gives 1 and 0.
        EXPECT_EQ(spreads.size(), (c.black ? 1u : 0u) + (c.white ? 1u : 0u));
        EXPECT_EQ(grown.size(), c.white ? 1u : 0u);
        // The first call uses up the consumed move, so calling again without a new one must not
        // spread twice.
        EXPECT_FALSE(control().afterHandleComplete()) << "the next end-of-turn step finds no move";
        if (c.black) {
            // Black is posted before white, so the front entry is the black spread even in the
            // untouched case, where both are recorded.
            const Spread& s = spreads.front();
            EXPECT_EQ(s.source, black);
            EXPECT_EQ(s.kind, MyElement::Ele_Chocolate);
            // The distance is counted along columns and rows: (4, 5) gives 0 + 1 = 1 and passes,
            // while the diagonal (5, 5) gives 2 and fails.
            EXPECT_EQ(std::abs(s.cell.column - 4) + std::abs(s.cell.row - 4), 1);
            auto* made =
                static_cast<ItemChocolate*>(itemAt(s.cell.column, s.cell.row, MyElement::Ele_Chocolate));
            ASSERT_NE(made, nullptr);
            // The new chocolate starts at level 1 although its source was loaded at level 2; the
            // level is not inherited.
            EXPECT_EQ(made->ItemLevel(), 1);
            EXPECT_EQ(pool().getPiecesWithPos(s.cell.column, s.cell.row), nullptr)
                << "the piece was swallowed";
            // While it grows, the new chocolate is locked against matches and keeps the control
            // from reporting completion. All three conditions must end together at rest.
            EXPECT_TRUE(made->IsGrowing);
            EXPECT_TRUE(made->isBeMatchLocked());
            EXPECT_FALSE(control().handleComplete());
            // Seven frames reach 0.35 s, just short of 0.36 s; the eighth passes it at 0.40 s.
            EXPECT_EQ(untilRest(), 8) << "0.36 s of spread time in 0.05 s frames";
            EXPECT_FALSE(made->IsGrowing);
            EXPECT_FALSE(made->isBeMatchLocked());
        }
        // After a black spread the control is already at rest and the left side decides. With a
        // white spread alone, untilRest() runs the frames that are still due.
        EXPECT_TRUE(control().handleComplete() || untilRest() > 0);
    }
}

// A second move arriving while the first is still pending must not lose the spread that the first
// one earned. The next update performs it, without a call to afterHandleComplete().
TEST_F(ChocolateTest, SecondMoveBeforeTheEndOfTurnSpreadsInTheNextUpdate) {
    load(level(kBoth, "11, 2"));
    control().happenConsumeStep();
    control().happenConsumeStep();
    EXPECT_FALSE(control().handleComplete()) << "the spreads are due";
    EXPECT_TRUE(spreads.empty());
    control().update(0.05f);
    // One black and one white spread: the two moves together give one round, not two.
    EXPECT_EQ(spreads.size(), 2u);
    EXPECT_EQ(grown.size(), 1u);
}

// The chocolate sits in the corner (0, 0): its neighbours are (0, 1) above and (1, 0) right.
TEST_F(ChocolateTest, PlainPiecesAreSwallowedBeforeSpecialOnesAndBlockedCellsNever) {
    struct Case {
        const char* name;
        std::function<void(ChocolateTest&)> above;  // what (0, 1) becomes; (1, 0) holds a line piece
        bool aboveTaken;
    };
    const Case cases[] = {
        {"a plain piece", [](ChocolateTest&) {}, true},
        {"a dice", [](ChocolateTest& t) { t.setPiece(0, 1, PE::PiecesEffect_Dice); }, false},
        {"a falling piece",
         [](ChocolateTest& t) { t.pool().getPiecesWithPos(0, 1)->DropState = DropState::DropState_Dropping; },
         false},
        {"a piece under ice brick",
         [](ChocolateTest& t) {
             t.pool().createElementAtColumnRow(0, 1, MyElement::Ele_IceBrick, 1, 0, 0, 0, 0);
         },
         false},
        {"a cell under a curtain",
         [](ChocolateTest& t) {
             // The temporary unique_ptr passes ownership into the call, so the returned pointer is
             // merely borrowed. The curtain is recorded in a separate step.
             auto* curtain =
                 t.pool().addNewItemAtColumnRow(std::make_unique<ItemCurtain>(t.pool().uuidCreator(), 0, 1, 1,
                                                                              1, PiecesType::PiecesType_A, 3),
                                                0, 1);
             t.pool().recordElement(*curtain);
         },
         false},
    };
    for (const Case& c : cases) {
        // Repeating each case with four seeds shows that the preference is a rule and not a lucky
        // draw.
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            pool().setChessBoardSeed(seed);
            load(level({"[[22,1],[],[],[],[],[],[],[],[]]"}, "11, 2"));
            spreads.clear();
            // Both neighbours get known pieces before the case changes (0, 1), because the falling
            // case writes to the piece standing there.
            setPiece(0, 1);
            setPiece(1, 0, PE::PiecesEffect_Horizontal);
            c.above(*this);
            ASSERT_TRUE(turn());
            ASSERT_EQ(spreads.size(), 1u);
            // The line piece at (1, 0) can be covered but ranks behind a plain piece, so it is
            // taken exactly when (0, 1) is ruled out.
            EXPECT_EQ(spreads[0].cell, c.aboveTaken ? CoordinateInt(0, 1) : CoordinateInt(1, 0));
        }
    }
}

// Dice on both neighbours of the corner leave nothing to cover. The consumed move must then not
// hold up the turn, so the control is at rest without a single update.
TEST_F(ChocolateTest, NoCoverableNeighbourMeansNoSpreadAndNoWait) {
    load(level({"[[22,1],[],[],[],[],[],[],[],[]]"}, "11, 2"));
    setPiece(0, 1, PE::PiecesEffect_Dice);
    setPiece(1, 0, PE::PiecesEffect_Dice);
    EXPECT_FALSE(turn());
    EXPECT_TRUE(spreads.empty());
    EXPECT_TRUE(control().handleComplete());
}

// The machine at (0, 0) with no chocolate on the board; then two chocolates beside (0, 0)'s
// corner, where only that corner can be taken.
TEST_F(ChocolateTest, MachineFeedsTheSpreadAndTheSourceIsTheFirstNeighbourInTopBottomLeftRightOrder) {
    load(level({"[[26,1],[],[],[],[],[],[],[],[]]"}, "11, 2"));
    ItemBase* machine = itemAt(0, 0, MyElement::Ele_ChocMachine);
    ASSERT_TRUE(turn());
    ASSERT_EQ(spreads.size(), 1u);
    EXPECT_EQ(spreads[0].source, machine);
    EXPECT_EQ(spreads[0].kind, MyElement::Ele_Chocolate);

    // The chocolates stand at (1, 0) and (0, 1), and both touch the corner (0, 0).
    load(level({"[[],[22,1],[],[],[],[],[],[],[]]", "[[22,1],[],[],[],[],[],[],[],[]]"}, "11, 2"));
    spreads.clear();
    setPiece(0, 0);
    // The dice close the other neighbours: (0, 2) and (1, 1) for the upper chocolate, (1, 1) and
    // (2, 0) for the right one. The corner is left as the one possible target.
    setPiece(0, 2, PE::PiecesEffect_Dice);
    setPiece(1, 1, PE::PiecesEffect_Dice);
    setPiece(2, 0, PE::PiecesEffect_Dice);
    ASSERT_TRUE(turn());
    ASSERT_EQ(spreads.size(), 1u);
    EXPECT_EQ(spreads[0].cell, CoordinateInt(0, 0));
    EXPECT_EQ(spreads[0].source, itemAt(0, 1, MyElement::Ele_Chocolate)) << "top comes before right";
}

// Growth runs before the spread within a step. The level-1 chocolate reaches level 2 first and can
// then act as the source, which the reverse order would not allow.
TEST_F(ChocolateTest, WhiteChocolateGrowsAndSpreadsFromItselfInOneStep) {
    load(level({kEmpty, kEmpty, kEmpty, kEmpty, "[[],[],[],[],[31,1],[],[],[],[]]"}, "11, 2"));
    auto* white = static_cast<ItemWhiteChoc*>(itemAt(4, 4, MyElement::Ele_WhiteChoc));
    ASSERT_NE(white, nullptr);
    ASSERT_TRUE(turn());
    EXPECT_EQ(grown, std::vector<ItemBase*>{white});
    EXPECT_EQ(white->ItemLevel(), 2);
    EXPECT_TRUE(white->IsGrowing);
    ASSERT_EQ(spreads.size(), 1u);
    EXPECT_EQ(spreads[0].source, white) << "a chocolate that has just grown is already a source";
    EXPECT_EQ(spreads[0].kind, MyElement::Ele_WhiteChoc);
    EXPECT_EQ(itemAt(spreads[0].cell.column, spreads[0].cell.row, MyElement::Ele_WhiteChoc)->ItemLevel(), 1);
    // The growing flag and the match lock are released when the control comes to rest, so the
    // frames have to run before both are checked.
    EXPECT_GT(untilRest(), 0);
    EXPECT_FALSE(white->IsGrowing);
    EXPECT_FALSE(white->isBeMatchLocked());

    // Next turn: the new level-1 one grows (the only candidate), both level-2 ones are sources.
    spreads.clear();
    grown.clear();
    ASSERT_TRUE(turn());
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_NE(grown[0], white);
    // Two possible sources still give a single spread, since a kind spreads once per turn.
    EXPECT_EQ(spreads.size(), 1u);
}

TEST_F(ChocolateTest, EverySpreadRaisesTheClearAllTargetByOne) {
    load(level({"[[],[],[],[],[22,1],[],[],[],[31,2]]"}, "11, 999"));
    ASSERT_TRUE(pool().NeedRemoveAllChocolate);
    // Copied as a number because the spread changes the entry in the list. The target counts
    // chocolates and not their levels: one at level 1 and one at level 2 give 2, and two spreads
    // raise it to 4.
    const std::int32_t before = pool().missionTargetList[MissionTypeEnum::Mission_Chocolate];
    EXPECT_EQ(before, 2);
    ASSERT_TRUE(turn());
    EXPECT_EQ(spreads.size(), 2u) << "one black, one white";
    EXPECT_EQ(pool().missionTargetList[MissionTypeEnum::Mission_Chocolate], before + 2);
}

}  // namespace chocolate_test
}  // namespace m3
