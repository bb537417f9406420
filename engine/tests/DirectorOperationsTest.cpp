/*
 * Drives the game director through props, boosters, swap queries, continues after a loss and level
 * previews, and checks what each call returns, posts and leaves on the board. The fixture owns an
 * engine context, registers itself as a message receiver and logs the messages it gets. A typical
 * test builds a JSON level, ticks the director to its first swap wait, clears the log, makes a
 * call and compares the log, the match state and the data pool with what is expected. Time moves
 * on through matchGameLoop, so waits and cascades play out in simulated frames. Some tests write
 * straight into the pool or the config to reach a situation quickly.
 */
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/hints/AutoPlayAiControl.h"
#include "engine/hints/SwapTipsControl.h"
#include "engine/match/EliminatePropUseControl.h"
#include "engine/match/FishControl.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace m3 {
namespace director_operations_test {

// One tick at 60 frames a second, in seconds; every loop that waits for a state steps by this
// amount.
constexpr float kFrame = 1.0f / 60.0f;
using GS = GameState;
using MT = MsgDispatchType;
using E = MyElement;
using PE = PiecesEffectType;

// A neighbouring row that does not overflow.
int above(int row) {
    // INT_MAX steps down to INT_MAX - 1, because adding one to it would be undefined behaviour in
    // the test itself, before the director is even called.
    return row < INT_MAX ? row + 1 : row - 1;
}
// The mirror case: INT_MIN gives INT_MIN + 1, and an ordinary row such as 9 gives 8, which is on
// the board.
int below(int row) {
    return row > INT_MIN ? row - 1 : row + 1;
}

// Nine empty cell entries, one per column; a level row that needs something special replaces the
// whole string.
constexpr const char* kEmptyRow = "[[],[],[],[],[],[],[],[],[]]";

// A 9 by 9 level (row 0 first; rows not given are plain; spawners on the top row) of four
// colours with a colour-A target of 500 and the given step limit (or time limit in seconds).
std::string level(const std::vector<std::string>& rows = {}, std::int32_t steps = 20,
                  const std::string& timeLimit = "0", const std::string& mission = "1, 500") {
    // The mission text is pasted unchanged into a JSON array of type and count pairs, so "1, 500"
    // asks for 500 of colour A. A level with more targets just lists more pairs.
    std::string text;
    for (std::size_t i = 0; i < 9; ++i) {
        if (i > 0) text += ",";
        // Row 8 is written as spawners whatever the caller passes, so a ninth entry in rows would
        // be ignored.
        if (i == 8) {
            text += "[[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]";
        } else {
            // A caller may give fewer rows than the board has; with two given, rows 2 to 7 fall
            // back to the plain row.
            text += i < rows.size() ? rows[i] : kEmptyRow;
        }
    }
    // missionLimit holds the time limit, then the steps, then three scores. The first score, 1000,
    // is the one-star mark that the star test below relies on.
    return R"({"eVersion": 4, "column": 9, "row": 9, "colorEnable": [1, 1, 1, 1, 0, 0, 0], "element": [)" +
           text + R"(], "mission": [)" + mission + R"(], "missionLimit": [)" + timeLimit + ", " +
           std::to_string(steps) + R"(, 1000, 3000, 6000]})";
}

// Fixture and message receiver in one: the director posts through the context's dispatcher,
// receiveMsg records, and the tests compare the record. It drives a level only through
// matchGameLoop, so nothing happens between two calls unless a test ticks.
class DirectorOperationsTest : public testing::Test, public MsgDispatchDelegate {
public:
    // Uses EXPECT because the fatal ASSERT macros contain a return statement that a constructor
    // does not accept. Both context members are already built when this body runs, even though
    // they are declared further down.
    DirectorOperationsTest() {
        EXPECT_TRUE(
            context_.config()
                .Cof_SetConfigData(std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml")
                .ok());
        context_.msgDispatch().registMsgReceive(*this);
    }
    // The body of a destructor runs before the members are destroyed, so the dispatcher still
    // exists here. Leaving out the removal would leave the dispatcher holding a receiver that is
    // being torn down.
    ~DirectorOperationsTest() override { context_.msgDispatch().removeMsgReceive(*this); }

    // Logs the kind of every message in arrival order, which lets tests compare whole sequences.
    // The casts depend on msgType naming the real type of msgData, so a new branch must cast to
    // the struct that belongs to its kind.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        kinds.push_back(msgType);
        if (msgType == MT::Msg_GameStateChange) {
            states.push_back(static_cast<const MsgGameStateChange&>(msgData).nowState);
        } else if (msgType == MT::Msg_RandomChangeToEffectPieces) {
            // Keeps just the size, not the pointer to the list, so nothing here depends on how
            // long the list lives after the call.
            changedCount =
                static_cast<const MsgRandomChangeToEffectPieces&>(msgData).effectPiecesList->size();
        } else if (msgType == MT::Msg_Shuffle) {
            shuffleByItem = static_cast<const MsgShuffle&>(msgData).useItem;
        }
    }

    // Fetched afresh on each use, since exitGame makes getInstance hand out a different director.
    // A reference kept across exitGame refers to the old one.
    GameDirector& director() { return GameDirector::getInstance(); }
    MatchDataPool& pool() { return director().getMatchDataPool(); }
    MatchConfig& config() { return context_.config(); }
    // Gives access to the pending positions of the props; a position of (-1, -1) means that the
    // prop has nothing waiting.
    EliminatePropUseControl& props() { return director().getMatchControl()->getEliminatePropUseControl(); }

    // Empties the two logs but leaves changedCount and shuffleByItem at their last values, so
    // those two mean something only after a message of their kind has arrived.
    void clearLog() {
        kinds.clear();
        states.clear();
    }
    bool posted(MT type) const { return std::find(kinds.begin(), kinds.end(), type) != kinds.end(); }

