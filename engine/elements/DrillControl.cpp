#include "engine/elements/DrillControl.h"

namespace m3 {

void DrillControl::initData() {}

void DrillControl::deleteData() {}

void DrillControl::drillStartStrike(std::uint64_t /*drillId*/) {}

void DrillControl::drillStartStrike(ItemDrill& /*itemDrill*/) {}

void DrillControl::completePiecesCollect(Pieces& /*pieces*/) {}

void DrillControl::completePiecesCollectWithChain(const MatchChain& /*chain*/) {}

void DrillControl::fixedPosHappenDrillStrike(const MatchInfoDef& /*matchInfo*/, std::int32_t /*column*/,
                                             std::int32_t /*row*/) {}

void DrillControl::handleDrillMatchDelay(float /*dTime*/) {}

}  // namespace m3
