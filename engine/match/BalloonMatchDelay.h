#pragma once

#include "engine/match/MatchEffectDelay.h"

#include <cstdint>

namespace m3 {

class MatchUUIDCreator;

// BalloonMatchDelay: a balloon going off. After its wait it locks its eight neighbours and
// announces itself, then hits them, then releases them and the balloon's own cell (which the
// creator locked). The balloon's cell itself is never hit by it.
class BalloonMatchDelay : public MatchEffectDelay {
public:
    // MatchType_Balloon; (posX, posY) is where the balloon piece stood, for the views.
    BalloonMatchDelay(std::int32_t column, std::int32_t row, float posX, float posY, float timeSet,
                      MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    float posX = 0.0f;
    float posY = 0.0f;
    std::uint64_t lockDropPiecesID = 0;  // a piece held drop-locked until the hits; 0 none
    std::int32_t MatchProcessTag = 0;    // 0 lock and announce, 1 hit, 2 release
};

}  // namespace m3
