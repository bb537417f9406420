#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchItem.h"
#include "engine/match/BombWithLineMatchDelay.h"
#include "engine/match/ColorWithNormalEffectDelay.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/LineWithLineMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/VerticalMatchDelay.h"
#include "engine/tests/ComboTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace combo_blast_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using ES = EffectSwapEnum;
using DT = DelayMatchTypeEnum;
using MDT = MsgDispatchType;
using E = MyElement;

// A board of five colours without a line of three: colour (c + 2r) mod 5.
std::vector<std::string> patternBoard(std::int32_t width, std::int32_t height) {
    std::vector<std::string> rows;
    for (std::int32_t r = height - 1; r >= 0; --r) {
        std::string line;
        for (std::int32_t c = 0; c < width; ++c) {
            line += static_cast<char>('A' + (c + 2 * r) % 5);
        }
        rows.push_back(line);
    }
    return rows;
}

class ComboBlastTest : public ComboFixture {
public:
    // Replaces the piece on the cell.
    Pieces* put(std::int32_t c, std::int32_t r, PT type, PE effect = PE::PiecesEffect_None,
                std::int32_t level = 0) {
        if (Pieces* old = at(c, r)) {
            pool_.deletePieces(old);
        }
        return piece(c, r, type, effect, level);
    }

    std::int32_t count(DT kind) const {
        const std::vector<DT> kinds = runningKinds();
        return static_cast<std::int32_t>(std::count(kinds.begin(), kinds.end(), kind));
    }

    template <class T>
    std::vector<T*> records(DT kind) {
        std::vector<T*> list;
        for (const auto& record : control_._effectMatchDelayList) {
            if (record->DelayMatchType == kind) {
                list.push_back(static_cast<T*>(record.get()));
            }
        }
        return list;
    }
};

// ==== Colour bomb with colour bomb ====

TEST_F(ComboBlastTest, ColourWithColourHitsOneRingPerStepUntilBothHalvesLeaveTheZone) {
    struct Case {
        const char* name;
        CoordinateInt from;  // the moved colour bomb ...
        CoordinateInt to;    // ... and its partner
        std::int32_t rings;  // steps until both halves are outside the zone
    };
    const Case cases[] = {
        {"side by side in the middle", {3, 4}, {4, 4}, 5},
        {"side by side at the left edge: the left half stops first", {1, 4}, {0, 4}, 8},
        {"one above the other", {4, 5}, {4, 4}, 5},
        {"one above the other in a corner", {0, 0}, {0, 1}, 9},
    };
    config().Cof_ColorWithColorMatchWaitTime = 0.1f;
    config().Cof_ColorWithColorMatchGapTime = 0.05f;  // one ring per frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(patternBoard(9, 9));
        put(c.from.column, c.from.row, PT::PiecesType_A, PE::PiecesEffect_Color);
        put(c.to.column, c.to.row, PT::PiecesType_A, PE::PiecesEffect_Color);
        pool_.increaseGlobalSwapLock();  // the swap input's, for the pair
        queueSwap(c.from.column, c.from.row, c.to.column, c.to.row);

        // The frame in which each cell's piece was first hit.
        std::map<CoordinateInt, std::int32_t> hitFrame;
        std::int32_t doneFrame = -1;
        for (std::int32_t frame = 1; frame <= 40 && doneFrame < 0; ++frame) {
            control_.update(0.05f);
            for (std::int32_t col = 0; col < 9; ++col) {
                for (std::int32_t r = 0; r < 9; ++r) {
                    const Pieces* p = at(col, r);
                    if ((p == nullptr || !p->isMatchStateNone()) && !hitFrame.count({col, r})) {
                        hitFrame[{col, r}] = frame;
                    }
                }
            }
            if (control_._effectMatchDelayList.empty()) {
                doneFrame = frame;
            }
        }
        ASSERT_EQ(hitFrame.size(), 81u) << "every piece is hit";
        // Ring e (distance e from the pair's block) is hit e - 1 frames after the first ring,
        // which comes after the 0.1 s wait (frame 2).
        const std::int32_t c0 = std::min(c.from.column, c.to.column),
                           c1 = std::max(c.from.column, c.to.column);
        const std::int32_t r0 = std::min(c.from.row, c.to.row), r1 = std::max(c.from.row, c.to.row);
        for (const auto& [cell, frame] : hitFrame) {
            const std::int32_t dc = cell.column < c0   ? c0 - cell.column
                                    : cell.column > c1 ? cell.column - c1
                                                       : 0;
            const std::int32_t dr = cell.row < r0 ? r0 - cell.row : cell.row > r1 ? cell.row - r1 : 0;
            const std::int32_t distance = std::max(dc, dr);
            EXPECT_EQ(frame, distance == 0 ? 1 : 1 + distance) << "cell " << cell.column << "," << cell.row;
        }
        EXPECT_EQ(doneFrame, 1 + c.rings) << "the last step finds no cell of either half in the zone";
        EXPECT_FALSE(pool_.isGlobalSwapLocked());
        EXPECT_EQ(postedCount(MDT::Msg_MatchPosHighLight), 0);  // rings are not highlighted
        EXPECT_EQ(postedCount(MDT::Msg_ColorWithColorMatch), 1);
        ASSERT_GT(runToRest(0.05f, 400), 0);
        posted.clear();
    }
}

