#pragma once

#include "engine/core/EngineMessages.h"
#include "engine/core/PiecesType.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchUUIDCreator;

// ColorMatchDelay: a colour bomb's beam visits its aimed pieces one by one, then clears them.
class ColorMatchDelay : public MatchEffectDelay {
public:
    // The origin is the colour bomb's cell; the record keeps the list (the creator's message
    // holds its own copy).
    ColorMatchDelay(std::int32_t column, std::int32_t row, m3::PiecesType piecesType,
                    std::uint64_t colorPiecesID, std::vector<RecordColorMatch> willMatchRecordList,
                    float timeSet, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    m3::PiecesType PiecesType = PiecesType::PiecesType_None;  // the aimed colour; None when none
    std::uint64_t ColorPiecesID = 0;                          // the colour bomb
    std::vector<RecordColorMatch> willMatchRecordList;        // the aimed pieces, in beam order
    std::int32_t matchStep = 0;
    std::int32_t checkIndex = 0;               // next record to mark
    std::vector<std::uint64_t> clearedIDList;  // ids cleared at the end (message buffer)
};

}  // namespace m3
