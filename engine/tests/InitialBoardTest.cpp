/*
 * Builds the first board of a level through control_.initPieces and checks what lands on it: the
 * fill, level pieces, collectables and special pieces. The tests share one pattern: set config and
 * colours, draw the board as text, put marks, elements or missions into pool_, then run the
 * control and read the cells back. That order matters, because the control consumes some of those
 * lists as it builds. Board text is written top row first while row 0 is the bottom, so the first
 * string of a nine-row board is row 8. The last two tests skip the fill and call the effect
 * methods directly on a drawn board.
 */
#include "engine/board/MatchItem.h"
#include "engine/items/DropElementTypeEnum.h"
#include "engine/items/ItemCurtain.h"
#include "engine/match/MatchControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace initial_board_test {

using InitialBoardTest = MatchControlFixture;
using PT = PiecesType;
using PE = PiecesEffectType;
using E = MyElement;

const std::vector<std::string> kEmpty9x9(9, std::string(9, '.'));

// Visits each cell within the current board size and skips cells without a piece, so test can
// dereference its argument freely. The parameter is a plain function pointer, so a lambda passed
// here must not capture anything.
std::int32_t countPieces(MatchDataPool& pool, bool (*test)(const Pieces&)) {
    std::int32_t count = 0;
    const BoardGlobals& g = pool.boardGlobals();
    for (std::int32_t c = 0; c < g.TotalNumColumns; ++c) {
        for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
            if (const Pieces* p = pool.getPiecesWithPos(c, r); p != nullptr && test(*p)) {
                ++count;
            }
        }
    }
    return count;
}

bool anyPiece(const Pieces&) {
    return true;
}
bool hasEffect(const Pieces& p) {
    return !p.isEffectNone();
}

TEST_F(InitialBoardTest, FirstBoardIsFullHasNoReadyMatchAndOffersASwap) {
    struct Case {
        std::uint64_t seed;
        std::int32_t square;  // Cof_MatchSquare
        std::int32_t colours;
    };
    // Five colours is the usual case; 3, 4 and 6 vary how easily a random fill runs into ready
    // matches, and square 0 turns the 2 x 2 rule off.
    const Case cases[] = {{1, 2, 5}, {2, 2, 5}, {3, 0, 5}, {4, 2, 4}, {5, 0, 3}, {6, 2, 6}, {7, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "seed " << c.seed << ", squares " << c.square << ", colours " << c.colours);
        config().Cof_MustSolutionGameStart = 2;
        config().Cof_MatchSquare = c.square;
        enableColours(c.colours);
        setBoard(kEmpty9x9);
        pool_.setChessBoardSeed(c.seed);
        ASSERT_TRUE(control_.initPieces().ok());
        // 9 x 9 cells give 81 pieces. The colour check below needs this count, since an empty cell
        // drawn as '.' comes before 'A' and would pass it.
        EXPECT_EQ(countPieces(pool_, anyPiece), 81);
        EXPECT_FALSE(control_.isExistCouldMatchs());  // lines and, with squares on, 2 x 2 blocks
        EXPECT_FALSE(control_.possibleSwaps.empty());
        for (const std::string& row : drawing()) {
            for (char ch : row) {
                // With 3 colours the letters A to C give 0 to 2 and D gives 3, which fails.
                // Lower-case letters, which stand for other kinds of piece, come far above the
                // limit and fail too.
                EXPECT_LT(ch - 'A', c.colours) << "only enabled colours";
            }
        }
        expectPiecesOnOwnCells();
    }
}

TEST_F(InitialBoardTest, SameSeedGivesTheSameBoard) {
    // The board is emptied and the stream reseeded right before the fill, so each call starts from
    // the same state. Without the reseed the second build would go on from where the first one
    // left the stream.
    auto build = [&](std::uint64_t seed) {
        setBoard(kEmpty9x9);
        pool_.setChessBoardSeed(seed);
        EXPECT_TRUE(control_.initPieces().ok());
        return drawing();
    };
    const auto first = build(42);
    EXPECT_EQ(build(42), first);
    EXPECT_NE(build(43), first);
}