    // Ticks first and asks afterwards, so at least one frame runs even if the condition already
    // holds. The result is the frame number from 1 up, or -1 when the frames run out, which is why
    // callers test for greater than 0. The default of 3000 frames is 50 seconds of game time.
    int tickUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            director().matchGameLoop(kFrame);
            if (done()) return frame;
        }
        return -1;
    }
    int tickUntilState(GS state) {
        return tickUntil([&] { return director().MatchState() == state; });
    }
    // Loads and starts a level, then lets the opening cascade settle. The log is cleared last, so
    // a test sees only messages caused by its own calls. A failed ASSERT leaves this helper but
    // not the test that called it.
    void startToFirstWait(const std::string& text) {
        const Result<> loaded = director().loadLevelData(text);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        director().gameStart();
        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
        clearLog();
    }
    // Ends the level as lost by steps (or as impossible) at the end of a turn, through to None.
    void loseLevel(bool impossible) {
        // With no steps left, entering the matching state lets the director's own end-of-turn
        // logic decide the result, instead of the test forcing an end state.
        pool().RemainStep = 0;
        if (impossible) {
            // Three chocolates can't be collected from a board that has none, so the loss counts
            // as impossible and a continue must be refused. Without this line the same path ends
            // as an ordinary loss by steps.
            pool().missionTargetList[MissionTypeEnum::Mission_Chocolate] = 3;  // none on the board
        }
        director().setMatchState(GS::GameState_Matching);
        ASSERT_GT(tickUntilState(GS::GameState_None), 0);
        clearLog();
    }
    // A colour piece cell with no effect.
    CoordinateInt plainCell() {
        // Scans from row 0 upwards and stops at row 7, leaving out the spawner row. The first
        // match wins, so repeated calls on an unchanged board give the same cell.
        for (std::int32_t r = 0; r < 8; ++r) {
            for (std::int32_t c = 0; c < 9; ++c) {
                const Pieces* p = director().piecesAtColumnRow(c, r);
                if (p != nullptr && p->isBaseColorTypePieces() && p->EffectType() == PE::PiecesEffect_None) {
                    return {c, r};
                }
            }
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a value still
        // has to be returned.
        ADD_FAILURE() << "no plain piece";
        return {};
    }

    // Must stay declared before scope_: members are built in order and destroyed in reverse, so
    // the scope starts after the context exists and ends before it goes away.
    EngineContext context_;
    EngineContext::Scope scope_{context_};
    std::vector<MT> kinds;
    std::vector<GS> states;
    // Number of pieces in the latest effect change message; later messages of that kind overwrite
    // it.
    std::size_t changedCount = 0;
    bool shuffleByItem = false;
};

// ---- Cells off the board and holes ----