TEST_F(ComboBlastTest, ColourWithColourRingsSetOffAColourBombWhoseTargetsTheRingsThenLeaveToIt) {
    setBoard(patternBoard(9, 9));
    put(3, 4, PT::PiecesType_A, PE::PiecesEffect_Color);
    put(4, 4, PT::PiecesType_A, PE::PiecesEffect_Color);
    put(4, 6, PT::PiecesType_A, PE::PiecesEffect_Color);  // reached by the second ring
    pool_.increaseGlobalSwapLock();
    queueSwap(3, 4, 4, 4);

    ASSERT_GT(runToRest(0.05f, 400), 0);
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            EXPECT_EQ(at(c, r), nullptr) << "every piece is hit: " << c << "," << r;
        }
    }
    // The third bomb claimed the pieces of its colour that were still at rest; the rings passed
    // them by and the bomb cleared them all itself.
    ASSERT_EQ(colorMatchAims.size(), 1u);
    EXPECT_NE(colorMatchAims[0], PT::PiecesType_None);
    ASSERT_FALSE(colorMatchTargetIds[0].empty());
    ASSERT_EQ(colorMatchEndIds.size(), 1u);
    EXPECT_EQ(colorMatchEndIds[0], colorMatchTargetIds[0]);
    EXPECT_FALSE(pool_.isGlobalSwapLocked());
    expectNoForbidFillLeft();
}

TEST_F(ComboBlastTest, ColourWithColourModelTwoHitsTheWholeZoneInOneStep) {
    config().Cof_ColorWithColorMatchModel = 2;
    config().Cof_ColorWithColorMatchWaitTime = 0.0f;
    setBoard(patternBoard(6, 5));
    put(2, 2, PT::PiecesType_A, PE::PiecesEffect_Color);
    put(3, 2, PT::PiecesType_A, PE::PiecesEffect_Color);
    pool_.increaseGlobalSwapLock();
    queueSwap(2, 2, 3, 2);
    control_.update(0.05f);
    EXPECT_TRUE(control_._effectMatchDelayList.empty());
    for (std::int32_t c = 0; c < 6; ++c) {
        for (std::int32_t r = 0; r < 5; ++r) {
            EXPECT_FALSE(at(c, r)->isMatchStateNone()) << c << "," << r;
        }
    }
    EXPECT_FALSE(pool_.isGlobalSwapLocked());
}

// ==== Colour bomb on its own colour ====

