#pragma once

#include "engine/core/BaseControl.h"

#include <cstdint>
#include <memory>

namespace m3 {

class MatchChain;
class MatchControl;
class MatchDataPool;

// SwapTipsControl: chooses the swap to hint and keeps repeating it until the board moves. Owned
// by the director for the whole level, outside its list of per-turn controls. Without its search
// it finds nothing: no hint and no chain.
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

}  // namespace m3
