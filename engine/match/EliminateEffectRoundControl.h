#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"
#include "engine/match/EffectRoundRecord.h"
#include "engine/match/HandleRoundMatch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

class BlockBase;
class MatchControl;
class MatchDataPool;

// EliminateEffectRoundControl: hits the neighbours of the plain pieces struck by effects (and
// the hammer) this frame (MatchType_EffectRound). Owned by the match control and run once per
// update, after the timed effects. A line hit passes on across its line only (its own line is
// the blast's), and a cell an effect struck directly this frame gets no neighbour hit on top.
//
// Allocation: the neighbour lists are reused members.
class EliminateEffectRoundControl {
public:
    // Both outlive the control (the match control owns it).
    EliminateEffectRoundControl(MatchDataPool& level, MatchControl& matchControl);

    // Hits the neighbours of every record, then empties the list. Nothing for an empty list.
    void handleEffectRoundEliminate(std::vector<EffectRoundRecord>& effectRoundRecordList);
    // Hits one cell; matchType is the effect behind it as the elements see it (MatchType_None
    // unless colour hits pass on their kind). The element hit or the one that stopped it, or null.
    BlockBase* fixedPosHappenEffectRoundEliminate(std::int32_t column, std::int32_t row,
                                                  MatchTypeEnum matchType, PiecesType piecesType,
                                                  std::uint64_t matchUUID);

    // Sizes the reused lists for a board of this many cells, so play does not grow them.
    void reserveFor(std::size_t cells);

protected:
    MatchDataPool& level;
    MatchControl& matchControl;
    std::vector<CoordinateInt> tempCoordinateList;  // one record's neighbours, reused

private:
    std::vector<HandleRoundMatch> handleRoundMatchList_;  // the frame's neighbour cells, reused
};

}  // namespace m3
