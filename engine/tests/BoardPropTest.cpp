/*
 * Checks the props a player aims at the board. A use call only stores a pending target;
 * handleEliminate then sets off what is pending, as direct hits or as timed effects appended to
 * the match control's list, and clears it. The fixture listens for piece matches and logs how each
 * came about, while tests note the length of the effect list beforehand to see what was added. The
 * random strike also marks its cells when it chooses them, and draws them from the board's seeded
 * stream.
 */
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/BombPropMatchDelay.h"
#include "engine/match/EliminatePropUseControl.h"
#include "engine/match/FishControl.h"
#include "engine/match/MatchEffectDelay.h"
#include "engine/match/RandomPropMatchDelay.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace m3 {
namespace board_prop_test {

using PT = PiecesType;
using MW = MatchWayEnum;
using DT = DelayMatchTypeEnum;
constexpr ChessBoardStateEnum kSingleMatch = ChessBoardStateEnum::ChessBoardState_SingleMatch;

class BoardPropTest : public MatchControlFixture, public MsgDispatchDelegate {
public:
    // The fixture is registered for as long as it exists. The destructor body runs before the
    // inherited members are destroyed, so context_ is still there to unregister from.
    BoardPropTest() { context_.msgDispatch().registMsgReceive(*this); }
    ~BoardPropTest() override { context_.msgDispatch().removeMsgReceive(*this); }

    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        // The cast below is valid only for this message type, so the type is tested first and
        // other messages are ignored.
        if (msgType == MsgDispatchType::Msg_PiecesMatch) {
            hitWays.push_back(static_cast<const MsgPiecesMatch&>(msgData).matchWay);
        }
    }

    EliminatePropUseControl& props() { return control_.getEliminatePropUseControl(); }
    // The kinds of the timed effects added since the given count.
    std::vector<DT> recordsSince(std::size_t from) {
        std::vector<DT> out;
        for (std::size_t i = from; i < control_._effectMatchDelayList.size(); ++i) {
            out.push_back(control_._effectMatchDelayList[i]->DelayMatchType);
        }
        return out;
    }

    std::vector<MW> hitWays;
};

TEST_F(BoardPropTest, SixPendingPropsGoOffInTheirFixedOrder) {
    setBoard({"ABCDA", "BCDAB", "CDABC", "DABCD", "ABCDA"});
    // The props are used in another order than they go off: vertical comes first here and last
    // below. The order therefore comes from handleEliminate and not from the calls.
    props().useVerPropAtColumn(4, true);
    props().useHorPropAtRow(0);
    props().useBombPropAtColumnRow(2, 2);
    props().useCrossMatchAtColumnRow(0, 4);
    props().useHammerMatchAtColumnRow(1, 1);
    ASSERT_EQ(props().useRandomMatchProp().size(), 4u);
    const std::size_t running = control_._effectMatchDelayList.size();

    bool existMatch = false;
    props().handleEliminate(existMatch);
    EXPECT_TRUE(existMatch);
    // Hammer (a direct hit), cross (its cell, then a line each way), bomb, random, horizontal,
    // vertical.
    EXPECT_EQ(recordsSince(running), (std::vector<DT>{DT::DelayMatch_Horizontal, DT::DelayMatch_Vertical,
                                                      DT::DelayMatch_BombProp, DT::DelayMatch_RandomMatchProp,
                                                      DT::DelayMatch_Horizontal, DT::DelayMatch_Vertical}));
    // The hammer gives one hit and the cross three: its own cell, then a line each way. More hits
    // may follow, so only the first four are compared.
    ASSERT_GE(hitWays.size(), 4u);
    EXPECT_EQ(hitWays[0], MW::MatchWay_HammerProp);
    EXPECT_EQ(hitWays[1], MW::MatchWay_CrossProp);
    EXPECT_EQ(hitWays[2], MW::MatchWay_LineProp);
    EXPECT_EQ(hitWays[3], MW::MatchWay_LineProp);

    EliminatePropUseControl& p = props();
    for (const CoordinateInt pending :
         {p.hammerMatchPos, p.crossMatchPos, p.bombPropMatchPos, p.horPropMatchPos, p.verPropMatchPos}) {
        // (-1, -1) stands for no pending target.
        EXPECT_EQ(pending, CoordinateInt(-1, -1));
    }
    EXPECT_TRUE(p.randomMatchPosList.empty());
    // The assignment resets the flag and passes the same variable by reference. It must stay
    // false, since a prop that has gone off may not go off again.
    props().handleEliminate(existMatch = false);
    EXPECT_FALSE(existMatch);
}

