#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// FishWithLineMatchDelay: the pair goes off and a fish carrying the line flies.
class FishWithLineMatchDelay : public MatchEffectDelay {
public:
    // First wait Cof_FishWithLineWaitTime_1.
    FishWithLineMatchDelay(Pieces* fishPieces, Pieces* linePieces, std::int32_t column, std::int32_t row,
                           const MatchConfig& config, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    PiecesRef fishPieces;
    PiecesRef linePieces;
};

}  // namespace m3
