// Flies and ice boxes riding their pieces, conveyor belts and fly jumps and break-downs: the
// item control on a small board, and the director's once-per-turn rule on a loaded level.
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/elements/ItemControl.h"
#include "engine/items/ItemFly.h"
#include "engine/items/ItemIceBox.h"
#include "engine/items/ItemTransBoard.h"
#include "engine/level/LevelDataLoader.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace fly_conveyor_test {

using PT = PiecesType;
using MT = MatchTypeEnum;
using E = MyElement;
using MDT = MsgDispatchType;

// The item control's messages, with the lists copied (they are the control's own).
class ItemLog : public MsgDispatchDelegate {
public:
    // The message tag picks the static_cast, and nothing checks that cast at run time, so a new
    // case has to name the exact struct posted under its tag.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        switch (msgType) {
            case MDT::Msg_ItemTransBoard: {
                const auto& msg = static_cast<const MsgItemTransBoard&>(msgData);
                // The item list is dereferenced and copied during the call, so a later change to
                // the control's own list cannot alter what was logged.
                belts.push_back({msg.fromTransBoard, msg.toTransBoard, msg.transPieces, *msg.transItemList});
                break;
            }
            case MDT::Msg_ItemFlyJump:
                jumps.push_back(*static_cast<const MsgItemFlyJump&>(msgData).flyJumpList);
                break;
            case MDT::Msg_ItemFlyBreakDown: {
                const auto& msg = static_cast<const MsgItemFlyBreakDown&>(msgData);
                breakDowns.push_back({msg.breakDownFly, msg.newCreateFly});
                break;
            }
            case MDT::Msg_ItemMove: ++moves; break;
            default: break;
        }
    }
    // One entry per belt message. The pointers do not own anything and are mostly compared by
    // address, so they are only useful while the board they came from is still set up.
    struct Belt {
        const ItemTransBoard* from;
        const ItemTransBoard* to;
        const Pieces* pieces;
        std::vector<ItemBase*> items;
    };
    // created is null when the fly lost its level but had no room to place a second one.
    struct BreakDown {
        const ItemFly* fly;
        const ItemFly* created;
    };
    std::vector<Belt> belts;
    // One inner list per message, so the outer size counts jump rounds and the inner order is the
    // order in which the flies jumped.
    std::vector<std::vector<ItemFly*>> jumps;
    std::vector<BreakDown> breakDowns;
    std::int32_t moves = 0;
};

class FlyConveyorTest : public MatchControlFixture {
protected:
    // The constructor body runs after log_ has been built, and the destructor body runs before it
    // is destroyed, so the dispatcher holds the log only while it is alive.
    FlyConveyorTest() { context_.msgDispatch().registMsgReceive(log_); }
    ~FlyConveyorTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    // Places a level 1 belt board on (c, r) that passes its contents to (toColumn, toRow). The
    // target may be the board's own cell or a cell without a board, and the tests below use both.
    ItemTransBoard* board(std::int32_t c, std::int32_t r, std::int32_t toColumn, std::int32_t toRow) {
        return static_cast<ItemTransBoard*>(
            pool_.createElementAtColumnRow(c, r, E::Ele_TransBoard, 1, toColumn, toRow, 0, 0));
    }
    ItemFly* fly(std::int32_t c, std::int32_t r, std::int32_t level = 1) {
        return static_cast<ItemFly*>(element(c, r, E::Ele_Fly, level));
    }
    // Dereferences the lookup without a check, so the coordinates must name a cell that has an
    // item stack.
    MatchItem& stack(std::int32_t c, std::int32_t r) { return *pool_.getItemsAtColumnRow(c, r); }

    ItemControl items_{pool_};
    ItemLog log_;
};

// ---- Riding pieces ----

