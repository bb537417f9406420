#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <vector>

namespace m3 {

class MatchUUIDCreator;

// RandomPropMatchDelay: the random prop's hits on the cells it chose, all at once after its
// wait; each chosen cell carries a single-match counter that the hit gives back. It has no
// origin (-1, -1) and hits by way of MatchWay_RandomPosProp.
class RandomPropMatchDelay : public MatchEffectDelay {
public:
    // Copies the cells in order; the creator passes Cof_UsePropRandomMatchWaitTime.
    RandomPropMatchDelay(const std::vector<CoordinateInt>& randomMatchPosList, float timeSet,
                         MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::vector<CoordinateInt> randomMatchPosList;  // (-1, -1): no target was found there
};

}  // namespace m3
