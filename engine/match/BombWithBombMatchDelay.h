#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchUUIDCreator;

// BombWithBombMatchDelay: two swapped bombs blast the configured range around the centre.
class BombWithBombMatchDelay : public MatchEffectDelay {
public:
    BombWithBombMatchDelay(std::int32_t centerColumn, std::int32_t centerRow, std::int32_t otherColumn,
                           std::int32_t otherRow, float timeSet, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::vector<CoordinateInt> bombMatchList;  // the cells of the blast (handle type 1)
    std::vector<std::vector<CoordinateInt>> bombWithBombMatchOneByOneList;  // groups (handle type 0)
    CoordinateInt otherPos;                                                 // the partner bomb's cell
    std::int32_t MatchTimes = 0;                                            // groups done
    std::int32_t MatchProcessTag = 0;                                       // 0 hitting, 1 releasing
};

}  // namespace m3