TEST_F(FlyConveyorTest, FliesAndIceBoxesFollowTheirPiecesAndKeepTheirCellWhenThePieceIsGone) {
    // The strings run from the top row down and row 0 is the bottom one: here "AB" is row 1, so
    // (0, 1) holds A and (0, 0) holds C.
    setBoard({"AB", "CD"});
    ItemFly* f = fly(0, 1);
    auto* box = static_cast<ItemIceBox*>(element(1, 1, E::Ele_IceBox, 1));
    // Both attachments are cleared by hand so that the two assertions below can only pass if
    // setItemsBeforeStart makes the link itself.
    f->AttachPieces = {};
    box->AttachPieces = {};
    items_.setItemsBeforeStart();
    ASSERT_EQ(f->AttachPieces.get(), at(0, 1));
    ASSERT_EQ(box->AttachPieces.get(), at(1, 1));
    // The fly's piece moves down a cell: the fly goes with it, in the cell stacks too.
    Pieces* ridden = at(0, 1);
    // The piece pointer has to be read before this point, because its old cell is emptied before
    // the piece is put down in (0, 0). Only the piece is moved here; the fly must catch up in
    // update.
    pool_.deletePieces(at(0, 0));
    pool_.addPiecesAtColumnRow(nullptr, 0, 1);
    pool_.addPiecesAtColumnRow(ridden, 0, 0);
    // An off-grid position shows that the fly takes over the piece's drawn position and not one
    // computed from its cell.
    ridden->CurrentPos = MatchVec2(3.5f, 7.25f);
    items_.update(0.016f);
    EXPECT_EQ(f->Column, 0);
    EXPECT_EQ(f->Row, 0);
    EXPECT_EQ(stack(0, 0).getTopOrderItem(), f);
    EXPECT_EQ(stack(0, 1).getTopOrderItem(), nullptr);
    EXPECT_FLOAT_EQ(f->CurrentPos.X(), 3.5f);
    // One message per update, not one per rider: two riders are on the board and the count is 1.
    // The second update below raises it to 2 although neither rider changes cell in it.
    EXPECT_EQ(log_.moves, 1);
    // The box's piece leaves the board: the box stays.
    pool_.deletePieces(at(1, 1));
    items_.update(0.016f);
    EXPECT_EQ(box->Column, 1);
    EXPECT_EQ(box->Row, 1);
    EXPECT_EQ(stack(1, 1).getTopOrderItem(), box);
    EXPECT_EQ(log_.moves, 2);
}

// A pass that finds no riders must not switch off later passes: the count stays 0 after the first
// update and reaches 1 once a fly has been added and its piece has moved.
TEST_F(FlyConveyorTest, AFlyPlacedAfterAPassThatFoundNoneFollowsItsPieceOnTheNextPass) {
    setBoard({"AB", "CD"});
    items_.update(0.016f);  // no fly or ice box on the board yet
    EXPECT_EQ(log_.moves, 0);
    ItemFly* f = fly(0, 1);
    items_.setItemsBeforeStart();
    ASSERT_EQ(f->AttachPieces.get(), at(0, 1));
    Pieces* ridden = at(0, 1);
    pool_.deletePieces(at(0, 0));
    pool_.addPiecesAtColumnRow(nullptr, 0, 1);
    pool_.addPiecesAtColumnRow(ridden, 0, 0);
    items_.update(0.016f);
    EXPECT_EQ(f->Row, 0);
    EXPECT_EQ(log_.moves, 1);
}

TEST_F(FlyConveyorTest, AHolderStaysWhereAnotherCoverHoldsItsPiecesNewCell) {
    setBoard({"A", "B"});
    ItemFly* f = fly(0, 1);
    // The vine already covers (0, 0), the cell the piece is about to enter. Piece and fly then
    // part: the piece lies in row 0 while the fly remains in row 1, both in its own fields and in
    // the cell stack.
    ItemBase* vine = element(0, 0, E::Ele_Vine, 1);
    Pieces* ridden = at(0, 1);
    pool_.deletePieces(at(0, 0));
    pool_.addPiecesAtColumnRow(nullptr, 0, 1);
    pool_.addPiecesAtColumnRow(ridden, 0, 0);
    items_.update(0.016f);
    EXPECT_EQ(stack(0, 0).getTopOrderItem(), vine);
    EXPECT_EQ(stack(0, 1).getTopOrderItem(), f);
    EXPECT_EQ(f->Row, 1);
}

