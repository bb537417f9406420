#pragma once

#include "engine/match/MatchEffectDelay.h"

#include <cstdint>

namespace m3 {

class MatchUUIDCreator;

// ColorWithColorMatchDelay: two swapped colour bombs hit the board in rings around the pair
// (or all at once with Cof_ColorWithColorMatchModel 2).
class ColorWithColorMatchDelay : public MatchEffectDelay {
public:
    // The origin is cell A.
    ColorWithColorMatchDelay(std::int32_t columnA, std::int32_t rowA, std::int32_t columnB, std::int32_t rowB,
                             float timeSet, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::int32_t columnA = -1;
    std::int32_t rowA = -1;
    std::int32_t columnB = -1;
    std::int32_t rowB = -1;
    std::int32_t MatchTimes = 0;  // rings done
    bool completeA = false;       // A's half has left the zone
    bool completeB = false;
    bool horizontalRelation = false;  // the pair stands side by side (same row)
};

}  // namespace m3
