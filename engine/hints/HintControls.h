#pragma once

#include "engine/core/BaseControl.h"

#include <cstdint>
#include <memory>

namespace m3 {

class MatchChain;
class MatchControl;
class MatchDataPool;
class MissionControl;

// The hint and auto-play objects: owned by the director for the whole level, outside its list of
// per-turn controls. Their searches are not in yet: until they are, they find nothing (no hint,
// no tips needed, no cells, an all-zero recommendation).

// SwapTipsControl: chooses the swap to hint and keeps repeating it until the board moves.
class SwapTipsControl : public BaseControl {
public:
    SwapTipsControl(MatchDataPool& level, MatchControl& matchControl);

    void clearDataIntoMatch();    // forgets the recorded hint and its chains
    void handleMatchChainTips();  // records a hint when none is, and posts Msg_SwapTipsInfo
    // The chain the piece in the cell would complete where it stands, or nothing.
    std::unique_ptr<MatchChain> getMatchChainAtColumnRow(std::int32_t column, std::int32_t row);

protected:
    MatchDataPool& level;
    MatchControl& matchControl;
};

// MoveLineTipsControl: shows the board's move lines on levels whose tiles move pieces other than
// straight down. The director calls update at the start of every frame.
class MoveLineTipsControl : public BaseControl {
public:
    explicit MoveLineTipsControl(MatchDataPool& level);

    void update(float dTime) override;
    bool startMoveLineTips();    // starts the tips when the level needs them and they are not running
    bool getNeedMoveLineTips();  // a tile moves pieces other than the default way; computed once

protected:
    MatchDataPool& level;
};

// PropHintControl: how many single-cell booster uses would finish the open missions.
class PropHintControl : public BaseControl {
public:
    explicit PropHintControl(MatchDataPool& level);

    std::int32_t findPosToCompleteMission();  // 1 to 4 uses, or 0 when not that way

protected:
    MatchDataPool& level;
};

// OperateInfoStr: the auto-play chooser's recommendation: a swap from start to end, or a double
// tap on start (end (0, 0)).
struct OperateInfoStr {
    bool douleClickMatch = false;
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    std::int32_t endColumn = 0;
    std::int32_t endRow = 0;
};

// AutoPlayAiControl: recommends the best operation for automatic play; created on first use.
class AutoPlayAiControl : public BaseControl {
public:
    AutoPlayAiControl(MatchDataPool& level, MissionControl& missionControl);

    OperateInfoStr getCommendOperate();

protected:
    MatchDataPool& level;
    MissionControl& missionControl;
};

}  // namespace m3