TEST_F(ComboBlastTest, ColourBombMarksItsTargetsOneByOneThenClearsThemAndReportsTheirIds) {
    struct Case {
        const char* name;
        float eachWait;
        std::vector<std::int32_t> markFrames;  // the frame of each mark, in beam order
    };
    const Case cases[] = {
        {"one per wait", 0.1f, {1, 3, 5}},
        {"no wait: all in the first frame", 0.0f, {1, 1, 1}},
    };
    config().Cof_ColorEffectMatchCombineEnable = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_ColorEffectMatchEachWaitTime = c.eachWait;
        colorInProcessIds.clear();
        colorInProcessLast.clear();
        colorMatchEndIds.clear();
        // Targets of colour A in beam order: (3, 2), (0, 1), (2, 0); the colour bomb swaps
        // with the A at (1, 0).
        setBoard({"BCDAB", "ABCDC", "*ACDE"});
        put(2, 0, PT::PiecesType_A);
        const std::vector<std::uint64_t> ids{at(3, 2)->ObjUUID(), at(0, 1)->ObjUUID(), at(1, 0)->ObjUUID(),
                                             at(2, 0)->ObjUUID()};
        queueSwap(0, 0, 1, 0, PT::PiecesType_A);  // the A moves to (0, 0), the bomb to (1, 0)

        std::vector<std::int32_t> markFrames;
        std::int32_t endFrame = -1;
        for (std::int32_t frame = 1; frame <= 30 && endFrame < 0; ++frame) {
            const std::size_t before = colorInProcessIds.size();
            control_.update(0.05f);
            for (std::size_t i = before; i < colorInProcessIds.size(); ++i) {
                markFrames.push_back(frame);
            }
            if (!colorMatchEndIds.empty()) {
                endFrame = frame;
            }
        }
        // The beam reaches the top row first: (3, 2), then (0, 1), then the swapped A at (0, 0)
        // and (2, 0).
        EXPECT_EQ(colorInProcessIds, ids);
        ASSERT_EQ(colorInProcessLast.size(), 4u);
        EXPECT_EQ(colorInProcessLast, (std::vector<bool>{false, false, false, true}));
        std::vector<std::int32_t> expectedFrames = c.markFrames;
        expectedFrames.push_back(c.eachWait > 0 ? 7 : 1);
        EXPECT_EQ(markFrames, expectedFrames);
        ASSERT_EQ(colorMatchEndIds.size(), 1u);
        EXPECT_EQ(colorMatchEndIds[0], ids);
        EXPECT_EQ(endFrame, markFrames.back() + 1);  // step 1 clears at once without the combine frame
        const bool* aimed = pool_.normalPiecesTypeColorAim.tryGet(PT::PiecesType_A);
        ASSERT_NE(aimed, nullptr);
        EXPECT_FALSE(*aimed);
        ASSERT_GT(runToRest(), 0);
        for (const CoordinateInt& cell :
             {CoordinateInt(3, 2), CoordinateInt(0, 1), CoordinateInt(0, 0), CoordinateInt(2, 0)}) {
            EXPECT_EQ(at(cell.column, cell.row), nullptr);
        }
    }
}

TEST_F(ComboBlastTest, ColourBombPassesOverTargetsThatWentOffMeanwhile) {
    config().Cof_ColorEffectMatchCombineEnable = false;
    config().Cof_ColorEffectMatchWaitTime_1 = 0.1f;
    setBoard({"BCDAB", "ABCDC", "*ACDE"});
    Pieces* early = at(3, 2);
    const std::uint64_t swappedId = at(1, 0)->ObjUUID();
    const std::uint64_t leftId = at(0, 1)->ObjUUID();
    queueSwap(0, 0, 1, 0, PT::PiecesType_A);
    control_.update(0.05f);                               // the beam waits
    early->MatchState = MatchState::MatchState_Matching;  // hit by something else first

    ASSERT_GT(runToRest(), 0);
    EXPECT_EQ(colorInProcessIds, (std::vector<std::uint64_t>{leftId, swappedId}));
    ASSERT_EQ(colorMatchEndIds.size(), 1u);
    EXPECT_EQ(colorMatchEndIds[0], (std::vector<std::uint64_t>{leftId, swappedId}));
}

