/*
 * Drives the match control through the step where a struck special piece turns into a running
 * blast, and checks what that step leaves behind. A test lays out a board, then either starts a
 * match with tryMakePiecesMatch and lets handleEffectPiecesMatchRecord fire the queued effects, or
 * calls an effect method directly. The results are read from the records in _effectMatchDelayList,
 * from the messages logged in posted and from the host calls logged in credits. Those three
 * outlive a single case, so loops over cases clear them or count on what has gathered. Row 0 is
 * the bottom row, while the board strings start with the top one.
 */
#include "engine/board/MatchItem.h"
#include "engine/match/ColorMatchDelay.h"
#include "engine/match/FishMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/VerticalMatchDelay.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace effect_firing_test {

using EffectFiringTest = EffectBlastFixture;
using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using Kind = MsgDispatchType;
using Cell = CoordinateInt;

// Lays the cells out row by row, top row first, width cells a row ('.' fills the last row).
std::vector<std::string> boardOf(std::string cells, std::size_t width) {
    // Rounds the length up to whole rows, so width must not be zero. With 16 cells and a width of
    // 5 this gives (16 + 4) / 5 * 5 = 20, which adds four empty cells at the right end of the
    // bottom row.
    cells.resize((cells.size() + width - 1) / width * width, '.');
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < cells.size(); i += width) {
        // The padding above makes each slice exactly width long, so no row comes out short.
        rows.push_back(cells.substr(i, width));
    }
    return rows;
}

// Both cases use the same board and swap just the order in which the two pieces are struck. An
// implementation that fired by position or by kind of effect would pass one case and fail the
// other.
TEST_F(EffectFiringTest, SpecialPiecesOfTheFrameFireInTheOrderTheirMatchesStarted) {
    struct Case {
        const char* name;
        Cell first;
        Cell second;
        std::vector<Kind> announced;
    };
    const Case cases[] = {
        {"line first", {0, 0}, {2, 0}, {Kind::Msg_HorizontalMatch, Kind::Msg_BombMatch}},
        {"bomb first", {2, 0}, {0, 0}, {Kind::Msg_BombMatch, Kind::Msg_HorizontalMatch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"hAbB"});
        control_._effectMatchDelayList.clear();  // the previous case's blasts
        posted.clear();
        // Starting the match only queues the piece's effect in effectPiecesMatchRecordList. The
        // blast itself is made by handleEffectPiecesMatchRecord, which is why the log is still
        // empty after both calls.
        control_.tryMakePiecesMatch(at(c.first.column, c.first.row), MatchInfoDef(MT::MatchType_Normal));
        control_.tryMakePiecesMatch(at(c.second.column, c.second.row), MatchInfoDef(MT::MatchType_Normal));
        EXPECT_TRUE(posted.empty());  // nothing fires before the end of the update
        control_.handleEffectPiecesMatchRecord();
        std::vector<Kind> kinds;
        for (const auto& p : posted) {
            kinds.push_back(p.type);
        }
        // Compares the whole log, not just the two kinds of interest, so an additional message of
        // another type would fail here too.
        EXPECT_EQ(kinds, c.announced);
        // The queue has to be drained once it has fired, or the next call would fire the same
        // pieces again.
        EXPECT_TRUE(control_.effectPiecesMatchRecordList.empty());
        EXPECT_EQ(control_._effectMatchDelayList.size(), 2u);
    }
}

