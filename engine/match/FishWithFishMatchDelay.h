#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// FishWithFishMatchDelay: the pair goes off and three (five) fish fly.
class FishWithFishMatchDelay : public MatchEffectDelay {
public:
    // First wait Cof_FishWithFishWaitTime_1.
    FishWithFishMatchDelay(Pieces* fishPiecesA, Pieces* fishPiecesB, std::int32_t column, std::int32_t row,
                           const MatchConfig& config, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    PiecesRef fishPiecesA;
    PiecesRef fishPiecesB;
};

}  // namespace m3