TEST_F(FlyConveyorTest, ABoardWithoutFliesOrIceBoxesPostsNoMoves) {
    setBoard({"AB"});
    items_.update(0.016f);
    EXPECT_EQ(log_.moves, 0);
    // The three checks report whether they did anything, so on a board with none of these elements
    // they must return false.
    EXPECT_FALSE(items_.checkTransBoard());
    EXPECT_FALSE(items_.checkFlyJump());
    EXPECT_FALSE(items_.checkFlyBreakDown());
}

// ---- Conveyor belts ----

TEST_F(FlyConveyorTest, ASquareBeltOfFourMovesEverythingOneBoardOnInOneRunWithFourMessages) {
    // (0,0) -> (1,0) -> (1,1) -> (0,1) -> (0,0)
    setBoard({"AB", "CD"});
    ItemTransBoard* first = board(0, 0, 1, 0);
    ItemTransBoard* b = board(1, 0, 1, 1);
    ItemTransBoard* c = board(1, 1, 0, 1);
    ItemTransBoard* d = board(0, 1, 0, 0);
    ItemBase* ice = element(0, 0, E::Ele_Ice, 2);
    ItemFly* f = fly(1, 1);
    // The four pieces are remembered before the run, since afterwards at() already returns the
    // shifted ones.
    const Pieces* onFirst = at(0, 0);
    const Pieces* onB = at(1, 0);
    const Pieces* onC = at(1, 1);
    const Pieces* onD = at(0, 1);

    EXPECT_TRUE(items_.checkTransBoard());
    EXPECT_EQ(at(1, 0), onFirst);
    EXPECT_EQ(at(1, 1), onB);
    EXPECT_EQ(at(0, 1), onC);
    EXPECT_EQ(at(0, 0), onD);
    expectPiecesOnOwnCells();
    EXPECT_EQ(stack(1, 0).getBottomOrderItem(), ice);
    // The ice left (0, 0) and the board feeding that cell brought no bottom item with it, so the
    // slot ends up empty.
    EXPECT_EQ(stack(0, 0).getBottomOrderItem(), nullptr);
    EXPECT_EQ(stack(0, 1).getTopOrderItem(), f);
    EXPECT_EQ(f->Column, 0);
    EXPECT_EQ(f->Row, 1);
    // The boards themselves stay.
    EXPECT_EQ(stack(0, 0).getFixedTypeItem(E::Ele_TransBoard), first);

    // A fatal assertion, because the loop and the checks after it index four entries and would
    // read past the end of a shorter log.
    ASSERT_EQ(log_.belts.size(), 4u);
    // Pairs of from and to in posting order, which goes backwards round the loop: d into first, c
    // into d, b into c, and at last first into b.
    const ItemTransBoard* expected[][2] = {{d, first}, {c, d}, {b, c}, {first, b}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log_.belts[i].from, expected[i][0]);
        EXPECT_EQ(log_.belts[i].to, expected[i][1]);
    }
    EXPECT_EQ(log_.belts[3].pieces, onFirst);  // the last message carries the first board's contents
    EXPECT_EQ(log_.belts[3].items, std::vector<ItemBase*>{ice});
    // The per-run mark must be back to false on all four boards when the check returns.
    for (const ItemTransBoard* each : {first, b, c, d}) {
        EXPECT_FALSE(each->HadTransOver);
    }
}

