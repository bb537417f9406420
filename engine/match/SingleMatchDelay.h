#pragma once

#include "engine/match/MatchEffectDelay.h"

#include <cstdint>

namespace m3 {

class MatchUUIDCreator;

// SingleMatchDelay: one strike on its origin after a wait (the magic box's). The piece it
// holds drop-locked is named by object id: the board may delete it before the strike lands.
class SingleMatchDelay : public MatchEffectDelay {
public:
    SingleMatchDelay(std::int32_t column, std::int32_t row, float timeSet, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::uint64_t TargetPiecesID = 0;  // the piece held drop-locked; 0 for none
};

}  // namespace m3
