#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchVec2.h"
#include "engine/skills/SkillHandlerBase.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemJam;
class MatchDataPool;
class Pieces;

// 13: wipes the jam off one 2 x 2 square and takes it off the jam mission's progress, never
// below 1. Squares are named by their top-left cell and lie inside the current match zone.
class SkillHandlerJam final : public SkillHandlerBase {
public:
    SkillHandlerJam(MatchDataPool& level, std::int32_t fixedHandleStep);
    bool skillHandle(float& needTime) override;

private:
    // Fills jamWipeOffList with the chosen square's jam; anchor is (-1, -1) when none was chosen.
    void jamWipeOff(CoordinateInt& anchor);
    std::vector<CoordinateInt> anchors_;
    std::vector<ItemJam*> jamWipeOffList;
};

// 9: takes away pieces of the colours whose collect missions are still open, from cells
// without a cover; they leave the board without a match, score or mission count.
class SkillHandlerStealPieces final : public SkillHandlerBase {
public:
    SkillHandlerStealPieces(MatchDataPool& level, std::int32_t fixedHandleStep, std::int32_t maxAffectCount);
    bool skillHandle(float& needTime) override;
    std::int32_t maxAffectCount;

private:
    void stealPieces();
    std::vector<PiecesType> colours_;
    std::vector<Pieces*> candidates_;
    std::vector<Pieces*> stealPiecesList;
};

// 14: pushes free collectables back along their move lines, exchanging each with the piece
// distance cells behind it; at most maxAffectCount swaps per firing.
class SkillHandlerSwapCollection final : public SkillHandlerBase {
public:
    SkillHandlerSwapCollection(MatchDataPool& level, std::int32_t fixedHandleStep,
                               std::int32_t maxAffectCount, std::int32_t distance);
    bool skillHandle(float& needTime) override;
    std::int32_t maxAffectCount;
    std::int32_t distance;

private:
    void swapCollecttion();
    std::vector<Pieces*> enableSwapCollectPiecesList;
    std::vector<SwapPiecesInfo> swapCollecttionList;
    std::vector<std::vector<CoordinateInt>> moveLineList;
};

}  // namespace m3
