#include "engine/hints/SwapTipsControl.h"

#include "engine/board/MatchChain.h"

namespace m3 {

SwapTipsControl::SwapTipsControl(MatchDataPool& level, MatchControl& matchControl)
    : level(level), matchControl(matchControl) {}

void SwapTipsControl::clearDataIntoMatch() {}

void SwapTipsControl::handleMatchChainTips() {}

std::unique_ptr<MatchChain> SwapTipsControl::getMatchChainAtColumnRow(std::int32_t /*column*/,
                                                                      std::int32_t /*row*/) {
    return nullptr;
}

}  // namespace m3