// Calls the effect methods directly for both directions, because horizontal and vertical lines
// have separate record classes that must follow the same rules.
TEST_F(EffectFiringTest, LineCarriesItsWayAndSwapKindOnBothHalvesAndAnnouncesItselfUnlessAPropOrSwapDoes) {
    struct Case {
        const char* name;
        ES swapType;
        MW way;
        bool announced;
        // The way expected on the two halves. It differs from the way passed in when that is
        // MatchWay_None, which the halves hold as MatchWay_Normal.
        MW halvesWay;
    };
    const Case cases[] = {
        {"a special piece", ES::EffectSwap_None, MW::MatchWay_None, true, MW::MatchWay_Normal},
        {"a double tap", ES::EffectSwap_None, MW::MatchWay_DoubleClick, true, MW::MatchWay_DoubleClick},
        {"the cross prop", ES::EffectSwap_None, MW::MatchWay_CrossProp, false, MW::MatchWay_CrossProp},
        {"the line prop", ES::EffectSwap_None, MW::MatchWay_LineProp, false, MW::MatchWay_LineProp},
        {"a swap combination", ES::EffectSwap_LineWithLine, MW::MatchWay_None, false, MW::MatchWay_Normal},
    };
    for (const Case& c : cases) {
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? ", vertical" : ", horizontal"));
            setBoard({"ABA", "BAB", "ABA"});
            posted.clear();
            // These point into the line's own record, so they hold only while it stays queued. No
            // frame is run before they are read.
            const MatchInfoDef* halves[2];
            std::uint64_t ids[2];
            if (vertical) {
                VerticalMatchDelay* line = control_.effectVerticalPiecesMatch(1, 1, c.swapType, c.way);
                ASSERT_NE(line, nullptr);
                halves[0] = &line->getTopMatchInfo();
                halves[1] = &line->getBottomMatchInfo();
                ids[0] = line->topUUID();
                ids[1] = line->bottomUUID();
            } else {
                HorizontalMatchDelay* line = control_.effectHorizontalPiecesMatch(1, 1, c.swapType, c.way);
                ASSERT_NE(line, nullptr);
                halves[0] = &line->getLeftMatchInfo();
                halves[1] = &line->getRightMatchInfo();
                ids[0] = line->leftUUID();
                ids[1] = line->rightUUID();
            }
            // The start cell is locked against filling as soon as the call returns, before any
            // frame has passed.
            EXPECT_EQ(fillLocks(1, 1), 1);
            // Each half has an id of its own, so that one can be stopped without the other, yet
            // both share one matchUUID, checked below, which marks their hits as one match.
            EXPECT_NE(ids[0], ids[1]);
            for (const MatchInfoDef* half : halves) {
                EXPECT_EQ(half->matchType, vertical ? MT::MatchType_Vertical : MT::MatchType_Horizontal);
                EXPECT_EQ(half->matchWay, c.halvesWay);
                EXPECT_EQ(half->effectSwapType, c.swapType);
                EXPECT_EQ(half->matchUUID, halves[0]->matchUUID);
            }
            const auto announced = postedOf(vertical ? Kind::Msg_VerticalMatch : Kind::Msg_HorizontalMatch);
            ASSERT_EQ(announced.size(), c.announced ? 1u : 0u);
            if (c.announced) {
                EXPECT_EQ(announced[0].cell, Cell(1, 1));
                // The message repeats the way as it was passed in. For a special piece it says
                // MatchWay_None although both halves say MatchWay_Normal.
                EXPECT_EQ(announced[0].matchWay, c.way);
                // The first id belongs to the left or top half and the second to the right or
                // bottom one. Listeners need that order to tell which half a later
                // Msg_LineMatchBroken speaks of.
                EXPECT_EQ(announced[0].id, ids[0]);
                EXPECT_EQ(announced[0].id2, ids[1]);
            }
        }
    }
}

