#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchConfig;
class MatchUUIDCreator;

// ColorWithNormalEffectDelay: a colour bomb swapped with a line, bomb or fish turns the aimed
// pieces into that effect one by one and queues them to go off.
class ColorWithNormalEffectDelay : public MatchEffectDelay {
public:
    // Origin (-1, -1); first wait Cof_EffectColorWithEffectWaitTime_1.
    ColorWithNormalEffectDelay(EffectSwapEnum effectSwapType, std::uint64_t colorPiecesID,
                               std::vector<PiecesRef> piecesRecrodList, PiecesType aimPiecesType,
                               const MatchConfig& config, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    EffectSwapEnum EffectSwapType = EffectSwapEnum::EffectSwap_None;  // ColorWithHor/Ver/Bomb/Fish
    std::uint64_t ColorPiecesID = 0;
    std::vector<PiecesRef> piecesRecrodList;  // the swapped special piece first
    PiecesType aimPiecesType = PiecesType::PiecesType_None;
    std::int32_t matchStep = 0;
    std::int32_t checkIndex = 0;
};

}  // namespace m3