TEST_F(FlyConveyorTest, AnOpenChainRunsFromItsTailToItsHeadWhateverBoardComesFirst) {
    // (0,0) -> (1,0) -> (2,0) -> (3,0), where no board lies; the chain's head is (0,0).
    struct Case {
        const char* name;
        std::vector<std::int32_t> order;  // the columns in registry order
    };
    const Case cases[] = {{"head first", {0, 1, 2}}, {"tail first", {2, 1, 0}}, {"middle first", {1, 0, 2}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setBoard({"ABCD"});
        log_.belts.clear();
        // Creation order is the registry order, the one thing that differs between the cases; the
        // belt itself and the expected result stay the same.
        for (const std::int32_t column : k.order) {
            board(column, 0, column + 1, 0);
        }
        const Pieces* p0 = at(0, 0);
        const Pieces* p1 = at(1, 0);
        const Pieces* p2 = at(2, 0);
        const Pieces* p3 = at(3, 0);
        EXPECT_TRUE(items_.checkTransBoard());
        EXPECT_EQ(at(1, 0), p0);
        EXPECT_EQ(at(2, 0), p1);
        // The piece on (2, 0) does not go on to (3, 0), although its board aims there, because no
        // board lies on that cell. The run closes the chain instead, so three boards give three
        // messages, the wrap-around included.
        EXPECT_EQ(at(0, 0), p2);  // the tail's piece comes round to the head
        EXPECT_EQ(at(3, 0), p3);  // off the chain: untouched
        EXPECT_EQ(log_.belts.size(), 3u);
    }
}

TEST_F(FlyConveyorTest, DegenerateBeltsEndWithoutLoopingOrLosingPieces) {
    setBoard({"ABC"});
    // A board aiming at itself, and two boards aiming at one cell.
    board(0, 0, 0, 0);
    board(1, 0, 2, 0);
    // This board aims at itself and is also the target of (1, 0), so (2, 0) is claimed twice.
    // Which piece ends up where is left open for these two; only the total of three and the
    // pieces' own coordinates are checked.
    board(2, 0, 2, 0);
    const Pieces* p0 = at(0, 0);
    EXPECT_TRUE(items_.checkTransBoard());
    EXPECT_EQ(at(0, 0), p0);
    std::int32_t pieces = 0;
    for (std::int32_t c = 0; c < 3; ++c) {
        pieces += at(c, 0) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(pieces, 3);
    expectPiecesOnOwnCells();
}

TEST_F(FlyConveyorTest, TheLoaderWarnsAboutAnOpenBeltAndStillLoadsIt) {
    std::vector<std::string> warnings;
    // The sink captures a local vector by reference while the context outlives the test body. It
    // is therefore reset right after loading, before an assertion can leave the function early.
    context_.setWarningSink([&](std::string_view text) { warnings.emplace_back(text); });
    LevelDataLoader loader(pool_);
    // The first element list is row 0. Its boards run (0, 0) to (1, 0) to (2, 0), and the last one
    // aims at (0, 1), where no board lies, so the warning has to name (2, 0).
    const Result<> loaded = loader.loadLevelFromDataString(R"({
      "eVersion": 4, "column": 3, "row": 2, "colorEnable": [1, 1, 1, 0, 0, 0, 0],
      "element": [[[30,1,1,0],[30,1,2,0],[30,1,0,1]], [[1,1],[1,1],[1,1]]],
      "mission": [1, 10], "missionLimit": [0, 10, 100, 200, 300]
    })");
    context_.setWarningSink({});
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("(2, 0)"), std::string::npos) << warnings[0];
}

// ---- Flies ----