// Each case fills a board, applies the marks that rule a colour out, and checks the colour picked.
// The counts are chosen so that ignoring the rule under test gives a different answer.
TEST_F(EffectFiringTest, ColourBombAimsAtTheCommonestFreeColourOfThoseLeft) {
    struct Case {
        const char* name;
        std::string cells;      // 5 a row
        std::int32_t balloons;  // placed on the first empty cells
        std::int32_t coveredB;  // B pieces under an ice brick
        std::vector<PT> aimedAlready;
        std::vector<PT> missions;
        // Makes colours listed in missions ineligible. The control learns of them by asking the
        // host through checkPiecesTypeInMission, which reads missionColours.
        bool excludeMission;
        bool onlyBaseColorType;
        PT expected;
    };
    // A has 7 pieces, and B and C have 9 each, 25 cells in all. Without C the 16 cells are padded
    // to four rows. Putting three B under ice leaves 9 - 3 = 6 free ones, fewer than the 7 A, so
    // the choice turns to A.
    const std::string a7b9c9 = std::string(7, 'A') + std::string(9, 'B') + std::string(9, 'C');
    const std::string a7b9 = std::string(7, 'A') + std::string(9, 'B');
    const Case cases[] = {
        {"B and C tie at 9: the earlier wins", a7b9c9, 0, 0, {}, {}, false, false, PT::PiecesType_B},
        {"B is aimed at already", a7b9c9, 0, 0, {PT::PiecesType_B}, {}, false, false, PT::PiecesType_C},
        {"B still has a mission", a7b9, 0, 0, {}, {PT::PiecesType_B}, true, false, PT::PiecesType_A},
        {"missions count only when asked",
         a7b9,
         0,
         0,
         {},
         {PT::PiecesType_B},
         false,
         false,
         PT::PiecesType_B},
        {"balloons are a colour",
         std::string(7, 'A') + std::string(9, '.'),
         9,
         0,
         {},
         {},
         false,
         false,
         PT::PiecesType_Balloon},
        {"balloons left out",
         std::string(7, 'A') + std::string(9, '.'),
         9,
         0,
         {},
         {},
         false,
         true,
         PT::PiecesType_A},
        {"covered pieces do not count", a7b9, 0, 3, {}, {}, false, false, PT::PiecesType_A},
        {"nothing to aim at", ".....", 0, 0, {}, {}, false, false, PT::PiecesType_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(boardOf(c.cells, 5));
        std::int32_t balloons = c.balloons;
        std::int32_t covered = c.coveredB;
        const BoardGlobals& g = globals();
        // Goes from the bottom row up. The balloon boards have 9 empty cells of their own and 4
        // from the padding, so 13 places are there for 9 balloons.
        for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
            for (std::int32_t col = 0; col < g.TotalNumColumns; ++col) {
                Pieces* p = at(col, r);
                if (p == nullptr && balloons > 0) {
                    ASSERT_NE(piece(col, r, PT::PiecesType_Balloon), nullptr);
                    --balloons;
                } else if (p != nullptr && p->PiecesType == PT::PiecesType_B && covered > 0) {
                    ASSERT_NE(element(col, r, MyElement::Ele_IceBrick, 1), nullptr);
                    --covered;
                }
            }
        }
        // A balloon left over would mean the board had too few empty cells, and the case would
        // then compare other counts than its name says.
        ASSERT_EQ(balloons, 0);
        // The pool is shared by the cases. A mark left on B by the second case would rule B out in
        // the fourth, which expects B.
        pool_.normalPiecesTypeColorAim.clear();
        for (PT type : c.aimedAlready) {
            pool_.normalPiecesTypeColorAim[type] = true;
        }
        missionColours = c.missions;
        EXPECT_EQ(control_.getColorAimPiecesType(c.excludeMission, c.onlyBaseColorType), c.expected);
        // The counts keep the colour order, whatever the board held.
        std::vector<PT> order;
        for (const auto& [type, count] : control_.colorAimPiecesCount) {
            order.push_back(type);
        }
        // Each colour must appear once and in the pool's order, even with no piece on the board.
        // The tie between B and C rests on this order, since the earlier colour wins at equal
        // counts.
        EXPECT_EQ(order, pool_.NormalPiecesTypeOrder);
    }
}

