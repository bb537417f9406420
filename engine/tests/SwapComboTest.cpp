/*
 * Checks what happens when a special piece is swapped with another piece: which delay record
 * starts, which cells are struck, what is reported as mission, score and message, and which locks
 * are taken and given back. The tests on the combo fixture build a small board from characters and
 * queue a swap on the match control. They then either fire it once through handleEffectSwapMatches
 * and inspect the record, or update the control until it rests. These loops update only the
 * control and do not refill the board, so the holes left at the end can be compared with sets of
 * cells built by the geometry helpers. The last test instead plays a turn through the director and
 * looks for locks that were left behind.
 */
#include "engine/blocks/ItemBase.h"
#include "engine/board/MatchItem.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemCurtain.h"
#include "engine/match/BombWithBombMatchDelay.h"
#include "engine/match/BombWithLineMatchDelay.h"
#include "engine/match/ColorWithNormalEffectDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/tests/ComboTestFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace m3 {
namespace swap_combo_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using DT = DelayMatchTypeEnum;
using MDT = MsgDispatchType;
using Cells = std::set<CoordinateInt>;

// A 7 x 7 board of five colours without a line of three: colour (c + 2r) mod 5. The listed
// cells hold the given fixture characters instead.
struct Override {
    std::int32_t c;
    std::int32_t r;
    // In the boards below 'v' and 'h' are lines, 'b' is a bomb, 'f' a fish and '*' a colour bomb;
    // the letters from 'A' on are plain colours.
    char ch;
};
constexpr std::int32_t kSide = 7;
char patternAt(std::int32_t c, std::int32_t r) {
    // Example: (3, 2) gives (3 + 4) mod 5 = 2, so 'C'. One cell to the right shifts the colour by
    // 1 and one cell up by 2, so neighbours always differ and a colour repeats only five cells
    // along a row or column.
    return static_cast<char>('A' + (c + 2 * r) % 5);
}
std::vector<std::string> patternBoard(const std::vector<Override>& overrides) {
    std::vector<std::string> rows(kSide, std::string(kSide, '.'));
    for (std::int32_t r = 0; r < kSide; ++r) {
        for (std::int32_t c = 0; c < kSide; ++c) {
            // Row 0 is the bottom of the board but the last string, so row r goes to index 6 - r.
            rows[static_cast<std::size_t>(kSide - 1 - r)][static_cast<std::size_t>(c)] = patternAt(c, r);
        }
    }
    // Applied after the pattern is complete, so a listed cell replaces the colour there; if a cell
    // is listed twice, the later entry wins.
    for (const Override& o : overrides) {
        rows[static_cast<std::size_t>(kSide - 1 - o.r)][static_cast<std::size_t>(o.c)] = o.ch;
    }
    return rows;
}

// Both corners are included and anything off the board is cut away, so callers may pass
// coordinates beyond the edge: rect(-1, 2, 1, 2) gives just (0, 2) and (1, 2).
Cells rect(std::int32_t c0, std::int32_t r0, std::int32_t c1, std::int32_t r1) {
    Cells cells;
    for (std::int32_t c = std::max(c0, 0); c <= std::min(c1, kSide - 1); ++c) {
        for (std::int32_t r = std::max(r0, 0); r <= std::min(r1, kSide - 1); ++r) {
            cells.insert({c, r});
        }
    }
    return cells;
}
Cells row(std::int32_t r) {
    return rect(0, r, kSide - 1, r);
}
Cells column(std::int32_t c) {
    return rect(c, 0, c, kSide - 1);
}
Cells cross(CoordinateInt cell) {  // the cell and its four neighbours (the fixture's bomb range)
    Cells cells = rect(cell.column - 1, cell.row, cell.column + 1, cell.row);
    // The middle cell is in both strips; the set keeps it once. At a corner such as (0, 0) only
    // three cells remain.
    cells.merge(rect(cell.column, cell.row - 1, cell.column, cell.row + 1));
    return cells;
}
// Takes the left set by value and extends that copy, so chains of + leave their operands
// unchanged. It is a union: a cell struck by two blasts counts once.
Cells operator+(Cells a, const Cells& b) {
    a.insert(b.begin(), b.end());
    return a;
}
// Reads the pattern, not the board, so a cell whose piece was replaced by an override still counts
// under its pattern colour.
Cells patternCells(char colour) {
    Cells cells;
    for (std::int32_t c = 0; c < kSide; ++c) {
        for (std::int32_t r = 0; r < kSide; ++r) {
            if (patternAt(c, r) == colour) {
                cells.insert({c, r});
            }
        }
    }
    return cells;
}

// Comparing text instead of sets makes a failure print the cells. Sets are ordered, so equal sets
// always give equal text.
std::string describe(const Cells& cells) {
    std::string text;
    for (const CoordinateInt& cell : cells) {
        text += "(" + std::to_string(cell.column) + "," + std::to_string(cell.row) + ")";
    }
    return text;
}

