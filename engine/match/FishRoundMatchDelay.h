#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchConfig;

// FishRoundMatchDelay: the hit on the cells around a fish where it went off. Its creator lists
// the cells and locks them (and the start cell) against refilling; the record releases them
// when it ends.
class FishRoundMatchDelay : public MatchEffectDelay {
public:
    // Origin: the fish's start cell; the wait is Cof_FishRoundWaitTime; MatchType_FishRound.
    FishRoundMatchDelay(std::int32_t column, std::int32_t row, m3::FishMixType fishMixType,
                        const MatchConfig& config, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    const std::vector<CoordinateInt>& getMatchPosList() const { return matchPosList; }

    std::vector<CoordinateInt> matchPosList;  // the cells the round hits, in offset order
    m3::FishMixType FishMixType;              // the fish's mix
    std::int32_t matchStep = 0;               // 0 waiting to hit, 1 waiting to release
};

}  // namespace m3