// Takes the full path from a struck bomb, so the control chooses the colour itself. It then checks
// that the message and the queued record list the same targets, and that the targets are held on
// the board.
TEST_F(EffectFiringTest, ColourBombClaimsItsTargetsTopRowFirstAndStaysWhileTheyGo) {
    MatchConfig& cfg = config();
    // The four times are exact binary fractions with distinct roles in the sum checked at the end:
    // 0.125 for the piece itself, 0.25 and 0.5 for the two waits, and 0.125 for each target.
    cfg.Cof_PiecesMatchNeedTime = kFrame;
    cfg.Cof_ColorEffectMatchWaitTime_1 = 2 * kFrame;
    cfg.Cof_ColorEffectMatchWaitTime_2 = 4 * kFrame;
    cfg.Cof_ColorEffectMatchEachWaitTime = kFrame;
    setBoard({
        "AB*",
        "BAA",
        "ABA",
    });
    ASSERT_NE(element(0, 0, MyElement::Ele_Fly, 1), nullptr);  // a top item that leaves the piece aimable
    Pieces* bomb = at(2, 2);
    control_.tryMakePiecesMatch(bomb, MatchInfoDef(MT::MatchType_Normal));
    control_.handleEffectPiecesMatchRecord();

    // A (five pieces) outnumbers B (three); the bomb itself is already going and is not a target.
    const std::vector<Cell> order{{0, 2}, {1, 1}, {2, 1}, {0, 0}, {2, 0}};
    const auto announced = postedOf(Kind::Msg_ColorMatch);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].cell, Cell(2, 2));
    EXPECT_EQ(announced[0].id, static_cast<std::uint64_t>(PT::PiecesType_A));
    ASSERT_EQ(announced[0].colorTargets.size(), order.size());
    ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);
    const auto* blast = dynamic_cast<const ColorMatchDelay*>(control_._effectMatchDelayList.front().get());
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->PiecesType, PT::PiecesType_A);
    EXPECT_EQ(blast->ColorPiecesID, bomb->ObjUUID());
    EXPECT_EQ(blast->matchInfo.matchType, MT::MatchType_Color);
    ASSERT_EQ(blast->willMatchRecordList.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordColorMatch& target = blast->willMatchRecordList[i];
        const Pieces* p = at(order[i].column, order[i].row);
        EXPECT_EQ(Cell(target.column, target.row), order[i]);
        EXPECT_EQ(target.piecesID, p->ObjUUID());
        // Only the piece at column 0, row 0 carries an item, so the flag must be set for that
        // target and for no other.
        EXPECT_EQ(target.existCoverItem, order[i] == Cell(0, 0));
        EXPECT_EQ(announced[0].colorTargets[i].piecesID, target.piecesID);
        // A claimed piece waits for its turn in place. It may not move, be swapped, be taken by
        // another effect or join a plain match, or the blast would reach a cell whose piece has
        // gone.
        EXPECT_TRUE(p->isMoveLocked());
        EXPECT_TRUE(p->isSwapLocked());
        EXPECT_TRUE(p->isBeEffectMatchLocked());
        EXPECT_FALSE(p->NormalMatchEnable);
    }
    // The colour is marked as taken while the blast runs, which makes a second bomb choose another
    // one, as the case with B already aimed at shows.
    EXPECT_TRUE(pool_.normalPiecesTypeColorAim.at(PT::PiecesType_A));
    EXPECT_FALSE(at(1, 2)->isSwapLocked());  // B is left alone
    // 0.125 + (0.5 + (0.25 + 0.125 x 5)).
    EXPECT_FLOAT_EQ(bomb->MatchProcessTime, 1.5f);
}

TEST_F(EffectFiringTest, ColourBombWithNothingToAimAtStillRunsAndAnnouncesNoTargets) {
    MatchConfig& cfg = config();
    cfg.Cof_PiecesMatchNeedTime = kFrame;
    cfg.Cof_ColorEffectMatchWaitTime_1 = 2 * kFrame;
    cfg.Cof_ColorEffectMatchWaitTime_2 = 4 * kFrame;
    setBoard({"*.."});
    Pieces* bomb = at(0, 0);
    // Set by hand because the effect method is called directly, skipping tryMakePiecesMatch, which
    // would otherwise start the bomb's match.
    bomb->MatchState = MatchState::MatchState_Matching;
    ASSERT_NE(control_.effectColorPiecesMatch(*bomb, PT::PiecesType_None), nullptr);
    const auto announced = postedOf(Kind::Msg_ColorMatch);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(announced[0].colorTargets.empty());
    EXPECT_EQ(control_._effectMatchDelayList.size(), 1u);
    // With no targets the per-target part is zero, leaving 0.125 + 0.5 + 0.25 = 0.875.
    EXPECT_FLOAT_EQ(bomb->MatchProcessTime, 0.875f);
}

// A finished blast's lists are handed to the next one: it must start empty.
TEST_F(EffectFiringTest, ColourBombAfterAFinishedOneAimsOnlyAtItsOwnTargets) {
    MatchConfig& cfg = config();
    cfg.Cof_PiecesMatchNeedTime = kFrame;
    cfg.Cof_ColorEffectMatchWaitTime_1 = 2 * kFrame;
    cfg.Cof_ColorEffectMatchWaitTime_2 = 4 * kFrame;
    cfg.Cof_ColorEffectMatchEachWaitTime = kFrame;
    setBoard({
        "A*A",
        "BBC",
        "ACC",
    });
    // The first blast has three targets and the second two. Entries left from the first would make
    // the second list longer than two. The second start is a plain C piece, which works because
    // the colour to aim at is passed in.
    const struct {
        Cell bomb;
        PT aim;
        std::vector<Cell> targets;
    } blasts[] = {
        {{1, 2}, PT::PiecesType_A, {{0, 2}, {2, 2}, {0, 0}}},
        {{2, 0}, PT::PiecesType_B, {{0, 1}, {1, 1}}},
    };
    for (std::size_t n = 0; n < std::size(blasts); ++n) {
        SCOPED_TRACE(n);
        Pieces* bomb = at(blasts[n].bomb.column, blasts[n].bomb.row);
        bomb->MatchState = MatchState::MatchState_Matching;
        ASSERT_NE(control_.effectColorPiecesMatch(*bomb, blasts[n].aim), nullptr);
        ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);
        const auto* blast =
            dynamic_cast<const ColorMatchDelay*>(control_._effectMatchDelayList.front().get());
        ASSERT_NE(blast, nullptr);
        ASSERT_EQ(blast->willMatchRecordList.size(), blasts[n].targets.size());
        for (std::size_t i = 0; i < blasts[n].targets.size(); ++i) {
            const RecordColorMatch& target = blast->willMatchRecordList[i];
            EXPECT_EQ(Cell(target.column, target.row), blasts[n].targets[i]);
        }
        const auto announced = postedOf(Kind::Msg_ColorMatch);
        // The log is kept between the blasts, so the message of blast n is entry n and the count
        // grows by one each time.
        ASSERT_EQ(announced.size(), n + 1);
        EXPECT_EQ(announced[n].colorTargets.size(), blasts[n].targets.size());
        // The first blast must leave the list before the second starts, since front() is taken to
        // be the newest one. Only timed effects are run, so no piece falls and the B targets stay
        // on their cells.
        ASSERT_NE(effectFramesToEnd(), -1);
    }
}

