#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/core/BaseControl.h"
#include "engine/core/PiecesType.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class MatchDataPool;

// StepClearControl: once a step level is won with steps to spare, turns each remaining step into
// a special piece, one per call, for the bonus phase. Driven by the director outside its list:
// clearingOneTimesStep every Cof_StepToEffectGapTime seconds while steps remain, update every
// frame, and the bonus phase moves on once handleComplete answers true.
//
// A converted piece waits Cof_StepToEffectFlyTime (the step's flight on screen), then is scored
// and queued to go off by itself. The piece and effect come from the board stream, in a fixed
// order (line draw or weighted draw, then the piece), so a seed converts the same pieces.
// It reaches the match and score controls through the director of its engine context; without
// a director a converted piece is neither scored nor queued.
class StepClearControl : public BaseControl {
public:
    explicit StepClearControl(MatchDataPool& level);

    // One remaining step becomes a special piece. Without any piece that can take an effect,
    // every remaining step is dropped at once.
    void clearingOneTimesStep();
    void update(float dTime) override;  // counts the flight delays down; completes what is due
    // Scores a converted piece and queues it to go off (unless a top item refuses the hit).
    void completeStepChange(Pieces& selectPieces);
    bool handleComplete() override;  // no step remains and no converted piece is waiting

    // The effect a left-over step becomes: the fixed choices, else a weighted draw over
    // Cof_StepToEffectWeight. Draws from the board stream.
    PiecesEffectType randomStepEffect();

    // ---- Fields in declaration order (after the board model) ----
    bool FixedChangeWithFish = false;  // every converted step becomes a fish
    bool FixedChangeWithLine = false;  // every converted step becomes a line piece
    PiecesType FirstSelectPiecesType = PiecesType::PiecesType_None;  // preferred colour; None for none
    // Converted pieces waiting out their flight (seconds left), in conversion order.
    std::vector<std::pair<PiecesRef, float>> waitCompleteChangeList;

private:
    void collectCandidates();  // fills candidates_ in the scan order

    MatchDataPool& level;
    std::vector<Pieces*> candidates_;  // reused per conversion
};

}  // namespace m3
