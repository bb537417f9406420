/*
 * Checks the auto-play AI on small hand-drawn boards: what score it gives a single swap, and which
 * move it recommends among the possible ones. A test sets up a board with optional missions, which
 * also rebuilds the list of possible swaps, then picks a swap by its text name or asks for the
 * recommendation. The last string of a board is row 0, so cells are named from the bottom left.
 * Two tests also compare the board before and after, because weighing a move must not change the
 * game.
 */
#include "engine/core/RecordMission.h"
#include "engine/hints/AutoPlayAiControl.h"
#include "engine/hints/SwapTipsControl.h"
#include "engine/level/MissionControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace auto_play_ai_test {

using M = MissionTypeEnum;
using AI = AutoPlayAiControl;

// Gives a swap a name the cases can write down: "2,0-2,1" for two cells as column,row, or "tap
// 0,0" for a double tap. The order of the cells counts, so "2,1-2,0" would not find the same swap.
// A missing piece shows as "?" instead of being dereferenced.
std::string describe(const MatchSwap& swap) {
    const Pieces* a = swap.PiecesA.get();
    const Pieces* b = swap.PiecesB.get();
    const std::string from = a == nullptr ? "?" : std::to_string(a->Column) + "," + std::to_string(a->Row);
    if (swap.clickMatch) {
        return "tap " + from;
    }
    return from + "-" + (b == nullptr ? "?" : std::to_string(b->Column) + "," + std::to_string(b->Row));
}

class AutoPlayAiTest : public MatchControlFixture {
public:
    // Called by the tests themselves, not by the test framework, so one test can run it once per
    // case. The mission lists are emptied first, otherwise a case would inherit the missions of
    // the case before it.
    void setUp(const std::vector<std::string>& board,
               const std::vector<std::pair<M, std::int32_t>>& missions = {}) {
        setBoard(board);
        pool_.missionTargetList.clear();
        pool_.missionProgressList.clear();
        for (const auto& [kind, target] : missions) {
            pool_.missionTargetList[kind] = target;
            // Progress starts at 0, so the whole target is still open.
            pool_.missionProgressList[kind] = 0;
        }
        // Comes last because the swaps have to be found on the new board.
        control_.detectPossibleSwaps();
    }
    // Answers a reference into the control's own list, so it must not be kept across another
    // detectPossibleSwaps. An unknown name fails the test and is printed.
    MatchSwap& swapNamed(const std::string& name) {
        auto it = std::find_if(control_.possibleSwaps.begin(), control_.possibleSwaps.end(),
                               [&](const MatchSwap& s) { return describe(s) == name; });
        EXPECT_NE(it, control_.possibleSwaps.end()) << name;
        return it != control_.possibleSwaps.end() ? *it : control_.possibleSwaps.front();
    }

    MissionControl mission_{pool_};
    SwapTipsControl tips_{pool_, control_};
    // Built from the mission and tips controls, so it is declared after them: members are
    // constructed in declaration order.
    AutoPlayAiControl ai_{pool_, mission_, control_, tips_};
};

