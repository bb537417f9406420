/*
 * Checks how many prop uses the hint counts towards finishing the open missions of a hand-built
 * board. Each case lays out pieces, elements and mission numbers in the shared pool, calls
 * findPosToCompleteMission and compares the returned count; 0 covers both nothing left to do and
 * no way to finish. The call takes no arguments, so the pool has to be complete beforehand,
 * including the move lines when collectables are involved. Two tests also seed the board's random
 * stream, because some searches draw from it.
 */
#include "engine/core/RecordMission.h"
#include "engine/hints/PropHintControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace prop_hint_test {

using M = MissionTypeEnum;
using E = MyElement;

// One element to put on the board. The defaults keep the table rows short: {0, 0, E::Ele_Ice} is
// an ice of level 1, and a fourth value of 2 makes it one that a single hit does not finish.
struct Element {
    std::int32_t column;
    std::int32_t row;
    E kind;
    std::int32_t level = 1;
    std::int32_t option = 0;
};

struct Mission {
    // What is still open is target minus progress, so {M::Mission_ColorC, 9, 8} leaves one piece
    // and {M::Mission_Ice, 2, 2} is already met.
    M kind;
    std::int32_t target;
    std::int32_t progress = 0;
};

class PropHintTest : public MatchControlFixture {
public:
    // The name has a small s, so GoogleTest does not run it and each case has to call it. The
    // board goes first because the elements are placed on its cells.
    void setUp(const std::vector<std::string>& board, const std::vector<Element>& elements,
               const std::vector<Mission>& missions) {
        setBoard(board);
        for (const Element& e : elements) element(e.column, e.row, e.kind, e.level, e.option);
        // Both maps are emptied because the table loops reuse one pool: a mission left from an
        // earlier row would stay open and change the count.
        pool_.missionTargetList.clear();
        pool_.missionProgressList.clear();
        for (const Mission& m : missions) {
            pool_.missionTargetList[m.kind] = m.target;
            pool_.missionProgressList[m.kind] = m.progress;
        }
    }
    PropHintControl hint_{pool_};
};

// A 5 by 5 board of plain pieces without a line: ABCDE shifted one per row.
const std::vector<std::string> kBoard = {"ABCDE", "BCDEA", "CDEAB", "DEABC", "EABCD"};

