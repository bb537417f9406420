#pragma once

#include <vector>

#include "engine/match/CreateRoundMatch.h"

namespace m3 {

class MatchDataPool;

// EliminateChainRoundControl: hits the neighbours of a normal chain right after the chain is set
// off. Owned by the match control. The neighbour hits are not in yet: the hook does nothing.
class EliminateChainRoundControl {
public:
    explicit EliminateChainRoundControl(MatchDataPool& level);

    void handleChainRoundEliminate(const std::vector<CreateRoundMatch>& createRoundMatchList);

protected:
    MatchDataPool& level;
};

}  // namespace m3