TEST_F(DirectorOperationsTest, EveryCellOperationAnswersNoneOffTheBoardAndOnAHole) {
    // (4, 4) is a hole; an ice put into its stack must not reach the battle screen either.
    std::vector<std::string> rows(5, kEmptyRow);
    // Inner entries are columns, so the fifth entry of the fifth row describes cell (4, 4).
    rows[4] = "[[],[],[],[],[2,1],[],[],[],[]]";
    startToFirstWait(level(rows));
    ASSERT_FALSE(director().tilesExistAtColumnRow(4, 4));
    pool().createElementAtColumnRow(4, 4, E::Ele_Ice, 1, 0, 0, 0, 0);

    // One table row per operation. neutral returns true when the operation gave its empty answer,
    // whether that is false, null or a sentinel, so one loop can check them all alike. bumps marks
    // the one operation that is allowed to post.
    struct Op {
        const char* name;
        std::function<bool(GameDirector&, std::int32_t, std::int32_t)> neutral;
        bool bumps = false;
    };
    const Op ops[] = {
        {"tilesExistAtColumnRow",
         [](GameDirector& d, int c, int r) { return !d.tilesExistAtColumnRow(c, r); }},
        {"piecesAtColumnRow",
         [](GameDirector& d, int c, int r) { return d.piecesAtColumnRow(c, r) == nullptr; }},
        {"itemsAtColumnRow",
         [](GameDirector& d, int c, int r) { return d.itemsAtColumnRow(c, r) == nullptr; }},
        {"getFixedElement",
         [](GameDirector& d, int c, int r) { return d.getFixedElement(E::Ele_Ice, c, r) == nullptr; }},
        {"isExistFixedElement",
         [](GameDirector& d, int c, int r) { return !d.isExistFixedElement(E::Ele_Ice, c, r, 0); }},
        {"getTopOrderElementTypeAtColumnRow",
         [](GameDirector& d, int c, int r) {
             return d.getTopOrderElementTypeAtColumnRow(c, r) == E::Ele_None;
         }},
        {"getClickRespondItemAtColumnRow",
         [](GameDirector& d, int c, int r) { return d.getClickRespondItemAtColumnRow(c, r) == nullptr; }},
        {"getClickRespondPiecesAtColumnRow",
         [](GameDirector& d, int c, int r) { return d.getClickRespondPiecesAtColumnRow(c, r) == nullptr; }},
        {"getMoveDiretionAtTile",
         [](GameDirector& d, int c, int r) {
             // This query has no null to return, so (-1, -1) stands for no direction.
             return d.getMoveDiretionAtTile(c, r) == CoordinateInt(-1, -1);
         }},
        {"isExistSwapEnablePieces",
         [](GameDirector& d, int c, int r) { return !d.isExistSwapEnablePieces(c, r); }},
        {"isPiecesCouldDoubleClickMatch",
         [](GameDirector& d, int c, int r) { return !d.isPiecesCouldDoubleClickMatch(c, r); }},
        {"checkUseHammerEnable", [](GameDirector& d, int c, int r) { return !d.checkUseHammerEnable(c, r); }},
        {"checkUseCrossMatchEnable",
         [](GameDirector& d, int c, int r) { return !d.checkUseCrossMatchEnable(c, r); }},
        {"checkBombPropEnableAtColumnRow",
         [](GameDirector& d, int c, int r) { return !d.checkBombPropEnableAtColumnRow(c, r); }},
        {"checkHammerItemMatchPieces",
         [](GameDirector& d, int c, int r) { return d.checkHammerItemMatchPieces(c, r) == nullptr; }},
        {"useHammerItem", [](GameDirector& d, int c, int r) { return !d.useHammerItem(c, r); }},
        {"useCrossMatchItem", [](GameDirector& d, int c, int r) { return !d.useCrossMatchItem(c, r); }},
        {"useBombPropAtColumnRow",
         [](GameDirector& d, int c, int r) { return !d.useBombPropAtColumnRow(c, r); }},
        {"trySwapPieces from the cell",
         [](GameDirector& d, int c, int r) { return !d.trySwapPieces(c, r, c, above(r)); }},
        {"trySwapPieces onto the cell",
         [](GameDirector& d, int c, int r) { return !d.trySwapPieces(c, below(r), c, r); }, true},
        {"useForceSwapItem",
         [](GameDirector& d, int c, int r) { return !d.useForceSwapItem(c, r, c, above(r)); }},
        {"tryClickEffectPiecesMatch",
         [](GameDirector& d, int c, int r) { return !d.tryClickEffectPiecesMatch(c, r); }},
        {"fixedPosChangeToEffectPieces",
         [](GameDirector& d, int c, int r) {
             // One bomb is asked for and the list holds just the bad cell, so no piece is left to
             // change and the call must report failure.
             return !d.fixedPosChangeToEffectPieces({{PE::PiecesEffect_Bomb, 1}}, {{c, r}});
         }},
    };
    // The hole, one cell past each of the four edges, and both integer extremes, where careless
    // index or neighbour arithmetic would overflow.
    const CoordinateInt cells[] = {
        {4, 4}, {-1, 0}, {9, 0}, {0, -1}, {0, 9}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    for (const CoordinateInt cell : cells) {
        for (const Op& op : ops) {
            SCOPED_TRACE(std::string(op.name) + " at (" + std::to_string(cell.column) + ", " +
                         std::to_string(cell.row) + ")");
            EXPECT_TRUE(op.neutral(director(), cell.column, cell.row));
            // A refused operation must leave the director waiting for a swap; otherwise the
            // remaining operations in the loop would be refused for their state and not for their
            // cell.
            EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
            // A swap from a real piece towards the cell bumps (the view shows it); nothing else
            // posts.
            if (op.bumps && !kinds.empty()) {
                // The bump needs a real piece below the target. That holds for the hole, reached
                // from (4, 3), and for (0, 9), reached from (0, 8). From (0, -1) the start is (0,
                // -2), also off the board, so the log stays empty.
                EXPECT_EQ(kinds,
                          (std::vector<MT>{MT::Msg_ChessBoardWillChange, MT::Msg_PiecesSwapBeObstruct}));
            } else {
                EXPECT_TRUE(kinds.empty());
            }
            // Cleared after each operation, so that a bump is not blamed on the next entry.
            clearLog();
        }
    }
    // Lines off the board, and the bounds queries off it.
    for (const std::int32_t line : {-1, 9, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(director().checkUseHorPropEnableAtRow(line));
        EXPECT_FALSE(director().checkUseVerPropEnableAtColumn(line));
        EXPECT_FALSE(director().useHorPropAtRow(line));
        EXPECT_FALSE(director().useVerPropAtColumn(line, true));
        // Each bounds query gets the bad number on a different axis, with 0 on the other, so the
        // bad value alone can cause the refusal.
        EXPECT_FALSE(director().isValidColumnRow(line, 0));
        EXPECT_FALSE(director().isMatchZoneColumnRow(0, line));
    }
    EXPECT_TRUE(kinds.empty());
    // The level began with the default 20 steps, and none of the refused calls may have spent one.
    EXPECT_EQ(director().getRemainStep(), 20);
}

// Calls operations on a director after exitGame has retired it. Each must give its empty answer
// and post nothing, even with arguments that would suit a running level.
TEST_F(DirectorOperationsTest, ForgottenDirectorAnswersNoneToTheOperations) {
    startToFirstWait(level());
    // The reference is taken before exitGame because director() returns another object afterwards,
    // as the last check confirms.
    GameDirector& played = director();
    played.exitGame();
    clearLog();
    EXPECT_FALSE(played.useHammerItem(1, 1));
    EXPECT_FALSE(played.useRandomMatchProp().has_value());
    played.useShuffleItem();
    EXPECT_FALSE(played.randomChangeToEffectPieces({{PE::PiecesEffect_Bomb, 1}}, {}));
    EXPECT_EQ(played.getCouldChangeToEffectPiecesCount(), 0);
    EXPECT_FALSE(played.increaseStepToContinue(5));
    EXPECT_FALSE(played.isExistSwapEnablePieces(1, 1));
    EXPECT_EQ(played.getFixedElement(E::Ele_Ice, 1, 1), nullptr);
    EXPECT_FALSE(played.isOverSizeChessboard());
    EXPECT_EQ(played.getAllCupHolders(), nullptr);
    EXPECT_FALSE(played.loadMissionWithData(level()).ok());
    played.increaseStep(3);
    played.useDoubleFishProp();
    EXPECT_TRUE(kinds.empty());
    EXPECT_NE(&director(), &played);
}

// ---- Props ----

TEST_F(DirectorOperationsTest, EachPropPausesForItsWaitThenGoesOffWithoutSpendingAStep) {
    // Each case names the config field that holds its wait through a pointer to member, so the
    // loop can set that one wait without knowing the prop. pending reads back the cell that the
    // prop control stored.
    struct Case {
        const char* name;
        float MatchConfig::*wait;
        std::function<bool(GameDirector&, CoordinateInt)> use;
        std::function<CoordinateInt(EliminatePropUseControl&)> pending;
        CoordinateInt expected;  // (-1, -1): the used cell
    };
    const Case cases[] = {
        {"hammer",
         &MatchConfig::Cof_UsePropSingleMatchWaitTime,
         [](GameDirector& d, CoordinateInt p) { return d.useHammerItem(p.column, p.row); },
         [](EliminatePropUseControl& c) { return c.hammerMatchPos; },
         {-1, -1}},
        {"cross",
         &MatchConfig::Cof_UsePropCrossMatchWaitTime,
         [](GameDirector& d, CoordinateInt p) { return d.useCrossMatchItem(p.column, p.row); },
         [](EliminatePropUseControl& c) { return c.crossMatchPos; },
         {-1, -1}},
        {"bomb",
         &MatchConfig::Cof_UsePropBombMatchWaitTime,
         [](GameDirector& d, CoordinateInt p) { return d.useBombPropAtColumnRow(p.column, p.row); },
         [](EliminatePropUseControl& c) { return c.bombPropMatchPos; },
         {-1, -1}},
        {"horizontal line",
         &MatchConfig::Cof_UsePropHorMatchWaitTime,
         [](GameDirector& d, CoordinateInt p) { return d.useHorPropAtRow(p.row); },
         [](EliminatePropUseControl& c) { return c.horPropMatchPos; },
         {0, 3}},
        {"vertical line downward",
         &MatchConfig::Cof_UsePropVerMatchWaitTime,
         [](GameDirector& d, CoordinateInt p) { return d.useVerPropAtColumn(p.column, false); },
         [](EliminatePropUseControl& c) { return c.verPropMatchPos; },
         {5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A quarter of a second is long enough to watch the prop waiting and falls between the two
        // tick totals used below, 0.2 and 0.3.
        config().*c.wait = 0.25f;
        startToFirstWait(level());
        const CoordinateInt target(5, 3);
        const std::int32_t steps = director().getRemainStep();

        ASSERT_TRUE(c.use(director(), target));
        // The board change is announced before the state change, and nothing has been matched yet.
        EXPECT_EQ(kinds, (std::vector<MT>{MT::Msg_ChessBoardWillChange, MT::Msg_GameStateChange}));
        EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
        // Cell props store the used cell, (5, 3). Line props store where the line starts: column 0
        // of row 3 for the horizontal one, and the top row, (5, 8), for the downward vertical one.
        EXPECT_EQ(c.pending(props()), c.expected == CoordinateInt(-1, -1) ? target : c.expected);
        // A second prop while the first waits is refused.
        clearLog();
        EXPECT_FALSE(c.use(director(), target));
        EXPECT_TRUE(kinds.empty());

        // Still pending just before the wait is over; gone off in the first matching frame.
        director().matchGameLoop(0.2f);
        EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
        director().matchGameLoop(0.1f);
        EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
        director().matchGameLoop(kFrame);
        // The stored cell goes back to (-1, -1) once the prop fires, which keeps it from firing
        // again in a later frame.
        EXPECT_EQ(c.pending(props()), CoordinateInt(-1, -1));
        // The props announce their strike with different messages, so one of the four is enough
        // for the shared check.
        EXPECT_TRUE(posted(MT::Msg_PiecesMatch) || posted(MT::Msg_BombPropMatch) ||
                    posted(MT::Msg_HorizontalMatch) || posted(MT::Msg_VerticalMatch));

        ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
        // A prop is not a move: after the whole cascade neither the remaining steps nor the move
        // count has changed.
        EXPECT_EQ(director().getRemainStep(), steps);
        EXPECT_EQ(director().getMoveStep(), 0);
        EXPECT_FALSE(posted(MT::Msg_StepConsume));
        // Clears this prop's wait before the next case sets its own; the config belongs to the
        // context and would carry the value over.
        config().*c.wait = 0.0f;
        director().exitGame();
    }
}

TEST_F(DirectorOperationsTest, PropsAndBoostersAreRefusedOutsideTheSwapWait) {
    const Result<> loaded = director().loadLevelData(level());
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    director().gameStart();
    // gameStart enters the matching state before the first tick, so there is no need to catch a
    // cascade midway.
    ASSERT_EQ(director().MatchState(), GS::GameState_Matching);
    clearLog();
    const CoordinateInt cell(4, 2);
    // The enable query looks at the target and not at the state, so the refusals below come from
    // the state alone.
    ASSERT_TRUE(director().checkUseHammerEnable(cell.column, cell.row));  // the target is fine

    EXPECT_FALSE(director().useHammerItem(cell.column, cell.row));
    EXPECT_FALSE(director().useCrossMatchItem(cell.column, cell.row));
    EXPECT_FALSE(director().useBombPropAtColumnRow(cell.column, cell.row));
    EXPECT_FALSE(director().useHorPropAtRow(cell.row));
    EXPECT_FALSE(director().useVerPropAtColumn(cell.column, true));
    EXPECT_FALSE(director().useRandomMatchProp().has_value());
    director().useShuffleItem();
    EXPECT_FALSE(director().useForceSwapItem(cell.column, cell.row, cell.column + 1, cell.row));
    EXPECT_FALSE(director().randomChangeToEffectPieces({{PE::PiecesEffect_Bomb, 2}}, {}));
    EXPECT_FALSE(director().fixedPosChangeToEffectPieces({{PE::PiecesEffect_Bomb, 1}}, {cell}));
    EXPECT_EQ(director().getCouldChangeToEffectPiecesCount(), 0);

    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(director().MatchState(), GS::GameState_Matching);
    EliminatePropUseControl& p = props();
    // A refused prop must not leave a cell behind, because a stored position could go off later
    // without anyone having used the prop.
    for (const CoordinateInt pending :
         {p.hammerMatchPos, p.crossMatchPos, p.bombPropMatchPos, p.horPropMatchPos, p.verPropMatchPos}) {
        EXPECT_EQ(pending, CoordinateInt(-1, -1));
    }
    EXPECT_TRUE(p.randomMatchPosList.empty());
}

TEST_F(DirectorOperationsTest, RefusedTargetsPostNothing) {
    // (2, 1) holds a collectable, (6, 1) a chocolate machine (takes no effect); row 1 has plain
    // pieces besides, so the line props are allowed there.
    std::vector<std::string> rows(2, kEmptyRow);
    rows[1] = "[[],[],[],[],[],[],[26,1],[],[]]";
    startToFirstWait(level(rows));
    // The colour piece has to go first so that the collectable can take its place in the same
    // cell.
    pool().deletePieces(director().piecesAtColumnRow(2, 1));
    ASSERT_NE(pool().createPiecesAtColumnRow(2, 1, PiecesType::PiecesType_CollectA, PE::PiecesEffect_None, 0),
              nullptr);
    for (const CoordinateInt cell : {CoordinateInt(2, 1), CoordinateInt(6, 1)}) {
        SCOPED_TRACE(cell.column);
        EXPECT_FALSE(director().useHammerItem(cell.column, cell.row));
        EXPECT_FALSE(director().useCrossMatchItem(cell.column, cell.row));
        EXPECT_FALSE(director().useBombPropAtColumnRow(cell.column, cell.row));
        EXPECT_EQ(director().checkHammerItemMatchPieces(cell.column, cell.row), nullptr);
    }
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    // A line prop needs just some usable piece in its row, so the two refused cells do not block
    // row 1.
    EXPECT_TRUE(director().checkUseHorPropEnableAtRow(1));
    const CoordinateInt plain = plainCell();
    // For a valid target the query returns the very piece on the board, not a copy; addresses are
    // compared here.
    EXPECT_EQ(director().checkHammerItemMatchPieces(plain.column, plain.row),
              director().piecesAtColumnRow(plain.column, plain.row));
}

TEST_F(DirectorOperationsTest, RandomStrikeStartsMatchingAtOnceAndAvoidsNeverTargetCells) {
    startToFirstWait(level());
    // Every cell but four is a never-target cell: the four picks take exactly those.
    const std::set<CoordinateInt> open = {{0, 0}, {3, 2}, {7, 5}, {8, 7}};
    std::vector<CoordinateInt> closed;
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            if (open.count({c, r}) == 0) closed.emplace_back(c, r);
        }
    }
    // Closes 77 of the 81 cells. The list belongs to the fish control, and the random strike
    // respects it too.
    director().increasePosNeverBeFishTarget(closed);

    const std::optional<std::vector<CoordinateInt>> chosen = director().useRandomMatchProp();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(std::set<CoordinateInt>(chosen->begin(), chosen->end()), open);
    // A set hides duplicates, so the size check is what proves that four different cells were
    // returned.
    EXPECT_EQ(chosen->size(), 4u);
    EXPECT_EQ(kinds, (std::vector<MT>{MT::Msg_ChessBoardWillChange, MT::Msg_GameStateChange}));
    // Unlike the aimed props, the strike has no waiting state in between: the one state change
    // goes straight to matching.
    EXPECT_EQ(states, (std::vector<GS>{GS::GameState_Matching}));
    for (const CoordinateInt cell : open) {
        EXPECT_TRUE(pool().getExistStateAtColumnRow(cell.column, cell.row,
                                                    ChessBoardStateEnum::ChessBoardState_SingleMatch));
    }

    // The strike gives every mark back; the never-target cells outlast the turn.
    ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
    for (const CoordinateInt cell : open) {
        EXPECT_FALSE(pool().getExistStateAtColumnRow(cell.column, cell.row,
                                                     ChessBoardStateEnum::ChessBoardState_SingleMatch));
    }
    // At least 77 entries must remain; the check allows for more, so cells added elsewhere during
    // the turn do not break it.
    EXPECT_GE(director().getMatchControl()->getFishControl().getNeverBeTargetPosList().size(), closed.size());
    const std::optional<std::vector<CoordinateInt>> again = director().useRandomMatchProp();
    ASSERT_TRUE(again.has_value());
    // The same four cells come back, which shows that the closed list still holds and that the
    // first strike did not use the cells up.
    EXPECT_EQ(std::set<CoordinateInt>(again->begin(), again->end()), open);
}

TEST_F(DirectorOperationsTest, ShuffleBoosterPausesAndReportsItsPieces) {
    // A wait above zero makes the pause visible; the test then finds the director in the delay
    // state straight after the call.
    config().Cof_UseItemShuffleWaitTime = 0.5f;
    startToFirstWait(level());
    director().useShuffleItem();
    EXPECT_EQ(kinds,
              (std::vector<MT>{MT::Msg_ChessBoardWillChange, MT::Msg_GameStateChange, MT::Msg_Shuffle}));
    EXPECT_TRUE(shuffleByItem);
    EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            if (const Pieces* p = director().piecesAtColumnRow(c, r)) {
                // A shuffle must update the position stored in each piece together with the grid.
                // If the two drift apart, later lookups through the piece's own column and row
                // reach the wrong cell.
                EXPECT_EQ(CoordinateInt(p->Column, p->Row), CoordinateInt(c, r));
            }
        }
    }
    ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
    EXPECT_EQ(director().getMoveStep(), 0);
}