// A target has to go with one hit, so a double ice or one under a vine turns the whole result to
// 0. All open missions together may take at most four uses: three lamps alone give 3, but with two
// ices they need five and give 0.
TEST_F(PropHintTest, CountsTheSingleHitsThatFinishEveryOpenMission) {
    struct Case {
        const char* name;
        std::vector<Element> elements;
        std::vector<Mission> missions;
        std::int32_t uses;
    };
    const std::vector<Element> threeIces = {{0, 0, E::Ele_Ice}, {2, 2, E::Ele_Ice}, {4, 4, E::Ele_Ice}};
    const std::vector<Element> threeLamps = {{1, 0, E::Ele_Lamp}, {1, 1, E::Ele_Lamp}, {1, 2, E::Ele_Lamp}};
    // A bear of size 1 covers (c, r) and (c, r - 1).
    const std::vector<Element> bearOnTwoIces = {
        {3, 3, E::Ele_Ice}, {3, 2, E::Ele_Ice}, {3, 3, E::Ele_BearBottomIce, 1, 1}};
    // For a bear the uses are the ices covering it, here 2, while the limit of four applies to the
    // ices of the whole board: two more elsewhere still give 2, three more give 0. A colour
    // mission passes with one piece left and no other mission open. One fruit dish is hit
    // repeatedly, so two fruits left give 2.
    const Case cases[] = {
        {"three single ices", threeIces, {{M::Mission_Ice, 3}}, 3},
        {"one of them double",
         {{0, 0, E::Ele_Ice}, {2, 2, E::Ele_Ice, 2}, {4, 4, E::Ele_Ice}},
         {{M::Mission_Ice, 3}},
         0},
        {"one of them under a vine",
         {{0, 0, E::Ele_Ice}, {2, 2, E::Ele_Ice}, {2, 2, E::Ele_Vine}, {4, 4, E::Ele_Ice}},
         {{M::Mission_Ice, 3}},
         0},
        {"more left than four", threeIces, {{M::Mission_Ice, 5}}, 0},
        {"ice and lamps: five uses",
         {{0, 0, E::Ele_Ice},
          {4, 4, E::Ele_Ice},
          {1, 0, E::Ele_Lamp},
          {1, 1, E::Ele_Lamp},
          {1, 2, E::Ele_Lamp}},
         {{M::Mission_Ice, 2}, {M::Mission_Lamp, 3}},
         0},
        {"lamps alone", threeLamps, {{M::Mission_Lamp, 3}}, 3},
        {"a met mission is not counted", threeLamps, {{M::Mission_Ice, 2, 2}, {M::Mission_Lamp, 3}}, 3},
        {"one colour piece left", {}, {{M::Mission_ColorC, 9, 8}}, 1},
        {"two colour pieces left", {}, {{M::Mission_ColorC, 9, 7}}, 0},
        {"one colour piece left beside another mission",
         threeLamps,
         {{M::Mission_ColorC, 1}, {M::Mission_Lamp, 3}},
         0},
        {"a colour none of the pieces has", {}, {{M::Mission_ColorF, 1}}, 0},
        {"bear under two single ices", bearOnTwoIces, {{M::Mission_BearBottomIce, 1}}, 2},
        {"bear, four ices on the board",
         {{3, 3, E::Ele_Ice},
          {3, 2, E::Ele_Ice},
          {0, 0, E::Ele_Ice},
          {1, 0, E::Ele_Ice},
          {3, 3, E::Ele_BearBottomIce, 1, 1}},
         {{M::Mission_BearBottomIce, 1}},
         2},
        {"bear, but five ices on the board",
         {{3, 3, E::Ele_Ice},
          {3, 2, E::Ele_Ice},
          {0, 0, E::Ele_Ice},
          {1, 0, E::Ele_Ice},
          {2, 0, E::Ele_Ice},
          {3, 3, E::Ele_BearBottomIce, 1, 1}},
         {{M::Mission_BearBottomIce, 1}},
         0},
        {"fruit dish with two left", {{1, 3, E::Ele_FruitDish}}, {{M::Mission_FruitDish, 2}}, 2},
        {"fruit dish beside another mission",
         {{1, 3, E::Ele_FruitDish}, {0, 0, E::Ele_Ice}},
         {{M::Mission_FruitDish, 2}, {M::Mission_Ice, 1}},
         0},
        {"two fruit dishes",
         {{0, 4, E::Ele_FruitDish}, {2, 1, E::Ele_FruitDish}},
         {{M::Mission_FruitDish, 2}},
         0},
        {"a mission without a finder", {}, {{M::Mission_SwapHorVer, 1}}, 0},
        {"no open mission", {}, {{M::Mission_Ice, 3, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(kBoard, c.elements, c.missions);
        EXPECT_EQ(hint_.findPosToCompleteMission(), c.uses);
    }
}

// The first string is the top row and the last is row 0, so in the board named above the
// collectable stands at (1, 1) over an exit at (1, 0). The limit of four looks at the collectables
// on the board, not at the target: four give 4 for a target of 1, and five give 0. Two in one
// column on the same exit take one use.
TEST_F(PropHintTest, CollectablesCountWhenTheirExitIsOneStepAwayOrUnderThem) {
    struct Case {
        const char* name;
        std::vector<std::string> board;  // k: a collectable
        std::vector<Element> elements;
        std::int32_t target;
        bool giftBelow;
        std::int32_t uses;
    };
    const std::vector<std::string> above = {"ABC", "BkA", "CAB"};
    const std::vector<std::string> onEnd = {"ABC", "BCA", "CkB"};
    std::vector<Element> exits;
    // Exits under all five columns, so that in the last two rows the number of collectables alone
    // decides.
    for (std::int32_t column = 0; column < 5; ++column) exits.push_back({column, 0, E::Ele_CollectOut});
    const Case cases[] = {
        {"exit one step down", above, {{1, 0, E::Ele_CollectOut}}, 1, false, 1},
        {"no exit one step down", above, {{2, 0, E::Ele_CollectOut}}, 1, false, 0},
        {"a gift piece on the exit", above, {{1, 0, E::Ele_CollectOut}}, 1, true, 0},
        {"on the exit at the line's end", onEnd, {{1, 0, E::Ele_CollectOut}}, 1, false, 1},
        {"at the line's end without an exit", onEnd, {}, 1, false, 0},
        {"fewer on the board than still needed", above, {{1, 0, E::Ele_CollectOut}}, 2, false, 0},
        {"one behind another on the exit", {"ABC", "BkA", "CkB"}, {{1, 0, E::Ele_CollectOut}}, 2, false, 1},
        {"four on the board, each over an exit", {"kkkk.", "ABCDE"}, exits, 1, false, 4},
        {"five on the board", {"kkkkk", "ABCDE"}, exits, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.board, c.elements, {{M::Mission_CollectA, c.target}});
        // The ordinary piece is removed before the gift takes its cell. The exit stays, so the
        // change from 1 to 0 is due to the gift.
        if (c.giftBelow) {
            pool_.deletePieces(at(1, 0));
            pool_.createPiecesAtColumnRow(1, 0, PiecesType::PiecesType_C, PiecesEffectType::PiecesEffect_Gift,
                                          0);
        }
        // Comes after the last change to the board, since the search relies on the move lines to
        // tell what lies one step ahead and where a line ends.
        ASSERT_TRUE(pool_.setTotalMoveLine().ok());
        EXPECT_EQ(hint_.findPosToCompleteMission(), c.uses);
    }
}

// The hint and the board share one random stream, so a draw made here shifts what the board makes
// next. The balloon row draws although no balloon is placed, so the draw does not depend on
// finding one.
TEST_F(PropHintTest, OnlyAColourOrBalloonSearchDrawsFromTheBoardStream) {
    struct Case {
        const char* name;
        std::vector<Mission> missions;
        std::int32_t draws;
    };
    const Case cases[] = {
        {"one colour piece left", {{M::Mission_ColorC, 1}}, 1},
        {"one balloon left", {{M::Mission_Balloon, 1}}, 1},
        {"two colour pieces left: refused before the search", {{M::Mission_ColorC, 2}}, 0},
        {"an ice mission", {{M::Mission_Ice, 1}}, 0},
    };
    constexpr std::uint64_t kSeed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(kBoard, {{0, 0, E::Ele_Ice}}, c.missions);
        // The draws the board would make next without the hint...
        pool_.setChessBoardSeed(kSeed);
        std::vector<std::int32_t> expected;
        for (int i = 0; i < 3; ++i) expected.push_back(pool_.Random());
        // ...are shifted by exactly the hint's draws.
        pool_.setChessBoardSeed(kSeed);
        static_cast<void>(hint_.findPosToCompleteMission());
        // The index is the number of values used up: without a draw the next value is expected[0],
        // after one draw it is expected[1].
        EXPECT_EQ(pool_.Random(), expected[static_cast<std::size_t>(c.draws)]);
    }
}

TEST_F(PropHintTest, ColourSearchStartsAtTheDrawnCellAndSkipsCoveredOrSpecialPieces) {
    // Two Cs can be hit; the others are under a vine or a gift piece.
    setUp({"C.C", "Ab.", "..C"}, {{2, 2, E::Ele_Vine}}, {{M::Mission_ColorC, 1}});
    pool_.createPiecesAtColumnRow(1, 2, PiecesType::PiecesType_C, PiecesEffectType::PiecesEffect_Gift, 0);
    // The seed changes the starting cell. Wherever the search starts it has to pass over the
    // unusable Cs and reach a free one, so the result stays 1.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        pool_.setChessBoardSeed(seed);
        EXPECT_EQ(hint_.findPosToCompleteMission(), 1);
    }
    // Recolouring the two free Cs leaves the one under the vine and the gift, so there is nothing
    // left to hit.
    at(0, 2)->PiecesType = PiecesType::PiecesType_D;
    at(2, 0)->PiecesType = PiecesType::PiecesType_D;
    EXPECT_EQ(hint_.findPosToCompleteMission(), 0);
}

}  // namespace prop_hint_test
}  // namespace m3