TEST_F(ComboBlastTest, ColourBombLetsTargetsThatFormALineMatchNormallyFirst) {
    config().Cof_ColorEffectMatchCombineEnable = true;
    // Three A in the top row and one more below: all four are aimed; re-enabled, the row of
    // three matches as a normal line before the clearing.
    setBoard({"AAAB", "CDEA", "*ECD"});
    const std::uint64_t lone = at(3, 1)->ObjUUID();
    pool_.normalPiecesTypeColorAim[PT::PiecesType_A] = true;
    control_.effectColorPiecesMatch(*at(0, 0), PT::PiecesType_A);

    ASSERT_GT(runToRest(), 0);
    ASSERT_EQ(colorMatchEndIds.size(), 1u);
    EXPECT_EQ(colorMatchEndIds[0], std::vector<std::uint64_t>{lone});
    EXPECT_EQ(at(0, 2), nullptr);
    EXPECT_EQ(at(3, 1), nullptr);
}

TEST_F(ComboBlastTest, ColourBombWithNothingToAimAtFreesItsColourAgain) {
    // The swap input marked the colour; the only piece of it sits under honey by the time the
    // bomb goes off. The mark must not outlive the blast, or no later colour bomb could aim there.
    setBoard({"BAC", "*CB"});
    element(1, 1, E::Ele_Honey, 1);
    pool_.normalPiecesTypeColorAim[PT::PiecesType_A] = true;
    control_.effectColorPiecesMatch(*at(0, 0), PT::PiecesType_A);
    ASSERT_GT(runToRest(), 0);
    EXPECT_TRUE(colorMatchEndIds.empty());
    const bool* aimed = pool_.normalPiecesTypeColorAim.tryGet(PT::PiecesType_A);
    ASSERT_NE(aimed, nullptr);
    EXPECT_FALSE(*aimed);
}

// ==== Colour bomb with a line, bomb or fish ====

TEST_F(ComboBlastTest, ColourWithLineTurnsItsTargetsIntoLinesAndFiresThemOneByOne) {
    config().Cof_EffectColorWithEffectEachWaitTime = 0.1f;  // one piece per two frames
    config().Cof_EffectColorWithEffectWaitTime_2 = 0.2f;
    setBoard(patternBoard(7, 7));
    put(3, 3, PT::PiecesType_A, PE::PiecesEffect_Color);
    put(3, 2, PT::PiecesType_A, PE::PiecesEffect_Horizontal);
    // The same seed on a second board gives the draws the turned pieces take, in order.
    pool_.setChessBoardSeed(4242);
    EngineContext replayContext;
    MatchDataPool replay(replayContext);
    replay.setChessBoardSeed(4242);
    queueSwap(3, 3, 3, 2, PT::PiecesType_A);

    control_.update(0.05f);
    ASSERT_FALSE(colorWithEffectTargets.empty());
    const std::size_t targets = colorWithEffectTargets.size();
    EXPECT_EQ(colorWithEffectTargets.front(), CoordinateInt(3, 3));  // the swapped line first
    EXPECT_EQ(turnedIds.size(), 1u);  // the first piece goes in the first frame
    std::map<std::uint64_t, PE> effects;
    std::map<std::uint64_t, CoordinateInt> cells;
    for (std::int32_t frame = 2; turnedIds.size() < targets && frame < 40; ++frame) {
        EXPECT_FALSE(control_._effectMatchDelayList.empty());
        control_.update(0.05f);
        EXPECT_EQ(turnedIds.size(), std::min<std::size_t>(targets, 1 + (frame - 1) / 2)) << "frame " << frame;
    }
    ASSERT_EQ(turnedIds.size(), targets);
    EXPECT_EQ(count(DT::DelayMatch_ColorWithNormalEffect), 0) << "done with the last piece";
    EXPECT_NEAR(control_._autoMatchTimeGap, 0.2f - 0.05f, 1e-5f);  // this frame's automatic step ran after it
    EXPECT_EQ(turnedWillAutoMatch, std::vector<bool>(targets, true));
    for (std::size_t i = 0; i < targets; ++i) {
        const CoordinateInt cell = colorWithEffectTargets[i];
        const Pieces* p = at(cell.column, cell.row);
        ASSERT_NE(p, nullptr);
        // The swapped line keeps its own effect and draws nothing; a plain piece draws below 51
        // for a horizontal line.
        const PE expected = i == 0                          ? PE::PiecesEffect_Horizontal
                            : replay.RandomInt(1, 100) < 51 ? PE::PiecesEffect_Horizontal
                                                            : PE::PiecesEffect_Vertical;
        EXPECT_EQ(p->EffectType(), expected) << "target " << i;
        EXPECT_EQ(p->Tag, 1) << "queued to go off by itself";
        EXPECT_TRUE(p->BeColorEffectHit);
        effects[p->ObjUUID()] = p->EffectType();
        cells[p->ObjUUID()] = cell;
    }
    const bool* aimed = pool_.normalPiecesTypeColorAim.tryGet(PT::PiecesType_A);
    ASSERT_NE(aimed, nullptr);
    EXPECT_FALSE(*aimed);

    // Each turned piece fires its line: every cell on those rows and columns is struck.
    ASSERT_GT(runToRest(0.05f, 600), 0);
    for (const auto& [id, effect] : effects) {
        const CoordinateInt cell = cells[id];
        for (std::int32_t i = 0; i < 7; ++i) {
            const CoordinateInt hit = effect == PE::PiecesEffect_Horizontal ? CoordinateInt(i, cell.row)
                                                                            : CoordinateInt(cell.column, i);
            EXPECT_EQ(at(hit.column, hit.row), nullptr) << "line of " << cell.column << "," << cell.row;
        }
    }
    expectNoForbidFillLeft();
}