TEST_F(DirectorOperationsTest, FailedShuffleBoosterLeavesTheBoardWholeAndPlayWaiting) {
    startToFirstWait(level());
    // Two pieces of different colours are all that is left: no arrangement offers a swap.
    std::vector<Pieces*> kept;
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            Pieces* p = director().piecesAtColumnRow(c, r);
            if (p == nullptr) continue;
            // Keeps the first piece found and then one of another colour from column 5 or beyond;
            // everything else is deleted during the scan. The first test covers an empty list, so
            // kept[0] is read only when it exists.
            if (kept.empty() || (kept.size() == 1 && p->PiecesType != kept[0]->PiecesType && c > 4)) {
                kept.push_back(p);
            } else {
                pool().deletePieces(p);
            }
        }
    }
    ASSERT_EQ(kept.size(), 2u);
    director().useShuffleItem();
    // The announcement goes out before the shuffle is tried, so it appears even on failure. The
    // missing state change and shuffle message are what tell a failed attempt from a successful
    // one.
    EXPECT_EQ(kinds, (std::vector<MT>{MT::Msg_ChessBoardWillChange}));
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    for (const Pieces* p : kept) {
        // Checks by address that both pieces survived and that the grid still agrees with the
        // position each one stores.
        EXPECT_EQ(director().piecesAtColumnRow(p->Column, p->Row), p);
    }
}