TEST_F(AutoPlayAiTest, EachSwapScoresByTheFixedWeights) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<std::pair<M, std::int32_t>> missions;
        std::string swap;
        std::int32_t score;
    };
    // The swaps can be traced by hand. In "five across" the A at 2,1 drops into the gap at 2,0 and
    // completes AAAAA; in "fish" the swap at 0,0-0,1 leaves a two-by-two square of A. The mission
    // cases show the cap: a chain of three counts min(3, open amount), so 2 when 2 are needed and
    // 3 when 7 are needed.
    const Case cases[] = {
        {"two colour bombs", {"**"}, {}, "0,0-1,0", AI::Score_ColorWithColor},
        {"colour bomb with a line", {"*h"}, {}, "0,0-1,0", AI::Score_ColorWithOtherEffect},
        {"fish with a bomb", {"fb"}, {}, "0,0-1,0", AI::Score_FishWithOtherEffect},
        {"bomb with a line", {"bv"}, {}, "0,0-1,0", AI::Score_BombWithLine_Score},
        {"two lines", {"hv"}, {}, "0,0-1,0", 0},
        {"two bombs", {"bb"}, {}, "0,0-1,0", 0},
        {"double tap on a fish", {"f"}, {}, "tap 0,0", AI::Score_DoubleClickFish},
        {"double tap on a bomb", {"b"}, {}, "tap 0,0", AI::Score_DoubleClickBomb},
        {"double tap on a horizontal line", {"h"}, {}, "tap 0,0", AI::Score_DoubleClickLine},
        {"double tap on a vertical line", {"v"}, {}, "tap 0,0", AI::Score_DoubleClickLine},
        {"colour bomb with a plain piece: no chain", {"*B"}, {}, "0,0-1,0", 0},
        {"five across", {"..A..", "AABAA"}, {}, "2,0-2,1", AI::Score_CombineCreateColor},
        {"bomb", {".C..", ".C..", "CBCC"}, {}, "0,0-1,0", AI::Score_CombineCreateBomb},
        {"line", {"..D.", "DDED"}, {}, "2,0-2,1", AI::Score_CombineCreateOther},
        {"fish", {"AA", "BA", "A."}, {}, "0,0-0,1", AI::Score_CombineCreateOther},
        {"plain three", {"..D", "DDE"}, {}, "2,0-2,1", 0},
        {"three of a colour the level needs 2 of",
         {"..D", "DDE"},
         {{M::Mission_ColorD, 2}},
         "2,0-2,1",
         2 * AI::Score_CompleteMission},
        {"three of a colour the level needs 7 of",
         {"..D", "DDE"},
         {{M::Mission_ColorD, 7}},
         "2,0-2,1",
         3 * AI::Score_CompleteMission},
        {"three of another colour", {"..D", "DDE"}, {{M::Mission_ColorA, 7}}, "2,0-2,1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.board, c.missions);
        // Taken after setUp and compared after the estimate, so a trial swap that was not undone
        // would show up.
        const std::vector<std::string> before = drawing();
        EXPECT_EQ(ai_.estimateWithFixedOperate(swapNamed(c.swap)), c.score);
        EXPECT_EQ(drawing(), before);
        expectPiecesOnOwnCells();
    }
}

TEST_F(AutoPlayAiTest, IcedChainCountsForTheIceAndTheBearMission) {
    struct Case {
        const char* name;
        std::vector<std::pair<M, std::int32_t>> missions;
        bool topCover;
        std::int32_t score;
    };
    // The chain covers three iced cells. Each counts once per open mission, hence 2 * 3 with both
    // open, and the bear target of 1 does not limit its share. A target of 0 leaves nothing open.
    // The cover takes its cell out of the count, leaving 2.
    const Case cases[] = {
        {"ice and bear open",
         {{M::Mission_Ice, 9}, {M::Mission_BearBottomIce, 1}},
         false,
         2 * 3 * AI::Score_CompleteMission},
        {"ice open", {{M::Mission_Ice, 9}}, false, 3 * AI::Score_CompleteMission},
        {"ice mission met", {{M::Mission_Ice, 0}}, false, 0},
        {"no such mission", {}, false, 0},
        {"a cover on one iced cell", {{M::Mission_Ice, 9}}, true, 2 * AI::Score_CompleteMission},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp({"..D", "DDE"}, c.missions);
        // Ice under the cells the three lands on: (0,0), (1,0) and (2,0) after the swap.
        for (std::int32_t column = 0; column < 3; ++column) element(column, 0, MyElement::Ele_Ice);
        if (c.topCover) element(1, 0, MyElement::Ele_Vine);
        // setUp searched for swaps before the ice and the cover were placed, so the search is
        // repeated on the finished board.
        control_.detectPossibleSwaps();
        EXPECT_EQ(ai_.estimateWithFixedOperate(swapNamed("2,0-2,1")), c.score);
    }
}

