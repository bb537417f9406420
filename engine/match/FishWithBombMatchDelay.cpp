/*
 * Waits, then sets off a swapped fish and bomb and launches one fish from the origin cell with the
 * bomb mix. All of it happens in a single step, after which the record is complete.
 */
#include "engine/match/FishWithBombMatchDelay.h"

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

using ES = EffectSwapEnum;
using match_internal::launchFishOfCombination;
using match_internal::setOffSwappedPieces;

}  // namespace

FishWithBombMatchDelay::FishWithBombMatchDelay(Pieces* fishPieces_, Pieces* bombPieces_, std::int32_t column,
                                               std::int32_t row, const MatchConfig& config,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithBombWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithBomb, uuidCreator),
      fishPieces(fishPieces_),
      bombPieces(bombPieces_) {}

void FishWithBombMatchDelay::step(MatchControl& control, float dTime) {
    // The step that brings the wait to exactly 0 already fires. A wait of 0.5 with steps of 0.2
    // fires on the third, at about -0.1.
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    // The refs are read only after the wait, so the pieces are those they yield now, not the raw
    // pointers given at construction.
    Pieces* fish = fishPieces.get();
    Pieces* bomb = bombPieces.get();
    MsgFishWithBombMatch msg;
    msg.fishPieces = fish;
    msg.bombPieces = bomb;
    setOffSwappedPieces(control, {fish, bomb}, ES::EffectSwap_FishWithBomb, msg);
    launchFishOfCombination(control, {OriginalColumn, OriginalRow}, fish, FishMixType::FishMix_Bomb,
                            FishMixType::FishMix_Bomb);
    MatchComplete = true;
}

}  // namespace m3