class SwapComboTest : public ComboFixture {
public:
    Cells emptyCells() {
        Cells cells;
        for (std::int32_t c = 0; c < kSide; ++c) {
            for (std::int32_t r = 0; r < kSide; ++r) {
                if (at(c, r) == nullptr) {
                    cells.insert({c, r});
                }
            }
        }
        return cells;
    }

    // Runs until the control rests, noting the kinds of every record seen running.
    std::int32_t runNotingKinds(std::set<DT>& kinds, std::int32_t maxFrames = 600) {
        // At least one update runs before the control is asked whether it rests, since a swap that
        // is queued but not yet fired needs that update to start. The cap of 600 frames is 30
        // seconds of game time.
        for (std::int32_t frame = 1; frame <= maxFrames; ++frame) {
            control_.update(0.05f);
            // Kinds are sampled once after each update, so a record that starts and ends within a
            // single update is not noticed.
            for (DT kind : runningKinds()) {
                kinds.insert(kind);
            }
            // Deleted pieces are freed here, between updates, so pointers to pieces taken before
            // the call may no longer be valid after it.
            pool_.releaseDeletedObjects();
            if (control_.handleComplete()) {
                return frame;
            }
        }
        return -1;
    }

    // Built from the flights recorded in fishFlights. Two fish heading for the same cell give one
    // entry.
    Cells fishTargets() const {
        Cells cells;
        for (const FishFlyInfo& fish : fishFlights) {
            cells.insert({fish.targetColumn, fish.targetRow});
        }
        return cells;
    }
};

// ==== The nine pairs ====

