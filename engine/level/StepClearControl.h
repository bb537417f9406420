#pragma once

#include "engine/board/PiecesType.h"
#include "engine/core/BaseControl.h"

namespace m3 {

class MatchDataPool;

// StepClearControl: once a step level is won with steps to spare, turns each remaining step into
// a special piece, one per call, for the bonus phase. Driven by the director outside its list.
//
// The conversion is not in yet: until it is, the first call drops every remaining step at once
// (what the conversion does when no piece can take an effect), so the bonus phase ends at once.
class StepClearControl : public BaseControl {
public:
    explicit StepClearControl(MatchDataPool& level);

    void clearingOneTimesStep();      // one remaining step becomes a special piece
    void update(float dTime) override;
    bool handleComplete() override;   // no step remains and no converted piece is waiting

    bool FixedChangeWithFish = false;  // every converted step becomes a fish
    bool FixedChangeWithLine = false;  // every converted step becomes a line piece
    PiecesType FirstSelectPiecesType = PiecesType::PiecesType_None;  // preferred colour; None for none

private:
    MatchDataPool& level;
};

}  // namespace m3
