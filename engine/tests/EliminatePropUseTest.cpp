/*
 * Checks the hammer, cross and line props on small drawn boards: which cells and lines they
 * accept, and what is hit once they are used. Using a prop stores a position, and handleEliminate,
 * called directly or through the control's update, later sets the pending ones off and reports
 * through its reference argument whether anything happened. The fixture listens on the context's
 * message dispatch and keeps piece and item hits in posting order, so tests can check who was hit,
 * in what order and by which prop. Hits on neighbours come in a second step, from the effect
 * rounds that the first one records.
 */
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemCurtain.h"
#include "engine/match/EliminateEffectRoundControl.h"
#include "engine/match/EliminatePropUseControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace m3 {
namespace eliminate_prop_use_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using E = MyElement;

// The board fixture with the pieces and items the props hit, in order.
class EliminatePropUseTest : public MatchControlFixture, public MsgDispatchDelegate {
public:
    EliminatePropUseTest() { context_.msgDispatch().registMsgReceive(*this); }
    // The dispatch was given a reference to this object, so it must be taken out before the object
    // is gone.
    ~EliminatePropUseTest() override { context_.msgDispatch().removeMsgReceive(*this); }

    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType == MsgDispatchType::Msg_PiecesMatch) {
            const auto& m = static_cast<const MsgPiecesMatch&>(msgData);
            piecesHits.push_back({m.matchedPieces, m.matchWay});
        } else if (msgType == MsgDispatchType::Msg_ItemMatch) {
            itemHits.push_back(static_cast<const MsgItemMatch&>(msgData).matchItem);
        }
    }

    EliminatePropUseControl& props() { return control_.getEliminatePropUseControl(); }

    struct PiecesHit {
        const Pieces* pieces;
        MW way;
    };
    // These are plain addresses, used to compare identity; a piece may leave the board after its
    // hit, so they are not for reading through later.
    std::vector<PiecesHit> piecesHits;
    std::vector<const ItemBase*> itemHits;
};