TEST_F(BoardPropTest, BombPropTakesTheCommonTargetAndBlastsAroundItsCell) {
    // The first string is the highest row: the k stands at column 0, row 2, the cell refused next.
    setBoard({"kAB", "BCA", "CAB"});
    EXPECT_FALSE(props().checkBombPropEnableAtColumnRow(0, 2));  // a collectable
    EXPECT_FALSE(props().checkBombPropEnableAtColumnRow(3, 0));  // off the board
    ASSERT_TRUE(props().checkBombPropEnableAtColumnRow(1, 1));
    props().useBombPropAtColumnRow(1, 1);
    EXPECT_EQ(props().bombPropMatchPos, CoordinateInt(1, 1));

    const std::size_t running = control_._effectMatchDelayList.size();
    bool existMatch = false;
    props().handleEliminate(existMatch);
    EXPECT_TRUE(existMatch);
    // This must hold before the cast below: only a record of this kind may be read as a
    // BombPropMatchDelay.
    ASSERT_EQ(recordsSince(running), (std::vector<DT>{DT::DelayMatch_BombProp}));
    const auto& bomb = static_cast<const BombPropMatchDelay&>(*control_._effectMatchDelayList.back());
    EXPECT_EQ(CoordinateInt(bomb.OriginalColumn, bomb.OriginalRow), CoordinateInt(1, 1));
    EXPECT_EQ(props().bombPropMatchPos, CoordinateInt(-1, -1));
}

TEST_F(BoardPropTest, RandomStrikeMarksFourDistinctCellsAndGivesTheMarksBackWhenItHits) {
    setBoard({"ABCD", "BCDA", "CDAB", "DABC"});
    const std::vector<CoordinateInt> chosen = props().useRandomMatchProp();
    ASSERT_EQ(chosen.size(), 4u);
    EXPECT_EQ(std::set<CoordinateInt>(chosen.begin(), chosen.end()).size(), 4u);
    for (const CoordinateInt cell : chosen) {
        // The mark is set at the choice, before handleEliminate has run.
        EXPECT_TRUE(pool_.getExistStateAtColumnRow(cell.column, cell.row, kSingleMatch));
    }

    const std::size_t running = control_._effectMatchDelayList.size();
    bool existMatch = false;
    props().handleEliminate(existMatch);
    ASSERT_EQ(recordsSince(running), (std::vector<DT>{DT::DelayMatch_RandomMatchProp}));
    const auto& record = static_cast<const RandomPropMatchDelay&>(*control_._effectMatchDelayList.back());
    // The record takes over the same cells in the same order, and the pending list is left empty.
    EXPECT_EQ(record.randomMatchPosList, chosen);
    EXPECT_TRUE(props().randomMatchPosList.empty());

    // One short step is enough for all four hits to land. Each cell then loses its strike mark and
    // its piece is in a match state instead.
    control_.updateEffectDelayMatch(0.01f);
    EXPECT_EQ(hitWays.size(), 4u);
    for (const CoordinateInt cell : chosen) {
        EXPECT_FALSE(pool_.getExistStateAtColumnRow(cell.column, cell.row, kSingleMatch));
        EXPECT_FALSE(at(cell.column, cell.row)->isMatchStateNone());
    }
}

TEST_F(BoardPropTest, RandomStrikeChoosesFromTheBoardStream) {
    const auto chooseWithSeed = [&](std::uint64_t seed) {
        setBoard({"ABCDA", "BCDAB", "CDABC", "DABCD", "ABCDA"});
        // Seeding after setBoard starts the choice at the beginning of the seed's stream, whatever
        // the board's set-up may have drawn.
        pool_.setChessBoardSeed(seed);
        std::vector<CoordinateInt> chosen = props().useRandomMatchProp();
        // No handleEliminate call uses up this strike, so the props are reset before the next
        // choice.
        props().initData();
        return chosen;
    };
    const std::vector<CoordinateInt> first = chooseWithSeed(7);
    EXPECT_EQ(chooseWithSeed(7), first);
    std::set<std::vector<CoordinateInt>> seen;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        seen.insert(chooseWithSeed(seed));
    }
    // The vectors are compared with their order, so the same cells picked in another order count
    // as another choice. Eight equal results would mean that the seed has no effect.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(BoardPropTest, RandomStrikeOnABoardWithoutTargetsChoosesNothing) {
    setBoard({"##", "##"});
    EXPECT_TRUE(props().useRandomMatchProp().empty());
    bool existMatch = false;
    // An empty choice must leave nothing pending, so this call finds no match to report.
    props().handleEliminate(existMatch);
    EXPECT_FALSE(existMatch);
}

TEST_F(BoardPropTest, NeverTargetCellsGivenAtLevelStartOutlastTheFirstBoard) {
    FishControl& fish = control_.getFishControl();
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        setBoard({"AB", "CD"});  // a new level: its start empties the list
        EXPECT_TRUE(fish.getNeverBeTargetPosList().empty());
        // This closes the bottom row, which leaves (0, 1) and (1, 1) open. It comes after
        // setBoard, which empties the list, and before readyAfterInitChessBoard, which must keep
        // it.
        fish.increasePosNeverBeFishTarget({{0, 0}, {1, 0}});
        fish.readyAfterInitChessBoard();  // the first board is built
        EXPECT_EQ(fish.getNeverBeTargetPosList().size(), 2u);
        pool_.setChessBoardSeed(seed);
        const std::vector<CoordinateInt> chosen = props().useRandomMatchProp();
        // The check below reads the first two picks, so there must be at least two.
        ASSERT_GE(chosen.size(), 2u);
        // The two open cells go first; only the picks after them may fall back on any cell.
        EXPECT_EQ(std::set<CoordinateInt>(chosen.begin(), chosen.begin() + 2),
                  (std::set<CoordinateInt>{{0, 1}, {1, 1}}));
        props().initData();
    }
}

}  // namespace board_prop_test
}  // namespace m3
