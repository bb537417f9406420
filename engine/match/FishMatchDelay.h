#pragma once

#include "engine/match/FishFlyInfo.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

// FishMatchDelay: the fish of one fish effect in the air; they all land when the flight time
// runs out. Each flight is a value record (cells and ids), so nothing here dangles when the
// board deletes pieces or items during the flight. No origin; the match type stays None.
class FishMatchDelay : public MatchEffectDelay {
public:
    // The wait is the flight time, in seconds.
    FishMatchDelay(float flyTime, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    // Appends a flight (fishPiecesID -1, targetForMission Mission_None).
    void increaseFishFly(PiecesType piecesType, FishMixType fishMixType, std::int32_t startColumn,
                         std::int32_t startRow, std::int32_t targetColumn, std::int32_t targetRow,
                         bool attachJam);
    const std::vector<FishFlyInfo>& getFishFlyList() const { return FishFlyList; }

    std::vector<FishFlyInfo> FishFlyList;  // the fish in flight, in launch order
};

}  // namespace m3
