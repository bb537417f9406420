/*
 * Runs a MoveLineTipsControl over hand-laid move lines and checks which cells it announces, at
 * what time and with which piece. The fixture listens on the context's message bus, so a tip
 * posted while tick updates the control ends up in tips, stamped with the fixture's own clock. A
 * test sets the gap time and lays its lines before it asks for or starts a pass, because the
 * control keeps its first answer on whether tips are needed until initData.
 */
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/hints/MoveLineTipsControl.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace m3 {
namespace move_line_tips_test {

using Cells = std::vector<CoordinateInt>;
using Status = MoveLineTipsStatus;

// Move lines are laid by hand, as the board model keeps them: each from its end cell to its
// start cell, the end cell's tile marked, every tile knowing its lines.
class MoveLineTipsTest : public MatchDataPoolFixture, public MsgDispatchDelegate {
public:
    MoveLineTipsTest() { context_.msgDispatch().registMsgReceive(*this); }
    // The bus belongs to the base fixture and outlives this object, so it must drop its reference
    // before the receiver is gone.
    ~MoveLineTipsTest() override { context_.msgDispatch().removeMsgReceive(*this); }

    struct Tip {
        // The clock after the posting frame was added, so a tip from the first 0.125 frame reads
        // 0.125, not 0.
        float time;
        CoordinateInt cell;
        const Pieces* pieces;
    };
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        // The cast below is unchecked, so other kinds have to be turned away first.
        if (msgType != MsgDispatchType::Msg_MoveLineTipsInfo) return;
        const auto& msg = static_cast<const MsgMoveLineTipsInfo&>(msgData);
        ASSERT_NE(msg.matchTile, nullptr);
        tips.push_back({clock, {msg.matchTile->Column, msg.matchTile->Row}, msg.pieces});
    }

    void addLine(const Cells& cells) {
        // Taken before the push, so the size is the index the new line will get: 0 for the first
        // line.
        const auto index = static_cast<std::int32_t>(pool_.totalMoveLineList.size());
        pool_.totalMoveLineList.push_back(cells);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            MatchTile* tile = pool_.getTileAtColumnRow(cells[i].column, cells[i].row);
            ASSERT_NE(tile, nullptr);
            tile->setBelongLineIndex(index);
            if (i == 0) tile->IsEndPosInLine = true;
        }
        // Each cell sends its pieces to the one before it in the list.
        for (std::size_t i = 1; i < cells.size(); ++i) {
            // Cell (1, 0) listed after (0, 0) gets {-1, 0}, a step left. The end cell has none
            // before it and keeps its direction. The assertion above returns on a missing tile, so
            // the pointers here are not null.
            pool_.getTileAtColumnRow(cells[i].column, cells[i].row)->TileDirection = {
                cells[i - 1].column - cells[i].column, cells[i - 1].row - cells[i].row};
        }
    }
    static Cells row(std::int32_t r, std::int32_t fromColumn, std::int32_t toColumn) {
        Cells cells;
        // The exit test sits in the body because toColumn is included and the step can go either
        // way. Columns 0 to 5 give six cells, and equal columns give one.
        for (std::int32_t c = fromColumn;; c += fromColumn <= toColumn ? 1 : -1) {
            cells.emplace_back(c, r);
            if (c == toColumn) break;
        }
        return cells;
    }
    void tick(float dTime) {
        clock += dTime;
        tipsControl_.update(dTime);
    }

    float clock = 0.0f;
    std::vector<Tip> tips;
    MoveLineTipsControl tipsControl_{pool_};
};

TEST_F(MoveLineTipsTest, OnlyABoardWithTilesOtherThanDownNeedsTips) {
    EXPECT_FALSE(tipsControl_.getNeedMoveLineTips());
    EXPECT_FALSE(tipsControl_.startMoveLineTips());
    EXPECT_EQ(tipsControl_.getMoveLineTipsStatus(), Status::MoveLineTipsStatus_Wait);

    // The answer is kept for the level; a new level finds it anew.
    pool_.getTileAtColumnRow(4, 4)->TileDirection = {1, 0};
    EXPECT_FALSE(tipsControl_.getNeedMoveLineTips());
    tipsControl_.initData();
    EXPECT_TRUE(tipsControl_.getNeedMoveLineTips());
}

