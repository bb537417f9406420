// The balloon blast: after its wait it locks its in-zone neighbours and announces itself, then
// hits them, then releases them and its own cell.
#include "engine/match/BalloonMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchDetector.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace balloon_blast_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using Kind = MsgDispatchType;
using Cell = CoordinateInt;

class BalloonBlastTest : public EffectBlastFixture {
protected:
    BalloonBlastTest() {
        config().Cof_BalloonStartToBombTime = 2 * kFrame;
        config().Cof_BalloonBombToEndTime = 4 * kFrame;
    }
    std::vector<Cell> cellsOf(Kind kind, std::int32_t onFrame) const {
        std::vector<Cell> cells;
        for (const Posted& p : postedOf(kind)) {
            if (p.frame == onFrame) {
                cells.push_back(p.cell);
            }
        }
        return cells;
    }
};

// A balloon hit by a line starts at once; the neighbours go top, bottom, left, right, then the
// diagonals, and only those in the zone with a tile take part.
TEST_F(BalloonBlastTest, LocksHitsAndReleasesItsInZoneNeighboursAndNeverItsOwnCell) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        Cell balloon;
        std::vector<Cell> neighbours;
    };
    const Case cases[] = {
        {"centre",
         {"ABA", "BAB", "ABA"},
         {1, 1},
         {{1, 2}, {1, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}},
        {"corner", {"ABA", "BAB", "ABA"}, {0, 0}, {{0, 1}, {1, 0}, {1, 1}}},
        {"next to holes", {"A#A", "BA#", "ABA"}, {1, 1}, {{1, 0}, {0, 1}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        control_._effectMatchDelayList.clear();
        posted.clear();
        const std::int32_t f0 = frame();
        Pieces* balloon = piece(c.balloon.column, c.balloon.row, PT::PiecesType_Balloon);
        ASSERT_NE(balloon, nullptr);
        control_.tryMakePiecesMatch(balloon, MatchInfoDef(MT::MatchType_Horizontal));
        ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);
        EXPECT_EQ(fillLocks(c.balloon.column, c.balloon.row), 1);  // the creator's lock

        // Frame 1: the first wait (0) is over: lock and announce.
        effectFrame();
        ASSERT_EQ(postedOf(Kind::Msg_BalloonBombMatch).size(), 1u);
        const auto isNeighbour = [&](std::int32_t col, std::int32_t row) {
            for (const Cell& n : c.neighbours) {
                if (n.equal(col, row)) {
                    return true;
                }
            }
            return false;
        };
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t row = 0; row < 3; ++row) {
                const bool own = c.balloon.equal(col, row);
                EXPECT_EQ(fillLocks(col, row), own || isNeighbour(col, row) ? 1 : 0) << col << "," << row;
            }
        }
        EXPECT_TRUE(cellsOf(Kind::Msg_MatchPosHighLight, f0 + 1).empty());

        // Frame 3: after Cof_BalloonStartToBombTime, every neighbour is lit and hit, in order.
        effectFrame();
        effectFrame();
        EXPECT_EQ(cellsOf(Kind::Msg_MatchPosHighLight, f0 + 3), c.neighbours);
        EXPECT_EQ(cellsOf(Kind::Msg_PiecesMatch, f0 + 3), c.neighbours);

        // Frame 7: after Cof_BalloonBombToEndTime, everything is released and the record ends.
        EXPECT_EQ(effectFramesToEnd(), f0 + 7);
        for (std::int32_t col = 0; col < 3; ++col) {
            for (std::int32_t row = 0; row < 3; ++row) {
                EXPECT_EQ(fillLocks(col, row), 0) << col << "," << row;
            }
        }
        EXPECT_EQ(postedOf(Kind::Msg_BalloonBombMatch).size(), 1u);
    }
}

// A balloon of a chain waits Cof_BalloonCombineToStartTime before it locks anything; a balloon
// piece with an effect is let drop again at the hits unless it has gone into a match meanwhile.
TEST_F(BalloonBlastTest, ChainBalloonWaitsItsStartTimeAndFreesItsPieceAtTheHits) {
    struct Case {
        const char* name;
        bool pieceMatching;
        bool lockedAfter;
    };
    const Case cases[] = {
        {"piece at rest", false, false},
        {"piece matching", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABA", "BAB", "ABA"});
        control_._effectMatchDelayList.clear();
        posted.clear();
        const std::int32_t f0 = frame();
        Pieces* balloon = piece(1, 1, PT::PiecesType_Balloon, PE::PiecesEffect_Horizontal);
        ASSERT_NE(balloon, nullptr);
        control_.getMatchDetector().createBalloonBombMatch(*balloon, 2 * kFrame);
        ASSERT_TRUE(balloon->isMoveLocked());
        if (c.pieceMatching) {
            balloon->MatchState = MatchState::MatchState_Matching;
        }

        effectFrame();
        EXPECT_TRUE(postedOf(Kind::Msg_BalloonBombMatch).empty());
        EXPECT_EQ(fillLocks(1, 2), 0);
        effectFrame();
        EXPECT_EQ(postedOf(Kind::Msg_BalloonBombMatch).size(), 1u);
        EXPECT_EQ(fillLocks(1, 2), 1);
        EXPECT_TRUE(balloon->isMoveLocked());
        effectFrame();
        effectFrame();  // frame 4: the hits
        EXPECT_EQ(cellsOf(Kind::Msg_MatchPosHighLight, f0 + 4).size(), 8u);
        EXPECT_EQ(balloon->isMoveLocked(), c.lockedAfter);
        EXPECT_EQ(effectFramesToEnd(), f0 + 8);
        EXPECT_EQ(fillLocks(1, 1), 0);
    }
}

}  // namespace balloon_blast_test
}  // namespace m3