// Every listed piece is handed its effect and queued in its turn, even one struck by something
// else meanwhile: that one is already going off as it was struck, so the new effect fires
// nothing, and the board still comes to rest.
TEST_F(ComboBlastTest, ColourWithSpecialStillTurnsATargetAlreadyGoingOff) {
    config().Cof_EffectColorWithEffectEachWaitTime = 0.1f;
    setBoard({"BAC", "*bD"});
    Pieces* target = at(1, 1);
    const std::uint64_t targetId = target->ObjUUID();
    queueSwap(0, 0, 1, 0, PT::PiecesType_A);
    control_.update(0.05f);  // the swapped bomb is handed over first
    ASSERT_EQ(turnedIds.size(), 1u);
    target->MatchState = MatchState::MatchState_Matching;  // struck by something else meanwhile

    control_.update(0.05f);
    control_.update(0.05f);
    ASSERT_EQ(turnedIds.size(), 2u);
    EXPECT_EQ(turnedIds[1], targetId);
    EXPECT_TRUE(turnedWillAutoMatch[1]);
    EXPECT_EQ(target->EffectType(), PE::PiecesEffect_Bomb);
    EXPECT_EQ(target->Tag, 1);
    EXPECT_TRUE(control_._effectMatchDelayList.empty());

    ASSERT_GT(runToRest(0.05f, 600), 0);
    EXPECT_EQ(pool_.getPiecesWithID(targetId), nullptr) << "it left with its own match";
    expectNoForbidFillLeft();
}