TEST_F(FlyConveyorTest, FliesJumpHigherRowFirstThenLowerColumnAndTakeWhatIsLeft) {
    // Two flies share the one free neighbour (1, 1): the fly on the higher row takes it.
    setBoard({"...", "BA.", "#AA"});
    // The lower fly is created first on purpose: the registry starts as low, left, so only a real
    // sort can give left the first jump. For left, (1, 1) is the sole choice, as its other
    // neighbours hold no piece.
    ItemFly* low = fly(1, 0);
    ItemFly* left = fly(0, 1);
    EXPECT_TRUE(items_.checkFlyJump());
    EXPECT_EQ(left->Column, 1);
    EXPECT_EQ(left->Row, 1);
    EXPECT_EQ(left->AttachPieces.get(), at(1, 1));
    EXPECT_EQ(stack(1, 1).getTopOrderItem(), left);
    EXPECT_EQ(stack(0, 1).getTopOrderItem(), nullptr);
    // The lower fly is left with (2, 0).
    EXPECT_EQ(low->Column, 2);
    EXPECT_EQ(low->Row, 0);
    ASSERT_EQ(log_.jumps.size(), 1u);
    EXPECT_EQ(log_.jumps[0], (std::vector<ItemFly*>{left, low}));
    // The registry itself is left in jump order.
    EXPECT_EQ(pool_.getElementList(E::Ele_Fly)->front().get(), left);
}

TEST_F(FlyConveyorTest, AFlyDrawsItsJumpAmongTheFreeNeighboursTopBottomLeftRight) {
    for (std::uint64_t seed : {2u, 9u, 31u, 4096u}) {
        SCOPED_TRACE(seed);
        setBoard({".A.", "AAA", ".A."});
        log_.jumps.clear();
        ItemFly* f = fly(1, 1);
        // Left is a hole-free tile without a piece: not free. Candidates: top, bottom, right.
        pool_.deletePieces(at(0, 1));
        pool_.setChessBoardSeed(seed);
        const CoordinateInt free[] = {{1, 2}, {1, 0}, {2, 1}};
        // The expected cell comes from the same draw the control will make. Seeding again
        // afterwards rewinds the generator, so this holds only while the jump takes one draw over
        // the three candidates, in this order, before any other. A draw of 1 means (1, 0).
        const CoordinateInt expected = free[pool_.RandomInt(0, 2)];
        pool_.setChessBoardSeed(seed);
        EXPECT_TRUE(items_.checkFlyJump());
        EXPECT_EQ(f->Column, expected.column);
        EXPECT_EQ(f->Row, expected.row);
    }
}

// A hit only sets the mark, whatever its damage; the level drops later in checkFlyBreakDown, and
// by one. Traced here: level 3 stays 3 through both hits, then becomes 2 beside a new level 1 fly.
TEST_F(FlyConveyorTest, AHitAtLevelTwoOrMoreMarksTheFlyAndItBreaksDownAtTheSettlePoint) {
    setBoard({"AAA", "AAA"});
    ItemFly* big = fly(1, 1, 3);
    control_.itemIntoMatchStart(*big, MatchInfoDef(MT::MatchType_StepToEffect));  // 999 damage
    EXPECT_TRUE(big->NeedBreakDown);
    EXPECT_EQ(big->ItemLevel(), 3);
    control_.itemIntoMatchStart(*big, MatchInfoDef(MT::MatchType_Bomb));
    EXPECT_EQ(big->ItemLevel(), 3);  // refused while marked
    // A marked fly does not jump.
    EXPECT_FALSE(items_.checkFlyJump());
    EXPECT_TRUE(items_.checkFlyBreakDown());
    EXPECT_EQ(big->ItemLevel(), 2);
    EXPECT_FALSE(big->NeedBreakDown);
    ASSERT_EQ(log_.breakDowns.size(), 1u);
    const ItemFly* created = log_.breakDowns[0].created;
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->ItemLevel(), 1);
    // Only adjacency to the parent's cell is required, so the test does not depend on which
    // neighbour was chosen.
    EXPECT_TRUE(MatchDataPool::checkTwoPosAdjacent(CoordinateInt(created->Column, created->Row),
                                                   CoordinateInt(1, 1)));
    EXPECT_EQ(static_cast<const ItemFly*>(created)->AttachPieces.get(), at(created->Column, created->Row));
    EXPECT_EQ(pool_.getElementCount(E::Ele_Fly), 2);
    // The mark was cleared by the first call and the new fly carries none, so a second call finds
    // nothing to do.
    EXPECT_FALSE(items_.checkFlyBreakDown());
}

