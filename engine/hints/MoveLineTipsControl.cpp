/*
 * Plays a tip animation along the board's move lines by posting one message per tipped cell.
 * startMoveLineTips arms a pass, update turns frame time into steps, and showOneStep uses the step
 * number to pick one cell from each line. The need for tips, the cell table and the longest line
 * are cached across passes, so initData has to run before a board with other tiles or lines is
 * used.
 */
#include "engine/hints/MoveLineTipsControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"

#include <algorithm>

namespace m3 {

MoveLineTipsControl::MoveLineTipsControl(MatchDataPool& level) : level(level) {}

void MoveLineTipsControl::initData() {
    maxTileCountInMoveLine = 0;
    moveLineTipsStatus = MoveLineTipsStatus::MoveLineTipsStatus_Wait;
    moveLineTipsTimes = 0;
    moveLineTipsGapTimeSum = 0.0f;
    needTips = false;
    hadSetTipsEnable = false;
    recordTipsHandleWithTile.clear();
    recordTileEncodePos.clear();
}

bool MoveLineTipsControl::getNeedMoveLineTips() {
    if (hadSetTipsEnable) {
        return needTips;
    }
    // Set before the scan so that a negative answer is kept as well; later calls return needTips
    // without touching the tiles.
    hadSetTipsEnable = true;
    needTips = false;
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = 0; c < g.TotalNumColumns && !needTips; ++c) {
        for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
            const MatchTile* tile = level.getTileAtColumnRow(c, r);
            if (tile != nullptr && tile->TileDirection != MatchDefine::CoorDirection_Bottom) {
                needTips = true;
                break;
            }
        }
    }
    return needTips;
}

bool MoveLineTipsControl::startMoveLineTips() {
    if (!getNeedMoveLineTips() || moveLineTipsStatus != MoveLineTipsStatus::MoveLineTipsStatus_Wait) {
        return false;
    }
    moveLineTipsStatus = MoveLineTipsStatus::MoveLineTipsStatus_Running;
    moveLineTipsTimes = 0;
    moveLineTipsGapTimeSum = level.config().Cof_MoveLineTipsGapTime;  // the first step on the next tick

    const BoardGlobals& g = level.boardGlobals();
    // The table is built once per level, but the flags are cleared for each pass; otherwise a
    // second pass would skip the cells tipped by the first.
    if (recordTileEncodePos.empty()) {
        for (std::int32_t c = 0; c < g.TotalNumColumns; ++c) {
            for (std::int32_t r = 0; r < g.TotalNumRows; ++r) {
                recordTileEncodePos.push_back(level.getEncodeColumnRow(c, r));
            }
        }
        recordTipsHandleWithTile.assign(recordTileEncodePos.size(), false);
    } else {
        std::fill(recordTipsHandleWithTile.begin(), recordTipsHandleWithTile.end(), false);
    }
    if (maxTileCountInMoveLine == 0) {
        for (const std::vector<CoordinateInt>& line : level.totalMoveLineList) {
            maxTileCountInMoveLine = std::max(maxTileCountInMoveLine, static_cast<std::int32_t>(line.size()));
        }
    }
    return true;
}

void MoveLineTipsControl::update(float dTime) {
    if (moveLineTipsStatus != MoveLineTipsStatus::MoveLineTipsStatus_Running) {
        return;
    }
    const float gap = level.config().Cof_MoveLineTipsGapTime;
    moveLineTipsGapTimeSum += dTime;
    if (moveLineTipsGapTimeSum < gap) {
        return;
    }
    // Subtracting the gap keeps the surplus: with a gap of 0.5 and a sum of 0.6, 0.1 counts
    // towards the next step. One call shows at most one step, so a long frame is caught up over
    // later ones.
    moveLineTipsGapTimeSum -= gap;
    showOneStep();
    // Counted after showOneStep, which reads it as a zero-based offset. A longest line of 3 cells
    // shows offsets 0, 1 and 2, then the count reaches 3 and the pass ends.
    ++moveLineTipsTimes;
    // At or past the longest line (a board without lines ends after its first step).
    if (moveLineTipsTimes >= maxTileCountInMoveLine) {
        moveLineTipsStatus = MoveLineTipsStatus::MoveLineTipsStatus_Wait;
    }
}

void MoveLineTipsControl::showOneStep() {
    const std::vector<std::vector<CoordinateInt>>& lines = level.totalMoveLineList;
    const auto k = static_cast<std::size_t>(moveLineTipsTimes);
    MsgMoveLineTipsInfo& msg = level.context().objectCache().MsgMoveLineTipsInfo_;
    for (const std::vector<CoordinateInt>& line : lines) {
        const std::size_t n = line.size();
        if (n <= k) {
            continue;
        }
        // Lines are walked from their back: with 4 cells, step 0 reads index 3 and step 3 reads
        // index 0. The length test above keeps this unsigned subtraction from wrapping.
        const CoordinateInt cell = line[n - 1 - k];
        MatchTile* tile = level.getTileAtColumnRow(cell.column, cell.row);
        if (tile == nullptr) {
            continue;
        }
        const auto encoded = static_cast<std::size_t>(level.getEncodeColumnRow(cell.column, cell.row));
        if (encoded >= recordTipsHandleWithTile.size() || recordTipsHandleWithTile[encoded]) {
            continue;
        }
        if (n == 1 && tile->IsEndPosInLine) {
            continue;
        }
        const std::vector<std::int32_t>& owners = tile->getBelongLineIndexList();
        // For a cell on lines of 3 and 5 cells, the shorter line leaves it unflagged and the
        // longer one tips it at its own step. With equal lengths the first to reach it wins
        // through the flag.
        if (owners.size() >= 2) {
            std::size_t longest = 0;
            for (const std::int32_t index : owners) {
                if (index >= 0 && static_cast<std::size_t>(index) < lines.size()) {
                    longest = std::max(longest, lines[static_cast<std::size_t>(index)].size());
                }
            }
            if (n < longest) {
                continue;  // the longest line through the cell tips it
            }
        }
        Pieces* pieces = level.getPiecesWithPos(cell.column, cell.row);
        const MatchItem* stack = level.getItemsAtColumnRow(cell.column, cell.row);
        // Only the piece is dropped from the message here; the tile is still tipped.
        if (pieces != nullptr &&
            (!pieces->isMatchStateNone() || (stack != nullptr && stack->isHaveTopOrderItem()))) {
            pieces = nullptr;
        }
        recordTipsHandleWithTile[encoded] = true;
        msg.matchTile = tile;
        msg.pieces = pieces;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        // The record is reused for the next cell, so its pointers are cleared once postMsg returns
        // and do not linger between steps.
        msg.matchTile = nullptr;
        msg.pieces = nullptr;
    }
}

}  // namespace m3
