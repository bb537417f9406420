/*
 * Waits, then sets off a swapped fish and line piece and launches a fish whose mix follows the
 * direction of the line. The direction is read from the line piece itself at that moment, not
 * stored when the record is made.
 */
#include "engine/match/FishWithLineMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

#include <vector>

namespace m3 {

namespace {

using PE = PiecesEffectType;
using ES = EffectSwapEnum;
using match_internal::launchFishOfCombination;
using match_internal::setOffSwappedPieces;

}  // namespace

FishWithLineMatchDelay::FishWithLineMatchDelay(Pieces* fishPieces_, Pieces* linePieces_, std::int32_t column,
                                               std::int32_t row, const MatchConfig& config,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithLine, uuidCreator),
      fishPieces(fishPieces_),
      linePieces(linePieces_) {}

void FishWithLineMatchDelay::step(MatchControl& control, float dTime) {
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    Pieces* fish = fishPieces.get();
    Pieces* line = linePieces.get();
    MsgFishWithLineMatch msg;
    msg.fishPieces = fish;
    msg.linePieces = line;
    setOffSwappedPieces(control, {fish, line}, ES::EffectSwap_FishWithLine, msg);

    // Stays None when the line ref yields null or the piece has neither line effect; a horizontal
    // line piece gives FishMix_LineHorizontal. The effect is read after setOffSwappedPieces, so
    // the choice relies on that call leaving it in place.
    FishMixType mix = FishMixType::FishMix_None;
    if (line != nullptr && line->EffectType() == PE::PiecesEffect_Vertical) {
        mix = FishMixType::FishMix_LineVertical;
    } else if (line != nullptr && line->EffectType() == PE::PiecesEffect_Horizontal) {
        mix = FishMixType::FishMix_LineHorizontal;
    }
    // The chosen mix goes in first; the second mix is FishMix_LineVertical whatever the direction
    // of the line.
    launchFishOfCombination(control, {OriginalColumn, OriginalRow}, fish, mix,
                            FishMixType::FishMix_LineVertical);
    MatchComplete = true;
}

}  // namespace m3
