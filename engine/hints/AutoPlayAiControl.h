#pragma once

#include "engine/core/BaseControl.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace m3 {

class MatchChain;
class MatchControl;
class MatchDataPool;
class MatchSwap;
class MissionControl;
class SwapTipsControl;
enum class MissionTypeEnum : std::int32_t;

// OperateInfoStr: the auto-play chooser's recommendation: a swap from start to end, or a double
// tap on start (end (0, 0)).
struct OperateInfoStr {
    bool douleClickMatch = false;
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    std::int32_t endColumn = 0;
    std::int32_t endRow = 0;
};

// AutoPlayAiControl: recommends the best operation for automatic play. Every possible swap of
// the waiting board gets a score from fixed weights (combining special pieces, double taps,
// created special pieces, progress of the colour, ice and bear missions), looking one move ahead
// through the hint's chain finder; the first of the best scores wins (list order breaks ties).
// No random draws; the board is unchanged afterwards. The director creates it on first use and
// keeps it for the level, outside its list of per-turn controls.
class AutoPlayAiControl : public BaseControl {
public:
    static constexpr std::int32_t Score_CompleteMission = 5;  // per unit of mission progress
    static constexpr std::int32_t Score_ColorWithColor = 1000;
    static constexpr std::int32_t Score_ColorWithOtherEffect = 900;
    static constexpr std::int32_t Score_FishWithOtherEffect = 20;
    static constexpr std::int32_t Score_BombWithLine_Score = 10;
    static constexpr std::int32_t Score_CombineCreateColor = 100;
    static constexpr std::int32_t Score_CombineCreateBomb = 1;
    static constexpr std::int32_t Score_CombineCreateOther = 1;  // fish or line piece
    static constexpr std::int32_t Score_DoubleClickFish = 3;
    static constexpr std::int32_t Score_DoubleClickBomb = 2;
    static constexpr std::int32_t Score_DoubleClickLine = 2;

    // The board, its mission control, the match control's possible swaps and the hint's chain
    // finder; all outlive the chooser.
    AutoPlayAiControl(MatchDataPool& level, MissionControl& missionControl, MatchControl& matchControl,
                      SwapTipsControl& swapTipsControl);

    // The best swap as cells: none when there is no possible swap.
    std::optional<OperateInfoStr> getCommendOperate();
    // The best-scored possible swap (an entry of the match control's list, valid until the list
    // is rebuilt), or null when the list is empty.
    const MatchSwap* getMostValueMatchSwap();
    std::int32_t estimateWithFixedOperate(MatchSwap& swap);

private:
    struct OperateEstimate {
        const MatchSwap* matchSwap = nullptr;
        std::int32_t score = 0;
    };
    // target - progress of the mission kind, never below 0; 0 when the level has no such mission.
    std::int32_t openMissionCount(MissionTypeEnum mission) const;
    std::int32_t estimateChain(MatchChain& chain, bool iceOpen, bool bearOpen) const;

    MatchDataPool& level;
    MissionControl& missonControl;
    MatchControl& matchControl;
    SwapTipsControl& swapTipsControl;
    std::vector<OperateEstimate> operateEstimateList;  // the scored swaps of the current choice
    std::vector<MatchChain*> matchChainList_;          // the chains of the swap being scored
};

}  // namespace m3
