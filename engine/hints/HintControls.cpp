/*
 * Stores the references passed to the constructors and answers each query with a fixed neutral
 * value: no chain, no tips needed, zero uses, a default recommendation.
 */
#include "engine/hints/HintControls.h"

#include "engine/board/MatchChain.h"

namespace m3 {

// The neutral answers below stand until the hint searches are built.

SwapTipsControl::SwapTipsControl(MatchDataPool& level, MatchControl& matchControl)
    : level(level), matchControl(matchControl) {}

void SwapTipsControl::clearDataIntoMatch() {}

void SwapTipsControl::handleMatchChainTips() {}

std::unique_ptr<MatchChain> SwapTipsControl::getMatchChainAtColumnRow(std::int32_t /*column*/,
                                                                      std::int32_t /*row*/) {
    return nullptr;
}

MoveLineTipsControl::MoveLineTipsControl(MatchDataPool& level) : level(level) {}

void MoveLineTipsControl::update(float /*dTime*/) {}

bool MoveLineTipsControl::startMoveLineTips() {
    return false;
}

bool MoveLineTipsControl::getNeedMoveLineTips() {
    return false;
}

PropHintControl::PropHintControl(MatchDataPool& level) : level(level) {}

std::int32_t PropHintControl::findPosToCompleteMission() {
    return 0;
}

AutoPlayAiControl::AutoPlayAiControl(MatchDataPool& level, MissionControl& missionControl)
    : level(level), missionControl(missionControl) {}

// The empty braces take the struct's defaults, so douleClickMatch is false and start and end are
// both (0, 0). A caller gets a plain value here, not an optional it could test for emptiness.
OperateInfoStr AutoPlayAiControl::getCommendOperate() {
    return {};
}

}  // namespace m3