// ---- Boosters ----

TEST_F(DirectorOperationsTest, EffectBoostersChangeEligiblePiecesOrNothing) {
    // Half a second of wait, so that a successful change can be seen in the delay state before
    // matching resumes.
    config().Cof_RandomChangeToEffectWaitTime = 0.5f;
    startToFirstWait(level());
    EXPECT_GT(director().getCouldChangeToEffectPiecesCount(), 0);

    // Every cell disabled: nothing changes, nothing is posted, play still waits for a swap.
    std::vector<CoordinateInt> everyCell;
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) everyCell.emplace_back(c, r);
    }
    EXPECT_FALSE(director().randomChangeToEffectPieces({{PE::PiecesEffect_Bomb, 2}}, everyCell));
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);

    // Given cells: off-board ones are passed over.
    const CoordinateInt cell = plainCell();
    // Two bombs are asked for but one of the three cells is usable, so a single piece changes and
    // the call still counts as a success.
    ASSERT_TRUE(
        director().fixedPosChangeToEffectPieces({{PE::PiecesEffect_Bomb, 2}}, {{-1, -1}, cell, {9, 9}}));
    EXPECT_EQ(changedCount, 1u);
    EXPECT_EQ(director().piecesAtColumnRow(cell.column, cell.row)->EffectType(), PE::PiecesEffect_Bomb);
    // The change is reported before the state moves, and there is no board change announcement in
    // front of it, unlike with the props.
    EXPECT_EQ(kinds, (std::vector<MT>{MT::Msg_RandomChangeToEffectPieces, MT::Msg_GameStateChange}));
    EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
    // Boosters are refused outside the swap wait, so the first change has to play out before the
    // second call.
    ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);

    clearLog();
    ASSERT_TRUE(director().randomChangeToEffectPieces({{PE::PiecesEffect_Horizontal, 3}}, {}));
    // With nothing disabled, all three requested effects must find a piece.
    EXPECT_EQ(changedCount, 3u);
    EXPECT_EQ(director().MatchState(), GS::GameState_DelayToNext);
}

