#pragma once

#include <vector>

#include "engine/match/EffectRoundRecord.h"

namespace m3 {

class MatchDataPool;

// EliminateEffectRoundControl: hits the neighbours of the plain pieces struck by effects this
// frame. Owned by the match control. The neighbour hits are not in yet: the hook only empties
// the list, as the full rule does after its hits.
class EliminateEffectRoundControl {
public:
    explicit EliminateEffectRoundControl(MatchDataPool& level);

    // Hits the neighbours of every record, then empties the list.
    void handleEffectRoundEliminate(std::vector<EffectRoundRecord>& effectRoundRecordList);

protected:
    MatchDataPool& level;
};

}  // namespace m3
