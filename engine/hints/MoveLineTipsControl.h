#pragma once

#include "engine/core/BaseControl.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchDataPool;

enum class MoveLineTipsStatus : std::int32_t {
    MoveLineTipsStatus_Wait = 0,
    MoveLineTipsStatus_Running = 1,
};

// MoveLineTipsControl: shows how pieces flow on boards whose tiles move pieces other than
// straight down. A pass walks every move line from the cell where pieces enter to the cell where
// they stop, one cell per Cof_MoveLineTipsGapTime seconds, all lines in step, posting one
// Msg_MoveLineTipsInfo (the engine's pooled record) per tipped cell; a cell shared by several
// lines is tipped once, with the longest of them. Owned by the director for the whole level,
// outside its list of per-turn controls; the director calls update on every frame of a running
// level and initData when a level is loaded. Idle boards pay one test per frame.
class MoveLineTipsControl : public BaseControl {
public:
    explicit MoveLineTipsControl(MatchDataPool& level);

    void initData() override;           // a new level: the need and the line lengths are found anew
    void update(float dTime) override;  // advances a running pass by dTime seconds
    // Starts a pass when the board needs tips and none is running; true when started.
    bool startMoveLineTips();
    // A tile of the board (holes excluded) moves pieces other than straight down; found on the
    // first call of the level (after its tiles are loaded) and kept.
    bool getNeedMoveLineTips();

    MoveLineTipsStatus getMoveLineTipsStatus() const { return moveLineTipsStatus; }
    std::int32_t getMaxTileCountInMoveLine() const { return maxTileCountInMoveLine; }

private:
    void showOneStep();  // the cells moveLineTipsTimes steps from each line's start

    MatchDataPool& level;
    std::int32_t maxTileCountInMoveLine = 0;  // cells of the longest move line
    MoveLineTipsStatus moveLineTipsStatus = MoveLineTipsStatus::MoveLineTipsStatus_Wait;
    std::int32_t moveLineTipsTimes = 0;   // steps shown in the current pass
    float moveLineTipsGapTimeSum = 0.0f;  // seconds gathered towards the next step
    bool needTips = false;
    bool hadSetTipsEnable = false;                  // needTips has been found
    std::vector<bool> recordTipsHandleWithTile;     // by encoded cell: tipped in the current pass
    std::vector<std::int32_t> recordTileEncodePos;  // every cell of the board, encoded
};

}  // namespace m3