TEST_F(ComboBlastTest, ColourWithSpecialUnderATopItemTurnsOrSparesThePieceByTheItemsLevel) {
    struct Case {
        const char* name;
        std::int32_t vineLevel;
        bool breakWithTopEle;
        bool turned;
        bool goesOff;
    };
    const Case cases[] = {
        {"a level left: turned but kept", 2, false, true, false},
        {"last level: turned and going off", 1, false, true, true},
        {"breaking with the item: neither", 2, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_ColorWithNormalEffectBreakWithTopEle = c.breakWithTopEle;
        turnedWillAutoMatch.clear();
        setBoard({"BAC", "*bD"});
        ItemBase* vine = element(1, 1, E::Ele_Vine, c.vineLevel);
        ASSERT_NE(vine, nullptr);
        Pieces* target = at(1, 1);
        queueSwap(0, 0, 1, 0, PT::PiecesType_A);
        control_.update(0.05f);

        EXPECT_EQ(vine->ItemLevel(), c.vineLevel - 1);
        EXPECT_EQ(target->EffectType() == PE::PiecesEffect_Bomb, c.turned);
        ASSERT_EQ(turnedWillAutoMatch.size(), 2u);
        EXPECT_EQ(turnedWillAutoMatch[1], c.goesOff);
        EXPECT_EQ(target->Tag == 1, c.goesOff);
        if (!c.goesOff) {
            // Released: it stays on the board, free to move and match.
            EXPECT_TRUE(target->NormalMatchEnable);
            EXPECT_EQ(target->dropLockedTimes, 0);
            EXPECT_EQ(target->beSwapLockedTimes, 0);
            EXPECT_EQ(target->beEffectMatchLockedTimes, 0);
        }
        control_._autoMatchList.clear();
        control_._effectMatchDelayList.clear();
    }
}

// ==== Bomb with line ====

TEST_F(ComboBlastTest, BombWithLineOnTheBottomRowStartsTwoRowsAndThreeColumns) {
    setBoard(patternBoard(7, 5));
    put(3, 1, PT::PiecesType_A, PE::PiecesEffect_Bomb);
    put(3, 0, PT::PiecesType_A, PE::PiecesEffect_Vertical);
    queueSwap(3, 1, 3, 0);  // centre (3, 0), partner (3, 1)

    control_.update(0.05f);
    auto rows = records<HorizontalMatchDelay>(DT::DelayMatch_Horizontal);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->OriginalRow, 0);
    EXPECT_EQ(rows[1]->OriginalRow, 1);
    EXPECT_EQ(rows[0]->getMatchUUID(), rows[1]->getMatchUUID());  // one match id for the three rows
    auto combo = records<BombWithLineMatchDelay>(DT::DelayMatch_BombWithLine);
    ASSERT_EQ(combo.size(), 1u);
    EXPECT_EQ(rows[0]->leftUUID(), combo[0]->left_2_id);
    EXPECT_EQ(rows[1]->rightUUID(), combo[0]->right_3_id);
    EXPECT_EQ(rows[0]->matchInfo.effectSwapType, ES::EffectSwap_BombWithLine);
    EXPECT_EQ(postedCount(MDT::Msg_HorizontalMatch), 0);  // announced by the combination

    control_.update(0.05f);
    auto columns = records<VerticalMatchDelay>(DT::DelayMatch_Vertical);
    ASSERT_EQ(columns.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(columns[i]->OriginalColumn, 2 + static_cast<std::int32_t>(i));
        EXPECT_EQ(columns[i]->OriginalRow, 0);
    }
    EXPECT_EQ(columns[0]->topUUID(), combo[0]->top_1_id);
    EXPECT_EQ(columns[2]->bottomUUID(), combo[0]->bottom_3_id);
    // The side columns skip the cells the rows hit (above and, here, nothing below).
    const auto& skip = columns[0]->getNeedSkipPosList();
    EXPECT_EQ(std::vector<CoordinateInt>(skip.begin(), skip.end()),
              (std::vector<CoordinateInt>{{3, 0}, {3, 1}, {2, 1}}));

    ASSERT_GT(runToRest(), 0);
    std::vector<std::string> expected = patternBoard(7, 5);
    for (std::int32_t r = 0; r < 5; ++r) {
        for (std::int32_t col = 0; col < 7; ++col) {
            if (r <= 1 || (col >= 2 && col <= 4)) {
                expected[static_cast<std::size_t>(4 - r)][static_cast<std::size_t>(col)] = '.';
            }
        }
    }
    EXPECT_EQ(drawing(), expected);
    expectNoForbidFillLeft();
}

