#include "engine/match/MatchControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace m3 {
namespace shuffle_test {

using ShuffleTest = MatchControlFixture;
using PT = PiecesType;
using PE = PiecesEffectType;
using E = MyElement;

// Every piece with the cell it stands on.
std::map<const Pieces*, CoordinateInt> cellsOf(MatchDataPool& pool) {
    std::map<const Pieces*, CoordinateInt> cells;
    const BoardGlobals& g = pool.boardGlobals();
    for (std::int32_t c = 0; c < g.TotalNumColumns; ++c) {
        for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
            if (const Pieces* p = pool.getPiecesWithPos(c, r)) {
                cells[p] = {c, r};
            }
        }
    }
    return cells;
}

TEST_F(ShuffleTest, ShuffleLeavesNoReadyMatchAndASwapAndMovesOnlyPlainPieces) {
    setBoard({
        "ABCDE",
        "BhDkA",
        "CDEAB",
        "DE*BC",
        "EABwD",
    });
    element(4, 0, E::Ele_IceBrick, 1);  // the piece under it cannot be swapped
    Pieces* covered = at(4, 0);
    pool_.setChessBoardSeed(7);
    const auto before = cellsOf(pool_);

    std::vector<Pieces*> taken{nullptr};  // emptied first
    ASSERT_TRUE(control_.shuffle(taken));
    EXPECT_FALSE(control_.isExistCouldMatchs());
    EXPECT_FALSE(control_.possibleSwaps.empty());
    expectPiecesOnOwnCells();
    const auto after = cellsOf(pool_);
    EXPECT_EQ(after.size(), before.size());  // nobody lost or doubled

    // The line piece, the collectable, the colour bomb, the walnut and the covered piece stay.
    for (const CoordinateInt cell : {CoordinateInt{1, 3}, CoordinateInt{3, 3}, CoordinateInt{2, 1},
                                     CoordinateInt{3, 0}, CoordinateInt{4, 0}}) {
        const Pieces* p = at(cell.column, cell.row);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(before.at(p), cell);
        EXPECT_EQ(std::count(taken.begin(), taken.end(), p), 0);
    }
    EXPECT_EQ(at(4, 0), covered);
    // Every other piece took part, listed column by column.
    ASSERT_EQ(taken.size(), 25u - 5u);
    std::vector<CoordinateInt> order;
    for (const Pieces* p : taken) {
        order.push_back(before.at(p));
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));  // column first, then row
    std::int32_t moved = 0;
    for (const Pieces* p : taken) {
        moved += after.at(p) == before.at(p) ? 0 : 1;
        EXPECT_EQ(p->CurrentPos.X(), pool_.pointForColumnRow(p->Column, p->Row).X());
        EXPECT_EQ(p->CurrentPos.Y(), pool_.pointForColumnRow(p->Column, p->Row).Y());
    }
    EXPECT_GT(moved, 0);
}

TEST_F(ShuffleTest, SameSeedGivesTheSameShuffle) {
    auto run = [&](std::uint64_t seed) {
        setBoard({"ABCA", "BCAB", "CABC"});
        pool_.setChessBoardSeed(seed);
        std::vector<Pieces*> taken;
        EXPECT_TRUE(control_.shuffle(taken));
        return drawing();
    };
    const auto first = run(5);
    EXPECT_EQ(run(5), first);
}

TEST_F(ShuffleTest, CoinsAndChameleonsTakePartButNotBusyOrLockedPieces) {
    setBoard({"ABCDE", "CDEAB", "BCo.A"});
    Pieces* chameleon = piece(3, 0, PT::PiecesType_D, PE::PiecesEffect_Chameleon);
    at(0, 2)->DropState = DropState::DropState_Dropping;
    at(1, 2)->increaseSwapLock();
    std::vector<Pieces*> taken;
    ASSERT_TRUE(control_.shuffle(taken));
    EXPECT_EQ(std::count(taken.begin(), taken.end(), chameleon), 1);
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                            [](const Pieces* p) { return p->PiecesType == PT::PiecesType_Coin; }),
              1);
    EXPECT_EQ(taken.size(), 15u - 2u);
    EXPECT_EQ(at(0, 2)->Column, 0);  // the falling and the locked piece kept their cells
    EXPECT_EQ(at(1, 2)->Column, 1);
}

TEST_F(ShuffleTest, FailedShuffleStopsAfterTenThousandTriesWithEveryPieceBack) {
    // Three cells and two colours: no arrangement ever offers a swap.
    config().Cof_MatchSquare = 2;
    setBoard({"AAB"});
    const auto before = cellsOf(pool_);
    pool_.setChessBoardSeed(11);
    control_.detectPossibleSwaps();

    std::vector<Pieces*> taken;
    EXPECT_FALSE(control_.shuffle(taken));
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(cellsOf(pool_), before);  // the grid as it was
    expectPiecesOnOwnCells();           // and each piece where it says it is
    EXPECT_TRUE(control_.possibleSwaps.empty());

    // Exactly 10,000 tries of three draws each came from the board stream.
    const std::uint64_t afterShuffle = globals().random_next;
    pool_.setChessBoardSeed(11);
    for (std::int32_t i = 0; i < MatchControl::kMaxShuffleTries * 3; ++i) {
        pool_.RandomInt(0, 2);
    }
    EXPECT_EQ(globals().random_next, afterShuffle);
}

TEST_F(ShuffleTest, FailedShufflePropLeavesAPlayableBoardAndItsSwapList) {
    // The shuffle prop on a board whose locked line keeps a match ready in every arrangement:
    // play goes on, so the pieces must be back and the swap list must describe the board.
    setBoard({"AAAB", "CDCC"});
    for (std::int32_t c = 0; c < 3; ++c) {
        at(c, 1)->increaseSwapLock();
    }
    const auto before = cellsOf(pool_);
    control_.possibleSwaps.clear();
    std::vector<Pieces*> taken;
    EXPECT_FALSE(control_.shuffle(taken));
    EXPECT_EQ(taken.size(), 5u);
    EXPECT_EQ(cellsOf(pool_), before);
    expectPiecesOnOwnCells();

    const std::vector<MatchSwap> left = control_.possibleSwaps;
    control_.detectPossibleSwaps();
    ASSERT_FALSE(control_.possibleSwaps.empty());
    ASSERT_EQ(left.size(), control_.possibleSwaps.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].PiecesA, control_.possibleSwaps[i].PiecesA);
        EXPECT_EQ(left[i].PiecesB, control_.possibleSwaps[i].PiecesB);
    }
}

TEST_F(ShuffleTest, BoardWithNothingToTakeIsJudgedAsItStandsWithoutDraws) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        bool ok;
    };
    const Case cases[] = {
        {"two colour bombs side by side", {"**k"}, true},
        {"only collectables", {"kkk"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        const std::uint64_t stream = globals().random_next;
        std::vector<Pieces*> taken;
        EXPECT_EQ(control_.shuffle(taken), c.ok);
        EXPECT_TRUE(taken.empty());
        EXPECT_EQ(globals().random_next, stream);
    }
}

}  // namespace shuffle_test
}  // namespace m3
