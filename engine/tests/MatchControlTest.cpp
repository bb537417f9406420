/*
 * Drives a MatchControl update by update over small boards drawn as strings and checks pieces,
 * items, timed effects, props and the turn-complete answer. Many tests loop over a table of cases:
 * draw the board, prepare it, act, update, compare. The control, pool, config and context belong
 * to the fixture and are shared by the cases of a test, so loops set options again and often end
 * with deleteData. Tests about skipped work first run idle updates, then write a field or grid
 * cell directly and require the next answer to follow. The last string of a board is row 0; a dot
 * is an empty cell.
 */
#include "engine/match/MatchControl.h"

#include "engine/board/MatchItem.h"
#include "engine/items/ItemCurtain.h"
#include "engine/match/DrillMatchDelay.h"
#include "engine/match/EliminatePropUseControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace m3 {
namespace match_control_test {

using MatchControlTest = MatchControlFixture;
using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using E = MyElement;

// A timed effect that steps without ever finishing by itself: it ends when the test says so.
class HeldEffect : public MatchEffectDelay {
public:
    explicit HeldEffect(MatchUUIDCreator& uuidCreator)
        : MatchEffectDelay(0, 0, 0.5f, DelayMatchTypeEnum::DelayMatch_Bomb, uuidCreator) {}
    // Answering true gives the record a step, and that step leaves MatchComplete alone. The record
    // therefore stays in the control's list and holds the turn open until a test sets
    // MatchComplete itself.
    bool hasStep() const override { return true; }
    void step(MatchControl& /*control*/, float /*dTime*/) override {}
};

// A timed effect that strikes the first cell at its first step and ends.
class FirstCellStrike : public MatchEffectDelay {
public:
    explicit FirstCellStrike(MatchUUIDCreator& uuidCreator)
        : MatchEffectDelay(0, 0, 0.0f, DelayMatchTypeEnum::DelayMatch_Bomb, uuidCreator) {}
    bool hasStep() const override { return true; }
    // Goes through the ordinary effect strike on cell (0, 0), with the drop-ignoring argument
    // false, so the piece there has to be at rest to be hit. MatchComplete is set in the same
    // step, so the effect strikes once and is then over.
    void step(MatchControl& control, float /*dTime*/) override {
        control.fixedPosHappenEffectMatch(MatchInfoDef(MT::MatchType_Bomb), 0, 0, false);
        MatchComplete = true;
    }
};

// Dereferences the pool's answer directly, so the column and row must be on the board drawn last.
// It saves the tests a pointer when they ask for the top or bottom item of a cell.
MatchItem& itemsAt(MatchDataPool& pool, std::int32_t c, std::int32_t r) {
    return *pool.getItemsAtColumnRow(c, r);
}

// The countdown is 0.2 and each update takes 0.15. After the first, 0.05 is left and the piece
// still matches; the second passes zero and turns it to MatchOver; the third takes it off its
// cell. Ending a match and leaving the board are thus two different updates, and code that reads
// the cell in between still finds the piece.
TEST_F(MatchControlTest, HitPlainPieceMatchesForItsTimeAndLeavesOnTheNextUpdate) {
    config().Cof_PiecesMatchNeedTime = 0.2f;
    setBoard({"A.."});
    Pieces* a = at(0, 0);
    // The ref is what can still be asked once the piece is released; the raw pointer must not be
    // followed after that.
    const PiecesRef ref(a);

    // The return value is the item that took part in the hit, not a success flag. A bare piece has
    // no item, so a hit that works also gives null, and the state has to be read to tell it from a
    // refusal.
    EXPECT_EQ(control_.tryMakePiecesMatch(a, MatchInfoDef(MT::MatchType_Normal)), nullptr);
    EXPECT_EQ(a->MatchState, MatchState::MatchState_Matching);
    EXPECT_FLOAT_EQ(a->MatchProcessTime, 0.2f);
    EXPECT_FALSE(control_.handleComplete());

    control_.update(0.15f);
    EXPECT_EQ(a->MatchState, MatchState::MatchState_Matching);
    control_.update(0.15f);
    EXPECT_EQ(a->MatchState, MatchState::MatchState_MatchOver);
    EXPECT_EQ(at(0, 0), a);  // still on its cell until the next update
    control_.update(0.15f);
    EXPECT_EQ(at(0, 0), nullptr);
    // Clearing the cell does not free the object. The ref is tested only after this release, which
    // is the step that ends the piece's life.
    pool_.releaseDeletedObjects();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(control_.handleComplete());
}

// The brick starts at level 2. A normal hit takes it to 1 and stops there, leaving the piece
// alone. An automatic hit takes it to 0 and reaches the piece as well. A brick that is already
// matching is passed by: it keeps level 2, null is returned and the piece goes.
TEST_F(MatchControlTest, TopItemAtRestShieldsThePieceUnlessTheHitIsAutomatic) {
    struct Case {
        const char* name;
        MW way;
        bool topAlreadyMatching;
        bool pieceGoes;
        bool topReturned;
        std::int32_t topLevelAfter;
    };
    const Case cases[] = {
        {"normal hit", MW::MatchWay_Normal, false, false, true, 1},
        {"automatic hit", MW::MatchWay_Auto, false, true, true, 0},  // all levels at once
        {"top item already matching", MW::MatchWay_Normal, true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"A"});
        ItemBase* top = element(0, 0, E::Ele_IceBrick, 2);
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(itemsAt(pool_, 0, 0).getTopOrderItem(), top);
        // Only the state field is written, so the level stays at 2. That makes it visible
        // afterwards whether the hit touched the brick or went past it.
        if (c.topAlreadyMatching) {
            top->MatchState = MatchState::MatchState_Matching;
        }
        Pieces* a = at(0, 0);
        ItemBase* hit = control_.tryMakePiecesMatch(a, MatchInfoDef(MT::MatchType_Normal, c.way));
        EXPECT_EQ(hit, c.topReturned ? top : nullptr);
        EXPECT_EQ(a->MatchState != MatchState::MatchState_None, c.pieceGoes);
        EXPECT_EQ(top->ItemLevel(), c.topLevelAfter);
    }
}

// A bottom item normally loses its level along with the piece above and is the value returned. The
// table fixes the exceptions: a ceramic tile ignores a normal match but not a line hit, and ice is
// spared when the piece on it is a walnut or a coin.
TEST_F(MatchControlTest, BottomItemIsHitWithThePieceExceptWhereTheRulesSpareIt) {
    struct Case {
        const char* name;
        char cell;
        E bottom;
        MT matchType;
        bool bottomHit;
    };
    const Case cases[] = {
        {"ice under a plain piece", 'A', E::Ele_Ice, MT::MatchType_Normal, true},
        {"ceramic tile, normal match", 'A', E::Ele_CeramicTile, MT::MatchType_Normal, false},
        {"ceramic tile, line hit", 'A', E::Ele_CeramicTile, MT::MatchType_Horizontal, true},
        {"ice under a walnut", 'w', E::Ele_Ice, MT::MatchType_Horizontal, false},
        {"ice under a coin", 'o', E::Ele_Ice, MT::MatchType_Horizontal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({std::string(1, c.cell)});
        ItemBase* bottom = element(0, 0, c.bottom, 1);
        ASSERT_NE(bottom, nullptr);
        ASSERT_EQ(itemsAt(pool_, 0, 0).getBottomOrderItem(), bottom);
        ItemBase* hit = control_.tryMakePiecesMatch(at(0, 0), MatchInfoDef(c.matchType));
        EXPECT_EQ(hit, c.bottomHit ? bottom : nullptr);
        EXPECT_EQ(bottom->ItemLevel(), c.bottomHit ? 0 : 1);
    }
}

// Three things can refuse a hit, and each has its own way through. Matching refuses a line hit;
// recovering refuses a line hit but lets a drill in; an effect lock refuses a line hit but lets a
// normal match or an automatic hit in. A refusal must leave no trace at all.
TEST_F(MatchControlTest, BusyRecoveringOrLockedPiecesRefuseTheHit) {
    struct Case {
        const char* name;
        std::function<void(Pieces&)> prepare;
        MatchInfoDef hit;
        bool refused;
    };
    const Case cases[] = {
        {"at rest", [](Pieces&) {}, MatchInfoDef(MT::MatchType_Horizontal), false},
        {"already matching", [](Pieces& p) { p.MatchState = MatchState::MatchState_Matching; },
         MatchInfoDef(MT::MatchType_Horizontal), true},
        {"recovering", [](Pieces& p) { p.MatchRecoverState = MatchRecoverState::MatchRecover_Ing; },
         MatchInfoDef(MT::MatchType_Horizontal), true},
        {"recovering, drill", [](Pieces& p) { p.MatchRecoverState = MatchRecoverState::MatchRecover_Ing; },
         MatchInfoDef(MT::MatchType_Drill), false},
        {"effect-locked, line", [](Pieces& p) { p.increaseBeEffectMatchLock(); },
         MatchInfoDef(MT::MatchType_Horizontal), true},
        {"effect-locked, normal", [](Pieces& p) { p.increaseBeEffectMatchLock(); },
         MatchInfoDef(MT::MatchType_Normal), false},
        {"effect-locked, automatic", [](Pieces& p) { p.increaseBeEffectMatchLock(); },
         MatchInfoDef(MT::MatchType_Horizontal, MW::MatchWay_Auto), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"A"});
        // The accepted line hit of the first case leaves a record for the neighbours. Clearing the
        // list here keeps that record from being read as the trace of a later, refused hit.
        control_.effectRoundRecordList.clear();
        Pieces* a = at(0, 0);
        // Ice under the piece is the witness of the outcome. An accepted hit returns it, while a
        // refused one returns null and leaves it at level 1.
        ItemBase* ice = element(0, 0, E::Ele_Ice, 1);
        c.prepare(*a);
        // Read after prepare, because one case has already put the piece into Matching; a refusal
        // must leave whatever state was there, not necessarily None.
        const MatchState before = a->MatchState;
        ItemBase* hit = control_.tryMakePiecesMatch(a, c.hit);
        if (c.refused) {
            EXPECT_EQ(hit, nullptr);
            EXPECT_EQ(a->MatchState, before);
            EXPECT_EQ(ice->ItemLevel(), 1);
            EXPECT_TRUE(control_.effectRoundRecordList.empty());
        } else {
            EXPECT_EQ(hit, ice);
            EXPECT_EQ(a->MatchState, MatchState::MatchState_Matching);
        }
    }
    // A null piece is a permitted argument: the call simply returns null, so callers may pass the
    // content of an empty cell.
    EXPECT_EQ(control_.tryMakePiecesMatch(nullptr, MatchInfoDef(MT::MatchType_Normal)), nullptr);
}

// The walnut goes from level 3 to 2 and the dice from 2 to 1. Neither enters Matching; the walnut
// goes into recovery instead. The dice draws its next colour into DiceChangeType at the hit but
// keeps showing colour B until its recovery of 0.3 has run out, so lines are still judged by the
// old colour meanwhile.
TEST_F(MatchControlTest, LayeredPiecesLoseALevelAndRecoverButADrillTakesThemAtOnce) {
    config().Cof_MatchRecoverTime_Walnut = 0.3f;
    config().Cof_MatchRecoverTime_Dice = 0.3f;
    setBoard({"..."});
    Pieces* walnut = piece(0, 0, PT::PiecesType_Walnut, PE::PiecesEffect_None, 3);
    Pieces* dice = piece(1, 0, PT::PiecesType_B, PE::PiecesEffect_Dice, 2);
    ASSERT_EQ(walnut->ItemLevel(), 3);
    ASSERT_EQ(dice->ItemLevel(), 2);

    control_.tryMakePiecesMatch(walnut, MatchInfoDef(MT::MatchType_Horizontal));
    control_.tryMakePiecesMatch(dice, MatchInfoDef(MT::MatchType_Bomb));
    EXPECT_EQ(walnut->ItemLevel(), 2);
    EXPECT_EQ(walnut->MatchState, MatchState::MatchState_None);
    EXPECT_EQ(walnut->MatchRecoverState, MatchRecoverState::MatchRecover_Ing);
    EXPECT_EQ(dice->ItemLevel(), 1);
    // Kept in a local because the field goes back to None once the colour has been shown, and the
    // last checks compare PiecesType with what was drawn here.
    const PT drawn = dice->DiceChangeType;
    EXPECT_NE(drawn, PT::PiecesType_None);
    EXPECT_NE(drawn, PT::PiecesType_B);  // the next colour differs from the current one
    EXPECT_EQ(dice->PiecesType, PT::PiecesType_B);

    // A second line hit while recovering is refused; a drill takes the walnut whole.
    control_.tryMakePiecesMatch(walnut, MatchInfoDef(MT::MatchType_Horizontal));
    EXPECT_EQ(walnut->ItemLevel(), 2);
    // The walnut is still recovering and has two levels left. The drill disregards both and starts
    // the match in one go, which no line hit could do at this point.
    control_.tryMakePiecesMatch(walnut, MatchInfoDef(MT::MatchType_Drill));
    EXPECT_EQ(walnut->MatchState, MatchState::MatchState_Matching);

    control_.update(0.35f);  // the dice shows its drawn colour once its reaction ends
    EXPECT_EQ(dice->MatchRecoverState, MatchRecoverState::MatchRecover_None);
    EXPECT_EQ(dice->PiecesType, drawn);
    EXPECT_EQ(dice->DiceChangeType, PT::PiecesType_None);
}

