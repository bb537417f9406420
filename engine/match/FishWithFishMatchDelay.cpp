/*
 * Waits, then sets off two swapped fish, builds a list of new flights from the origin cell, starts
 * the round hit there and hands both to strikeFishFly. The order matters: the flights need the
 * colour and ids of the pair, and the strike needs the full list and the round record.
 */
#include "engine/match/FishWithFishMatchDelay.h"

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

using PT = PiecesType;
using ES = EffectSwapEnum;
using match_internal::addComboFish;
using match_internal::objectIdOf;
using match_internal::setOffSwappedPieces;

}  // namespace

FishWithFishMatchDelay::FishWithFishMatchDelay(Pieces* fishPiecesA_, Pieces* fishPiecesB_,
                                               std::int32_t column, std::int32_t row,
                                               const MatchConfig& config, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithFishWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithFish, uuidCreator),
      fishPiecesA(fishPiecesA_),
      fishPiecesB(fishPiecesB_) {}

void FishWithFishMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    Pieces* fishA = fishPiecesA.get();
    Pieces* fishB = fishPiecesB.get();
    MsgFishWithFishMatch msg;
    msg.fishPiecesA = fishA;
    msg.fishPiecesB = fishB;
    setOffSwappedPieces(control, {fishA, fishB}, ES::EffectSwap_FishWithFish, msg);

    const CoordinateInt center(OriginalColumn, OriginalRow);
    // The colour of every flight comes from the first fish alone; if its ref yields null, they all
    // fly with PiecesType_None.
    const PT type = fishA != nullptr ? fishA->PiecesType : PT::PiecesType_None;
    const std::int32_t count = level.DoubleAmountFish ? 5 : 3;
    std::vector<FishFlyInfo>& fishList = control.comboFlightList();
    for (std::int32_t i = 0; i < count; ++i) {
        // Only the first two flights stand for the swapped fish. With a count of 5, flight 0 gets
        // the id of fishA, flight 1 that of fishB, and flights 2 to 4 get -1, so no fixed target
        // of a fish can apply to them.
        const std::int64_t id = i == 0 ? objectIdOf(fishA) : i == 1 ? objectIdOf(fishB) : -1;
        addComboFish(fishList, type, FishMixType::FishMix_FishFish, center, id);
    }
    FishRoundMatchDelay& round =
        control.fishRoundMatch(center.column, center.row, FishMixType::FishMix_FishFish);
    // Takes the same list that the loop filled through the reference, so it has to follow the last
    // addComboFish.
    control.strikeFishFly(fishList, round);
    MatchComplete = true;
}

}  // namespace m3