// A hit takes one level off the dice, starts its recovery and stores the drawn colour in
// DiceChangeType. The piece takes on that colour when the recovery ends. With two colours in play
// B is the only other choice, and with one there is none, so the dice stays A.
TEST_F(EffectFiringTest, DiceHitByABlastDrawsItsNextColourAndKeepsItsOwnWhenNoOtherIsInPlay) {
    struct Case {
        const char* name;
        std::int32_t colours;
        PT drawn;
        PT after;
    };
    const Case cases[] = {
        {"two colours", 2, PT::PiecesType_B, PT::PiecesType_B},
        {"one colour", 1, PT::PiecesType_None, PT::PiecesType_A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enableColours(c.colours);
        setBoard({"."});
        Pieces* dice = piece(0, 0, PT::PiecesType_A, PE::PiecesEffect_Dice, 2);
        ASSERT_NE(dice, nullptr);
        control_.fixedPosHappenEffectMatch(MatchInfoDef(MT::MatchType_Bomb), 0, 0, true);
        EXPECT_EQ(dice->ItemLevel(), 1);
        EXPECT_EQ(dice->MatchRecoverState, MatchRecoverState::MatchRecover_Ing);
        EXPECT_EQ(dice->DiceChangeType, c.drawn);
        // Runs one frame time past the recovery wait, so the recovery is over whatever its
        // configured length.
        control_.update(config().Cof_MatchRecoverTime_Dice + kFrame);
        EXPECT_EQ(dice->MatchRecoverState, MatchRecoverState::MatchRecover_None);
        EXPECT_EQ(dice->PiecesType, c.after);
        EXPECT_EQ(dice->DiceChangeType, PT::PiecesType_None);
        // The dice recovers in place as the same object and is not replaced by a new piece.
        EXPECT_EQ(at(0, 0), dice);
    }
    enableColours(5);
}

TEST_F(EffectFiringTest, FishSendsOneFlightOrTwoOnADoubleFishLevelAfterItsRound) {
    for (const bool doubleFish : {false, true}) {
        SCOPED_TRACE(doubleFish ? "double fish" : "one fish");
        setBoard({"ABA", "BfB", "ABA"});
        pool_.DoubleAmountFish = doubleFish;
        control_.tryMakePiecesMatch(at(1, 1), MatchInfoDef(MT::MatchType_Normal));
        control_.handleEffectPiecesMatchRecord();
        // The number of records is the same in both cases: the round first, then a single flight
        // record. A double fish level adds a second entry to that record's FishFlyList, and the
        // start of the flight is still announced once.
        ASSERT_EQ(control_._effectMatchDelayList.size(), 2u);
        EXPECT_EQ(control_._effectMatchDelayList[0]->DelayMatchType,
                  DelayMatchTypeEnum::DelayMatch_FishRound);
        const auto* flight = dynamic_cast<const FishMatchDelay*>(control_._effectMatchDelayList[1].get());
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->FishFlyList.size(), doubleFish ? 2u : 1u);
        EXPECT_EQ(postedOf(Kind::Msg_FishStartFly).size(), 1u);
        // Lets both records finish, so that the next case finds an empty list and its indexes 0
        // and 1 mean its own records.
        effectFramesToEnd();
        posted.clear();
    }
}