TEST_F(DirectorOperationsTest, StepTimeAndTargetBoostersSaturateInsteadOfOverflowing) {
    startToFirstWait(level());
    director().increaseStep(5);
    EXPECT_EQ(director().getRemainStep(), 25);
    // 25 + INT_MAX would overflow a 32-bit integer, so the sum stops at the maximum.
    director().increaseStep(INT_MAX);
    EXPECT_EQ(director().getRemainStep(), INT_MAX);
    // INT_MAX + INT_MIN is exactly -1, which fits, so nothing is clamped. The result also shows
    // that the count is not held at zero.
    director().increaseStep(INT_MIN);
    EXPECT_EQ(director().getRemainStep(), -1);

    // Raises the level's own target from 500 to 504; the next call, with INT_MAX, must stop at the
    // maximum instead of wrapping to a negative number.
    director().addMissionTargetNum(MissionTypeEnum::Mission_ColorA, 4);
    EXPECT_EQ(director().getMissionTarget().at(MissionTypeEnum::Mission_ColorA), 504);
    director().addMissionTargetNum(MissionTypeEnum::Mission_ColorA, INT_MAX);
    EXPECT_EQ(director().getMissionTarget().at(MissionTypeEnum::Mission_ColorA), INT_MAX);
    director().addMissionTargetNum(MissionTypeEnum::Mission_Chocolate, 3);  // not a target of the level
    // Adding to a target that the level lacks must not create it, since a new entry would change
    // what is needed to win.
    EXPECT_FALSE(director().getMissionTarget().contains(MissionTypeEnum::Mission_Chocolate));
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
}

TEST_F(DirectorOperationsTest, StateTimeThatIsNotAFiniteNumberIsIgnoredSoTimedStatesStillEnd) {
    // Ordered comparisons with NaN are false, so a stored NaN could keep a timed state from ever
    // reaching its end. An infinite time raises a similar problem, and so both are turned away on
    // entry.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        GS state;  // the timed state the call is made in
        std::function<void(GameDirector&)> call;
    };
    const Case cases[] = {
        {"set to NaN", GS::GameState_DelayToNext, [&](GameDirector& d) { d.setCurrentStateTime(nan); }},
        {"set to infinity", GS::GameState_DelayToNext, [&](GameDirector& d) { d.setCurrentStateTime(inf); }},
        {"NaN added", GS::GameState_DelayToNext, [&](GameDirector& d) { d.increaseCurrentStateTime(nan); }},
        {"NaN added to the win show", GS::GameState_AllComplete,
         [&](GameDirector& d) { d.increaseAllCompleteTime(nan); }},
        {"infinity added to the win show", GS::GameState_AllComplete,
         [&](GameDirector& d) { d.increaseAllCompleteTime(-inf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(level());
        // The delay state is reached through a real prop, so it has a matter to wait for; the win
        // show can be entered directly.
        if (c.state == GS::GameState_DelayToNext) {
            const CoordinateInt cell = plainCell();
            ASSERT_TRUE(director().useHammerItem(cell.column, cell.row));
        } else {
            director().setMatchState(c.state);
        }
        ASSERT_EQ(director().MatchState(), c.state);
        const float before = director().getStateKeepTime();
        c.call(director());
        // Exact equality is intended: the bad value must leave the time untouched, and a NaN would
        // fail this check because it equals nothing, not even itself.
        EXPECT_EQ(director().getStateKeepTime(), before);
        // The predicate waits for any other state, since the two timed states lead to different
        // ones.
        EXPECT_GT(tickUntil([&] { return director().MatchState() != c.state; }), 0);
    }
}

TEST_F(DirectorOperationsTest, HintAskedWhileTheBoardMatchesIsNotTheHintOfTheNextWait) {
    startToFirstWait(level());
    // Lets the auto player make a move, which brings the board into matching by the normal route.
    ASSERT_TRUE(director().operateWithAI().has_value());
    ASSERT_GT(tickUntilState(GS::GameState_Matching), 0);
    clearLog();
    // A hint asked for now would be computed on a board that is still changing, so no tip may be
    // posted.
    director().getSwapMatchInfoMsg();
    EXPECT_FALSE(posted(MT::Msg_SwapTipsInfo));
    ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);

    director().getSwapMatchInfoMsg();
    const MatchSwap* hint = director().getSwapTipsControl()->getRecordMatchSwap();
    ASSERT_NE(hint, nullptr);
    const std::vector<MatchSwap>& swaps = director().getAllSwapEnableData();
    // The hint must be among the swaps possible now. Pieces are compared by address and cells by
    // position, so a hint left over from the board before the move would not match.
    EXPECT_TRUE(std::any_of(swaps.begin(), swaps.end(), [&](const MatchSwap& swap) {
        return swap.PiecesA.get() == hint->PiecesA.get() && swap.PiecesB.get() == hint->PiecesB.get() &&
               swap.posA == hint->posA && swap.posB == hint->posB;
    }));
}

// ---- Swap queries ----

TEST_F(DirectorOperationsTest, NoPieceMaySwapWhileSwapsAreLockedOrOnceTheGoalIsMet) {
    startToFirstWait(level());
    const CoordinateInt cell = plainCell();
    EXPECT_TRUE(director().isExistSwapEnablePieces(cell.column, cell.row));
    // Raising the lock blocks swaps without touching the piece or the match state. Each increase
    // needs its decrease, or swapping stays blocked.
    pool().increaseGlobalSwapLock();
    EXPECT_FALSE(director().isExistSwapEnablePieces(cell.column, cell.row));
    EXPECT_FALSE(director().checkPiecesCouldSwap(director().piecesAtColumnRow(cell.column, cell.row)));
    pool().decreaseGlobalSwapLock();
    EXPECT_TRUE(director().isExistSwapEnablePieces(cell.column, cell.row));
    // Progress of 500 meets the target of 500, so every cell must refuse although the board itself
    // has not changed and the state is still the swap wait.
    pool().missionProgressList[MissionTypeEnum::Mission_ColorA] = 500;
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) EXPECT_FALSE(director().isExistSwapEnablePieces(c, r));
    }
}