TEST_F(FlyConveyorTest, AFlyWithoutRoomStillLosesItsLevelWhenItBreaksDown) {
    setBoard({"A"});
    ItemFly* f = fly(0, 0, 2);
    // The mark is set directly to skip the hit. On a board of one cell there is no neighbour, yet
    // the check still returns true and posts its message with a null new fly, which receivers have
    // to expect.
    f->NeedBreakDown = true;
    EXPECT_TRUE(items_.checkFlyBreakDown());
    EXPECT_EQ(f->ItemLevel(), 1);
    ASSERT_EQ(log_.breakDowns.size(), 1u);
    EXPECT_EQ(log_.breakDowns[0].created, nullptr);
}

// ---- The director: once per turn, only after a step ----

class FlyConveyorDirectorTest : public testing::Test {
protected:
    FlyConveyorDirectorTest() { context_.msgDispatch().registMsgReceive(log_); }
    ~FlyConveyorDirectorTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    GameDirector& director() { return GameDirector::getInstance(); }
    // Ticks at least one frame before looking at the state. The cap of 3000 frames, 150 seconds of
    // game time at 0.05 each, turns a director that never settles into a failed assertion instead
    // of a hang.
    bool tickUntilWait() {
        for (int frame = 0; frame < 3000; ++frame) {
            director().matchGameLoop(0.05f);
            if (director().MatchState() == GameState::GameState_WaitSwap) {
                return true;
            }
        }
        return false;
    }

    EngineContext context_;
    // Declared after context_ because it is built from it; members are destroyed in reverse, so
    // the scope ends before its context does.
    EngineContext::Scope scope_{context_};
    ItemLog log_;
};

TEST_F(FlyConveyorDirectorTest, NoBeltRunsAndNoFlyJumpsOnATurnWithoutAStep) {
    // A belt of four boards in the bottom-left square and a fly above it.
    const Result<> loaded = director().loadLevelData(R"({
      "eVersion": 4, "column": 5, "row": 5, "colorEnable": [1, 1, 1, 1, 1, 0, 0],
      "element": [
        [[30,1,1,0],[30,1,1,1],[],[],[]],
        [[30,1,0,0],[30,1,0,1],[],[],[]],
        [[],[],[],[24,1],[]],
        [[],[],[],[],[]],
        [[1,1],[1,1],[1,1],[1,1],[1,1]]
      ],
      "mission": [1, 500], "missionLimit": [0, 30, 100000, 200000, 300000]
    })");
    ASSERT_TRUE(loaded) << loaded.error();
    director().gameStart();
    // The board has to settle before the first turn, and the logs are cleared at the start of each
    // turn, so anything posted during start-up is not counted.
    ASSERT_TRUE(tickUntilWait());
    struct Turn {
        bool forced;
        std::size_t belts;
        std::size_t jumps;
    };
    // The turn with a step sits between two forced ones: the first shows that a forced turn
    // triggers nothing, the last that the step before it leaves nothing over. Four belt messages
    // are a single run of the four-board belt; a second run in the same turn would give eight.
    for (const Turn turn : {Turn{true, 0, 0}, Turn{false, 4, 1}, Turn{true, 0, 0}}) {
        SCOPED_TRACE(turn.forced ? "forced" : "a step");
        log_.belts.clear();
        log_.jumps.clear();
        director().operatePiecesStrikeMatch(turn.forced);
        ASSERT_TRUE(tickUntilWait());
        EXPECT_EQ(log_.belts.size(), turn.belts);
        EXPECT_EQ(log_.jumps.size(), turn.jumps);
    }
}

}  // namespace fly_conveyor_test
}  // namespace m3