// The start cell holds both jam and an obstacle. What is tested is whether the line picks up the
// jam there, first by the flag on each half and then by the jam found on the cells they strike.
TEST_F(EffectFiringTest, LineLeavesAJammedStartWithJamOnBothHalvesUnlessAnObstacleStopsIt) {
    struct Case {
        const char* name;
        MW way;
        bool carries;
    };
    const Case cases[] = {
        {"a special piece's line: the obstacle stops the jam", MW::MatchWay_None, false},
        {"the cross prop's line passes the obstacle", MW::MatchWay_CrossProp, true},
    };
    for (const Case& c : cases) {
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? ", vertical" : ", horizontal"));
            setBoard(vertical ? std::vector<std::string>{"A", ".", "B"} : std::vector<std::string>{"A.B"});
            const Cell start = vertical ? Cell(0, 1) : Cell(1, 0);
            ASSERT_NE(piece(start.column, start.row, PT::PiecesType_Liquorice, PE::PiecesEffect_None, 1),
                      nullptr);
            ASSERT_NE(element(start.column, start.row, MyElement::Ele_Jam, 1), nullptr);
            // Copied out before any frame is run, because the line's record leaves the list when
            // it ends and must not be read after that.
            bool jam[2];
            if (vertical) {
                VerticalMatchDelay* line =
                    control_.effectVerticalPiecesMatch(start.column, start.row, ES::EffectSwap_None, c.way);
                jam[0] = line->getTopMatchInfo().attackJam;
                jam[1] = line->getBottomMatchInfo().attackJam;
            } else {
                HorizontalMatchDelay* line =
                    control_.effectHorizontalPiecesMatch(start.column, start.row, ES::EffectSwap_None, c.way);
                jam[0] = line->getLeftMatchInfo().attackJam;
                jam[1] = line->getRightMatchInfo().attackJam;
            }
            EXPECT_EQ(jam[0], c.carries);
            EXPECT_EQ(jam[1], c.carries);
            effectFramesToEnd();
            // Carried jam lands on the cells both halves strike.
            for (const Cell cell : {Cell(0, 0), vertical ? Cell(0, 2) : Cell(2, 0)}) {
                const MatchItem* items = pool_.getItemsAtColumnRow(cell.column, cell.row);
                // A cell without items may give a null list, which counts as having no jam.
                EXPECT_EQ(items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam), c.carries)
                    << "cell " << cell.column << ", " << cell.row;
            }
            control_._effectMatchDelayList.clear();
        }
    }
}

// The credits are compared as a whole and in order, so a call too many fails as well as a missing
// one. With a cover on the cell no piece credit may appear, since the cover takes the hit.
TEST_F(EffectFiringTest, HitsScoreAndCreditWhatTheyTakeButPlainMatchesLeaveThatToTheirChains) {
    using C = Credit;
    struct Case {
        const char* name;
        MT matchType;
        // The brick has two levels so that the cases can tell a hit of one level from one that
        // removes it whole: a bomb is credited with 1 and a drill with 2.
        bool iceUnder;  // a two-level ice brick on the cell, taking the hit instead of the piece
        std::vector<Credit> credits;
    };
    const Case cases[] = {
        {"a blast takes the piece",
         MT::MatchType_Bomb,
         false,
         {{C::PiecesScore, {0, 0}, 0}, {C::PiecesMission, {0, 0}, 0}, {C::PiecesCollected, {0, 0}, 0}}},
        {"a plain match", MT::MatchType_Normal, false, {{C::PiecesScore, {0, 0}, 0}}},
        {"a blast takes one level of the cover",
         MT::MatchType_Bomb,
         true,
         {{C::ItemScore, {0, 0}, 1}, {C::ItemMission, {0, 0}, 1}}},
        {"a drill takes the whole cover",
         MT::MatchType_Drill,
         true,
         {{C::ItemScore, {0, 0}, 2}, {C::ItemMission, {0, 0}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"AB"});
        if (c.iceUnder) {
            ASSERT_NE(element(0, 0, MyElement::Ele_IceBrick, 2), nullptr);
        }
        // Cleared after the board is set up, so that what is compared comes from the one hit
        // below.
        credits.clear();
        control_.tryMakePiecesMatch(at(0, 0), MatchInfoDef(c.matchType));
        EXPECT_EQ(credits, c.credits);
    }
}

}  // namespace effect_firing_test
}  // namespace m3