TEST_F(MoveLineTipsTest, PassStepsOneCellPerGapFromStartToEndThenWaits) {
    config().Cof_MoveLineTipsGapTime = 0.5f;
    const Cells line = row(0, 0, 5);  // pieces flow left, from (5, 0) to (0, 0)
    addLine(line);
    piece(3, 0);
    ASSERT_TRUE(tipsControl_.getNeedMoveLineTips());
    ASSERT_TRUE(tipsControl_.startMoveLineTips());
    EXPECT_EQ(tipsControl_.getMaxTileCountInMoveLine(), 6);

    // Both 0.125 and 0.5 are exact in binary, so the clock lands on each gap without drift, four
    // frames apart.
    constexpr float kFrame = 0.125f;
    tick(kFrame);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_FALSE(tipsControl_.startMoveLineTips());  // refused while running
    while (clock < 4.0f) tick(kFrame);

    ASSERT_EQ(tips.size(), 6u);
    // The first cell is tipped in the first frame and step k at k * 0.5, counted from the start of
    // the pass and not from the first tip.
    const float times[] = {0.125f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(tips[k].time, times[k]);
        EXPECT_EQ(tips[k].cell, line[5 - k]);  // the start cell first
        // The piece lies at (3, 0), which is line[3], so it is reached at 5 - k = 3, the third
        // tip.
        EXPECT_EQ(tips[k].pieces, k == 2 ? pool_.getPiecesWithPos(3, 0) : nullptr);
    }
    EXPECT_EQ(tipsControl_.getMoveLineTipsStatus(), Status::MoveLineTipsStatus_Wait);

    // A second pass tips every cell again.
    tips.clear();
    ASSERT_TRUE(tipsControl_.startMoveLineTips());
    while (clock < 8.0f) tick(kFrame);
    EXPECT_EQ(tips.size(), 6u);
}

TEST_F(MoveLineTipsTest, SharedCellIsTippedOnceWithTheLongestLine) {
    config().Cof_MoveLineTipsGapTime = 0.1f;
    Cells column;
    for (std::int32_t r = 0; r <= 6; ++r) column.emplace_back(0, r);  // 7 cells down to (0, 0)
    addLine(column);
    addLine(row(0, 0, 3));  // 4 cells left to (0, 0)
    ASSERT_TRUE(tipsControl_.startMoveLineTips());
    for (int frame = 0; frame < 20; ++frame) tick(0.1f);

    std::vector<CoordinateInt> cells;
    std::size_t sharedAt = 0;
    for (std::size_t i = 0; i < tips.size(); ++i) {
        cells.push_back(tips[i].cell);
        if (tips[i].cell == CoordinateInt(0, 0)) sharedAt = i;
    }
    // Seven and four cells with (0, 0) in common. The short line would get there at its fourth
    // step, but the cell waits for the seventh step of the long one.
    EXPECT_EQ(tips.size(), 7u + 3u);  // every cell once
    EXPECT_EQ(std::count(cells.begin(), cells.end(), CoordinateInt(0, 0)), 1);
    EXPECT_EQ(sharedAt, tips.size() - 1);  // the seventh step of the long line, last of all
}

TEST_F(MoveLineTipsTest, TipNamesOnlyAPieceAtRestAndUncovered) {
    config().Cof_MoveLineTipsGapTime = 0.1f;
    // Pieces flow from (2, 2) to (0, 2), so the tips come in the order matching, covered, free.
    addLine(row(2, 0, 2));
    Pieces* matching = piece(2, 2);
    matching->MatchState = MatchState::MatchState_Matching;
    piece(1, 2);
    element(1, 2, MyElement::Ele_Vine);
    Pieces* free = piece(0, 2);
    ASSERT_TRUE(tipsControl_.startMoveLineTips());
    for (int frame = 0; frame < 5; ++frame) tick(0.1f);
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0].pieces, nullptr);  // matching
    EXPECT_EQ(tips[1].pieces, nullptr);  // under a top-layer item
    EXPECT_EQ(tips[2].pieces, free);
}

TEST_F(MoveLineTipsTest, SingleCellLinesAndBoardsWithoutLinesPostNothing) {
    config().Cof_MoveLineTipsGapTime = 0.1f;
    // One tile that does not point down is enough for the control to accept a start, even with no
    // line laid.
    pool_.getTileAtColumnRow(8, 8)->TileDirection = {-1, 0};
    // No line at all: the pass ends after one step.
    ASSERT_TRUE(tipsControl_.startMoveLineTips());
    tick(0.1f);
    EXPECT_EQ(tipsControl_.getMoveLineTipsStatus(), Status::MoveLineTipsStatus_Wait);

    tipsControl_.initData();
    // A one-cell line sets no direction itself; the tile at (8, 8) still makes the board need
    // tips.
    addLine({{5, 5}});
    ASSERT_TRUE(tipsControl_.startMoveLineTips());
    for (int frame = 0; frame < 5; ++frame) tick(0.1f);
    // The list is not cleared between the two passes, so this covers both.
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(tipsControl_.getMoveLineTipsStatus(), Status::MoveLineTipsStatus_Wait);
}

}  // namespace move_line_tips_test
}  // namespace m3