TEST_F(EliminatePropUseTest, TargetIsDecidedByWhatLiesOnTopOfTheCell) {
    struct Case {
        const char* name;
        PT pieces;              // None: no piece
        E top, middle, bottom;  // Ele_None: none
        bool target;
    };
    // The uppermost thing in the cell decides alone: a collectable refuses the prop even with ice
    // below it, but a vine above the same collectable makes the cell a target. Ice counts once
    // nothing lies over it.
    const Case cases[] = {
        {"plain piece", PT::PiecesType_A, E::Ele_None, E::Ele_None, E::Ele_None, true},
        {"collectable", PT::PiecesType_CollectA, E::Ele_None, E::Ele_None, E::Ele_None, false},
        {"collectable over ice", PT::PiecesType_CollectA, E::Ele_None, E::Ele_None, E::Ele_Ice, false},
        {"collectable under a vine: the vine decides", PT::PiecesType_CollectA, E::Ele_Vine, E::Ele_None,
         E::Ele_None, true},
        {"chocolate", PT::PiecesType_None, E::Ele_None, E::Ele_Chocolate, E::Ele_None, true},
        {"chocolate machine takes no effect", PT::PiecesType_None, E::Ele_None, E::Ele_ChocMachine,
         E::Ele_None, false},
        {"empty cell over ice", PT::PiecesType_None, E::Ele_None, E::Ele_None, E::Ele_Ice, true},
        {"empty cell", PT::PiecesType_None, E::Ele_None, E::Ele_None, E::Ele_None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases rely on a dot being a cell without a piece here, unlike in the level drawings,
        // where it stands for a random piece. Each case then adds just what it names.
        setBoard({"...", "..."});
        if (c.pieces != PT::PiecesType_None) {
            piece(1, 1, c.pieces);
        }
        for (E kind : {c.bottom, c.middle, c.top}) {
            if (kind != E::Ele_None) {
                ASSERT_NE(element(1, 1, kind, 1), nullptr);
            }
        }
        // The general check and those of the hammer and the cross must agree on every case, so a
        // rule changed in one has to hold for the others.
        EXPECT_EQ(props().checkEffectEnableAtColumnRow(1, 1), c.target);
        EXPECT_EQ(props().checkHammerEnableAtColumnRow(1, 1), c.target);
        EXPECT_EQ(props().checkCrossMatchEnableAtColumnRow(1, 1), c.target);
    }
}

TEST_F(EliminatePropUseTest, CellsOffTheZoneOrUnderACurtainAreNeverTargets) {
    setBoard({"AB", "CD"});
    // On a 2 by 2 zone, column 2 is one past the last and row -1 one before the first; both must
    // give a plain false.
    EXPECT_FALSE(props().checkEffectEnableAtColumnRow(2, 0));
    EXPECT_FALSE(props().checkEffectEnableAtColumnRow(0, -1));
    // The pool takes ownership through the unique_ptr and hands back a plain pointer; recording
    // the curtain with the pool is a step of its own.
    auto* curtain = pool_.addNewItemAtColumnRow(
        std::make_unique<ItemCurtain>(pool_.uuidCreator(), 0, 1, 1, 1, PT::PiecesType_A, 3), 0, 1);
    pool_.recordElement(*curtain);
    EXPECT_FALSE(props().checkEffectEnableAtColumnRow(0, 1));
    // The next cell in the same row stays a target, so the curtain shuts out just the cell it
    // covers.
    EXPECT_TRUE(props().checkEffectEnableAtColumnRow(1, 1));
}

TEST_F(EliminatePropUseTest, LinePropsNeedOneTargetInTheirLineAndStartAtItsEnd) {
    // A cell drawn k is no target, so row 0 and column 0 are refused, while the single A at (1, 1)
    // is enough for row 1 and column 1.
    setBoard({"kkk", "kAk", "kkk"});
    EXPECT_FALSE(props().checkHorPropEnalbeAtRow(0));
    EXPECT_TRUE(props().checkHorPropEnalbeAtRow(1));
    EXPECT_FALSE(props().checkVerPropEnalbeAtColumn(0));
    EXPECT_TRUE(props().checkVerPropEnalbeAtColumn(1));

    props().useHorPropAtRow(1);
    EXPECT_EQ(props().horPropMatchPos, CoordinateInt(0, 1));
    // The flag picks the end the vertical prop starts from: true gives row 0, false the last row,
    // 2 on this board. The later call replaces the position stored by the earlier one.
    props().useVerPropAtColumn(1, true);
    EXPECT_EQ(props().verPropMatchPos, CoordinateInt(1, 0));
    props().useVerPropAtColumn(1, false);
    EXPECT_EQ(props().verPropMatchPos, CoordinateInt(1, 2));
    props().initData();
    EXPECT_EQ(props().horPropMatchPos, CoordinateInt(-1, -1));
    EXPECT_EQ(props().verPropMatchPos, CoordinateInt(-1, -1));
}

TEST_F(EliminatePropUseTest, NothingPendingSetsNothingOff) {
    setBoard({"AB", "CD"});
    bool existMatch = false;
    props().handleEliminate(existMatch);
    EXPECT_FALSE(existMatch);
    EXPECT_TRUE(piecesHits.empty());
}

TEST_F(EliminatePropUseTest, HammerHitsItsCellOnceAndItsNeighboursAfterwards) {
    setBoard({"...", "...", "..."});
    Pieces* target = piece(1, 1, PT::PiecesType_B);
    ItemBase* chocolate = element(1, 2, E::Ele_Chocolate, 2);
    Pieces* coin = piece(0, 1, PT::PiecesType_Coin);  // takes colour rounds only
    props().useHammerMatchAtColumnRow(1, 1);

    bool existMatch = false;
    props().handleEliminate(existMatch);
    EXPECT_TRUE(existMatch);
    // The position is back at (-1, -1), the mark for no pending prop, while the struck piece is
    // still in its matching state.
    EXPECT_EQ(props().hammerMatchPos, CoordinateInt(-1, -1));
    EXPECT_EQ(target->MatchState, MatchState::MatchState_Matching);
    // Only the target has been hit so far; the neighbours wait in the one recorded round until the
    // round control is run by hand below.
    ASSERT_EQ(piecesHits.size(), 1u);
    EXPECT_EQ(piecesHits[0].way, MW::MatchWay_HammerProp);
    ASSERT_EQ(control_.effectRoundRecordList.size(), 1u);

    // The same update hits the neighbours.
    control_.getEliminateEffectRoundControl().handleEffectRoundEliminate(control_.effectRoundRecordList);
    EXPECT_EQ(std::count(itemHits.begin(), itemHits.end(), chocolate), 1);
    EXPECT_TRUE(coin->isMatchStateNone());

    // The assignment passes the same variable on by reference, so the flag starts false again and
    // a leftover true cannot decide the result.
    props().handleEliminate(existMatch = false);
    EXPECT_FALSE(existMatch);  // gone once handled
}

// The props are used in the order vertical, hammer, cross but must go off as hammer, cross, line,
// so the order of use does not matter. No row or column of the board repeats a colour, which keeps
// ordinary matches out of the hits.
TEST_F(EliminatePropUseTest, PendingPropsGoOffInTheUpdateHammerFirst) {
    setBoard({"ABC", "BCA", "CAB"});
    props().useVerPropAtColumn(2, true);
    props().useHammerMatchAtColumnRow(1, 1);
    props().useCrossMatchAtColumnRow(0, 2);
    // Counted after the props are used and before the update, so the difference is what the update
    // itself starts: two lines for the cross, one for the vertical prop and none for the hammer.
    const std::size_t running = control_._effectMatchDelayList.size();
    // The pieces are looked up before the update, since their cells may no longer hold them
    // afterwards.
    const Pieces* hammered = at(1, 1);
    const Pieces* crossed = at(0, 2);
    const Pieces* lined = at(2, 0);

    control_.update(0.01f);

    // Further hits may follow in the same update, so just the first three are fixed.
    ASSERT_GE(piecesHits.size(), 3u);
    EXPECT_EQ(piecesHits[0].pieces, hammered);
    EXPECT_EQ(piecesHits[0].way, MW::MatchWay_HammerProp);
    EXPECT_EQ(piecesHits[1].pieces, crossed);
    EXPECT_EQ(piecesHits[1].way, MW::MatchWay_CrossProp);
    EXPECT_EQ(piecesHits[2].pieces, lined);
    EXPECT_EQ(piecesHits[2].way, MW::MatchWay_LineProp);
    EXPECT_FALSE(control_.isFirstNormalMatch);  // a prop went off: not the turn's first match
    // The cross starts a line each way, the vertical prop one.
    EXPECT_EQ(control_._effectMatchDelayList.size(), running + 3);
}

}  // namespace eliminate_prop_use_test
}  // namespace m3
