#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchUUIDCreator;

// BombPropMatchDelay: the bomb prop's blast of the 5 x 5 square around its origin; its creator
// lists the cells (bombMatchList for handle type 1, three groups for handle type 0).
class BombPropMatchDelay : public MatchEffectDelay {
public:
    // MatchType_Bomb; the creator passes Cof_BombPropMatchWaitTime_1.
    BombPropMatchDelay(std::int32_t column, std::int32_t row, float timeSet, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::int32_t MatchTimes = 0;                                        // groups done
    std::int32_t MatchProcessTag = 0;                                   // 0 hitting, 1 releasing
    std::vector<CoordinateInt> bombMatchList;                           // the cells (handle type 1)
    std::vector<std::vector<CoordinateInt>> bombPropMatchOneByOneList;  // origin, inner ring, outer ring
};

}  // namespace m3
