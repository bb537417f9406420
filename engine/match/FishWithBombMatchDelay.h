#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// FishWithBombMatchDelay: the pair goes off and a fish carrying the bomb flies.
class FishWithBombMatchDelay : public MatchEffectDelay {
public:
    // First wait Cof_FishWithBombWaitTime_1.
    FishWithBombMatchDelay(Pieces* fishPieces, Pieces* bombPieces, std::int32_t column, std::int32_t row,
                           const MatchConfig& config, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    PiecesRef fishPieces;
    PiecesRef bombPieces;
};

}  // namespace m3