TEST_F(InitialBoardTest, MarkedEmptyCellsHolesAndPiecesLayerItemsGetNoPiece) {
    setBoard({
        "....#....",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
        ".........",
    });
    // Entries are column, then row: (7, 0) is in the bottom row.
    pool_.recordEmptyList = {{2, 2}, {7, 0}};
    ASSERT_NE(element(5, 5, E::Ele_Chocolate, 1), nullptr);
    ASSERT_TRUE(pool_.getItemsAtColumnRow(5, 5)->isHavePiecesOrderItem());
    ASSERT_TRUE(control_.initPieces().ok());
    EXPECT_EQ(at(2, 2), nullptr);
    EXPECT_EQ(at(7, 0), nullptr);
    EXPECT_EQ(at(4, 8), nullptr);  // hole
    EXPECT_EQ(at(5, 5), nullptr);
    // The four cells left out are the two marked ones, the hole and the one under the chocolate.
    EXPECT_EQ(countPieces(pool_, anyPiece), 81 - 4);
    EXPECT_TRUE(pool_.recordEmptyList.empty());  // the marks only shape the first board
}

TEST_F(InitialBoardTest, LevelPiecesStayAndTheFillAvoidsLinesWithThem) {
    std::vector<std::string> board = kEmpty9x9;
    board[8] = "AA.BB.CC.";  // bottom row: every gap sits between two of a colour
    board[7] = "A..B..C..";
    setBoard(board);
    // Keeps the addresses, not the colours, so the check after the fill proves that the very same
    // objects stayed. The gaps at columns 2, 5 and 8 are stored as null and skipped there.
    std::vector<const Pieces*> placed;
    for (std::int32_t c = 0; c < 9; ++c) {
        placed.push_back(at(c, 0));
    }
    ASSERT_TRUE(control_.initPieces().ok());
    for (std::int32_t c = 0; c < 9; ++c) {
        if (placed[static_cast<std::size_t>(c)] != nullptr) {
            EXPECT_EQ(at(c, 0), placed[static_cast<std::size_t>(c)]) << "column " << c;
        }
    }
    EXPECT_NE(at(2, 0)->PiecesType, PT::PiecesType_A);
    EXPECT_NE(at(5, 0)->PiecesType, PT::PiecesType_B);
    EXPECT_NE(at(0, 2)->PiecesType, PT::PiecesType_A);  // above the A column pair
    EXPECT_FALSE(control_.isExistCouldMatchs());
}

// Failure must come back as an error result instead of an endless retry. After a failed load the
// level's own pieces remain and nothing of the attempted fill does: the board with AAA ends with 3
// pieces, the empty ones with 0.
TEST_F(InitialBoardTest, BoardNoAttemptCanBuildFailsTheLoadAfterBoundedAttempts) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::int32_t colours;
        std::int32_t mustSolution;
        bool ok;
        std::int32_t piecesAfter;  // what is on the board afterwards
    };
    // A 2 x 2 board can't hold a line of three, so no swap on it can make one. It fails while a
    // swap is demanded (2) and fills all 4 cells once that is dropped (0). Squares are off in
    // these cases, so four equal pieces there would not count as a match.
    const Case cases[] = {
        {"level pieces already make a line", {"AAA......"}, 5, 2, false, 3},
        {"one colour: every fill makes a line", {"......", "......", "......"}, 1, 2, false, 0},
        {"no colour enabled", {"......"}, 0, 0, false, 0},
        {"two by two board has no swap", {"..", ".."}, 5, 2, false, 0},
        {"two by two board without a swap needed", {"..", ".."}, 5, 0, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_MustSolutionGameStart = c.mustSolution;
        config().Cof_MatchSquare = 0;
        enableColours(c.colours);
        setBoard(c.board);
        const Result<> result = control_.initPieces();
        EXPECT_EQ(result.ok(), c.ok);
        if (!result.ok()) {
            EXPECT_NE(result.error().find("1000 attempts"), std::string::npos) << result.error();
        }
        // Deleted objects are released before the count, so the numbers describe the board after
        // that cleanup as well.
        pool_.releaseDeletedObjects();
        EXPECT_EQ(countPieces(pool_, anyPiece), c.piecesAfter);
    }
}

