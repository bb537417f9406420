/*
 * Builds small boards from roads, holes, road ends and transmitter pairs, lets pool_ work out how
 * pieces travel over them, and compares the resulting lines with hand-written lists. A line begins
 * at its final position, where pieces come to rest, and runs upstream, so a plain column reads
 * from row 0 upwards. setTotalMoveLine fills the final positions, the lines and the line indices
 * of the tiles, and most queries are asked after it. Random boards are checked against a separate
 * recursion over findSourceColumnRow. Feeder loops and runaway branching must come back as errors
 * that leave no lines.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace m3 {
namespace match_data_pool_move_lines_test {

using E = MyElement;
using Cells = std::vector<CoordinateInt>;

// Adds road placement, builders for expected lines and a reference recursion to the shared
// fixture. Tests that run several cases call setBoardSize again for each, so that items of one
// case do not leak into the next.
class MatchDataPoolMoveLinesTest : public MatchDataPoolFixture {
public:
    // Road line options: 1 up, 2 right, 3 down, 4 left.
    void road(std::int32_t column, std::int32_t row, std::int32_t option) {
        element(column, row, E::Ele_RoadLine, 0, option);
    }
    // Both ends are included and the walk goes in whichever direction leads from fromRow to toRow:
    // column(4, 0, 2) gives rows 0, 1, 2 and column(4, 2, 0) gives 2, 1, 0. Equal rows give a
    // single cell.
    static Cells column(std::int32_t c, std::int32_t fromRow, std::int32_t toRow) {
        Cells cells;
        for (std::int32_t r = fromRow; fromRow <= toRow ? r <= toRow : r >= toRow;
             r += fromRow <= toRow ? 1 : -1) {
            cells.emplace_back(c, r);
        }
        return cells;
    }
    static Cells join(Cells a, const Cells& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The line that starts (downstream end) at the cell, or an empty list.
    Cells lineFrom(CoordinateInt finalPos) const {
        // Only the first match is returned, so this suits boards where a final position has one
        // line. Where feeders branch, several lines share the same front and the tests index
        // totalMoveLineList instead.
        for (const Cells& line : pool_.totalMoveLineList) {
            if (!line.empty() && line.front() == finalPos) {
                return line;
            }
        }
        return {};
    }
    std::vector<std::int32_t> indices(std::int32_t c, std::int32_t r) {
        // The tile is dereferenced unchecked, so ask only for cells that have one.
        return pool_.getTileAtColumnRow(c, r)->getBelongLineIndexList();
    }
    // The lines of one final position as the plain recursion makes them: every line ending at
    // the cell takes its first feeder, each further feeder starts a copy of the last such line
    // as it was, then each feeder is visited in turn.
    void referenceLines(CoordinateInt fixed, std::vector<Cells>& lines) const {
        // The outermost call passes an empty list and gets it seeded with the final position;
        // nested calls find lines already there. Nothing here detects a loop of feeders, so call
        // it only for boards that setTotalMoveLine accepted.
        if (lines.empty()) {
            lines.push_back({fixed});
        }
        Cells sources;
        pool_.findSourceColumnRow(fixed.column, fixed.row, sources);
        if (sources.empty()) {
            return;
        }
        // The copy has to be taken before the first feeder is appended, or the branches would
        // contain that feeder too. With feeders (3, 8) and (5, 8), a line ending at (4, 8) goes on
        // to (3, 8), and its copy goes on to (5, 8). If no line ends at the cell, as on a second
        // visit, prefix stays empty and a branch holds just its feeder.
        Cells prefix;
        for (Cells& line : lines) {
            if (line.back() == fixed) {
                prefix = line;
                line.push_back(sources[0]);
            }
        }
        for (std::size_t i = 1; i < sources.size(); ++i) {
            Cells branch = prefix;
            branch.push_back(sources[i]);
            lines.push_back(branch);
        }
        for (const CoordinateInt& source : sources) {
            referenceLines(source, lines);
        }
    }
    // A column of the given height where each pair sends pieces from a cell into the one below.
    void stackedTransmitterPairs(std::int32_t rows, std::int32_t pairs) {
        // A failed assertion leaves only this helper, not the calling test. The rows must number
        // at least twice the pairs, since pair k takes row 2k + 1 for its entrance and row 2k for
        // its exit.
        ASSERT_TRUE(pool_.setBoardSize(1, rows).ok());
        for (std::int32_t k = 0; k < pairs; ++k) {
            transmit(0, 2 * k + 1, 0, 2 * k);
        }
    }
};

TEST_F(MatchDataPoolMoveLinesTest, PlainBoardHasOneStraightLinePerColumn) {
    ASSERT_TRUE(pool_.setTotalMoveLine().ok());
    Cells finals;
    for (std::int32_t c = 0; c < 9; ++c) {
        finals.emplace_back(c, 0);
    }
    // The whole list is compared, so the scan order counts too: final positions come column by
    // column from the left, which makes a line's index equal to its column on this board.
    EXPECT_EQ(pool_.totalFinalPosList, finals);
    ASSERT_EQ(pool_.totalMoveLineList.size(), 9u);
    for (std::int32_t c = 0; c < 9; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(pool_.totalMoveLineList[static_cast<std::size_t>(c)], column(c, 0, 8));
        // "End" is where pieces stop, the front of the list, and "start" is where they enter, its
        // back. A cell in the middle of the line is neither.
        EXPECT_TRUE(pool_.isEndPosInMoveLine(c, 0));
        EXPECT_TRUE(pool_.isStartPosInMoveLine(c, 8));
        EXPECT_FALSE(pool_.isEndPosInMoveLine(c, 4));
        EXPECT_FALSE(pool_.isStartPosInMoveLine(c, 4));
        EXPECT_EQ(indices(c, 5), std::vector<std::int32_t>{c});
    }
}

TEST_F(MatchDataPoolMoveLinesTest, LineShapes) {
    struct Case {
        const char* name;
        void (*setUp)(MatchDataPoolMoveLinesTest&);
        Cells finalsInColumn;           // final positions of the interesting columns, in scan order
        std::vector<Cells> lines;       // their lines
        std::int32_t columnA, columnB;  // the columns looked at
    };
    // Expected lists follow from which cell each tile sends to. With the road at (3, 4) pointing
    // up, (3, 4) sends to (3, 5) while (3, 5) falls to (3, 4); neither can feed the other, so both
    // are final and (3, 4) forms a line of one cell.
    const Case cases[] = {
        {"a tile over a hole ends a line; the cells below make their own",
         [](MatchDataPoolMoveLinesTest& t) { t.element(4, 3, E::Ele_Hole); },
         {{4, 0}, {4, 4}},
         {column(4, 0, 2), column(4, 4, 8)},
         4,
         4},
        {"a road end is final mid-column and never feeds the cell below",
         [](MatchDataPoolMoveLinesTest& t) { t.element(2, 4, E::Ele_RoadFinal); },
         {{2, 0}, {2, 4}},
         {column(2, 0, 3), column(2, 4, 8)},
         2,
         2},
        {"two tiles facing each other are two final positions",
         [](MatchDataPoolMoveLinesTest& t) { t.road(3, 4, 1); },
         {{3, 0}, {3, 4}, {3, 5}},
         {column(3, 0, 3), {{3, 4}}, column(3, 5, 8)},
         3,
         3},
        {"a transmitter entrance at a column's foot continues the exit's line",
         [](MatchDataPoolMoveLinesTest& t) { t.transmit(1, 0, 5, 8); },
         {{5, 0}},
         {join(column(5, 0, 8), column(1, 0, 8))},
         1,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        c.setUp(*this);
        ASSERT_TRUE(pool_.setTotalMoveLine().ok());
        Cells finals;
        for (const CoordinateInt& f : pool_.totalFinalPosList) {
            // The other columns are plain and would only add final positions the case does not
            // list. The transmitter case looks at columns 1 and 5 together to show that (1, 0) is
            // no longer final, because its pieces go on to (5, 8).
            if (f.column == c.columnA || f.column == c.columnB) {
                finals.push_back(f);
            }
        }
        EXPECT_EQ(finals, c.finalsInColumn);
        for (const Cells& line : c.lines) {
            EXPECT_EQ(lineFrom(line.front()), line);
        }
    }
}

TEST_F(MatchDataPoolMoveLinesTest, TwoFeedersShareThePathBelowTheirCell) {
    road(3, 8, 2);  // points right into (4, 8)
    road(5, 8, 4);  // points left into (4, 8)
    ASSERT_TRUE(pool_.setTotalMoveLine().ok());
    // Columns 0..3 give lines 0..3; column 4 gives two lines, 4 and 5.
    ASSERT_EQ(pool_.totalMoveLineList.size(), 10u);
    // Both lines repeat the nine cells of column 4 and differ only in the last one. The left
    // feeder is found before the right one, so its line gets the lower index.
    EXPECT_EQ(pool_.totalMoveLineList[4], join(column(4, 0, 8), {{3, 8}}));
    EXPECT_EQ(pool_.totalMoveLineList[5], join(column(4, 0, 8), {{5, 8}}));
    EXPECT_EQ(pool_.totalMoveLineList[3], column(3, 0, 7));  // (3, 8) points away from its column
    // A shared cell lists both lines, while each feeder belongs to its own line alone. (4, 8) is
    // no start position either, since both lines run on past it.
    EXPECT_EQ(indices(4, 0), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(indices(4, 8), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(indices(3, 8), std::vector<std::int32_t>{4});
    EXPECT_EQ(indices(5, 8), std::vector<std::int32_t>{5});
    EXPECT_TRUE(pool_.isStartPosInMoveLine(3, 8));
    EXPECT_TRUE(pool_.isStartPosInMoveLine(5, 8));
    EXPECT_FALSE(pool_.isStartPosInMoveLine(4, 8));

    Cells sources;
    pool_.findSourceColumnRow(4, 8, sources);
    EXPECT_EQ(sources, (Cells{{3, 8}, {5, 8}}));  // Top, Bottom, Left, Right order
}

TEST_F(MatchDataPoolMoveLinesTest, FeederCyclesEndWithAnError) {
    struct Case {
        const char* name;
        void (*setUp)(MatchDataPoolMoveLinesTest&);
    };
    // In the second case pieces go from (6, 2) to (7, 6), fall to (7, 2), jump to (6, 6) and fall
    // back to (6, 2). No cell of such a loop is a final position; the build meets it while walking
    // upstream from the foot of the column.
    const Case cases[] = {
        // Column 2 falls from the exit at (2, 6) into the entrance at (2, 2), which feeds the exit.
        {"exit leading down into its own entrance",
         [](MatchDataPoolMoveLinesTest& t) { t.transmit(2, 2, 2, 6); }},
        {"two pairs feeding each other",
         [](MatchDataPoolMoveLinesTest& t) {
             t.transmit(6, 2, 7, 6);
             t.transmit(7, 2, 6, 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        c.setUp(*this);
        const Result<> built = pool_.setTotalMoveLine();
        ASSERT_FALSE(built.ok());
        EXPECT_NE(built.error().find("cycle"), std::string::npos) << built.error();
        // A failed build must not leave the lines found before the loop was met, and starting the
        // game or validating the level has to fail on the same board.
        EXPECT_TRUE(pool_.totalMoveLineList.empty());
        EXPECT_FALSE(pool_.initGameStart().ok());
        EXPECT_FALSE(pool_.validateLevel().ok());
    }
}

TEST_F(MatchDataPoolMoveLinesTest, FindMoveLineStopsAtACycleWhenCalledDirectly) {
    transmit(2, 2, 2, 6);
    // This test bypasses setTotalMoveLine, so the transmitter marks are put on the tiles by hand
    // before the walk.
    pool_.setTansmitTagOnTile();
    std::vector<Cells> lines;
    EXPECT_FALSE(pool_.findMoveLine(2, 0, lines).ok());
}

TEST_F(MatchDataPoolMoveLinesTest, TransmitterPairsAreMarkedUnlessAnEndHasNoTile) {
    transmit(1, 3, 6, 7);
    element(4, 4, E::Ele_Hole);
    transmit(4, 4, 0, 8);  // entrance on a hole: skipped
    pool_.setTansmitTagOnTile();
    const MatchTile* in = pool_.getTileAtColumnRow(1, 3);
    const MatchTile* out = pool_.getTileAtColumnRow(6, 7);
    EXPECT_TRUE(in->ExistTransmitIn);
    EXPECT_EQ(in->PartnerTransmitOutPos, CoordinateInt(6, 7));
    EXPECT_TRUE(out->ExistTransmitOut);
    EXPECT_EQ(out->PartnerTransmitInPos, CoordinateInt(1, 3));
    // A pair is skipped as a whole: (0, 8) has a tile, yet it stays unmarked because its entrance
    // has none.
    EXPECT_FALSE(pool_.getTileAtColumnRow(0, 8)->ExistTransmitOut);

    pool_.clearStartEndTagInMatchTile();
    // The tile pointers taken earlier are read again, so the marks must be cleared on the same
    // tile objects.
    EXPECT_FALSE(in->ExistTransmitIn);
    EXPECT_FALSE(out->ExistTransmitOut);
}

TEST_F(MatchDataPoolMoveLinesTest, TargetOfAPieceOnACell) {
    element(3, 2, E::Ele_Hole);
    transmit(3, 3, 7, 8);  // an entrance above the hole
    ASSERT_TRUE(pool_.setTotalMoveLine().ok());
    struct Case {
        CoordinateInt cell;
        bool found;
        CoordinateInt target;
    };
    const Case cases[] = {
        {{0, 5}, true, {0, 4}}, {{0, 0}, false, {}},  // an end position
        {{3, 3}, true, {7, 8}},                       // entrance above a hole: the exit
        {{3, 2}, false, {}},                          // the hole itself
        {{9, 0}, false, {}},    {{-1, 4}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.column << ", " << c.cell.row);
        // -7 is no cell of the board, so it shows whether a failed query wrote to its output
        // arguments.
        std::int32_t column = -7;
        std::int32_t row = -7;
        EXPECT_EQ(pool_.findTargetColumnRow(c.cell.column, c.cell.row, column, row), c.found);
        if (c.found) {
            EXPECT_EQ(CoordinateInt(column, row), c.target);
        } else {
            EXPECT_EQ(CoordinateInt(column, row), CoordinateInt(-7, -7));  // untouched
        }
    }
}

TEST_F(MatchDataPoolMoveLinesTest, UpstreamPartOfTheLinesThroughACell) {
    road(3, 8, 2);
    ASSERT_TRUE(pool_.setTotalMoveLine().ok());
    std::vector<Cells> upstream;
    pool_.findSourceMoveLine(4, 6, upstream);
    ASSERT_EQ(upstream.size(), 1u);
    // The result begins with the asked cell and leaves out everything downstream of it, here rows
    // 0 to 5 of column 4.
    EXPECT_EQ(upstream[0], (Cells{{4, 6}, {4, 7}, {4, 8}, {3, 8}}));

    // The lines are not rebuilt after this change, so the zone is applied when the query runs. The
    // end row itself is included: (4, 7) stays, while (4, 8) and its feeder (3, 8), both in row 8,
    // go.
    globals().MZ_EndRow = 7;  // cells above the zone are cut off
    upstream.clear();
    pool_.findSourceMoveLine(4, 6, upstream);
    ASSERT_EQ(upstream.size(), 1u);
    EXPECT_EQ(upstream[0], (Cells{{4, 6}, {4, 7}}));

    upstream.clear();
    pool_.findSourceMoveLine(20, 20, upstream);
    EXPECT_TRUE(upstream.empty());
}

// The feeders of a cell are remembered between asks; each change they read shows at the next ask.
TEST_F(MatchDataPoolMoveLinesTest, FeedersOfACellFollowLaterRoadsHolesAndRoadEnds) {
    // Captured by reference, since one step places this item and the next deletes it. The steps
    // build on each other and must stay in order.
    ItemBase* roadEnd = nullptr;
    const struct {
        const char* change;
        std::function<void()> make;
        Cells sources;
    } steps[] = {
        {"plain board", [] {}, {{4, 5}}},
        {"a road into the cell", [&] { road(3, 4, 2); }, {{4, 5}, {3, 4}}},
        {"a hole above", [&] { element(4, 5, E::Ele_Hole); }, {{3, 4}}},
        {"a road end on the feeder", [&] { roadEnd = element(3, 4, E::Ele_RoadFinal); }, {}},
        {"the road end gone", [&] { pool_.deleteItem(roadEnd); }, {{3, 4}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        // The second ask can be answered from memory and has to agree with the first.
        for (int ask = 0; ask < 2; ++ask) {
            Cells sources;
            pool_.findSourceColumnRow(4, 4, sources);
            EXPECT_EQ(sources, step.sources);
        }
    }
}

TEST_F(MatchDataPoolMoveLinesTest, MoveDirectionOfACell) {
    road(2, 2, 2);
    // Directions are steps in column and row. Rows count upwards, so falling is (0, -1); (0, 0)
    // stands for no movement, on a hole as well as off the board.
    EXPECT_EQ(pool_.getMoveDirection(2, 2), CoordinateInt(1, 0));
    EXPECT_EQ(pool_.getMoveDirection(2, 3), CoordinateInt(0, -1));
    element(2, 4, E::Ele_Hole);
    EXPECT_EQ(pool_.getMoveDirection(2, 4), CoordinateInt(0, 0));
    EXPECT_EQ(pool_.getMoveDirection(9, 9), CoordinateInt(0, 0));
}

TEST_F(MatchDataPoolMoveLinesTest, LinesMatchThePlainRecursionOnRandomBoards) {
    // The fixed seed lets a failing round be repeated with the same build.
    std::mt19937 random(20261227);
    int built = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(pool_.setBoardSize(6, 6).ok());
        const auto cell = [&] { return static_cast<std::int32_t>(random() % 6); };
        for (int k = static_cast<int>(random() % 10); k > 0; --k) {
            road(cell(), cell(), static_cast<std::int32_t>(1 + random() % 4));
        }
        for (int k = static_cast<int>(random() % 3); k > 0; --k) {
            element(cell(), cell(), random() % 2 == 0 ? E::Ele_Hole : E::Ele_RoadFinal);
        }
        for (int k = static_cast<int>(random() % 5); k > 0; --k) {
            const CoordinateInt in(cell(), cell());
            const CoordinateInt out(cell(), cell());
            // Holes are placed before the transmitters so that this check sees them; a pair with
            // equal ends or an end without a tile is dropped.
            if (!(in == out) && pool_.isExistTileAtColumnRow(in.column, in.row) &&
                pool_.isExistTileAtColumnRow(out.column, out.row)) {
                transmit(in.column, in.row, out.column, out.row);
            }
        }
        if (!pool_.setTotalMoveLine().ok()) {
            continue;  // a feeder cycle: the recursion would not end
        }
        ++built;
        // The lists are joined in the order of the final positions because a line's place in the
        // whole list is the index its tiles store, which is checked below.
        std::vector<Cells> expected;
        for (const CoordinateInt& finalPos : pool_.totalFinalPosList) {
            std::vector<Cells> lines;
            referenceLines(finalPos, lines);
            expected.insert(expected.end(), lines.begin(), lines.end());
        }
        ASSERT_EQ(pool_.totalMoveLineList, expected);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto index = static_cast<std::int32_t>(i);
            for (const CoordinateInt& at : expected[i]) {
                const std::vector<std::int32_t> list = indices(at.column, at.row);
                EXPECT_EQ(std::count(list.begin(), list.end(), index), 1);
            }
            EXPECT_TRUE(pool_.isEndPosInMoveLine(expected[i].front().column, expected[i].front().row));
            EXPECT_TRUE(pool_.isStartPosInMoveLine(expected[i].back().column, expected[i].back().row));
        }
    }
    EXPECT_GT(built, 150);  // most boards have no cycle, so the comparison ran on them
}

TEST_F(MatchDataPoolMoveLinesTest, LinesThatDoubleAtEveryTransmitterPairAreBoundedByALimit) {
    // Each pair feeds its exit twice (through the pair and from the cell above), so the lines
    // double with every pair: eight pairs give 256 lines, sixteen would give 65,536.
    stackedTransmitterPairs(32, 8);
    ASSERT_TRUE(pool_.setTotalMoveLine().ok());
    std::vector<Cells> expected;
    referenceLines({0, 0}, expected);
    EXPECT_EQ(pool_.totalMoveLineList, expected);
    EXPECT_GE(pool_.totalMoveLineList.size(), 256u);

    stackedTransmitterPairs(32, 16);
    const Result<> refused = pool_.setTotalMoveLine();
    ASSERT_FALSE(refused.ok());
    // The message separates this refusal from the one for a loop: the board has no cycle, only too
    // many lines.
    EXPECT_NE(refused.error().find("branch beyond"), std::string::npos) << refused.error();
    EXPECT_TRUE(pool_.totalMoveLineList.empty());
    EXPECT_FALSE(pool_.validateLevel().ok());

    std::vector<Cells> lines;
    EXPECT_FALSE(pool_.findMoveLine(0, 0, lines).ok());  // the same limit when called directly
}

}  // namespace match_data_pool_move_lines_test
}  // namespace m3