// An effect that hits a plain piece leaves a record of where it struck and which colour it struck,
// for the cells around it. A normal match leaves none here, yet the hammer does although it
// carries the normal match type: the way of the hit counts, not just its type. Bomb pieces, fish
// and walnuts leave none for a line hit, but a line piece hit by a bomb does.
TEST_F(MatchControlTest, EffectHitsOnPlainPiecesAreRecordedForTheirNeighbours) {
    struct Case {
        const char* name;
        char cell;
        MatchInfoDef hit;
        bool recorded;
    };
    const Case cases[] = {
        {"line hit on a plain piece", 'A', MatchInfoDef(MT::MatchType_Horizontal), true},
        {"colour hit on a plain piece", 'C', MatchInfoDef(MT::MatchType_Color), true},
        {"line hit on a bomb piece", 'b', MatchInfoDef(MT::MatchType_Horizontal), false},
        {"line hit on a fish", 'f', MatchInfoDef(MT::MatchType_Horizontal), false},
        {"line hit on a walnut", 'w', MatchInfoDef(MT::MatchType_Horizontal), false},
        {"normal match", 'A', MatchInfoDef(MT::MatchType_Normal), false},
        {"hammer prop", 'A', MatchInfoDef(MT::MatchType_Normal, MW::MatchWay_HammerProp), true},
        {"bomb hit on a line piece", 'v', MatchInfoDef(MT::MatchType_Bomb), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The struck piece stands in column 1 beside an empty cell, so a record holding column 1
        // and row 0 cannot come from mixing up the two coordinates.
        setBoard({std::string(".") + c.cell});
        control_.effectRoundRecordList.clear();
        MatchInfoDef hit = c.hit;
        // An id chosen by the test. Finding 77 in the record shows that it came over from the hit
        // and was not drawn anew.
        hit.matchUUID = 77;
        // Read before the hit, so the comparison does not depend on what the hit does to the
        // piece.
        const PT type = at(1, 0)->PiecesType;
        control_.tryMakePiecesMatch(at(1, 0), hit);
        ASSERT_EQ(control_.effectRoundRecordList.size(), c.recorded ? 1u : 0u);
        if (c.recorded) {
            const EffectRoundRecord& record = control_.effectRoundRecordList.front();
            EXPECT_EQ(record.column, 1);
            EXPECT_EQ(record.row, 0);
            EXPECT_EQ(record.matchType, c.hit.matchType);
            EXPECT_EQ(record.piecesType, type);
            EXPECT_EQ(record.matchUUID, 77u);
        }
    }
}

// Starting the match of a special piece does not fire its effect on the spot. The piece is put on
// effectPiecesMatchRecordList, and the update that follows empties the list. A line piece used in
// a special swap is left off, as is a plain piece, so neither is fired from this list.
TEST_F(MatchControlTest, SpecialPiecesSetOffAreListedToFireAtTheEndOfTheUpdate) {
    struct Case {
        const char* name;
        char cell;
        MatchInfoDef hit;
        bool listed;
    };
    const Case cases[] = {
        {"line piece in a normal match", 'h', MatchInfoDef(MT::MatchType_Normal), true},
        {"bomb hit by a line", 'b', MatchInfoDef(MT::MatchType_Horizontal), true},
        {"colour bomb", '*', MatchInfoDef(MT::MatchType_Bomb), true},
        {"line piece of a special swap", 'h',
         MatchInfoDef(MT::MatchType_SwapEffect, MW::MatchWay_SwapEffect,
                      EffectSwapEnum::EffectSwap_LineWithLine),
         false},
        {"plain piece", 'A', MatchInfoDef(MT::MatchType_Horizontal), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({std::string(1, c.cell)});
        // The match is started directly here and not by tryMakePiecesMatch, so the list is
        // examined before any update has had a chance to empty it.
        control_.piecesIntoMatchStart(*at(0, 0), c.hit);
        ASSERT_EQ(control_.effectPiecesMatchRecordList.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_EQ(control_.effectPiecesMatchRecordList.front().get(), at(0, 0));
        }
        control_.update(0.01f);
        EXPECT_TRUE(control_.effectPiecesMatchRecordList.empty());
    }
}

// The gap of 0.25 is longer than two frames of 0.1 and shorter than three, so pieces go off in
// frames 1, 4 and 7. The order comes from the pieces, not from the time of queueing: the fish wins
// from row 0, then the two line pieces of row 3 go from left to right.
TEST_F(MatchControlTest, QueuedSpecialPiecesGoOffOnePerGapFishFirstThenHighRowThenLeft) {
    config().Cof_AutoMatchTimeGap = 0.25f;
    // The pieces' own blasts land only after the ten frames watched, so that none of them sets
    // off another queued piece early.
    config().Cof_FishFlyWaitTime = 5.0f;
    config().Cof_HorizontalMatchWaitTime_1 = 5.0f;
    config().Cof_VerticalMatchWaitTime_1 = 5.0f;
    setBoard({
        ".h.v.",
        ".....",
        ".....",
        "f....",
    });
    Pieces* fish = at(0, 0);
    Pieces* left = at(1, 3);
    Pieces* right = at(3, 3);
    // Queued in the opposite order; a second queueing is refused.
    EXPECT_TRUE(control_.piecesIntoAutoMatch(*right));
    EXPECT_TRUE(control_.piecesIntoAutoMatch(*left));
    EXPECT_TRUE(control_.piecesIntoAutoMatch(*fish));
    EXPECT_FALSE(control_.piecesIntoAutoMatch(*fish));
    EXPECT_FALSE(control_.handleComplete());

    std::vector<const Pieces*> order;
    // Refs and not raw pointers, because ten updates are long enough for a piece to end and go;
    // get() then answers null and no dead object is read.
    std::vector<PiecesRef> watched{PiecesRef(fish), PiecesRef(left), PiecesRef(right)};
    std::vector<bool> started(3, false);
    for (std::int32_t frame = 1; frame <= 10; ++frame) {
        control_.update(0.1f);
        for (std::size_t i = 0; i < watched.size(); ++i) {
            const Pieces* p = watched[i].get();
            // A piece has started once it has left the None state or is gone. The flag makes sure
            // it enters the order once, although it stays in that condition for the frames that
            // follow.
            if (!started[i] && (p == nullptr || p->MatchState != MatchState::MatchState_None)) {
                started[i] = true;
                order.push_back(p);
                // With one piece already in the order this gives 1 + 3 * 0 = 1, with two 4 and
                // with three 7. Changing the gap or the frame length means working out this step
                // of 3 again.
                EXPECT_EQ(frame, 1 + 3 * static_cast<std::int32_t>(order.size() - 1)) << "one per gap";
            }
        }
    }
    // An assertion and not an expectation, since the lines below index three entries.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], fish);
    EXPECT_EQ(order[1], left);
    EXPECT_EQ(order[2], right);
    EXPECT_TRUE(control_._autoMatchList.empty());
    EXPECT_NE(runToRest(), -1);  // once their blasts have run
}

// The line piece in column 0 was queued first and stands leftmost, yet it is dropping. The queue
// must neither fire it in mid-fall nor stop behind it: the other one goes off and the falling one
// keeps its place. Tag is 1 while a piece is queued and back to 0 once it has gone off.
TEST_F(MatchControlTest, DroppingQueuedPieceWaitsWhileTheNextGoesOff) {
    setBoard({"h.v"});
    Pieces* falling = at(0, 0);
    Pieces* other = at(2, 0);
    falling->DropState = DropState::DropState_Dropping;
    control_.piecesIntoAutoMatch(*falling);
    control_.piecesIntoAutoMatch(*other);
    control_.update(0.01f);
    EXPECT_EQ(falling->MatchState, MatchState::MatchState_None);
    EXPECT_EQ(other->MatchState, MatchState::MatchState_Matching);
    ASSERT_EQ(control_._autoMatchList.size(), 1u);
    EXPECT_EQ(control_._autoMatchList.front().get(), falling);
    EXPECT_EQ(falling->Tag, 1);
    EXPECT_EQ(other->Tag, 0);
}

// An accepted tap does not match at once. It puts the piece on a waiting list and locks it against
// effects, swaps and moves; the next update takes it off the list, releases the effect lock and
// starts the match. A refused tap must add neither a list entry nor a lock.
TEST_F(MatchControlTest, DoubleTapIsRefusedForColourBombsCoveredOrLockedPiecesAndWithoutTheOption) {
    struct Case {
        const char* name;
        char cell;
        std::function<void(MatchControlTest&, Pieces&)> prepare;
        bool accepted;
    };
    const Case cases[] = {
        {"line piece", 'h', [](MatchControlTest&, Pieces&) {}, true},
        {"bomb", 'b', [](MatchControlTest&, Pieces&) {}, true},
        {"colour bomb", '*', [](MatchControlTest&, Pieces&) {}, false},
        {"plain piece", 'A', [](MatchControlTest&, Pieces&) {}, false},
        {"under a top item", 'h', [](MatchControlTest& t, Pieces&) { t.element(0, 0, E::Ele_IceBrick, 1); },
         false},
        {"option off", 'h', [](MatchControlTest& t, Pieces&) { t.config().Cof_EffectWithColor = 1; }, false},
        {"swap-locked", 'h', [](MatchControlTest&, Pieces& p) { p.increaseSwapLock(); }, false},
        {"combining", 'h', [](MatchControlTest&, Pieces& p) { p.BeInCombining = true; }, false},
        {"matching", 'h',
         [](MatchControlTest&, Pieces& p) { p.MatchState = MatchState::MatchState_Matching; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case sets this option to 1, which refuses the tap, so it has to be put back to 2
        // before every case.
        config().Cof_EffectWithColor = 2;
        setBoard({std::string(1, c.cell)});
        Pieces* p = at(0, 0);
        c.prepare(*this, *p);
        // The count is taken after prepare because the swap-locked case already holds one lock.
        // Comparing counts shows that a refusal added none, which asking whether the piece is
        // locked could not.
        const std::int32_t swapLocks = p->beSwapLockedTimes;
        // The question and the attempt must agree. The question is asked first because an accepted
        // attempt locks the piece and would change the answer.
        EXPECT_EQ(control_.isPiecesCouldDoubleClickMatch(p), c.accepted);
        EXPECT_EQ(control_.tryClickEffectPiecesMatch(p), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(control_.effectDoubleClickWaitMatchList.empty());
            EXPECT_EQ(p->beSwapLockedTimes, swapLocks);
            continue;
        }
        EXPECT_TRUE(p->isBeEffectMatchLocked());
        EXPECT_TRUE(p->isSwapLocked());
        EXPECT_TRUE(p->isMoveLocked());
        control_.update(0.01f);  // the next update sets it off
        EXPECT_TRUE(control_.effectDoubleClickWaitMatchList.empty());
        EXPECT_FALSE(p->isBeEffectMatchLocked());
        EXPECT_EQ(p->MatchState, MatchState::MatchState_Matching);
        EXPECT_FALSE(control_.isFirstNormalMatch);  // a special match went off this update
    }
    EXPECT_FALSE(control_.tryClickEffectPiecesMatch(nullptr));
}

// Each case adds a single reason to a board that is otherwise complete, so a false answer can be
// put down to that reason alone. The reasons cover the board itself, the items above and below a
// piece, and three kinds of queue that no cell shows.
TEST_F(MatchControlTest, TurnIsIncompleteWhileAnythingIsQueuedRunningReadyOrBusy) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::function<void(MatchControlTest&)> prepare;
    };
    const Case cases[] = {
        {"a ready line", {"AAAB"}, [](MatchControlTest&) {}},
        {"a matching piece",
         {"ABAB"},
         [](MatchControlTest& t) { t.at(1, 0)->MatchState = MatchState::MatchState_Matching; }},
        {"a recovering piece",
         {"ABAB"},
         [](MatchControlTest& t) { t.at(1, 0)->MatchRecoverState = MatchRecoverState::MatchRecover_Ing; }},
        {"a combining piece", {"ABAB"}, [](MatchControlTest& t) { t.at(1, 0)->BeInCombining = true; }},
        {"a recovering item",
         {"ABAB"},
         [](MatchControlTest& t) {
             t.element(2, 0, E::Ele_Ice, 1)->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
         }},
        {"a matching top item",
         {"ABAB"},
         [](MatchControlTest& t) {
             t.element(3, 0, E::Ele_IceBrick, 1)->MatchState = MatchState::MatchState_Matching;
         }},
        {"a queued automatic match",
         {"ABAh"},
         [](MatchControlTest& t) { t.control_.piecesIntoAutoMatch(*t.at(3, 0)); }},
        {"a queued bear-ice cell",
         {"ABAB"},
         [](MatchControlTest& t) {
             t.control_.increaseWaitBearBottomIceMatchPos({0, 0});
         }},
        {"a running timed effect",
         {"ABAB"},
         [](MatchControlTest& t) {
             t.control_.increaseDelayMatch(std::make_unique<HeldEffect>(t.pool_.uuidCreator()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        // Shows that the board is at rest before prepare touches it. The one exception is AAAB,
        // where the three equal pieces are themselves the reason and prepare adds nothing.
        EXPECT_EQ(control_.handleComplete(), c.board.front() != "AAAB");
        c.prepare(*this);
        EXPECT_FALSE(control_.handleComplete());
        // Queued matches and cells must not outlive their case, since the next one begins by
        // requiring a true answer.
        control_.deleteData();
    }
}

// The completion test remembers where it last found a busy cell; a busy cell anywhere else, an
// item, a line made by a swap and a smaller board are all still seen.
TEST_F(MatchControlTest, CompletionTestSeesABusyCellWhereverTheLastBusyOneStood) {
    setBoard({"ABAB", "BABA", "ABAB"});
    std::vector<CoordinateInt> cells;
    for (std::int32_t c = 0; c < 4; ++c) {
        for (std::int32_t r = 0; r < 3; ++r) cells.emplace_back(c, r);
    }
    // The twelve cells are visited backwards and then forwards. The busy cell therefore moves both
    // before and behind the place where the last one was found, and (0, 0) comes up twice in a row
    // at the turn.
    std::vector<CoordinateInt> order(cells.rbegin(), cells.rend());
    order.insert(order.end(), cells.begin(), cells.end());
    ASSERT_TRUE(control_.handleComplete());
    for (const CoordinateInt cell : order) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.column << ", " << cell.row);
        Pieces* p = at(cell.column, cell.row);
        p->MatchState = MatchState::MatchState_Matching;
        // The false answer is what makes the control remember this cell. The true answer after the
        // state is cleared shows that the remembered cell is read again and not simply believed.
        EXPECT_FALSE(control_.handleComplete());
        p->MatchState = MatchState::MatchState_None;
        EXPECT_TRUE(control_.handleComplete());
    }

    // Being busy at (3, 2), the last cell in column and row order, sets the remembered place as
    // far along as it can go. The ice at (0, 0) then lies at the very other end.
    at(3, 2)->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
    EXPECT_FALSE(control_.handleComplete());
    at(3, 2)->MatchRecoverState = MatchRecoverState::MatchRecover_None;
    ItemBase* ice = element(0, 0, E::Ele_Ice, 1);
    ice->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
    EXPECT_FALSE(control_.handleComplete()) << "an item behind the cell last found busy";
    ice->MatchRecoverState = MatchRecoverState::MatchRecover_None;
    EXPECT_TRUE(control_.handleComplete());

    // Swapping is not a busy state, but it keeps both pieces out of lines until the swap ends.
    Pieces* a = at(1, 0);
    Pieces* b = at(1, 1);
    a->BeInSwapping = true;
    b->BeInSwapping = true;
    // Row 0 is A B A B and row 1 is B A B A. Exchanging the two pieces of column 1 gives A A A B
    // and B B B A, so a line of three appears in both rows at once.
    pool_.performSwap(*a, *b);
    EXPECT_TRUE(control_.handleComplete()) << "the swapped pieces make no line yet";
    // No piece moves here. Clearing the two flags is enough to turn a complete board into one with
    // ready lines, so these flags have to count as a change for any remembered answer.
    a->BeInSwapping = false;
    b->BeInSwapping = false;
    EXPECT_TRUE(control_.isExistCouldMatchs()) << "the swap made lines of three";
    EXPECT_FALSE(control_.handleComplete());

    // From 4 by 3 down to 2 by 1, a cell remembered from the old board may not exist any more; the
    // test must neither read it nor miss the busy piece in column 1.
    setBoard({"AB"});
    at(1, 0)->BeInCombining = true;
    EXPECT_FALSE(control_.handleComplete()) << "a smaller board after a larger one";
    at(1, 0)->BeInCombining = false;
    EXPECT_TRUE(control_.handleComplete());
    control_.deleteData();
}

// The quick refusal may only say no where the full answer is no, and says nothing once a cell
// was written since the full test last looked.
TEST_F(MatchControlTest, QuickCompletionRefusalOnlyRefusesWhatTheFullTestRefuses) {
    setBoard({"ABAB", "BABA", "ABAB"});
    EXPECT_FALSE(control_.refusesCompleteAtOnce()) << "never asked: nothing is known";
    ASSERT_TRUE(control_.handleComplete());
    EXPECT_FALSE(control_.refusesCompleteAtOnce()) << "at rest";

    Pieces* p = at(2, 1);
    p->MatchState = MatchState::MatchState_Matching;
    // The piece is busy, yet the quick answer gives no refusal: the write has made the last look
    // out of date. Only the full test that follows may establish the busy cell again.
    EXPECT_FALSE(control_.refusesCompleteAtOnce()) << "written since the full test looked";
    EXPECT_FALSE(control_.handleComplete());
    EXPECT_TRUE(control_.refusesCompleteAtOnce()) << "the kept test found the cell busy";
    p->MatchProcessTime = 0.1f;  // a countdown step writes no tracked field
    EXPECT_TRUE(control_.refusesCompleteAtOnce());
    p->MatchState = MatchState::MatchState_None;
    EXPECT_FALSE(control_.refusesCompleteAtOnce()) << "the cell came to rest";
    EXPECT_TRUE(control_.handleComplete());

    control_.increaseDelayMatch(std::make_unique<HeldEffect>(pool_.uuidCreator()));
    // A queued effect is reason enough without a new full test, because the list can be looked at
    // directly and no cell has to be read.
    EXPECT_TRUE(control_.refusesCompleteAtOnce()) << "a timed effect is queued";
    EXPECT_FALSE(control_.handleComplete());
    control_.deleteData();
}

// The ready-line test and the detection answer from their last scan while nothing they read
// changed. Every kind of writer since then must be seen: the answer is checked against a control
// that has never scanned.
TEST_F(MatchControlTest, ReadyLineTestAndDetectionSeeEveryWriterSinceTheirLastScan) {
    // setup puts the board in the state that the first scan sees, write makes the one change under
    // test, and before and after are the answers expected on either side of it.
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::function<void(MatchControlTest&)> setup;
        std::function<void(MatchControlTest&)> write;
        bool before;
        bool after;
    };
    const auto none = [](MatchControlTest&) {};
    // Two of the cases split a move in half. One writes the grid and leaves the piece's Row as it
    // was; the other changes Row and leaves the grid. Both alter the answer: lines are found by
    // where the grid holds a piece, while the forbidding item is looked up by the cell the piece
    // itself names.
    const Case cases[] = {
        {"a colour written on the field",
         {"ABA"},
         none,
         [](MatchControlTest& t) { t.at(1, 0)->PiecesType = PT::PiecesType_A; },
         false,
         true},
        {"a piece claimed by another rule",
         {"AAA"},
         none,
         [](MatchControlTest& t) { t.at(1, 0)->NormalMatchEnable = false; },
         true,
         false},
        {"a piece starts falling",
         {"AAA"},
         [](MatchControlTest& t) { t.config().Cof_NormalMatchWaitDrop = false; },
         [](MatchControlTest& t) { t.at(1, 0)->DropState = DropState::DropState_Dropping; },
         true,
         false},
        {"the drop wait switched on",
         {"AAA"},
         [](MatchControlTest& t) {
             // With the wait off, the dropping piece in the middle keeps the three from being a
             // line; switched on, the same three count. The answer changes through a config value
             // with no write to the board, so board writes alone cannot be the only thing that
             // makes a scan stale.
             t.config().Cof_NormalMatchWaitDrop = false;
             t.at(1, 0)->DropState = DropState::DropState_Dropping;
         },
         [](MatchControlTest& t) { t.config().Cof_NormalMatchWaitDrop = true; },
         false,
         true},
        {"a swap with an empty cell",
         {"AA.A"},
         none,
         [](MatchControlTest& t) {
             // The board is AA.A. Moving the piece of column 3 into the empty column 2 completes
             // columns 0 to 2. There is no second piece in this swap, so the emptied and the
             // filled cell must both be noticed.
             t.pool_.performSwap(*t.at(3, 0), CoordinateInt{2, 0});
         },
         false,
         true},
        {"a forbidding top item removed",
         {"AAA"},
         [](MatchControlTest& t) { t.element(1, 0, E::Ele_IceBrick, 1); },
         [](MatchControlTest& t) { t.pool_.deleteItem(itemsAt(t.pool_, 1, 0).getTopOrderItem()); },
         false,
         true},
        {"a forbidding top item down to level 0",
         {"AAA"},
         [](MatchControlTest& t) { t.element(1, 0, E::Ele_IceBrick, 1); },
         [](MatchControlTest& t) { itemsAt(t.pool_, 1, 0).getTopOrderItem()->setItemLevel(0); },
         false,
         true},
        {"a piece deleted and released",
         {"AAA"},
         none,
         [](MatchControlTest& t) {
             // The piece is both deleted and released before the next question, so an answer kept
             // from the earlier scan must not lead to following a pointer to it.
             t.pool_.deletePieces(t.at(1, 0));
             t.pool_.releaseDeletedObjects();
         },
         true,
         false},
        {"a piece written straight into the grid",
         {"AA.", "..A"},
         none,
         [](MatchControlTest& t) {
             // Row 1 holds A A and an empty cell, row 0 holds the third A in column 2. Lifting it
             // one row completes row 1. Both grid cells and the Row field are written by hand,
             // with none of the pool's own move methods involved.
             Pieces* p = t.at(2, 0);
             *t.pool_._chessBoard.at(2, 1) = PiecesRef(p);
             t.pool_._chessBoard.at(2, 0)->reset();
             p->Row = 1;
         },
         false,
         true},
        {"a grid cell written and nothing else",
         {"A.A", ".A."},
         none,
         [](MatchControlTest& t) {
             *t.pool_._chessBoard.at(1, 1) = PiecesRef(t.at(1, 0));
             // Row 1 now reads A A A by the grid alone; the moved piece still has 0 in its Row
             // field, and the line must be found all the same.
             t.pool_._chessBoard.at(1, 0)->reset();
         },
         false,
         true},
        {"a piece's own cell moved under a forbidding item",
         {"...", "AAA"},
         [](MatchControlTest& t) { t.element(1, 1, E::Ele_IceBrick, 1); },
         [](MatchControlTest& t) { t.at(1, 0)->Row = 1; },
         true,
         false},
        {"a curtain hung over the line",
         {"AAA"},
         none,
         [](MatchControlTest& t) {
             // The curtain hangs over column 1 only, and covering that middle cell is enough to
             // take the line of three away.
             auto* made = t.pool_.addNewItemAtColumnRow(
                 std::make_unique<ItemCurtain>(t.pool_.uuidCreator(), 1, 0, 1, 1, PT::PiecesType_A, 3), 1, 0);
             t.pool_.recordElement(*made);
         },
         true,
         false},
        {"squares switched off",
         {"AA", "AA"},
         [](MatchControlTest& t) { t.config().Cof_MatchSquare = 2; },
         [](MatchControlTest& t) { t.config().Cof_MatchSquare = 0; },
         true,
         false},
        {"the match zone narrowed",
         {"AAAB"},
         none,
         [](MatchControlTest& t) { t.context_.boardGlobals().MZ_EndColumn = 1; },
         true,
         false},
        {"a write from a thread with no engine context",
         {"ABA"},
         none,
         [](MatchControlTest& t) {
             Pieces* p = t.at(1, 0);
             // The thread is joined before the lambda returns, so its write is finished and
             // visible to the questions that follow. The case is about a writer on a thread where
             // no context is current to take note of the change.
             std::thread([p] { p->PiecesType = PT::PiecesType_A; }).join();
         },
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases change these two options, so both are set before each board is drawn; a case
        // that needs other values changes them in its setup.
        config().Cof_MatchSquare = 0;
        config().Cof_NormalMatchWaitDrop = true;
        setBoard(c.board);
        c.setup(*this);
        for (int ask = 0; ask < 2; ++ask) {  // the second answer comes from the memo
            EXPECT_EQ(control_.isExistCouldMatchs(), c.before);
            // The chain list is the detection's answer and the call above the ready-line test's.
            // They are asked side by side because both keep results, and one could go stale while
            // the other does not.
            EXPECT_EQ(control_.checkEnableMatchChain().empty(), !c.before);
        }
        c.write(*this);
        // A second control on the same pool sees the same board but has kept nothing from an
        // earlier scan. initData has to come first, since that is what sizes its tag grid.
        MatchControl fresh(pool_);
        fresh.initData();
        EXPECT_EQ(fresh.isExistCouldMatchs(), c.after) << "the case itself";
        EXPECT_EQ(control_.isExistCouldMatchs(), c.after);
        // Compares the number of chains found, not the cells in them.
        EXPECT_EQ(control_.checkEnableMatchChain().size(), fresh.checkEnableMatchChain().size());
        EXPECT_EQ(control_.handleComplete(), fresh.handleComplete());
        control_.deleteData();
    }
}

// After updates that found nothing to do, the next ones skip their steps while nothing they read
// changed: each change below, made between two updates, is acted on in the very next one.
TEST_F(MatchControlTest, IdleUpdatesActOnAChangeMadeSinceTheLastOne) {
    // acted is asked twice: before write, where it must be false, and after a single update, where
    // it must be true. A change that were picked up only one update later would fail here.
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::function<void(MatchControlTest&)> setup;
        std::function<void(MatchControlTest&)> write;
        std::function<bool(MatchControlTest&)> acted;
    };
    const auto none = [](MatchControlTest&) {};
    const auto firstHit = [](MatchControlTest& t) {
        // The null check comes first because the predicate follows the pointer. A piece that has
        // been hit stays on its cell while it matches, so one update after the change there is
        // still a state to read.
        return t.at(0, 0) != nullptr && t.at(0, 0)->MatchState != MatchState::MatchState_None;
    };
    const Case cases[] = {
        {"a colour written on the field",
         {"ABA"},
         none,
         [](MatchControlTest& t) { t.at(1, 0)->PiecesType = PT::PiecesType_A; },
         firstHit},
        {"squares switched on",
         {"AA", "AA"},
         [](MatchControlTest& t) { t.config().Cof_MatchSquare = 0; },
         [](MatchControlTest& t) { t.config().Cof_MatchSquare = 2; },
         [](MatchControlTest& t) {
             // Either outcome counts as acting on the square: the piece has left the cell or it
             // has left the None state.
             return t.at(1, 1) == nullptr || t.at(1, 1)->MatchState != MatchState::MatchState_None;
         }},
        {"the drop wait switched off",
         {"AAAA"},
         [](MatchControlTest& t) { t.at(3, 0)->DropState = DropState::DropState_Dropping; },
         [](MatchControlTest& t) { t.config().Cof_NormalMatchWaitDrop = false; },
         firstHit},
        {"the match zone widened",
         {"AAA"},
         [](MatchControlTest& t) { t.context_.boardGlobals().MZ_EndColumn = 1; },
         [](MatchControlTest& t) { t.context_.boardGlobals().MZ_EndColumn = 2; },
         firstHit},
        {"a bear's ice cell queued",
         {"ABA"},
         none,
         [](MatchControlTest& t) {
             t.control_.increaseWaitBearBottomIceMatchPos({0, 0});
         },
         firstHit},
        {"a hammer aimed",
         {"ABA"},
         none,
         [](MatchControlTest& t) { t.control_.getEliminatePropUseControl().useHammerMatchAtColumnRow(0, 0); },
         firstHit},
        {"a timed effect queued",
         {"ABA"},
         none,
         [](MatchControlTest& t) {
             // The effect is queued between two updates and strikes in the next one, which shows
             // that a board without changes does not keep the control from running its effect
             // list.
             t.control_.increaseDelayMatch(std::make_unique<FirstCellStrike>(t.pool_.uuidCreator()));
         },
         firstHit},
        {"a countdown cut short",
         {"ABC"},
         [](MatchControlTest& t) {
             t.at(0, 0)->MatchState = MatchState::MatchState_Matching;
             // Three updates of 0.05 leave 9.85 of this, so nothing ends during the idle phase.
             // The write then cuts it to 0.01, less than one frame. This field is one whose writes
             // are not noted, so a pass must look at the time itself and not rely on an end it
             // worked out earlier.
             t.at(0, 0)->MatchProcessTime = 10.0f;
         },
         [](MatchControlTest& t) { t.at(0, 0)->MatchProcessTime = 0.01f; },
         [](MatchControlTest& t) { return t.at(0, 0)->MatchState == MatchState::MatchState_MatchOver; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_MatchSquare = 2;
        config().Cof_NormalMatchWaitDrop = true;
        setBoard(c.board);
        c.setup(*this);
        // The board was only just drawn, so the first update still has fresh writes to deal with.
        // The ones after it are there to reach the state in which steps are skipped.
        for (int frame = 0; frame < 3; ++frame) {
            control_.update(0.05f);
        }
        ASSERT_FALSE(c.acted(*this)) << "the case itself";
        c.write(*this);
        control_.update(0.05f);
        EXPECT_TRUE(c.acted(*this));
        control_.deleteData();
    }
}

// What is queued or switched on without a tracked write leaves the update quiet: the steps after
// the timed effects still act on it in that update.
TEST_F(MatchControlTest, QuietUpdatesStillRunTheLaterStepsForWhatWasQueuedSince) {
    struct Case {
        const char* name;
        std::function<void(MatchControlTest&)> setup;
        std::function<void(MatchControlTest&)> write;
        std::function<bool(MatchControlTest&)> ran;
    };
    const auto none = [](MatchControlTest&) {};
    // Looks at the line piece in the middle of AhB: gone from its cell or no longer at rest means
    // it has gone off.
    const auto lineGoneOff = [](MatchControlTest& t) {
        return t.at(1, 0) == nullptr || t.at(1, 0)->MatchState != MatchState::MatchState_None;
    };
    const auto tag = static_cast<std::int32_t>(CBMatchTagEnum::CBMatchTag_HadEffectMatch);
    // Written by a case's write function and read by its ran function, both of which capture it by
    // reference. It has to be declared before the table and live as long as the table is used.
    float combineLeft = 0.0f;
    const Case cases[] = {
        {"a special piece queued to go off by itself", none,
         [](MatchControlTest& t) { ASSERT_TRUE(t.control_.piecesIntoAutoMatch(*t.at(1, 0))); }, lineGoneOff},
        {"the automatic queue's gap set", none,
         [](MatchControlTest& t) { t.control_.setAutoMatchTimeGap(0.3f); },
         [](MatchControlTest& t) { return t.control_._autoMatchTimeGap < 0.3f; }},
        {"the end-of-level show started", none,
         [](MatchControlTest& t) { t.control_.setIntoFinalMatching(true); },
         [&](MatchControlTest& t) { return !t.control_._autoMatchList.empty() || lineGoneOff(t); }},
        {"a cell's match tag set", none, [&](MatchControlTest& t) { t.control_.setCBMatchTag(0, 0, tag); },
         [&](MatchControlTest& t) { return !t.control_.getCBMatchTagExist(0, 0, tag); }},
        {"a piece combining over quiet updates",
         [](MatchControlTest& t) {
             t.config().Cof_NeedCombineProcess = true;
             // Combining is already on and the countdown runs through the idle updates: 10 becomes
             // 9.85 after three of them. The next one must go on counting although nothing has
             // been written in between.
             t.at(0, 0)->BeInCombining = true;
             t.at(0, 0)->CombineRemainTime = 10.0f;
         },
         [&](MatchControlTest& t) { combineLeft = t.at(0, 0)->CombineRemainTime; },
         [&](MatchControlTest& t) { return t.at(0, 0)->CombineRemainTime < combineLeft; }},
        {"combining switched on over quiet updates",
         [](MatchControlTest& t) {
             t.at(0, 0)->BeInCombining = true;
             t.at(0, 0)->CombineRemainTime = 10.0f;
         },
         [&](MatchControlTest& t) {
             // The piece has been in the combining state since setup, but the process was switched
             // off. Flipping the option is the only change, and the very next update has to start
             // counting.
             t.config().Cof_NeedCombineProcess = true;
             combineLeft = t.at(0, 0)->CombineRemainTime;
         },
         [&](MatchControlTest& t) { return t.at(0, 0)->CombineRemainTime < combineLeft; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases switch the process on, so it is switched off again before each board is drawn.
        config().Cof_NeedCombineProcess = false;
        setBoard({"AhB"});
        c.setup(*this);
        for (int frame = 0; frame < 3; ++frame) {
            control_.update(0.05f);
        }
        c.write(*this);
        // Asked after the write but before the update, so a true answer further down can only come
        // from that one update and not from the write.
        ASSERT_FALSE(c.ran(*this)) << "the case itself";
        control_.update(0.05f);
        EXPECT_TRUE(c.ran(*this));
        // Ends the show that one case switches on, so the next case does not start with it
        // running.
        control_.setIntoFinalMatching(false);
        control_.deleteData();
    }
}

// The timer and combine passes skip the board while nothing runs; a state written straight on a
// field after such a pass still runs its course.
TEST_F(MatchControlTest, TimersRunWhenWrittenAfterAnIdlePass) {
    config().Cof_NeedCombineProcess = true;
    setBoard({"AB"});
    ItemBase* ice = element(1, 0, E::Ele_Ice, 1);
    ASSERT_NE(ice, nullptr);
    // Two updates with nothing running bring the timer and combine passes to the point where they
    // leave the board alone. What follows has to wake them again by a plain field write.
    control_.update(0.05f);
    control_.update(0.05f);
    ASSERT_TRUE(control_.handleComplete());

    Pieces* a = at(0, 0);
    a->MatchState = MatchState::MatchState_Matching;
    // The time of 0.1 takes two updates of 0.06: 0.04 is left after the first and none after the
    // second. The third removes the piece from its cell, as for a match started the ordinary way.
    a->MatchProcessTime = 0.1f;
    EXPECT_FALSE(control_.handleComplete());
    control_.update(0.06f);
    EXPECT_EQ(a->MatchState, MatchState::MatchState_Matching);
    control_.update(0.06f);
    EXPECT_EQ(a->MatchState, MatchState::MatchState_MatchOver);
    control_.update(0.06f);
    EXPECT_EQ(at(0, 0), nullptr);
    pool_.releaseDeletedObjects();
    control_.update(0.05f);  // idle again

    // The same for an item under a piece. Its recovery of 0.1 is shorter than the update of 0.2,
    // so a single pass ends it and the turn is complete again.
    ice->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
    ice->MatchRecoverTime = 0.1f;
    EXPECT_FALSE(control_.handleComplete());
    control_.update(0.2f);
    EXPECT_EQ(ice->MatchRecoverState, MatchRecoverState::MatchRecover_None);
    EXPECT_TRUE(control_.handleComplete());
    control_.update(0.05f);

    Pieces* b = at(1, 0);
    b->BeInCombining = true;
    b->CombineRemainTime = 0.1f;
    EXPECT_FALSE(control_.handleComplete());
    control_.update(0.2f);
    EXPECT_FALSE(b->BeInCombining);
    EXPECT_TRUE(control_.handleComplete());

    // A busy piece taken off its cell and put back by grid writes alone.
    b->MatchState = MatchState::MatchState_Matching;
    b->MatchProcessTime = 1.0f;
    EXPECT_FALSE(control_.handleComplete());
    // Resetting the grid cell takes the piece off the board without deleting it, and b stays
    // usable. A busy piece that stands on no cell neither holds the turn open nor counts down;
    // putting the ref back makes it do both again, from 1.0 to 0.9.
    pool_._chessBoard.at(1, 0)->reset();
    EXPECT_TRUE(control_.handleComplete());
    control_.update(0.1f);
    EXPECT_FLOAT_EQ(b->MatchProcessTime, 1.0f) << "off the board, its timer stands";
    *pool_._chessBoard.at(1, 0) = PiecesRef(b);
    EXPECT_FALSE(control_.handleComplete());
    control_.update(0.1f);
    EXPECT_FLOAT_EQ(b->MatchProcessTime, 0.9f);
    control_.deleteData();
}

// Once the timers run, the passes visit only the cells of the blocks whose state changed: a
// state written without a context, a running piece moved to another cell and a piece that
// starts while others run are all stepped where they stand.
TEST_F(MatchControlTest, TimersRunWhereverTheirBlockStandsWhileOthersRun) {
    struct Case {
        const char* name;
        std::function<Pieces*(MatchControlTest&)> start;  // the piece whose timer must run
    };
    // Returns the piece so that a case can start it and hand it back in one expression. With 0.15
    // on the clock, the first update of 0.1 leaves 0.05 and the second one ends the match.
    const auto matching = [](Pieces* p) {
        p->MatchState = MatchState::MatchState_Matching;
        p->MatchProcessTime = 0.15f;
        return p;
    };
    // Each case on a cell of its own: blocks of an earlier case may still stand where they were.
    const Case cases[] = {
        {"started while another runs", [&](MatchControlTest& t) { return matching(t.at(1, 0)); }},
        {"started on a thread without a context",
         [&](MatchControlTest& t) {
             Pieces* p = t.at(2, 0);
             // The join makes the captured references valid for the thread's whole life and its
             // writes visible here. The state is set with no context on that thread, so the pass
             // has to learn of it by some other way than the usual note.
             std::thread([&] { matching(p); }).join();
             return p;
         }},
        {"moved to another cell while running",
         [&](MatchControlTest& t) {
             Pieces* p = matching(t.at(3, 0));
             // One pass sees the piece in column 3 before it is moved, so there is an earlier
             // position on record that could be followed by mistake. It also takes 0.01 off,
             // leaving 0.14 for the two passes below.
             t.control_.update(0.01f);
             // Fetched before the grid cells are overwritten, since after that the cell no longer
             // leads to it. The move exchanges the two pieces by writing both grid cells and both
             // Column fields, so the board stays consistent.
             Pieces* other = t.at(4, 0);
             *t.pool_._chessBoard.at(4, 0) = PiecesRef(p);
             *t.pool_._chessBoard.at(3, 0) = PiecesRef(other);
             other->Column = 3;
             p->Column = 4;
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABCDE"});
        Pieces* first = at(0, 0);
        first->MatchState = MatchState::MatchState_Matching;
        // With 10 on the clock this piece outlasts all the updates of the case and keeps the
        // passes active. It is also why the turn is still not complete at the end.
        first->MatchProcessTime = 10.0f;  // runs all along
        control_.update(0.01f);
        Pieces* p = c.start(*this);
        // Read after the start function, because the moved piece has already lost 0.01 by then;
        // the difference of 0.1 holds for all cases.
        const float before = p->MatchProcessTime;
        control_.update(0.1f);
        EXPECT_FLOAT_EQ(p->MatchProcessTime, before - 0.1f);
        control_.update(0.1f);
        EXPECT_EQ(p->MatchState, MatchState::MatchState_MatchOver);
        EXPECT_FALSE(control_.handleComplete());
        control_.deleteData();
    }
}

// A pass over a list collected afresh that changes nothing still forgets the blocks that no
// longer run: a piece woken by a state that has ended leaves the woken list.
TEST_F(MatchControlTest, QuietTimerPassForgetsBlocksNoLongerRunning) {
    struct Case {
        const char* name;
        std::function<Pieces*(MatchControlTest&)> change;  // wakes a piece that then stops running
    };
    const Case cases[] = {
        {"a piece back at rest",
         [](MatchControlTest& t) {
             Pieces* p = t.at(1, 0);
             p->MatchState = MatchState::MatchState_Matching;
             // Two writes in a row: the first wakes the piece and the second puts it back to None
             // before any pass has run. The next pass finds a listed piece with nothing to step
             // and must drop it.
             p->MatchState = MatchState::MatchState_None;
             return p;
         }},
        {"a piece done recovering",
         [](MatchControlTest& t) {
             Pieces* p = t.at(2, 0);
             p->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
             p->MatchRecoverState = MatchRecoverState::MatchRecover_None;
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABC"});
        Pieces* first = at(0, 0);
        first->MatchState = MatchState::MatchState_Matching;
        first->MatchProcessTime = 10.0f;  // runs all along; no countdown ends below
        control_.update(0.01f);
        control_.update(0.01f);
        const Pieces* rested = c.change(*this);
        control_.update(0.01f);
        // Blocks of an earlier case may still be listed: only these two are asked about.
        const auto listed = [this](const BlockBase* block) {
            const std::vector<WokenBlock>& woken = context_.wokenBlocks();
            return std::any_of(woken.begin(), woken.end(),
                               [block](const WokenBlock& entry) { return entry.block == block; });
        };
        EXPECT_TRUE(listed(first));
        EXPECT_FALSE(listed(rested));
        control_.deleteData();
    }
}

// The combine pass keeps its cell list while pieces only count down; a piece that starts
// combining meanwhile, or one moved to another cell, is stepped where it stands.
TEST_F(MatchControlTest, CombinePassFollowsChangesWhileItsListStands) {
    struct Case {
        const char* name;
        std::function<Pieces*(MatchControlTest&)> change;  // the piece whose combine time must run
    };
    const auto combining = [](Pieces* p) {
        p->BeInCombining = true;
        p->CombineRemainTime = 0.15f;
        return p;
    };
    const Case cases[] = {
        {"another piece starts combining", [&](MatchControlTest& t) { return combining(t.at(2, 0)); }},
        {"the combining piece moved to another cell",
         [&](MatchControlTest& t) {
             // Pieces of columns 0 and 3 change places through the grid and their Column fields.
             // The list kept by the last pass still names column 0, where a piece now stands that
             // does not combine.
             Pieces* p = t.at(0, 0);
             Pieces* other = t.at(3, 0);
             *t.pool_._chessBoard.at(3, 0) = PiecesRef(p);
             *t.pool_._chessBoard.at(0, 0) = PiecesRef(other);
             other->Column = 0;
             p->Column = 3;
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_NeedCombineProcess = true;
        setBoard({"ABCD"});
        Pieces* first = at(0, 0);
        first->BeInCombining = true;
        first->CombineRemainTime = 10.0f;  // combines all along
        control_.update(0.01f);
        control_.update(0.01f);  // nothing tracked written since the last pass: the list stands
        Pieces* p = c.change(*this);
        // The other piece starts at 0.15. The moved one has already had two updates of 0.01 and
        // stands near 9.98, so the start value has to be read here and cannot be written into the
        // table.
        const float before = p->CombineRemainTime;
        control_.update(0.1f);
        EXPECT_FLOAT_EQ(p->CombineRemainTime, before - 0.1f);
        control_.update(0.1f);
        // The moved piece is the long-running one and still has most of its 10 left. Only a piece
        // started with 0.15 is finished after two updates of 0.1.
        if (p != first) {
            EXPECT_FALSE(p->BeInCombining);
        }
        // In both cases the long-running piece is still combining, and that alone holds the turn
        // open.
        EXPECT_FALSE(control_.handleComplete());
        control_.deleteData();
    }
}

// Passes that found no piece combining step nothing until one enters the phase: a piece
// that starts combining afterwards, woken before or not, and one that combined outside the
// match zone when the zone grows to take it in, each count down from the next pass on.
TEST_F(MatchControlTest, CombinePassStepsPiecesThatCombineAfterPassesFoundNone) {
    struct Case {
        const char* name;
        std::function<void(MatchControlTest&)> setup;      // before the passes that find none
        std::function<Pieces*(MatchControlTest&)> change;  // the piece whose combine time must run
    };
    const auto combining = [](Pieces* p) {
        p->BeInCombining = true;
        p->CombineRemainTime = 0.5f;
        return p;
    };
    const auto none = [](MatchControlTest&) {};
    const Case cases[] = {
        {"a piece at rest starts combining", none,
         [&](MatchControlTest& t) { return combining(t.at(1, 0)); }},
        {"a piece already woken starts combining",
         [](MatchControlTest& t) {
             // A long recovery puts the piece among the woken blocks before it ever combines. When
             // it starts combining later it is no newcomer to that list, and the combine pass must
             // still notice it.
             t.at(1, 0)->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
             t.at(1, 0)->MatchRecoverTime = 10.0f;
         },
         [&](MatchControlTest& t) {
             t.at(1, 0)->MatchRecoverState = MatchRecoverState::MatchRecover_None;
             return combining(t.at(1, 0));
         }},
        {"a piece combining outside the zone taken into it",
         [&](MatchControlTest& t) {
             // The zone now ends at column 2, so the piece in column 3 combines out of reach. The
             // change function only moves the border and writes nothing on the piece itself; the
             // pass must find a piece whose state was set long before.
             t.context_.boardGlobals().MZ_EndColumn = 2;
             combining(t.at(3, 0))->CombineRemainTime = 10.0f;
         },
         [](MatchControlTest& t) {
             t.context_.boardGlobals().MZ_EndColumn = 3;
             return t.at(3, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_NeedCombineProcess = true;
        setBoard({"ABCD"});
        c.setup(*this);
        // The piece at (0, 0) alternates: recovering after the first frame, at rest after the
        // second, recovering after the third. No pass can therefore rely on an unchanged board,
        // and each one has to find again that nobody combines.
        for (int frame = 0; frame < 3; ++frame) {
            control_.update(0.01f);
            // A state written between passes makes the next one look again.
            at(0, 0)->MatchRecoverState =
                frame % 2 == 0 ? MatchRecoverState::MatchRecover_Ing : MatchRecoverState::MatchRecover_None;
        }
        Pieces* p = c.change(*this);
        const float before = p->CombineRemainTime;
        control_.update(0.1f);
        EXPECT_FLOAT_EQ(p->CombineRemainTime, before - 0.1f);
        p->BeInCombining = false;  // blocks of a case may still be listed in the next
        control_.deleteData();
        // Takes in the whole board of four columns again, in case the shift of the border is still
        // in force.
        context_.boardGlobals().MZ_EndColumn = 3;
    }
}

// A pass over an unchanged list reuses what it read on each cell; a cell whose piece or state
// changed since is read again, and the step follows what the cell holds now.
TEST_F(MatchControlTest, TimerPassFollowsACellChangedWhileItsListStands) {
    struct Case {
        const char* name;
        std::function<void(MatchControlTest&, Pieces&)> change;  // on the running piece
        float matchTimeAfter;                                    // MatchProcessTime after one frame
        float recoverTimeAfter;                                  // MatchRecoverTime after one frame
    };
    const Case cases[] = {
        {"the piece starts recovering",
         [](MatchControlTest&, Pieces& p) {
             p.MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
             p.MatchRecoverTime = 1.0f;
         },
         5.0f, 0.9f},
        {"the piece is taken off its cell by a grid write",
         [](MatchControlTest& t, Pieces&) { t.pool_._chessBoard.at(1, 0)->reset(); }, 5.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABC"});
        Pieces* p = at(1, 0);
        p->MatchState = MatchState::MatchState_Matching;
        p->MatchProcessTime = 5.2f;
        // Set although the piece is not recovering yet. In the grid case it must still be 1.0 at
        // the end, which shows that a time is not counted just because it is there.
        p->MatchRecoverTime = 1.0f;
        control_.update(0.1f);
        control_.update(0.1f);  // nothing tracked written since the last pass: the list stands
        ASSERT_FLOAT_EQ(p->MatchProcessTime, 5.0f);
        c.change(*this, *p);
        control_.update(0.1f);
        EXPECT_FLOAT_EQ(p->MatchProcessTime, c.matchTimeAfter);
        EXPECT_FLOAT_EQ(p->MatchRecoverTime, c.recoverTimeAfter);
        control_.deleteData();
    }
}

// A pass over a standing list in which countdowns end: every cell is still stepped once with
// what it holds now, an item running under a piece whose countdown ends steps in that frame,
// and a piece that ends is stepped again on another cell it is filed on as it stands there.
TEST_F(MatchControlTest, TimerPassStepsEachCellAsItStandsWhenCountdownsEndOnAStandingList) {
    struct Case {
        const char* name;
        std::int32_t iceColumn;  // the cell of the recovering item
        bool firstOnLastCell;    // the first piece filed on the last cell too
    };
    const Case cases[] = {
        {"item under the first piece to end", 0, false},
        {"item under a later piece that ends", 2, false},
        {"item under a piece still counting", 3, false},
        {"the first piece filed on the last cell too", 1, true},
    };
    // A power of two, so 0.375 is three frames with no rounding and a countdown reaches zero
    // exactly when it should. A frame of 0.1 could leave a tiny rest and shift the end by one
    // frame.
    const float frame = 0.125f;  // every time below is a whole number of frames, exactly
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABCD"});
        // The item lies under an ending piece, under one still counting, or apart from the double
        // filing. In all cases it must lose three frames, from 1.0 to 0.625, whatever happens to
        // the piece above.
        ItemBase* ice = element(c.iceColumn, 0, E::Ele_Ice, 1);
        ASSERT_NE(ice, nullptr);
        control_.update(frame);
        control_.update(frame);
        // The first and third end in the third frame (the first counts down twice a frame
        // when filed twice); the others keep counting.
        const float startTimes[] = {c.firstOnLastCell ? 0.625f : 0.375f, 5.0f, 0.375f, 5.0f};
        // Kept by column so that the pieces can be checked later even when the grid no longer
        // holds one of them.
        Pieces* pieces[4] = {};
        for (std::int32_t col = 0; col < 4; ++col) {
            pieces[col] = at(col, 0);
            pieces[col]->MatchState = MatchState::MatchState_Matching;
            pieces[col]->MatchProcessTime = startTimes[col];
            // Much longer than the three frames of the case, so no piece is deleted and the first
            // step towards deletion can be read off as 1.0 turning into 0.875.
            pieces[col]->OverToDeleteTime = 1.0f;
        }
        // The first piece now stands on two cells and steps twice a frame: 0.625, 0.375, 0.125. In
        // the third frame the step on its first cell ends the match, and the one on the last cell
        // already belongs to the time to deletion. The fourth piece is thereby off the grid.
        if (c.firstOnLastCell) {
            *pool_._chessBoard.at(3, 0) = PiecesRef(pieces[0]);
        }
        ice->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
        ice->MatchRecoverTime = 1.0f;
        control_.update(frame);
        control_.update(frame);  // nothing tracked written since the last pass: the list stands
        control_.update(frame);
        EXPECT_EQ(pieces[0]->MatchState, MatchState::MatchState_MatchOver);
        EXPECT_EQ(pieces[2]->MatchState, MatchState::MatchState_MatchOver);
        // This piece ended in the last frame on a single cell. Its time to deletion is untouched,
        // so the frame that ends a match does not count towards the deletion as well.
        EXPECT_FLOAT_EQ(pieces[2]->OverToDeleteTime, 1.0f);
        EXPECT_FLOAT_EQ(pieces[1]->MatchProcessTime, 4.625f);
        if (c.firstOnLastCell) {
            EXPECT_FLOAT_EQ(pieces[0]->OverToDeleteTime, 0.875f);
        } else {
            EXPECT_FLOAT_EQ(pieces[0]->OverToDeleteTime, 1.0f);
            // Checked only while the fourth piece is on the board. Three frames off 5.0 give
            // 4.625.
            EXPECT_FLOAT_EQ(pieces[3]->MatchProcessTime, 4.625f);
        }
        EXPECT_FLOAT_EQ(ice->MatchRecoverTime, 0.625f);
        control_.deleteData();
    }
}

// Matching countdowns that run out on a standing list leave their pieces over on their cells:
// the frames after count each piece's time to deletion, not its spent match time, whatever
// else ended in the same frame.
TEST_F(MatchControlTest, PiecesCountDownToDeletionAfterTheirMatchEndsOnAStandingList) {
    struct Case {
        const char* name;
        bool secondAlreadyOver;  // the second piece is deleted in the frame the first's match ends
        bool iceUnderFirst;      // an item recovers under the first piece meanwhile
    };
    const Case cases[] = {
        {"matches end alone", false, false},
        {"a piece deleted in the same frame", true, false},
        {"an item recovering under an ending piece", false, true},
    };
    const float frame = 0.125f;  // every time below is a whole number of frames, exactly
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABCD"});
        ItemBase* ice = c.iceUnderFirst ? element(0, 0, E::Ele_Ice, 1) : nullptr;
        control_.update(frame);
        control_.update(frame);
        Pieces* first = at(0, 0);
        Pieces* second = at(1, 0);
        Pieces* third = at(2, 0);
        first->MatchState = MatchState::MatchState_Matching;
        first->MatchProcessTime = 0.25f;
        first->OverToDeleteTime = 0.25f;
        if (c.secondAlreadyOver) {
            // Starts out already over with 0.25 to go, so it is deleted in the second frame, the
            // same one in which the first piece's match ends. The list then loses a cell while
            // another cell changes its kind of countdown.
            second->MatchState = MatchState::MatchState_MatchOver;
            second->OverToDeleteTime = 0.25f;
        } else {
            second->MatchState = MatchState::MatchState_Matching;
            second->MatchProcessTime = 0.25f;
            // Twice as long as the first piece's wait. It ends in the second frame too, but 0.375
            // is left after the third, 0.25 after the fourth, and the cell is empty after the
            // sixth.
            second->OverToDeleteTime = 0.5f;
        }
        third->MatchState = MatchState::MatchState_Matching;
        // Keeps counting through the whole case, so there is a running match on the list after the
        // others have ended.
        third->MatchProcessTime = 5.0f;
        if (ice != nullptr) {
            ice->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
            ice->MatchRecoverTime = 1.0f;
        }
        control_.update(frame);
        control_.update(frame);  // the first's match ends on the list the last pass kept
        ASSERT_EQ(first->MatchState, MatchState::MatchState_MatchOver);
        if (c.secondAlreadyOver) {
            EXPECT_EQ(at(1, 0), nullptr);
        }
        control_.update(frame);  // the deleted piece still waits for its release meanwhile
        // From here on the second pointer may only be used when that piece was not the deleted
        // one, hence the conditions around the checks on it below.
        pool_.releaseDeletedObjects();
        EXPECT_FLOAT_EQ(first->OverToDeleteTime, 0.125f);
        EXPECT_FLOAT_EQ(third->MatchProcessTime, 4.625f);
        if (!c.secondAlreadyOver) {
            EXPECT_FLOAT_EQ(second->OverToDeleteTime, 0.375f);
        }
        control_.update(frame);
        EXPECT_EQ(at(0, 0), nullptr);
        pool_.releaseDeletedObjects();
        if (!c.secondAlreadyOver) {
            EXPECT_FLOAT_EQ(second->OverToDeleteTime, 0.25f);
            control_.update(frame);
            control_.update(frame);
            EXPECT_EQ(at(1, 0), nullptr);
            pool_.releaseDeletedObjects();
        }
        if (ice != nullptr) {
            // The item has been stepped in all six frames of this case, from 1.0 down to 0.25,
            // although the piece above it ended and left in the meantime.
            EXPECT_EQ(ice->MatchRecoverState, MatchRecoverState::MatchRecover_Ing);
            EXPECT_FLOAT_EQ(ice->MatchRecoverTime, 0.25f);
        }
        EXPECT_EQ(third->MatchState, MatchState::MatchState_Matching);
        EXPECT_FALSE(control_.handleComplete());
        control_.deleteData();
    }
}

// Frames that only count pieces down step each countdown once a frame: one that reaches zero
// part way through the cells leaves those before it stepped once, not twice or not at all,
// also after more pieces join the countdowns.
TEST_F(MatchControlTest, CountdownsStepOnceAFrameWhenOneReachesZeroPartWay) {
    const float frame = 0.125f;  // every time below is a whole number of frames, exactly
    setBoard({"ABCDEF"});
    control_.update(frame);
    control_.update(frame);
    const auto matching = [](Pieces* p, float time) {
        p->MatchState = MatchState::MatchState_Matching;
        p->MatchProcessTime = time;
        // Far longer than the eleven frames counted here, so no piece is removed and the time to
        // deletion can be followed for those that are over.
        p->OverToDeleteTime = 10.0f;
    };
    // Fetched once for the whole test. No piece leaves its cell here, so the pointers stay good
    // throughout.
    Pieces* p[6] = {};
    for (std::int32_t col = 0; col < 6; ++col) {
        p[col] = at(col, 0);
    }
    matching(p[0], 5.0f);
    matching(p[1], 0.75f);  // the last cell of the first run
    // The second piece has 0.75, exactly six frames, and ends in the last pass of this loop. The
    // first one must show one frame less each time and stands at 4.25 after it.
    for (int n = 1; n <= 6; ++n) {
        control_.update(frame);
        SCOPED_TRACE(n);
        ASSERT_FLOAT_EQ(p[0]->MatchProcessTime, 5.0f - static_cast<float>(n) * frame);
    }
    EXPECT_EQ(p[1]->MatchState, MatchState::MatchState_MatchOver);
    // Three more join, the last of them ending first: a longer run cut short at its end.
    matching(p[3], 5.0f);
    matching(p[4], 5.0f);
    // Half a second is four frames. The piece ends with n at 4, and in the fifth frame its time to
    // deletion takes its first step.
    matching(p[5], 0.5f);
    for (int n = 1; n <= 5; ++n) {
        control_.update(frame);
        SCOPED_TRACE(n);
        ASSERT_FLOAT_EQ(p[0]->MatchProcessTime, 4.25f - static_cast<float>(n) * frame);
        ASSERT_FLOAT_EQ(p[3]->MatchProcessTime, 5.0f - static_cast<float>(n) * frame);
        ASSERT_FLOAT_EQ(p[4]->MatchProcessTime, 5.0f - static_cast<float>(n) * frame);
        // This piece ended in the previous loop, so its wait starts with the first frame here,
        // side by side with the matches still running.
        ASSERT_FLOAT_EQ(p[1]->OverToDeleteTime, 10.0f - static_cast<float>(n) * frame);
    }
    EXPECT_EQ(p[5]->MatchState, MatchState::MatchState_MatchOver);
    EXPECT_FLOAT_EQ(p[5]->OverToDeleteTime, 10.0f - frame);
    // It stands between running pieces and was never started, so a pass that steps neighbours in
    // one go must still leave it out.
    EXPECT_EQ(p[2]->MatchState, MatchState::MatchState_None);
    control_.deleteData();
}

// Records leave the list only after MatchComplete has been set, and a board at rest does not end
// the turn while one is left. The references come from what increaseDelayMatch returns and stay
// good as long as the control keeps the record.
TEST_F(MatchControlTest, TimedEffectHoldsTheTurnUntilItCompletes) {
    setBoard({"ABAB"});
    auto make = [&] { return std::make_unique<HeldEffect>(pool_.uuidCreator()); };
    MatchEffectDelay& first = *control_.increaseDelayMatch(make());
    MatchEffectDelay& second = *control_.increaseDelayMatch(make());
    MatchEffectDelay& third = *control_.increaseDelayMatch(make());
    EXPECT_NE(first.getMatchUUID(), second.getMatchUUID());  // each record its own match id
    control_.update(0.1f);
    EXPECT_EQ(control_._effectMatchDelayList.size(), 3u);
    EXPECT_FALSE(control_.handleComplete());  // the board itself is at rest

    // Two records that end in the same pass both leave; the one after them stays.
    first.MatchComplete = true;
    second.MatchComplete = true;
    control_.update(0.1f);
    ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);
    EXPECT_EQ(control_._effectMatchDelayList.front().get(), &third);
    EXPECT_FALSE(control_.handleComplete());
    third.MatchComplete = true;
    control_.update(0.1f);
    EXPECT_TRUE(control_.handleComplete());
}

// The show needs a step-limited level and in addition either steps left over or a special piece
// that can still go off. A special piece counts only if it is not queued yet and not under honey;
// a time-limited level gets no show, whatever is on the board.
TEST_F(MatchControlTest, EndOfLevelShowNeedsAStepLevelWithStepsOrSpecialPiecesLeft) {
    struct Case {
        const char* name;
        MissionLimitTypeEnum limit;
        std::int32_t remainStep;
        const char* board;
        bool show;
    };
    using L = MissionLimitTypeEnum;
    const Case cases[] = {
        {"time level with a special piece", L::MissionLimit_Time, 3, "AhB", false},
        {"step level with steps, no special piece", L::MissionLimit_Step, 2, "ABA", true},
        {"step level without steps or special pieces", L::MissionLimit_Step, 0, "ABA", false},
        {"step level without steps, a special piece", L::MissionLimit_Step, 0, "AbA", true},
        {"special piece already queued", L::MissionLimit_Step, 0, "AbA", false},
        {"special piece under honey", L::MissionLimit_Step, 0, "AbA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({c.board});
        pool_.MissionLimitType = c.limit;
        pool_.RemainStep = c.remainStep;
        // The case's name selects the extra preparation, here and in the honey case below.
        // Renaming one of these rows without changing the comparison would turn it into the plain
        // special-piece case, which expects the opposite answer.
        if (std::string(c.name) == "special piece already queued") {
            // Tag 1 is the mark a piece carries while it waits in the automatic queue; writing it
            // stands in for queueing the piece.
            at(1, 0)->Tag = 1;
        }
        if (std::string(c.name) == "special piece under honey") {
            ASSERT_NE(element(1, 0, E::Ele_Honey, 1), nullptr);
        }
        EXPECT_EQ(control_.checkNeedIntoShowTime(), c.show);
    }
}

// The show runs in two stages. The check collects the special pieces into couldIntoAutoMatchList;
// the start moves them to the automatic queue and leaves the first list empty, so a second start
// has nothing to do and says so.
TEST_F(MatchControlTest, ShowTimeQueuesEverySpecialPieceOnceReady) {
    setBoard({"AhBb"});
    control_.setIntoFinalMatching(true);
    control_.checkCouldAutoMatchPiecesIntoWait();
    ASSERT_EQ(control_.couldIntoAutoMatchList.size(), 2u);
    // A gap of 5 would hold the queue back for many updates. The start must clear it, so that the
    // show does not have to wait for a gap left from play.
    control_.setAutoMatchTimeGap(5.0f);
    EXPECT_TRUE(control_.startMatchCouldAutoMatchPieces(true));
    EXPECT_EQ(control_._autoMatchTimeGap, 0.0f);
    EXPECT_EQ(control_._autoMatchList.size(), 2u);
    EXPECT_TRUE(control_.couldIntoAutoMatchList.empty());
    EXPECT_FALSE(control_.startMatchCouldAutoMatchPieces(true));  // nothing listed any more
    EXPECT_GT(runToRest(), 1);
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_EQ(at(3, 0), nullptr);
}

// Both outer cells are struck in one update, with no gap between them as in the automatic queue.
// The piece in the middle shows that only the named cells are hit.
TEST_F(MatchControlTest, BearIceCellsAreStruckInTheNextUpdate) {
    setBoard({"ABA"});
    control_.increaseWaitBearBottomIceMatchPos({0, 0});
    control_.increaseWaitBearBottomIceMatchPos({2, 0});
    control_.update(0.01f);
    EXPECT_TRUE(control_._waitBearBottomIceMatchPosList.empty());
    EXPECT_EQ(at(0, 0)->MatchState, MatchState::MatchState_Matching);
    EXPECT_EQ(at(1, 0)->MatchState, MatchState::MatchState_None);
    EXPECT_EQ(at(2, 0)->MatchState, MatchState::MatchState_Matching);
}

// The strike goes through the cell in order and returns the element that took it. A piece at rest
// takes it and the ice beneath loses its level too; a falling piece is passed over in favour of
// the ice unless the drop is ignored. A collectable is returned yet neither matches nor lets the
// ice be hit. A curtain stops everything.
TEST_F(MatchControlTest, EffectStrikeHitsTheFirstElementOfTheCellThatTakesIt) {
    struct Case {
        const char* name;
        char cell;
        bool falling;
        bool ignoreDrop;
        bool curtain;
        const char* struck;  // "piece", "ice", "top", "none"
        bool pieceGoes;
        bool iceHit;
    };
    const Case cases[] = {
        {"piece at rest", 'A', false, false, false, "piece", true, true},
        {"falling piece", 'A', true, false, false, "ice", false, true},
        {"falling piece, drop ignored", 'A', true, true, false, "piece", true, true},
        {"collectable", 'k', false, false, false, "piece", false, false},
        {"empty cell", '.', false, false, false, "ice", false, true},
        {"under a curtain", 'A', false, false, true, "none", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({std::string("A") + c.cell});
        ItemBase* ice = element(1, 0, E::Ele_Ice, 1);
        // Null for the empty cell; the checks on the piece below are guarded for that reason.
        Pieces* p = at(1, 0);
        if (c.falling) {
            p->DropState = DropState::DropState_Dropping;
        }
        if (c.curtain) {
            auto* made = pool_.addNewItemAtColumnRow(
                std::make_unique<ItemCurtain>(pool_.uuidCreator(), 1, 0, 1, 1, PT::PiecesType_A, 3), 1, 0);
            pool_.recordElement(*made);
        }
        BlockBase* struck =
            control_.fixedPosHappenEffectMatch(MatchInfoDef(MT::MatchType_Horizontal), 1, 0, c.ignoreDrop);
        const std::string what = c.struck;
        // The cast gives both branches of the choice a common base type, since a piece and an item
        // pointer cannot stand there together. Any word other than piece or ice stands for a null
        // answer.
        EXPECT_EQ(struck, what == "piece" ? static_cast<BlockBase*>(p) : what == "ice" ? ice : nullptr);
        if (p != nullptr) {
            EXPECT_EQ(p->MatchState != MatchState::MatchState_None, c.pieceGoes);
        }
        EXPECT_EQ(ice->ItemLevel(), c.iceHit ? 0 : 1);
        // The cell is tagged as struck whenever something took the hit, and stays untagged under
        // the curtain, where nothing did.
        EXPECT_EQ(control_.getCBMatchTagExist(1, 0, 1), what != "none");
    }
    // Columns and rows off the board are allowed and give null, so an effect reaching over the
    // edge needs no check of its own. The board is one row high here, so row 5 lies outside just
    // as column -1 does.
    EXPECT_EQ(control_.fixedPosHappenEffectMatch(MatchInfoDef(MT::MatchType_Bomb), -1, 0, true), nullptr);
    EXPECT_EQ(control_.fixedPosHappenEffectMatch(MatchInfoDef(MT::MatchType_Bomb), 0, 5, true), nullptr);
}

// At level 1 the brick breaks with this single strike and goes into Matching. The piece beneath is
// not touched by the same strike, even though the brick is on its way out.
TEST_F(MatchControlTest, TopItemTakesAnEffectStrikeBeforeThePiece) {
    setBoard({"A"});
    ItemBase* top = element(0, 0, E::Ele_IceBrick, 1);
    EXPECT_EQ(control_.fixedPosHappenEffectMatch(MatchInfoDef(MT::MatchType_Bomb), 0, 0, true), top);
    EXPECT_EQ(top->MatchState, MatchState::MatchState_Matching);
    EXPECT_EQ(at(0, 0)->MatchState, MatchState::MatchState_None);
}

// Ice at level 2 needs two accepted hits. The first leaves level 1 and a recovery; one during the
// recovery is refused; the next takes it to 0 and starts its match. Each wait is 0.1 and each
// update 0.15, so one update ends one phase: over after the first, off the cell after the second.
TEST_F(MatchControlTest, BrokenItemLeavesItsCellOnTheUpdateAfterItsMatchTime) {
    config().Cof_MatchTime_ItemIceCake = 0.1f;
    setBoard({"."});
    ItemBase* ice = element(0, 0, E::Ele_Ice, 2);
    const ItemRef ref(ice);
    control_.itemIntoMatchStart(*ice, MatchInfoDef(MT::MatchType_Horizontal));
    EXPECT_EQ(ice->ItemLevel(), 1);  // one level per hit
    EXPECT_EQ(ice->MatchRecoverState, MatchRecoverState::MatchRecover_Ing);
    control_.itemIntoMatchStart(*ice, MatchInfoDef(MT::MatchType_Horizontal));
    EXPECT_EQ(ice->ItemLevel(), 1);  // refused while recovering
    control_.update(0.15f);
    EXPECT_EQ(ice->MatchRecoverState, MatchRecoverState::MatchRecover_None);

    control_.itemIntoMatchStart(*ice, MatchInfoDef(MT::MatchType_Horizontal));
    EXPECT_EQ(ice->ItemLevel(), 0);
    EXPECT_EQ(ice->MatchState, MatchState::MatchState_Matching);
    EXPECT_FALSE(control_.handleComplete());
    control_.update(0.15f);
    EXPECT_EQ(ice->MatchState, MatchState::MatchState_MatchOver);
    // Over but still the bottom item of its cell, so whoever reads the cell in this frame still
    // finds ice at level 0.
    EXPECT_EQ(itemsAt(pool_, 0, 0).getBottomOrderItem(), ice);
    control_.update(0.15f);
    EXPECT_EQ(itemsAt(pool_, 0, 0).getBottomOrderItem(), nullptr);
    pool_.releaseDeletedObjects();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(control_.handleComplete());
}

// A tag is a set of bits per cell. Setting a second one keeps the first, and a question with both
// bits is answered as well as one with a single bit. The end of an update wipes them, so a tag
// tells only about the update in progress.
TEST_F(MatchControlTest, MatchTagsCombineBitsAndClearAtTheEndOfEachUpdate) {
    setBoard({"ABA"});
    const auto effect = static_cast<std::int32_t>(CBMatchTagEnum::CBMatchTag_HadEffectMatch);
    const auto round = static_cast<std::int32_t>(CBMatchTagEnum::CBMatchTag_HadPiecesRoundMatch);
    control_.setCBMatchTag(1, 0, effect);
    EXPECT_TRUE(control_.getCBMatchTagExist(1, 0, effect));
    EXPECT_FALSE(control_.getCBMatchTagExist(1, 0, round));
    control_.setCBMatchTag(1, 0, round);
    EXPECT_TRUE(control_.getCBMatchTagExist(1, 0, effect | round));
    EXPECT_TRUE(control_.getCBMatchTagExist(1, 0, round));
    // Writing and asking outside the board is harmless: the write is dropped and the question
    // gives false.
    control_.setCBMatchTag(7, 7, effect);  // off the board: ignored
    EXPECT_FALSE(control_.getCBMatchTagExist(7, 7, effect));
    control_.update(0.01f);
    EXPECT_FALSE(control_.getCBMatchTagExist(1, 0, effect | round));
}

// Clearing covers the match zone only. The tag in column 3 survives two passes while the zone ends
// at column 1, although the second has no new tag to clear. After the border moves it must go at
// once, so a pass may not skip its work merely because no tag was set since the last one.
TEST_F(MatchControlTest, MatchTagOutsideTheMatchZoneStaysUntilTheZoneTakesItIn) {
    setBoard({"ABAB"});
    const auto effect = static_cast<std::int32_t>(CBMatchTagEnum::CBMatchTag_HadEffectMatch);
    context_.boardGlobals().MZ_EndColumn = 1;
    control_.setCBMatchTag(0, 0, effect);
    control_.setCBMatchTag(3, 0, effect);
    for (int pass = 0; pass < 2; ++pass) {  // the second with no new tag set
        SCOPED_TRACE(pass);
        control_.clearCurrentCBMatchState();
        EXPECT_FALSE(control_.getCBMatchTagExist(0, 0, effect));
        EXPECT_TRUE(control_.getCBMatchTagExist(3, 0, effect));
    }
    context_.boardGlobals().MZ_EndColumn = 3;
    control_.clearCurrentCBMatchState();
    EXPECT_FALSE(control_.getCBMatchTagExist(3, 0, effect));
}

// All values are set away from their resting state first, so that the reset of each is seen. The
// combo goes back to 0 here, which means it grows within one turn and not over the level.
TEST_F(MatchControlTest, TurnStartResetsTheComboAndThePerTurnBoardFlags) {
    control_.setMatchBonus(4);
    control_.isFirstNormalMatch = false;
    pool_.HadChocolateMatched = pool_.HadMarshmallowMatched = pool_.HadWhiteChocMatched = true;
    pool_.HavePiecesObstacleMatched = true;
    pool_.CreateChocolateNum = 2;
    pool_.CreateWhiteChocNum = 3;
    control_.prepareIntoNextTurn();
    EXPECT_EQ(control_.MatchBonus(), 0);
    EXPECT_TRUE(control_.isFirstNormalMatch);
    EXPECT_FALSE(pool_.HadChocolateMatched || pool_.HadMarshmallowMatched || pool_.HadWhiteChocMatched ||
                 pool_.HavePiecesObstacleMatched);
    EXPECT_EQ(pool_.CreateChocolateNum, 0);
    EXPECT_EQ(pool_.CreateWhiteChocNum, 0);
}

// Calling initData again on a control in use must put its own counters back. The tag grid takes
// its size from the board: three strings of two cells give 2 columns and 3 rows, so the order of
// the two cannot be confused.
TEST_F(MatchControlTest, LevelStartClearsCountersAndSizesTheTagGrid) {
    setBoard({"AB", "BA", "AB"});
    control_.setMatchBonus(3);
    control_.setIntoFinalMatching(true);
    control_.isFirstNormalMatch = false;
    control_.setAutoMatchTimeGap(1.0f);
    control_.initData();
    EXPECT_EQ(control_.MatchBonus(), 0);
    EXPECT_FALSE(control_.IntoFinalMatching());
    EXPECT_TRUE(control_.isFirstNormalMatch);
    EXPECT_EQ(control_._autoMatchTimeGap, 0.0f);
    EXPECT_EQ(control_.chessBoardMatchTag.columns(), 2);
    EXPECT_EQ(control_.chessBoardMatchTag.rows(), 3);
}

// Four equal pieces in a horizontal line count as one match, bonus 1, and leave behind one piece
// with the vertical effect. The B beside them is untouched.
TEST_F(MatchControlTest, NormalLineIsResolvedAndTheTurnEnds) {
    setBoard({"AAAAB"});
    EXPECT_FALSE(control_.handleComplete());
    EXPECT_GT(runToRest(), 1);
    EXPECT_EQ(control_.MatchBonus(), 1);
    // The line goes but for the piece that received the created line effect.
    std::int32_t left = 0;
    // Columns 0 to 3 are searched because the test does not say which of the four pieces receives
    // the effect; it requires only that exactly one is left and what it carries.
    for (std::int32_t c = 0; c < 4; ++c) {
        if (const Pieces* p = at(c, 0)) {
            ++left;
            EXPECT_EQ(p->EffectType(), PE::PiecesEffect_Vertical);
        }
    }
    EXPECT_EQ(left, 1);
    EXPECT_NE(at(4, 0), nullptr);
}

// The host's drill strikes step in the timed-effect pass: every update steps them once, whether
// or not a timed effect runs and whatever else the update has to do.
// A prop aimed after updates that found nothing pending goes off in the next update, and so
// does the next one aimed after it went off.
TEST_F(MatchControlTest, PropsAimedAfterIdleUpdatesGoOffInTheNextOne) {
    struct Case {
        const char* name;
        std::function<void(EliminatePropUseControl&)> aim;
    };
    const Case cases[] = {
        {"hammer", [](EliminatePropUseControl& p) { p.useHammerMatchAtColumnRow(1, 1); }},
        {"cross", [](EliminatePropUseControl& p) { p.useCrossMatchAtColumnRow(2, 2); }},
        {"bomb", [](EliminatePropUseControl& p) { p.useBombPropAtColumnRow(2, 2); }},
        {"horizontal", [](EliminatePropUseControl& p) { p.useHorPropAtRow(1); }},
        {"vertical", [](EliminatePropUseControl& p) { p.useVerPropAtColumn(3, true); }},
        {"random strike", [](EliminatePropUseControl& p) { ASSERT_FALSE(p.useRandomMatchProp().empty()); }},
    };
    // One reference serves all cases: it belongs to the control, which stays the same while boards
    // are drawn and data is deleted.
    EliminatePropUseControl& props = control_.getEliminatePropUseControl();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second round aims the same prop after the first has gone off and the data was
        // deleted, so a state left over from the first use would show here.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            // Each row is the one above it shifted by one, so no two equal pieces are neighbours
            // in a row or column. Nothing matches on its own and the three idle updates really
            // have nothing to do.
            setBoard({"ABCDA", "BCDAB", "CDABC", "DABCD", "ABCDA"});
            for (int frame = 0; frame < 3; ++frame) {
                control_.update(0.05f);
            }
            ASSERT_FALSE(props.hasPending());
            c.aim(props);
            ASSERT_TRUE(props.hasPending());
            control_.update(0.05f);
            EXPECT_FALSE(props.pendingNow()) << "went off";
            control_.deleteData();
        }
    }
}

TEST_F(MatchControlTest, DrillStrikesStepOnceInEveryUpdate) {
    // Counts the calls and adds up the time passed in. This host names no list of strikes, so the
    // control cannot know whether there are any and has to call it in every update.
    struct DrillHost : MatchControlHost {
        void handleDrillMatchDelay(float dTime) override {
            ++steps;
            stepped += dTime;
        }
        int steps = 0;
        float stepped = 0.0f;
    };
    struct Case {
        const char* name;
        std::function<void(MatchControlTest&)> prepare;
    };
    const Case cases[] = {
        {"a quiet board", [](MatchControlTest&) {}},
        {"a matching piece",
         [](MatchControlTest& t) {
             // One second outlasts the three updates of 0.05, so the piece is matching in all of
             // them.
             t.config().Cof_PiecesMatchNeedTime = 1.0f;
             t.control_.tryMakePiecesMatch(t.at(0, 0), MatchInfoDef(MT::MatchType_Normal));
         }},
        {"a queued bear-ice cell",
         [](MatchControlTest& t) {
             t.control_.increaseWaitBearBottomIceMatchPos({0, 0});
         }},
        {"a running timed effect",
         [](MatchControlTest& t) {
             t.control_.increaseDelayMatch(std::make_unique<HeldEffect>(t.pool_.uuidCreator()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case starts its counts at zero: three updates must give 3 calls and
        // 0.15 in total, a single call for each.
        DrillHost host;
        control_.setHost(&host);
        setBoard({"ABAB", "BABA"});
        c.prepare(*this);
        for (int frame = 0; frame < 3; ++frame) {
            control_.update(0.05f);
        }
        EXPECT_EQ(host.steps, 3);
        EXPECT_FLOAT_EQ(host.stepped, 0.15f);
        // The host is a local of this loop and goes away at the end of the round. The control
        // keeps only its address and must be made to let go of it first.
        control_.setHost(nullptr);
        control_.deleteData();
    }
}

// A host that names its strikes is called while its list holds one, quiet frames included,
// and left out while the list is empty.
TEST_F(MatchControlTest, DrillStrikesAreSteppedWhileTheHostsListHoldsOne) {
    struct NamingHost : MatchControlHost {
        // Points the base class at the host's own list. That is what allows the control to see for
        // itself that no strike is there and to leave the call out.
        NamingHost() { drillStrikes_ = &strikes; }
        void handleDrillMatchDelay(float) override { ++steps; }
        DrillStrikes strikes;
        int steps = 0;
    };
    struct Case {
        const char* name;
        bool striking;
        bool matching;  // a piece counting down, so the frames are not quiet
    };
    const Case cases[] = {
        {"a strike on a quiet board", true, false},
        {"a strike with a matching piece", true, true},
        {"no strike on a quiet board", false, false},
        {"no strike with a matching piece", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamingHost host;
        if (c.striking) {
            // The handler above only counts and never removes a strike, so the list holds this one
            // through all three updates and three calls are expected. With an empty list it must
            // be none.
            host.strikes.push_back(
                std::make_unique<DrillMatchDelay>(0, 0, CoordinateInt{1, 0}, 1.0f, pool_.uuidCreator()));
        }
        control_.setHost(&host);
        setBoard({"ABAB", "BABA"});
        if (c.matching) {
            config().Cof_PiecesMatchNeedTime = 1.0f;
            control_.tryMakePiecesMatch(at(0, 0), MatchInfoDef(MT::MatchType_Normal));
        }
        for (int frame = 0; frame < 3; ++frame) {
            control_.update(0.05f);
        }
        EXPECT_EQ(host.steps, c.striking ? 3 : 0);
        control_.setHost(nullptr);
        control_.deleteData();
    }
}

// A strike stepped in a quiet update may write the board: the update's later steps see the write
// in that update, as they would after any other timed effect.
TEST_F(MatchControlTest, AQuietUpdatesLaterStepsSeeWhatItsDrillStrikesWrote) {
    struct CombiningHost : MatchControlHost {
        CombiningHost() { drillStrikes_ = &strikes; }
        // Writes to the board from inside the strike step, once: the pointer is cleared
        // afterwards, since a repeated write would set the time back to 10 in every update and
        // hide the countdown.
        void handleDrillMatchDelay(float) override {
            if (starts != nullptr) {
                starts->BeInCombining = true;
                starts->CombineRemainTime = 10.0f;
                starts = nullptr;
            }
        }
        DrillStrikes strikes;
        Pieces* starts = nullptr;  // the piece the next strike sets combining
    };
    config().Cof_NeedCombineProcess = true;
    CombiningHost host;
    // The strike is only here to keep the list from being empty. Without it the control would not
    // call the handler at all and nothing would start combining.
    host.strikes.push_back(
        std::make_unique<DrillMatchDelay>(0, 0, CoordinateInt{1, 0}, 1.0f, pool_.uuidCreator()));
    control_.setHost(&host);
    setBoard({"ABAB", "BABA"});
    for (int frame = 0; frame < 3; ++frame) {
        control_.update(0.05f);
    }
    // Armed after three idle updates, so the strike writes in an update that began as a quiet one.
    // The combine step runs later in that same update and must see the new state: 10 less 0.05 is
    // 9.95, then 9.9 in the next.
    host.starts = at(0, 0);
    control_.update(0.05f);
    EXPECT_FLOAT_EQ(at(0, 0)->CombineRemainTime, 9.95f) << "counted down in the strike's own update";
    control_.update(0.05f);
    EXPECT_FLOAT_EQ(at(0, 0)->CombineRemainTime, 9.9f);
    // The host is destroyed when the test body ends, before the fixture and its control, so the
    // control has to drop the address here.
    control_.setHost(nullptr);
    control_.deleteData();
}

}  // namespace match_control_test
}  // namespace m3