TEST_F(ComboBlastTest, BombWithLineSpreadsTheCentresJamOverTheBlockOnceOnItsOwnTimer) {
    config().Cof_BombWithLineCenterBombWaitTime = 0.12f;  // the third frame
    config().Cof_BombWithLineWaitTime_1 = 1.0f;           // keep the lines out of the way
    setBoard(patternBoard(5, 5));
    put(2, 2, PT::PiecesType_A, PE::PiecesEffect_Bomb);
    put(3, 2, PT::PiecesType_A, PE::PiecesEffect_Horizontal);
    element(2, 2, E::Ele_Jam, 1);
    queueSwap(3, 2, 2, 2);  // the line moves onto the bomb's jam cell: centre (2, 2)

    auto jams = [&] {
        std::int32_t n = 0;
        for (std::int32_t c = 0; c < 5; ++c) {
            for (std::int32_t r = 0; r < 5; ++r) {
                n += pool_.getFixedElement(E::Ele_Jam, c, r) != nullptr ? 1 : 0;
            }
        }
        return n;
    };
    control_.update(0.05f);
    EXPECT_EQ(jams(), 2);  // the pair shares its jam at once
    control_.update(0.05f);
    EXPECT_EQ(jams(), 2);
    control_.update(0.05f);
    EXPECT_EQ(jams(), 9);  // the whole 3 x 3 block
    const std::int32_t created = postedCount(MDT::Msg_CreateJam);
    control_.update(0.05f);
    control_.update(0.05f);
    EXPECT_EQ(postedCount(MDT::Msg_CreateJam), created);  // once
}

// ==== Line with line ====

TEST_F(ComboBlastTest, LineWithLineStartsACrossThatSkipsThePartnerAndReleasesItsPairLater) {
    setBoard(patternBoard(7, 7));
    put(3, 3, PT::PiecesType_A, PE::PiecesEffect_Vertical);
    put(3, 2, PT::PiecesType_A, PE::PiecesEffect_Horizontal);
    queueSwap(3, 3, 3, 2);

    control_.update(0.05f);
    auto combo = records<LineWithLineMatchDelay>(DT::DelayMatch_LineWithLine);
    auto rows = records<HorizontalMatchDelay>(DT::DelayMatch_Horizontal);
    auto columns = records<VerticalMatchDelay>(DT::DelayMatch_Vertical);
    ASSERT_EQ(combo.size(), 1u);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(combo[0]->MatchStep, 1);
    EXPECT_FLOAT_EQ(combo[0]->DelayTime, config().Cof_HorizontalMatchWaitTime_1 + 0.2f);
    EXPECT_EQ(rows[0]->leftUUID(), combo[0]->left_id);
    EXPECT_EQ(rows[0]->rightUUID(), combo[0]->right_id);
    EXPECT_EQ(columns[0]->topUUID(), combo[0]->top_id);
    EXPECT_EQ(columns[0]->bottomUUID(), combo[0]->bottom_id);
    for (MatchEffectDelay* line :
         {static_cast<MatchEffectDelay*>(rows[0]), static_cast<MatchEffectDelay*>(columns[0])}) {
        const auto& skip = line->getNeedSkipPosList();
        EXPECT_EQ(std::vector<CoordinateInt>(skip.begin(), skip.end()),
                  std::vector<CoordinateInt>{CoordinateInt(3, 3)});
    }
    EXPECT_EQ(columns[0]->matchInfo.matchWay, MatchWayEnum::MatchWay_Normal);  // the halves keep Normal

    // 0.233 s after the lines started: the fifth frame after this one.
    for (std::int32_t frame = 2; frame <= 5; ++frame) {
        control_.update(0.05f);
        EXPECT_EQ(count(DT::DelayMatch_LineWithLine), 1) << "frame " << frame;
    }
    control_.update(0.05f);
    EXPECT_EQ(count(DT::DelayMatch_LineWithLine), 0);
    ASSERT_GT(runToRest(), 0);
    expectNoForbidFillLeft();
}