TEST_F(DirectorOperationsTest, CompleteButBelowOneStarNeedsEveryTargetMetAndTooLowAScore) {
    // withProgress separates an empty progress table from one that holds a value; in the first
    // case the progress column is not used.
    struct Case {
        const char* name;
        bool withProgress;
        std::int32_t progress;
        std::int32_t score;
        bool expected;
    };
    // The cases sit on both sides of each limit: 499 against 500 for the target, and 999 against
    // 1000 for the first star. A score equal to the mark already earns the star.
    const Case cases[] = {
        {"no progress table", false, 0, 0, false},
        {"a target short", true, 499, 0, false},
        {"met, score below one star", true, 500, 999, true},
        {"met, score at one star", true, 500, 1000, false},
    };
    startToFirstWait(level());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is cleared for each case, since an entry from the case before would make the
        // empty one look complete.
        pool().missionProgressList.clear();
        if (c.withProgress) pool().missionProgressList[MissionTypeEnum::Mission_ColorA] = c.progress;
        pool().CurrentScore = c.score;
        EXPECT_EQ(director().checkCompleteButOneStarScore(), c.expected);
    }
}

// ---- Continue after a loss ----

TEST_F(DirectorOperationsTest, ContinueAfterALossRestoresTheStepsAndTheSwapWait) {
    startToFirstWait(level());
    const CoordinateInt cell = plainCell();
    ASSERT_TRUE(director().fixedPosChangeToEffectPieces({{PE::PiecesEffect_Bomb, 1}}, {cell}));
    ASSERT_GT(tickUntilState(GS::GameState_WaitSwap), 0);
    // Score and progress are noted before the loss, to show that a continue resumes the same level
    // instead of restarting it.
    const std::int32_t score = director().getCurrentScore();
    const std::int32_t progress = director().getMissionProgress().at(MissionTypeEnum::Mission_ColorA);
    // An unusual move count written directly into the pool; finding 7 again later proves that the
    // continue did not reset it.
    pool().MoveStep = 7;
    loseLevel(false);
    // Confirms the loss is one that can be continued, so the refusals that follow are due to the
    // step amounts.
    ASSERT_TRUE(director().checkHaveRebornCondition());
    // Nothing to spend: refused, the level stays over.
    EXPECT_FALSE(director().increaseStepToContinue(0));
    EXPECT_FALSE(director().increaseStepToContinue(INT_MIN));
    EXPECT_EQ(director().MatchState(), GS::GameState_None);
    EXPECT_TRUE(kinds.empty());

    ASSERT_TRUE(director().increaseStepToContinue(5));
    EXPECT_EQ(director().getRemainStep(), 5);
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    // The continue goes from the ended state to the swap wait in a single change, with no matching
    // phase and no new turn announced.
    EXPECT_EQ(states, (std::vector<GS>{GS::GameState_WaitSwap}));
    EXPECT_FALSE(posted(MT::Msg_IntoNextTurn));
    EXPECT_EQ(director().getCurrentScore(), score);
    EXPECT_EQ(director().getMoveStep(), 7);
    EXPECT_EQ(director().getMissionProgress().at(MissionTypeEnum::Mission_ColorA), progress);
    EXPECT_FALSE(director().isAllMissionHadComplete());
    // Once only, and never while the level runs.
    EXPECT_FALSE(director().increaseStepToContinue(5));
    EXPECT_EQ(director().getRemainStep(), 5);

    // The next swap starts a fresh turn that spends a step.
    const MatchSwap swap = director().getAllSwapEnableData().front();
    ASSERT_TRUE(swap.PiecesA != nullptr);
    // A click match needs one piece and goes through the tap call. An ordinary swap needs both, so
    // PiecesB is read only on that branch.
    const bool swapped = swap.clickMatch
                             ? director().tryClickEffectPiecesMatch(swap.PiecesA->Column, swap.PiecesA->Row)
                             : director().trySwapPieces(swap.PiecesA->Column, swap.PiecesA->Row,
                                                        swap.PiecesB->Column, swap.PiecesB->Row);
    ASSERT_TRUE(swapped);
    ASSERT_GT(tickUntil([&] { return posted(MT::Msg_IntoNextTurn); }), 0);
    // One of the five granted steps is gone by the time the next turn is announced.
    EXPECT_EQ(director().getRemainStep(), 4);
}