TEST_F(InitialBoardTest, StartingCollectablesGoOnlyOnFreeSpawnerCellsThatMayDropThem) {
    const auto collect = static_cast<std::int32_t>(DropElementTypeEnum::DropElementType_Collect);
    const auto plain = static_cast<std::int32_t>(DropElementTypeEnum::DropElementType_Pieces);
    struct Case {
        const char* name;
        std::int32_t minNum;
        bool collectMission;
        bool collectionCreator;
        std::int32_t expected;
    };
    // Three cells qualify: columns 1, 2 and 5 of the top row. Asking for 2 gives 2, while asking
    // for 5 gives 3 and still loads.
    const Case cases[] = {
        {"two wanted", 2, true, false, 2},
        {"more wanted than free cells", 5, true, false, 3},
        {"not a collect level", 2, false, false, 0},
        {"a collection creator makes them", 2, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> board(6, std::string(6, '.'));
        board[0] = "A.....";  // top row; (0, 5) is taken by a level piece
        setBoard(board);
        // Spawners on the top row: (0, 5) occupied, (1, 5) and (2, 5) free and allowed,
        // (3, 5) allowed but under a chocolate, (4, 5) plain pieces only, (5, 5) allowed.
        for (std::int32_t col : {0, 1, 2, 3, 5}) {
            // The two drop kinds are combined as bits in the element's level, so this spawner may
            // drop both.
            ASSERT_NE(element(col, 5, E::Ele_PiecesCreate, plain | collect), nullptr);
        }
        ASSERT_NE(element(4, 5, E::Ele_PiecesCreate, plain), nullptr);
        ASSERT_NE(element(3, 5, E::Ele_Chocolate, 1), nullptr);
        if (c.collectionCreator) {
            // Stands at (2, 1), away from the top row, so it takes no candidate cell; the 0
            // expected in that case comes from its presence on the board.
            ASSERT_NE(element(2, 1, E::Ele_CollectionCreator, 1), nullptr);
        }
        pool_.IsCollectMission = c.collectMission;
        pool_.CollectMinNum = c.minNum;
        // The target of 10 is above the largest number asked for, 5, so it is not what limits the
        // result.
        pool_.missionTargetList[MissionTypeEnum::Mission_CollectA] = 10;
        // The cases share one pool, and the count checked at the end must be this case's alone.
        pool_.collectCurrentList.clear();

        ASSERT_TRUE(control_.initPieces().ok());
        std::int32_t onBoard = 0;
        for (std::int32_t col = 0; col < 6; ++col) {
            for (std::int32_t row = 0; row < 6; ++row) {
                const Pieces* p = at(col, row);
                if (p == nullptr || !p->isCollectionTypePieces()) {
                    continue;
                }
                ++onBoard;
                EXPECT_EQ(row, 5);
                EXPECT_TRUE(col == 1 || col == 2 || col == 5) << "column " << col;
            }
        }
        EXPECT_EQ(onBoard, c.expected);
        const std::int32_t* counted = pool_.collectCurrentList.tryGet(MissionTypeEnum::Mission_CollectA);
        // A missing entry counts as 0, which is what the cases without starting collectables
        // expect.
        EXPECT_EQ(counted != nullptr ? *counted : 0, c.expected);
        EXPECT_EQ(at(0, 5)->PiecesType, PT::PiecesType_A);
    }
}

// The level has no spawner, so no cell qualifies. The wanted minimum of 2 is then dropped and the
// load still succeeds.
TEST_F(InitialBoardTest, CollectLevelWithoutCandidateCellsStartsWithoutCollectables) {
    setBoard({"....", "....", "...."});
    pool_.IsCollectMission = true;
    pool_.CollectMinNum = 2;
    pool_.missionTargetList[MissionTypeEnum::Mission_CollectA] = 4;
    ASSERT_TRUE(control_.initPieces().ok());
    EXPECT_EQ(countPieces(pool_, [](const Pieces& p) { return p.isCollectionTypePieces(); }), 0);
}

TEST_F(InitialBoardTest, FixedAndRandomEffectPiecesArePlacedOnTheFirstBoard) {
    setBoard(kEmpty9x9);
    pool_.recordAddEffectList.push_back(RecordPiecesEffect{1, 1, PE::PiecesEffect_Horizontal, 0});
    pool_.randomAddEffectList = {{PE::PiecesEffect_Bomb, 2}, {PE::PiecesEffect_Fish, 1}};
    ASSERT_TRUE(control_.initPieces().ok());
    EXPECT_EQ(at(1, 1)->EffectType(), PE::PiecesEffect_Horizontal);
    EXPECT_EQ(countPieces(pool_, [](const Pieces& p) { return p.EffectType() == PE::PiecesEffect_Bomb; }), 2);
    EXPECT_EQ(countPieces(pool_, [](const Pieces& p) { return p.EffectType() == PE::PiecesEffect_Fish; }), 1);
    // One fixed line piece, two bombs and one fish make 4, so the fill itself added no special
    // piece.
    EXPECT_EQ(countPieces(pool_, hasEffect), 4);
    EXPECT_TRUE(pool_.randomAddEffectList.empty());
    EXPECT_TRUE(pool_.randomAddEffectCopyList.empty());
    EXPECT_FALSE(control_.possibleSwaps.empty());
}

// One row of a board built for the eligibility rules of random effect pieces.
TEST_F(InitialBoardTest, RandomEffectsLandOnlyOnEligiblePlainPieces) {
    setBoard({"ABCDhwABk"});
    // (0): plain A, top item; (1): plain B, curtain; (2): plain C, disabled; (3): plain D;
    // (4): a line piece; (5): a walnut; (6), (7): plain; (8): a collectable.
    ASSERT_NE(element(0, 0, E::Ele_IceBrick, 1), nullptr);
    auto* curtain = pool_.addNewItemAtColumnRow(
        std::make_unique<ItemCurtain>(pool_.uuidCreator(), 1, 0, 1, 1, PT::PiecesType_A, 3), 1, 0);
    // The curtain is built by hand instead of through the element helper, so it is recorded in the
    // pool explicitly.
    pool_.recordElement(*curtain);
    const std::vector<CoordinateInt> disabled{{2, 0}};
    // The disabled list is an argument of randomAddPiecesEffect alone, so column 2 counts as
    // eligible here.
    EXPECT_EQ(control_.getCouldAddPiecesCount(), 4);  // 2, 3, 6, 7
    for (std::int32_t c = 0; c < 9; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(control_.isCouldAddPiecesEffect(c, 0), c == 2 || c == 3 || c == 6 || c == 7);
    }

    // Six effects are asked for but three cells qualify: both bombs are placed, then one of the
    // four verticals, which leaves (Vertical, 3) in the caller's list.
    MatchControl::EffectCountList effects{{PE::PiecesEffect_Bomb, 2}, {PE::PiecesEffect_Vertical, 4}};
    const std::vector<Pieces*> changed = control_.randomAddPiecesEffect(effects, &disabled);
    ASSERT_EQ(changed.size(), 3u);  // only 3, 6 and 7 qualify
    // Which cell gets which effect depends on the draw, so the columns are checked as a set; the
    // order of the effects is fixed by the list.
    for (const Pieces* p : changed) {
        EXPECT_TRUE(p->Column == 3 || p->Column == 6 || p->Column == 7) << p->Column;
    }
    EXPECT_EQ(changed[0]->EffectType(), PE::PiecesEffect_Bomb);
    EXPECT_EQ(changed[1]->EffectType(), PE::PiecesEffect_Bomb);
    EXPECT_EQ(changed[2]->EffectType(), PE::PiecesEffect_Vertical);
    ASSERT_EQ(effects.size(), 1u);  // consumed from the head: (Vertical, 3) is left
    EXPECT_EQ(effects.front().first, PE::PiecesEffect_Vertical);
    EXPECT_EQ(effects.front().second, 3);
    EXPECT_TRUE(at(2, 0)->isEffectNone());
    // Columns 3, 6 and 7 are special pieces now and no longer qualify, which leaves column 2.
    EXPECT_EQ(control_.getCouldAddPiecesCount(), 1);  // the disabled cell is still eligible
}

TEST_F(InitialBoardTest, FixedCellEffectsAreGivenInListOrderAndTheSwapListIsRebuilt) {
    config().Cof_EffectWithColor = 0;
    setBoard({"ABCDE"});
    // Five different colours in one row offer no swap, so the entry found at the end must come
    // from the effects given below.
    EXPECT_TRUE(control_.possibleSwaps.empty());
    MatchControl::EffectCountList effects{{PE::PiecesEffect_Horizontal, 1}, {PE::PiecesEffect_Bomb, 2}};
    // Effects and cells are paired in order: (3, 0) takes the single horizontal, then (0, 0) and
    // (1, 0) take the two bombs.
    const std::vector<Pieces*> changed = control_.fixedPosAddPiecesEffect(effects, {{3, 0}, {0, 0}, {1, 0}});
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0], at(3, 0));
    EXPECT_EQ(at(3, 0)->EffectType(), PE::PiecesEffect_Horizontal);
    EXPECT_EQ(at(0, 0)->EffectType(), PE::PiecesEffect_Bomb);
    EXPECT_EQ(at(1, 0)->EffectType(), PE::PiecesEffect_Bomb);
    EXPECT_TRUE(effects.empty());
    // Two special pieces side by side can be swapped: the list already says so.
    ASSERT_EQ(control_.possibleSwaps.size(), 1u);
    // The line piece at column 3 has plain neighbours on both sides, so it adds no swap; the bombs
    // at columns 0 and 1 form the single entry, left piece first.
    EXPECT_EQ(control_.possibleSwaps[0].PiecesA.get(), at(0, 0));
    EXPECT_EQ(control_.possibleSwaps[0].PiecesB.get(), at(1, 0));
}

}  // namespace initial_board_test
}  // namespace m3
