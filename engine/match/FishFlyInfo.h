#pragma once

#include "engine/core/PiecesType.h"
#include "engine/core/RecordMission.h"

#include <cstdint>

namespace m3 {

// FishMixType: what a fish's landing adds to the strike on its target cell.
enum class FishMixType : std::int32_t {
    FishMix_None = 0,            // a lone fish: the landing strikes the target cell only
    FishMix_FishFish = 1,        // fish with fish: eight cells around the start, longer flights
    FishMix_LineVertical = 2,    // the landing also fires a vertical line at the target
    FishMix_LineHorizontal = 3,  // the landing also fires a horizontal line at the target
    FishMix_Bomb = 4,            // the landing also fires a bomb at the target
};

// FishFlyInfo: one fish flight. A value record, copied by value: it names the fish by object id
// and the cells by coordinates, never by pointer, so a flight outlives anything the board deletes.
struct FishFlyInfo {
    FishFlyInfo() = default;
    FishFlyInfo(PiecesType piecesType_, FishMixType fishMixType_, std::int32_t startColumn_,
                std::int32_t startRow_)
        : piecesType(piecesType_),
          fishMixType(fishMixType_),
          startColumn(startColumn_),
          startRow(startRow_) {}
    FishFlyInfo(PiecesType piecesType_, FishMixType fishMixType_, std::int32_t startColumn_,
                std::int32_t startRow_, std::int32_t targetColumn_, std::int32_t targetRow_, bool attachJam_)
        : piecesType(piecesType_),
          fishMixType(fishMixType_),
          attachJam(attachJam_),
          startColumn(startColumn_),
          startRow(startRow_),
          targetColumn(targetColumn_),
          targetRow(targetRow_) {}

    std::int64_t fishPiecesID = -1;  // object id of the fish whose fixed target may apply; -1 none
    PiecesType piecesType = PiecesType::PiecesType_None;               // colour of the fish
    FishMixType fishMixType = FishMixType::FishMix_None;               // what the landing adds
    MissionTypeEnum targetForMission = MissionTypeEnum::Mission_None;  // mission the target serves
    bool attachJam = false;         // the flight carries jam (it starts on a jammed cell)
    std::int32_t startColumn = -1;  // start cell; (-1, -1) when the flight has none
    std::int32_t startRow = -1;
    std::int32_t targetColumn = -1;  // chosen target; (-1, -1) before the choice or when none was found
    std::int32_t targetRow = -1;

    bool hasTarget() const { return targetColumn != -1 && targetRow != -1; }
};

}  // namespace m3