TEST_F(SwapComboTest, EachPairStartsItsRecordsAndStrikesItsCells) {
    struct Case {
        const char* name;
        std::vector<Override> specials;
        CoordinateInt from;  // the moved piece (A) ...
        CoordinateInt to;    // ... goes here; the other piece (B) goes to `from`
        // Only the colour bomb pairs that need a colour set this. It is passed in because the
        // tests queue the swap themselves and nothing else would choose it.
        PT aim;              // the colour bomb's aim, as the swap input chose it
        DT record;           // the combination's own record
        std::set<DT> seen;   // every kind that ran
        MS mission;          // Mission_None: none counted
        CoordinateInt missionCell;
        ES score;
        MDT message;
        // Whether the piece has left the resting state after the first update. Both pieces of a
        // pair with a fish are still at rest then, whereas in a pair of lines or bombs both go at
        // once.
        bool aGoesAtOnce;
        bool bGoesAtOnce;
        // The cells whose pieces are gone at the end, given the fish targets.
        std::function<Cells(const Cells& fishTargets)> struck;
    };
    config().Cof_EffectColorWithEffectWaitTime_1 = 0.1f;  // still waiting after the first frame
    const CoordinateInt up(3, 3);
    // The moved piece comes down from (3, 3), so the blasts are centred here: two bombs strike two
    // cells each way, rect(1, 0, 5, 4), and two fish strike one cell each way, rect(2, 1, 4, 3).
    const CoordinateInt centre(3, 2);
    const Cells pair{centre, up};
    const Case cases[] = {
        {"line moved onto line",
         {{3, 3, 'v'}, {3, 2, 'h'}},
         up,
         centre,
         PT::PiecesType_None,
         DT::DelayMatch_LineWithLine,
         {DT::DelayMatch_LineWithLine, DT::DelayMatch_Horizontal, DT::DelayMatch_Vertical},
         MS::Mission_SwapHorVer,
         centre,
         ES::EffectSwap_LineWithLine,
         MDT::Msg_LineWithLineMatch,
         true,
         true,
         [&](const Cells&) { return row(2) + column(3); }},
        {"bomb moved onto line",
         {{3, 3, 'b'}, {3, 2, 'h'}},
         up,
         centre,
         PT::PiecesType_None,
         DT::DelayMatch_BombWithLine,
         {DT::DelayMatch_BombWithLine, DT::DelayMatch_Horizontal, DT::DelayMatch_Vertical},
         MS::Mission_SwapBombHorVer,
         centre,
         ES::EffectSwap_BombWithLine,
         MDT::Msg_BombWithLineMatch,
         true,
         true,
         [&](const Cells&) { return row(1) + row(2) + row(3) + column(2) + column(3) + column(4); }},
        {"bomb moved onto bomb",
         {{3, 3, 'b'}, {3, 2, 'b'}},
         up,
         centre,
         PT::PiecesType_None,
         DT::DelayMatch_BombWithBomb,
         {DT::DelayMatch_BombWithBomb},
         MS::Mission_SwapBombBomb,
         centre,
         ES::EffectSwap_BombWithBomb,
         MDT::Msg_BombWithBombMatch,
         true,
         true,
         [&](const Cells&) { return rect(1, 0, 5, 4); }},
        {"fish moved onto line",
         {{3, 3, 'f'}, {3, 2, 'h'}},
         up,
         centre,
         PT::PiecesType_None,
         DT::DelayMatch_FishWithLine,
         {DT::DelayMatch_FishWithLine, DT::DelayMatch_FishRound, DT::DelayMatch_Fish,
          DT::DelayMatch_Horizontal},
         MS::Mission_SwapFishHorVer,
         centre,
         ES::EffectSwap_FishWithLine,
         MDT::Msg_FishWithLineMatch,
         false,
         false,
         [&](const Cells& targets) {
             Cells cells = pair + cross(centre);
             // The pair and the cells around the centre go first; the line is horizontal, so each
             // fish then clears the whole row it lands in.
             for (const CoordinateInt& t : targets) cells = cells + row(t.row);
             return cells;
         }},
        {"fish moved onto fish",
         {{3, 3, 'f'}, {3, 2, 'f'}},
         up,
         centre,
         PT::PiecesType_None,
         DT::DelayMatch_FishWithFish,
         {DT::DelayMatch_FishWithFish, DT::DelayMatch_FishRound, DT::DelayMatch_Fish},
         MS::Mission_SwapFishFish,
         centre,
         ES::EffectSwap_FishWithFish,
         MDT::Msg_FishWithFishMatch,
         false,
         false,
         [&](const Cells& targets) { return rect(2, 1, 4, 3) + targets; }},
        {"bomb moved onto fish",
         {{3, 3, 'b'}, {3, 2, 'f'}},
         up,
         centre,
         PT::PiecesType_None,
         DT::DelayMatch_FishWithBomb,
         {DT::DelayMatch_FishWithBomb, DT::DelayMatch_FishRound, DT::DelayMatch_Fish, DT::DelayMatch_Bomb},
         MS::Mission_SwapFishBomb,
         up /* the fish's cell */,
         ES::EffectSwap_FishWithBomb,
         MDT::Msg_FishWithBombMatch,
         false,
         false,
         [&](const Cells& targets) {
             Cells cells = pair + cross(centre);
             // Here the fish carries a bomb, so the landing cell is struck together with its four
             // neighbours.
             for (const CoordinateInt& t : targets) cells = cells + cross(t);
             return cells;
         }},
        {"colour bomb moved onto a plain piece",
         {{3, 3, '*'}},
         up,
         centre,
         PT::PiecesType_C,
         DT::DelayMatch_Color,
         {DT::DelayMatch_Color},
         MS::Mission_None,
         {},
         ES::EffectSwap_ColorWithNormal,
         MDT::Msg_ColorMatch,
         true,
         false,
         [&](const Cells&) { return patternCells('C') + Cells{up}; }},
        {"colour bomb moved onto a bomb",
         {{3, 3, '*'}, {3, 2, 'b'}},
         up,
         centre,
         PT::PiecesType_A,
         DT::DelayMatch_ColorWithNormalEffect,
         {DT::DelayMatch_ColorWithNormalEffect, DT::DelayMatch_Bomb},
         MS::Mission_SwapColorBomb,
         centre,
         ES::EffectSwap_ColorWithBomb,
         MDT::Msg_ColorWithNormalEffectMatch,
         true,
         false,
         [&](const Cells&) {
             Cells cells = cross(up) + Cells{centre};  // the swapped bomb is above the colour bomb
             // Each piece of the aimed colour becomes a bomb with a cross of its own. The A at (6,
             // 2) stands on the right edge, so its cross has only four cells.
             for (const CoordinateInt& t : patternCells('A')) cells = cells + cross(t);
             return cells;
         }},
        {"colour bomb moved onto a colour bomb",
         {{3, 3, '*'}, {3, 2, '*'}},
         up,
         centre,
         PT::PiecesType_None,
         DT::DelayMatch_ColorWithColor,
         {DT::DelayMatch_ColorWithColor},
         MS::Mission_SwapColorColor,
         centre,
         ES::EffectSwap_ColorWithColor,
         MDT::Msg_ColorWithColorMatch,
         true,
         true,
         [&](const Cells&) { return rect(0, 0, kSide - 1, kSide - 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The logs belong to the fixture and outlive a case; without clearing them the counts
        // below would add up over the cases.
        missions.clear();
        scores.clear();
        posted.clear();
        fishFlights.clear();
        setBoard(patternBoard(c.specials));
        // Queueing the swap directly bypasses the swap input, which would have taken this lock. It
        // is taken here so that the combination has a lock to release, and the end of the case
        // checks that it did.
        if (c.record == DT::DelayMatch_ColorWithColor) {
            pool_.increaseGlobalSwapLock();  // the swap input's, for the pair
        }
        // Both pointers are read only until runNotingKinds starts, because that loop frees pieces
        // as they are deleted.
        Pieces* a = at(c.from.column, c.from.row);
        Pieces* b = at(c.to.column, c.to.row);
        queueSwap(c.from.column, c.from.row, c.to.column, c.to.row, c.aim);

        control_.update(0.05f);
        const std::vector<DT> first = runningKinds();
        ASSERT_FALSE(first.empty());
        // The combination's own record has to lead the list, before any records it started in the
        // same update.
        EXPECT_EQ(first.front(), c.record);
        EXPECT_EQ(a->MatchState != MatchState::MatchState_None, c.aGoesAtOnce);
        EXPECT_EQ(b->MatchState != MatchState::MatchState_None, c.bGoesAtOnce);
        if (c.mission == MS::Mission_None) {
            EXPECT_TRUE(missions.empty());
        } else {
            ASSERT_EQ(missions.size(), 1u);
            EXPECT_EQ(missions[0].type, c.mission);
            EXPECT_EQ(missions[0].cell, c.missionCell);
        }
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0].type, c.score);
        EXPECT_EQ(postedCount(c.message), 1);

        // Starts with the kinds from the first update, as a record that ended before the next
        // sample would otherwise be missed.
        std::set<DT> seen(first.begin(), first.end());
        ASSERT_GT(runNotingKinds(seen), 0) << "never came to rest";
        EXPECT_EQ(seen, c.seen);
        // The fish targets are known only after the flights have been recorded, so the expected
        // cells are worked out after the run.
        const Cells expected = c.struck(fishTargets());
        EXPECT_EQ(describe(emptyCells()), describe(expected));
        expectNoForbidFillLeft();
        EXPECT_FALSE(pool_.isGlobalSwapLocked());
    }
}

// ==== The colour bomb with a line, bomb or fish ====

TEST_F(SwapComboTest, ColourBombWithEffectTakesThePiecesThatEffectCanBecome) {
    // Row 2: plain, vertical, horizontal, fish, bomb; row 1: chameleon, gift, dice; all of
    // colour A, kept apart by other colours. The colour bomb and the swapped special piece of
    // colour A stand at the bottom left.
    struct Case {
        const char* name;
        PE other;
        bool colourBombMoved;  // else the special piece is moved onto the colour bomb (swap A)
        ES swapType;
        MS mission;
        std::vector<CoordinateInt> targets;  // the swapped piece first, then top row first
    };
    const CoordinateInt plain(0, 2), vertical(2, 2), horizontal(4, 2), fish(6, 2), bomb(8, 2),
        chameleon(1, 1);
    // A target must be able to become the swapped effect. Plain pieces and the chameleon always
    // qualify, and special pieces only when of the same sort, with both line directions counting
    // as one. The gift at (3, 1) and the dice at (5, 1) have the right colour but appear in no
    // list.
    const Case cases[] = {
        {"fish",
         PE::PiecesEffect_Fish,
         true,
         ES::EffectSwap_ColorWithFish,
         MS::Mission_SwapColorFish,
         {{0, 0}, plain, fish, chameleon}},
        {"vertical line, colour bomb moved",
         PE::PiecesEffect_Vertical,
         true,
         ES::EffectSwap_ColorWithVer,
         MS::Mission_SwapColorHorVer,
         {{0, 0}, plain, vertical, horizontal, chameleon}},
        {"vertical line moved onto the colour bomb",
         PE::PiecesEffect_Vertical,
         false,
         ES::EffectSwap_ColorWithVer,
         MS::Mission_SwapColorHorVer,
         {{0, 0}, plain, vertical, horizontal, chameleon}},
        {"horizontal line",
         PE::PiecesEffect_Horizontal,
         true,
         ES::EffectSwap_ColorWithHor,
         MS::Mission_SwapColorHorVer,
         {{0, 0}, plain, vertical, horizontal, chameleon}},
        {"bomb",
         PE::PiecesEffect_Bomb,
         true,
         ES::EffectSwap_ColorWithBomb,
         MS::Mission_SwapColorBomb,
         {{0, 0}, plain, bomb, chameleon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        missions.clear();
        scores.clear();
        setBoard({"ABACADAEA", "BCDCECBCD", "..CDCDCDC"});
        piece(2, 2, PT::PiecesType_A, PE::PiecesEffect_Vertical);
        piece(4, 2, PT::PiecesType_A, PE::PiecesEffect_Horizontal);
        piece(6, 2, PT::PiecesType_A, PE::PiecesEffect_Fish);
        piece(8, 2, PT::PiecesType_A, PE::PiecesEffect_Bomb);
        // In row 1 the board string has put pieces of colour C at columns 1, 3 and 5, so each is
        // removed before a piece of colour A takes its cell.
        pool_.deletePieces(at(1, 1));
        piece(1, 1, PT::PiecesType_A, PE::PiecesEffect_Chameleon);
        pool_.deletePieces(at(3, 1));
        piece(3, 1, PT::PiecesType_A, PE::PiecesEffect_Gift);
        pool_.deletePieces(at(5, 1));
        piece(5, 1, PT::PiecesType_A, PE::PiecesEffect_Dice, 1);
        piece(0, 0, PT::PiecesType_A, PE::PiecesEffect_Color);
        piece(1, 0, PT::PiecesType_A, c.other);
        if (c.colourBombMoved) {
            queueSwap(0, 0, 1, 0, PT::PiecesType_A);
        } else {
            queueSwap(1, 0, 0, 0, PT::PiecesType_A);
        }
        const CoordinateInt colourCell(1, 0);  // either way the colour bomb ends on the right
        Pieces* colourBomb = at(colourCell.column, colourCell.row);

        ASSERT_TRUE(control_.handleEffectSwapMatches());
        EXPECT_EQ(colorWithEffectTargets, c.targets);
        for (const CoordinateInt& t : c.targets) {
            const Pieces* p = at(t.column, t.row);
            // A chosen target is held until its turn comes: it takes part in no normal match and
            // carries one lock against dropping and one against being struck by another effect.
            EXPECT_FALSE(p->NormalMatchEnable);
            EXPECT_EQ(p->dropLockedTimes, 1);
            EXPECT_EQ(p->beEffectMatchLockedTimes, 1);
        }
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0].type, c.swapType);
        EXPECT_EQ(scores[0].piecesA, colourBomb);
        // The score names the colour bomb alone, although two pieces were swapped.
        EXPECT_EQ(scores[0].piecesB, nullptr);
        ASSERT_EQ(missions.size(), 1u);
        EXPECT_EQ(missions[0].type, c.mission);
        EXPECT_EQ(missions[0].cell, colourCell);
        EXPECT_EQ(colourBomb->MatchState, MatchState::MatchState_Matching);
        const MatchConfig& k = config();
        EXPECT_FLOAT_EQ(colourBomb->MatchProcessTime,
                        k.Cof_PiecesMatchNeedTime + k.Cof_ColorEffectMatchWaitTime_2 +
                            k.Cof_ColorEffectMatchWaitTime_1 +
                            k.Cof_ColorEffectMatchEachWaitTime * static_cast<float>(c.targets.size()));
        EXPECT_GT(control_._autoMatchTimeGap, 1000.0f);  // automatic matches wait for the record
        ASSERT_EQ(runningKinds(), std::vector<DT>{DT::DelayMatch_ColorWithNormalEffect});
        // The cast relies on the assertion above, which has established that the only record
        // running is of this kind.
        const auto& record =
            static_cast<const ColorWithNormalEffectDelay&>(*control_._effectMatchDelayList[0]);
        EXPECT_EQ(record.EffectSwapType, c.swapType);
        EXPECT_EQ(record.ColorPiecesID, colourBomb->ObjUUID());
        // The record is dropped without being played, so that it cannot act on the next case's
        // board.
        control_._effectMatchDelayList.clear();
    }
}

TEST_F(SwapComboTest, ColourBombWithAColourlessSpecialPieceAndNoAimTurnsOnlyThatPiece) {
    setBoard({"AAB", "*bA"});  // the aim colour was already taken by another colour bomb
    Pieces* bomb = at(1, 0);
    queueSwap(0, 0, 1, 0, PT::PiecesType_None);
    ASSERT_TRUE(control_.handleEffectSwapMatches());
    EXPECT_EQ(colorWithEffectTargets, (std::vector<CoordinateInt>{{0, 0}}));
    EXPECT_EQ(bomb->dropLockedTimes, 1);
    // This piece has colour A and lies right above the bomb's new cell, but no colour was aimed
    // at, so it stays free to match.
    EXPECT_TRUE(at(0, 1)->NormalMatchEnable);
}

// ==== Bomb with bomb ====

TEST_F(SwapComboTest, BombWithBombListsItsRangeLeavingOutThePartnerAndCellsItCannotHit) {
    // The moved bomb ends at (2, 1), its partner at (3, 1); (1, 1) is a hole, (2, 2) is under a
    // curtain and (-1, 1) is off the board.
    config().Cof_Match_BombWithBomb_Range = {0, 0, 1, 0, -1, 0, 0, 1, -2, 0, -3, 0, 0, -1};
    setBoard({"ABCDA", "B#bbC", "CDEAB"});
    auto* curtain = pool_.addNewItemAtColumnRow(
        std::make_unique<ItemCurtain>(pool_.uuidCreator(), 2, 2, 1, 1, PT::PiecesType_A, 3), 2, 2);
    pool_.recordElement(*curtain);
    // Guards the setup: if the curtain were not in effect, (2, 2) would rightly be on the list and
    // the failure below would mislead.
    ASSERT_TRUE(pool_.isUnderCurtain(2, 2));
    queueSwap(3, 1, 2, 1);

    ASSERT_TRUE(control_.handleEffectSwapMatches());
    // The order is checked too, and it follows the configured range rather than the position on
    // the board.
    const std::vector<CoordinateInt> expected{{2, 1}, {0, 1}, {2, 0}};
    EXPECT_EQ(bombWithBombCells, expected);
    ASSERT_EQ(runningKinds(), std::vector<DT>{DT::DelayMatch_BombWithBomb});
    const auto& record = static_cast<const BombWithBombMatchDelay&>(*control_._effectMatchDelayList[0]);
    EXPECT_EQ(record.bombMatchList, expected);
    EXPECT_EQ(record.otherPos, CoordinateInt(3, 1));
    EXPECT_EQ(record.DelayTime, config().Cof_BombWithBombWaitTime_1);
    // Both cells of the pair are kept from being filled while the record waits; the locks must be
    // gone once it has run.
    EXPECT_EQ(forbidFillAt(2, 1), 1);
    EXPECT_EQ(forbidFillAt(3, 1), 1);

    ASSERT_GT(runToRest(), 0);
    EXPECT_EQ(at(0, 1), nullptr);
    EXPECT_EQ(at(2, 0), nullptr);
    EXPECT_NE(at(2, 2), nullptr);  // under the curtain
    EXPECT_NE(at(4, 1), nullptr);  // outside the range
    expectNoForbidFillLeft();
}

TEST_F(SwapComboTest, BombWithBombCarriesJamWhenEitherCellHoldsIt) {
    setBoard({"ABCDA", "BCbbC", "CDEAB"});
    element(3, 1, MyElement::Ele_Jam, 1);  // under the moved bomb before the swap
    queueSwap(3, 1, 2, 1);
    ASSERT_TRUE(control_.handleEffectSwapMatches());
    // Only (3, 1) had jam at the start, so jam here shows that firing the pair spread it to the
    // cell the bomb moved to.
    EXPECT_NE(pool_.getFixedElement(MyElement::Ele_Jam, 2, 1), nullptr);
    EXPECT_TRUE(control_._effectMatchDelayList[0]->matchInfo.attackJam);
}

// ==== Bomb with line ====

TEST_F(SwapComboTest, BombWithLineAtTheEdgeListsTheWholeBlockButLocksOnlyZoneCells) {
    setBoard({"ABC", "bDE", "hBC"});
    queueSwap(0, 1, 0, 0);  // the bomb moves down onto the line: centre (0, 0)
    ASSERT_TRUE(control_.handleEffectSwapMatches());
    ASSERT_EQ(runningKinds(), std::vector<DT>{DT::DelayMatch_BombWithLine});
    const auto& record = static_cast<const BombWithLineMatchDelay&>(*control_._effectMatchDelayList[0]);
    // The block keeps its full nine cells even in the corner. Five of them have a negative
    // coordinate and lie off the board; only the other four, checked below, are locked against
    // filling.
    const std::vector<CoordinateInt> block{{0, 0},  {0, 1},   {0, -1}, {-1, 0}, {1, 0},
                                           {-1, 1}, {-1, -1}, {1, 1},  {1, -1}};
    EXPECT_EQ(record.centerRoundPosList, block);
    // The other position is where the line went in the swap, one cell above the centre.
    EXPECT_EQ(record.OtherColumn, 0);
    EXPECT_EQ(record.OtherRow, 1);
    EXPECT_EQ(messageCenter, CoordinateInt(0, 0));
    for (const CoordinateInt& cell :
         {CoordinateInt(0, 0), CoordinateInt(0, 1), CoordinateInt(1, 0), CoordinateInt(1, 1)}) {
        EXPECT_EQ(forbidFillAt(cell.column, cell.row), 1) << cell.column << "," << cell.row;
    }
    // Lies on the board but outside the block, so it must not be locked.
    EXPECT_EQ(forbidFillAt(2, 2), 0);
    ASSERT_GT(runToRest(), 0);
    expectNoForbidFillLeft();
}

// ==== Jam ====

TEST_F(SwapComboTest, ColourBombSwappedWithAPieceOnJamJamsBothCellsAndItsBlastCarriesJam) {
    setBoard({"BCDEB", "AB*DA", "CDAEC"});
    element(2, 0, MyElement::Ele_Jam, 1);  // under the plain piece the colour bomb is moved onto
    queueSwap(2, 1, 2, 0, PT::PiecesType_A);

    control_.update(0.05f);
    EXPECT_NE(pool_.getFixedElement(MyElement::Ele_Jam, 2, 0), nullptr);
    // The plain piece started on the jam at (2, 0) and moved up here; this cell had no jam before,
    // so it was added by firing the swap.
    EXPECT_NE(pool_.getFixedElement(MyElement::Ele_Jam, 2, 1), nullptr);
    ASSERT_GT(runToRest(), 0);
    // Every aimed piece of colour A was reached by a jam-carrying beam.
    for (const CoordinateInt& cell : {CoordinateInt(0, 1), CoordinateInt(4, 1)}) {
        // These two pieces stand in the colour bomb's row without touching it, so only the aim at
        // colour A can have reached them, and their cells had no jam until then.
        EXPECT_EQ(at(cell.column, cell.row), nullptr);
        EXPECT_NE(pool_.getFixedElement(MyElement::Ele_Jam, cell.column, cell.row), nullptr)
            << cell.column << "," << cell.row;
    }
    EXPECT_EQ(pool_.getFixedElement(MyElement::Ele_Jam, 0, 0), nullptr);  // not aimed
}

TEST_F(SwapComboTest, ColourlessLineSwappedWithAPlainPieceGoesOffAloneTakingThatCellsJam) {
    // Set before the board is built, because the line has to be created without a colour; the
    // assertion further down confirms that it was.
    config().Cof_EffectWithColor = 2;
    setBoard({"ABC", "BvA", "CAB"});
    element(1, 1, MyElement::Ele_Jam, 1);  // the plain piece will stand here after the swap
    Pieces* line = at(1, 1);
    ASSERT_EQ(line->PiecesType, PT::PiecesType_None);
    // Built by hand because the fields about the colourless piece have to be filled in before the
    // swap is queued. The pieces change places first, so the line already stands at (1, 2) when it
    // fires.
    MatchSwap swap(line, at(1, 2), 1, 1, 1, 2);
    pool_.performSwap(swap);
    swap.effectPiecesSwapMatch = true;
    swap.noneColorEffectSwapWithNormal = true;
    swap.noneColorEffectPieces = PiecesRef(line);
    control_.increaseEffectSwapWaitMatch(swap);

    std::vector<MW> ways;
    struct WayLog : MsgDispatchDelegate {
        // A pointer to the test's vector, since a local struct cannot use the local variables of
        // the function around it.
        std::vector<MW>* ways;
        void receiveMsg(MsgDispatchType type, const MsgBase& data) override {
            if (type == MDT::Msg_PiecesMatch)
                ways->push_back(static_cast<const MsgPiecesMatch&>(data).matchWay);
        }
    } log;
    log.ways = &ways;
    // Registered only around the firing, so earlier messages are not collected, and removed again
    // before the local log goes out of scope.
    context_.msgDispatch().registMsgReceive(log);
    ASSERT_TRUE(control_.handleEffectSwapMatches());
    context_.msgDispatch().removeMsgReceive(log);

    EXPECT_NE(pool_.getFixedElement(MyElement::Ele_Jam, 1, 2), nullptr);
    EXPECT_EQ(line->MatchState, MatchState::MatchState_Matching);
    EXPECT_EQ(ways, std::vector<MW>{MW::MatchWay_SwapEffectWithNormal});
    EXPECT_TRUE(scores.empty());                                   // not a combination
    EXPECT_EQ(at(1, 1)->MatchState, MatchState::MatchState_None);  // the plain piece stays
}

// ==== Locks ====

TEST_F(SwapComboTest, QueueingSwapLocksTheSpecialPiecesOnly) {
    setBoard({"vA*"});
    Pieces* line = at(0, 0);
    Pieces* plain = at(1, 0);
    Pieces* colour = at(2, 0);
    // The swaps are queued without being performed, as only the locks taken on queueing matter
    // here.
    control_.increaseEffectSwapWaitMatch(MatchSwap(line, plain, 0, 0, 1, 0));
    control_.increaseEffectSwapWaitMatch(MatchSwap(colour, plain, 2, 0, 1, 0));
    EXPECT_EQ(line->beSwapLockedTimes, 1);
    EXPECT_EQ(colour->beSwapLockedTimes, 1);
    // The plain piece takes part in both queued swaps and still carries no lock.
    EXPECT_EQ(plain->beSwapLockedTimes, 0);
    EXPECT_EQ(control_.effectSwapWaitMatchList.size(), 2u);
}

TEST_F(SwapComboTest, FiringReleasesTheAimLocksOfPiecesStillAtRest) {
    setBoard({"BAAC", "vhDE"});
    Pieces* resting = at(1, 1);
    Pieces* matching = at(2, 1);
    resting->increaseSwapLock();
    matching->increaseSwapLock();
    // Set by hand to imitate a piece that another match has already caught. Its lock is then left
    // alone, while that of the resting piece is released.
    matching->MatchState = MatchState::MatchState_Matching;
    MatchSwap swap(at(0, 0), at(1, 0), 0, 0, 1, 0);
    pool_.performSwap(swap);
    // The third id belongs to no piece on the board, like that of a piece that vanished after
    // being aimed at; firing has to pass over it.
    swap.colorPiecesAimLockSwapID = {resting->ObjUUID(), matching->ObjUUID(), 999999};
    control_.increaseEffectSwapWaitMatch(swap);

    ASSERT_TRUE(control_.handleEffectSwapMatches());
    EXPECT_EQ(resting->beSwapLockedTimes, 0);
    EXPECT_EQ(matching->beSwapLockedTimes, 1);
    EXPECT_TRUE(control_.effectSwapWaitMatchList.empty());
    EXPECT_FALSE(control_.handleEffectSwapMatches());  // nothing left to fire
}

TEST_F(SwapComboTest, APairOutsideTheTableFiresNothingButCountsAsFired) {
    setBoard({"ABA", "fkB"});  // a fish and a collectable
    Pieces* fish = at(0, 0);
    Pieces* other = at(1, 0);
    // The lock is taken by hand and the piece is listed below as aimed at, so that its release can
    // be seen even though the pair starts no record.
    other->increaseSwapLock();  // aimed by the swap input
    MatchSwap swap(fish, other, 0, 0, 1, 0);
    pool_.performSwap(swap);
    swap.colorPiecesAimLockSwapID = {other->ObjUUID()};
    control_.increaseEffectSwapWaitMatch(swap);

    control_.update(0.05f);
    EXPECT_FALSE(control_.isFirstNormalMatch);  // the turn's first normal match is no longer first
    EXPECT_TRUE(control_._effectMatchDelayList.empty());
    EXPECT_EQ(fish->MatchState, MatchState::MatchState_None);
    // The fish has not gone off, yet it is already barred from normal matches.
    EXPECT_FALSE(fish->NormalMatchEnable);
    EXPECT_EQ(other->beSwapLockedTimes, 0);
    EXPECT_TRUE(posted.empty());
}

// ==== Whole turns through the director ====

std::string readAsset(const std::string& relative) {
    // A file that cannot be opened gives an empty string here without an error, so it shows only
    // when the caller checks the result of loading the level.
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SwapComboDirectorTest, EveryLockTheSwapAndItsBlastsTookIsReleasedWhenTheTurnEnds) {
    struct Case {
        const char* name;
        PE left;   // moved onto ...
        PE right;  // ... this one (PiecesEffect_None: the plain piece there)
    };
    const Case cases[] = {
        {"colour bomb with colour bomb", PE::PiecesEffect_Color, PE::PiecesEffect_Color},
        {"colour bomb with a plain piece", PE::PiecesEffect_Color, PE::PiecesEffect_None},
        {"colour bomb with a line", PE::PiecesEffect_Color, PE::PiecesEffect_Vertical},
        {"line with bomb", PE::PiecesEffect_Horizontal, PE::PiecesEffect_Bomb},
        {"bomb with bomb", PE::PiecesEffect_Bomb, PE::PiecesEffect_Bomb},
        {"fish with fish", PE::PiecesEffect_Fish, PE::PiecesEffect_Fish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own context, so a lock left behind by one swap cannot spoil or hide
        // the result of the next.
        EngineContext context;
        EngineContext::Scope scope(context);
        ASSERT_TRUE(
            context.config()
                .Cof_SetConfigData(std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml")
                .ok());
        GameDirector& director = GameDirector::getInstance();
        ASSERT_TRUE(director.loadLevelData(readAsset("assets/levels/plain_5colors.json")).ok());
        director.gameStart();
        // Ticks until the engine waits for a swap again (or the level is over).
        auto tickUntilWait = [&] {
            for (int frame = 0; frame < 3000; ++frame) {
                director.matchGameLoop(1.0f / 60.0f);
                // The waiting state alone is not enough, as the last swap may still be in
                // progress. The end of the level is accepted too, so a blast that finishes the
                // level does not count as a hang. The limit of 3000 frames is 50 seconds of game
                // time.
                if ((director.MatchState() == GameState::GameState_WaitSwap &&
                     !director.isCurrentSwapHandling()) ||
                    director.MatchState() == GameState::GameState_GameOver) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(tickUntilWait());
        MatchDataPool& pool = director.getMatchDataPool();
        // Read before the piece is deleted, so that the special piece put in its place can keep
        // its colour.
        const PT rightType = pool.getPiecesWithPos(5, 4)->PiecesType;
        pool.deletePieces(pool.getPiecesWithPos(4, 4));
        pool.createPiecesAtColumnRow(4, 4, PT::PiecesType_A, c.left, 0);
        if (c.right != PE::PiecesEffect_None) {
            pool.deletePieces(pool.getPiecesWithPos(5, 4));
            pool.createPiecesAtColumnRow(5, 4, rightType, c.right, 0);
        }
        const std::int32_t steps = director.getMoveStep();
        // Goes through the real swap input, unlike the tests above, so the locks that the input
        // takes are included in the check.
        ASSERT_TRUE(director.trySwapPieces(4, 4, 5, 4));
        ASSERT_TRUE(tickUntilWait());
        // The whole turn costs one step, however many matches follow from the blasts.
        EXPECT_EQ(director.getMoveStep(), steps + 1);

        EXPECT_FALSE(pool.isGlobalSwapLocked());
        for (std::int32_t col = 0; col < 9; ++col) {
            for (std::int32_t r = 0; r < 9; ++r) {
                // Checked before looking for a piece, so a hole that was left locked against
                // filling is found as well.
                EXPECT_FALSE(
                    pool.getExistStateAtColumnRow(col, r, ChessBoardStateEnum::ChessBoardState_ForbidFill))
                    << col << "," << r;
                const Pieces* p = pool.getPiecesWithPos(col, r);
                // An empty cell has no piece whose locks could be checked.
                if (p == nullptr) {
                    continue;
                }
                // The locks are counters, so 0 means that each one taken during the turn was
                // released exactly once; a surplus release would show up as well if it took the
                // count below 0.
                EXPECT_EQ(p->beSwapLockedTimes, 0) << col << "," << r;
                EXPECT_EQ(p->dropLockedTimes, 0) << col << "," << r;
                EXPECT_EQ(p->beEffectMatchLockedTimes, 0) << col << "," << r;
                EXPECT_TRUE(p->NormalMatchEnable) << col << "," << r;
            }
        }
        // A colour bomb marks the colour it aims at. A mark left set would make that colour look
        // taken to the next colour bomb.
        for (const auto& [type, aimed] : pool.normalPiecesTypeColorAim) {
            EXPECT_FALSE(aimed) << "colour " << static_cast<int>(type);
        }
        // The game is left while this case's context is still in scope.
        director.exitGame();
    }
}

}  // namespace swap_combo_test
}  // namespace m3