// ==== Fish combinations ====

TEST_F(ComboBlastTest, FishCombinationsGoOffAfterTheirWaitAndSendTheirFish) {
    using FM = FishMixType;
    struct Case {
        const char* name;
        PE moved;
        PE other;
        bool doubled;
        std::vector<FM> flights;
        FM round;
    };
    const Case cases[] = {
        {"fish with vertical line",
         PE::PiecesEffect_Fish,
         PE::PiecesEffect_Vertical,
         false,
         {FM::FishMix_LineVertical},
         FM::FishMix_LineVertical},
        {"fish with horizontal line, fish doubled",
         PE::PiecesEffect_Fish,
         PE::PiecesEffect_Horizontal,
         true,
         {FM::FishMix_LineHorizontal, FM::FishMix_None},
         FM::FishMix_LineVertical},
        {"fish with fish",
         PE::PiecesEffect_Fish,
         PE::PiecesEffect_Fish,
         false,
         {FM::FishMix_FishFish, FM::FishMix_FishFish, FM::FishMix_FishFish},
         FM::FishMix_FishFish},
        {"fish with fish, doubled", PE::PiecesEffect_Fish, PE::PiecesEffect_Fish, true,
         std::vector<FM>(5, FM::FishMix_FishFish), FM::FishMix_FishFish},
        {"bomb moved onto fish",
         PE::PiecesEffect_Bomb,
         PE::PiecesEffect_Fish,
         false,
         {FM::FishMix_Bomb},
         FM::FishMix_Bomb},
        {"fish with bomb, doubled",
         PE::PiecesEffect_Fish,
         PE::PiecesEffect_Bomb,
         true,
         {FM::FishMix_Bomb, FM::FishMix_None},
         FM::FishMix_Bomb},
    };
    config().Cof_FishWithLineWaitTime_1 = 0.12f;
    config().Cof_FishWithFishWaitTime_1 = 0.12f;
    config().Cof_FishWithBombWaitTime_1 = 0.12f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fishSteps.clear();
        fishFlights.clear();
        setBoard(patternBoard(7, 7));
        pool_.DoubleAmountFish = c.doubled;
        Pieces* moved = put(3, 3, PT::PiecesType_B, c.moved);
        Pieces* other = put(3, 2, PT::PiecesType_B, c.other);
        queueSwap(3, 3, 3, 2);  // centre (3, 2)

        control_.update(0.05f);
        control_.update(0.05f);
        EXPECT_TRUE(moved->isMatchStateNone());
        EXPECT_TRUE(other->isMatchStateNone());
        EXPECT_EQ(fishSteps, std::vector<std::int32_t>{1});
        control_.update(0.05f);  // the wait runs out
        EXPECT_EQ(fishSteps, (std::vector<std::int32_t>{1, 2}));
        EXPECT_FALSE(moved->isMatchStateNone());
        EXPECT_FALSE(other->isMatchStateNone());
        EXPECT_FLOAT_EQ(moved->MatchProcessTime, 0.01f);
        std::vector<FM> mixes;
        for (const FishFlyInfo& fish : fishFlights) {
            mixes.push_back(fish.fishMixType);
            EXPECT_EQ(fish.startColumn, 3);
            EXPECT_EQ(fish.startRow, 2);
            EXPECT_EQ(fish.piecesType, PT::PiecesType_B);
        }
        EXPECT_EQ(mixes, c.flights);
        std::vector<FishRoundMatchDelay*> rounds = records<FishRoundMatchDelay>(DT::DelayMatch_FishRound);
        ASSERT_EQ(rounds.size(), 1u);
        EXPECT_EQ(rounds[0]->FishMixType, c.round);
        ASSERT_GT(runToRest(0.05f, 400), 0);
        expectNoForbidFillLeft();
    }
}

}  // namespace combo_blast_test
}  // namespace m3
