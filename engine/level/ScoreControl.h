#pragma once

#include "engine/board/RecordScore.h"
#include "engine/core/MatchTypeEnum.h"

#include <cstdint>
#include <span>

namespace m3 {

class ItemBase;
class MatchChain;
class Pieces;
struct MatchInfoDef;

// ScoreControl: the score rules that match resolution, the element models and the end-of-level
// phase call. A plain base (not a turn control) whose rules do nothing; the director holds a
// CommonScoreControl and calls the rules only through this base. A rule that gains at least 1
// adds it to the board model's CurrentScore and appends one RecordScore to scoreRecordList.
class ScoreControl {
public:
    virtual ~ScoreControl() = default;
    ScoreControl(const ScoreControl&) = delete;
    ScoreControl& operator=(const ScoreControl&) = delete;

    // A matched chain; matchBonus is the chain's number within the turn (1 for the first).
    // matchItems are the items the match hit.
    virtual void normalMatchGetScore(std::int32_t /*matchBonus*/, MatchChain& /*chain*/,
                                     std::span<ItemBase* const> /*matchItems*/) {}
    // An item that lost matchDecreaseLevel levels to a hit.
    virtual void itemMatchGetScore(const MatchInfoDef& /*matchInfo*/, const ItemBase& /*item*/,
                                   std::int32_t /*column*/, std::int32_t /*row*/,
                                   std::int32_t /*matchDecreaseLevel*/) {}
    // A piece removed by a blast or a booster rather than by a plain match.
    virtual void singlePiecesMatchGetScore(const MatchInfoDef& /*matchInfo*/, const Pieces& /*piece*/) {}
    // Two special pieces swapped together; either piece may be missing (null).
    virtual void swapEffectGetScore(EffectSwapEnum /*effectSwapType*/, const Pieces* /*piecesA*/,
                                    const Pieces* /*piecesB*/) {}
    // One left-over move turned into a special piece at the end of the level.
    virtual void clearStepGetScore(std::int32_t /*column*/, std::int32_t /*row*/) {}

protected:
    ScoreControl() = default;
};

}  // namespace m3