TEST_F(DirectorOperationsTest, ContinueIsRefusedWhenImpossibleWonOrNotEnded) {
    struct Case {
        const char* name;
        // Gets the fixture as an argument because the lambdas capture nothing; each one brings the
        // level into the situation that the case names.
        std::function<void(DirectorOperationsTest&)> arrange;
    };
    const Case cases[] = {
        {"impossible", [](DirectorOperationsTest& t) { t.loseLevel(true); }},
        {"still waiting for a swap", [](DirectorOperationsTest&) {}},
        {"won",
         [](DirectorOperationsTest& t) {
             // Meeting the target and then entering matching lets the level finish as won through
             // its normal ending, down to the None state.
             t.pool().missionProgressList[MissionTypeEnum::Mission_ColorA] = 500;
             t.director().setMatchState(GS::GameState_Matching);
             ASSERT_GT(t.tickUntilState(GS::GameState_None), 0);
             t.clearLog();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startToFirstWait(level());
        c.arrange(*this);
        // Recorded per case because it differs: None after the impossible loss and after the win,
        // the swap wait in the middle case.
        const GS before = director().MatchState();
        const std::int32_t steps = director().getRemainStep();
        EXPECT_FALSE(director().increaseStepToContinue(5));
        EXPECT_FALSE(director().increaseTimeToContinue(5));
        // All three ways to continue must apply the same refusal, including the one that brings
        // profit items.
        EXPECT_FALSE(director().reborn({{ProfitItemEnum::ProfitItem_AddStep1, 5}}));
        EXPECT_EQ(director().MatchState(), before);
        EXPECT_EQ(director().getRemainStep(), steps);
        EXPECT_TRUE(kinds.empty());
        director().exitGame();
    }
}

TEST_F(DirectorOperationsTest, RebornAfterALossAppliesItsProfitItemsAtOnceAndWaitsForASwap) {
    startToFirstWait(level());
    pool().MoveStep = 7;
    loseLevel(false);
    ASSERT_EQ(director().getRemainStep(), 0);
    // Two items of one step and one item of five steps make 2 * 1 + 1 * 5 = 7, added to the 0
    // steps left by the loss.
    ASSERT_TRUE(director().reborn(
        {{ProfitItemEnum::ProfitItem_AddStep1, 2}, {ProfitItemEnum::ProfitItem_AddStep5, 1}}));
    EXPECT_EQ(director().getRemainStep(), 7);
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    EXPECT_EQ(states, (std::vector<GS>{GS::GameState_WaitSwap}));
    // This 7 is the move count set before the loss and has nothing to do with the seven steps just
    // granted.
    EXPECT_EQ(director().getMoveStep(), 7);
    // Once only.
    EXPECT_FALSE(director().reborn({{ProfitItemEnum::ProfitItem_AddStep1, 2}}));
    EXPECT_EQ(director().getRemainStep(), 7);
}

TEST_F(DirectorOperationsTest, ProfitItemsTakeEffectAtOnceOrWaitAndNeverAfterTheLevelIsLeft) {
    startToFirstWait(level());
    const std::int32_t steps = director().getRemainStep();
    // With these flags the items count at once: 20 steps become 23.
    director().useProfitItem({{ProfitItemEnum::ProfitItem_AddStep1, 3}}, true, false);
    EXPECT_EQ(director().getRemainStep(), steps + 3);
    director().useProfitItem({{ProfitItemEnum::ProfitItem_AddStep1, 2}}, false, true);
    EXPECT_EQ(director().getRemainStep(), steps + 3);  // waits for a later swap wait
    director().exitGame();
    // exitGame has replaced the director, so this call reaches one with no level loaded; the test
    // ends once it returns.
    director().useProfitItem({{ProfitItemEnum::ProfitItem_AddStep1, 2}}, true, false);
}

TEST_F(DirectorOperationsTest, TimeLevelContinuesWithMoreSeconds) {
    // Zero steps with a time limit of two seconds turn this into a time level.
    startToFirstWait(level({}, 0, "2"));
    ASSERT_EQ(director().getMissionLimitType(), MissionLimitTypeEnum::MissionLimit_Time);
    // Two seconds are about 120 frames, well inside the 3000 that the helper allows.
    ASSERT_GT(tickUntilState(GS::GameState_None), 0);  // time up while waiting
    clearLog();
    ASSERT_TRUE(director().increaseTimeToContinue(10));
    // Remaining time is exactly the ten seconds granted; nothing is taken off for the frame in
    // which the clock ran out.
    EXPECT_FLOAT_EQ(director().getRemainTime(), 10.0f);
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    director().matchGameLoop(kFrame);
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);  // time runs again, not up
}

// ---- Settings and previews ----

TEST_F(DirectorOperationsTest, StepLimitResetGivesTheLevelThatManyStepsAndSwapModeOutlivesTheLevel) {
    startToFirstWait(level());
    // Replaces both the limit and the steps left, so the level's original 20 no longer counts
    // anywhere.
    director().resetStepLimit(3);
    EXPECT_EQ(director().getStepLimit(), 3);
    EXPECT_EQ(director().getRemainStep(), 3);
    director().setSwapEnableInMatching(false);
    // The swap setting matters only while the board matches, so the state is forced there before
    // asking.
    director().setMatchState(GS::GameState_Matching);
    EXPECT_FALSE(director().isCurrrentSwapPiecesEnable());
    director().exitGame();
    // false is stored as 1 and true as 2. The value lives in the context's config and not in the
    // director, which is why it is still there after exitGame.
    EXPECT_EQ(config().Cof_SwapInMatching, 1);
    director().setSwapEnableInMatching(true);
    EXPECT_EQ(config().Cof_SwapInMatching, 2);
}

TEST_F(DirectorOperationsTest, PreviewsReadAFileWithoutTouchingTheRunningLevel) {
    startToFirstWait(level());
    // Differs from the running level in both its targets and its board: 40 of colour B among the
    // targets, and two chocolates in row 0.
    const std::string other = level({"[[22,1],[22,1],[],[],[],[],[],[],[]]"}, 20, "0", "2, 40, 11, 999");
    const auto first = director().loadMissionWithData(other);
    ASSERT_TRUE(first.ok()) << first.error();
    const auto second = director().loadMissionWithData(other);
    ASSERT_TRUE(second.ok());
    // Previewing the same data twice gives two separate maps, so changing one cannot alter the
    // other.
    EXPECT_NE(&first.value(), &second.value());
    EXPECT_EQ(first.value().at(MissionTypeEnum::Mission_ColorB), 40);
    // The running level still has its single colour A target; had a preview been written into the
    // pool, its entries would show up here.
    EXPECT_EQ(director().getMissionTarget().size(), 1u);
    EXPECT_EQ(director().getMissionTarget().at(MissionTypeEnum::Mission_ColorA), 500);

    GameDirector::ElementCountMap elements;
    ASSERT_TRUE(director().loadElementTypeWithData(other, elements).ok());
    // Counts the cells that hold the element: the two chocolate entries in row 0 give 2.
    EXPECT_EQ(elements.at(E::Ele_Chocolate), 2);
    GameDirector::ElementCountMap untouched;
    EXPECT_FALSE(director().loadElementTypeWithData("{ not json", untouched).ok());
    // When parsing fails the output map stays as it was, so a caller never sees a half-filled
    // count.
    EXPECT_TRUE(untouched.empty());
    EXPECT_FALSE(director().loadMissionWithData("").ok());
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
}

}  // namespace director_operations_test
}  // namespace m3