TEST_F(AutoPlayAiTest, MissionProgressBeyondItsTargetLeavesNothingOpen) {
    setUp({"..D", "DDE"}, {{M::Mission_ColorD, 2}});
    // Written after setUp, which resets progress to 0. The open amount would be 2 - 9 = -7; it has
    // to count as 0 rather than lower the score.
    pool_.missionProgressList[M::Mission_ColorD] = 9;
    EXPECT_EQ(ai_.estimateWithFixedOperate(swapNamed("2,0-2,1")), 0);
}

TEST_F(AutoPlayAiTest, RecommendsTheBestSwapFirstInListOrderAmongEquals) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        bool doubleClick;
        CoordinateInt start;
        CoordinateInt end;
    };
    // In the tie, D dropping from 2,2 to 2,1 makes DDD and A dropping from 4,1 to 4,0 makes AAA,
    // so list order alone decides.
    const Case cases[] = {
        // The colour-bomb pair beats the five (1000 against 100).
        {"colour-bomb pair", {"..A..", "AABAA", ".....", "**..."}, false, {0, 0}, {1, 0}},
        // The five beats a double tap on a fish (100 against 3).
        {"five over a fish tap", {"..A..", "AABAA", "f...."}, false, {2, 1}, {2, 2}},
        // A lone fish: the double tap, with end (0, 0).
        {"fish tap", {"..", ".f"}, true, {1, 0}, {0, 0}},
        // Two plain threes score 0 each: the first in the list (row 0 before row 1).
        {"tie", {"..D..", "DDE.A", "..AAB"}, false, {4, 0}, {4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.board);
        const std::vector<std::string> before = drawing();
        // A copy, so that the list can be compared with its earlier content after the AI has run.
        const std::vector<MatchSwap> list = control_.possibleSwaps;
        pool_.setChessBoardSeed(7);
        pool_.setMoveAiSeed(7);
        const std::optional<OperateInfoStr> operate = ai_.getCommendOperate();
        // No draw from either stream: both give their first number after seed 7.
        const std::int32_t board = pool_.Random();
        const std::int32_t autoPlay = pool_.Random_Ai();
        // Reseeding gives the reference values. Had the AI drawn a number, the draw above would
        // have been the second after the seed, not the first.
        pool_.setChessBoardSeed(7);
        pool_.setMoveAiSeed(7);
        EXPECT_EQ(board, pool_.Random());
        EXPECT_EQ(autoPlay, pool_.Random_Ai());
        // Stops the test here when there is no move, since the lines below dereference the
        // optional.
        ASSERT_TRUE(operate.has_value());
        EXPECT_EQ(operate->douleClickMatch, c.doubleClick);
        EXPECT_EQ(CoordinateInt(operate->startColumn, operate->startRow), c.start);
        EXPECT_EQ(CoordinateInt(operate->endColumn, operate->endRow), c.end);
        // One move ahead only, nothing left behind: the board and the list are as they were.
        EXPECT_EQ(drawing(), before);
        expectPiecesOnOwnCells();
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(control_.possibleSwaps.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(describe(control_.possibleSwaps[i]), describe(list[i]));
        }
    }
}

// Each colour appears only twice on this board, so no swap can line up three. The first check
// confirms that premise; then the pointer form must answer null and the optional form must be
// empty.
TEST_F(AutoPlayAiTest, NoPossibleSwapMeansNoMove) {
    setUp({"ABAB", "CDCD"});
    ASSERT_TRUE(control_.possibleSwaps.empty());
    EXPECT_EQ(ai_.getMostValueMatchSwap(), nullptr);
    EXPECT_FALSE(ai_.getCommendOperate().has_value());
}

}  // namespace auto_play_ai_test
}  // namespace m3
