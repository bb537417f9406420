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

using match_internal::addComboFish;
using match_internal::objectIdOf;
using PT = PiecesType;
using MT = MatchTypeEnum;
using ES = EffectSwapEnum;
using match_internal::post;

}  // namespace

FishWithBombMatchDelay::FishWithBombMatchDelay(Pieces* fishPieces_, Pieces* bombPieces_, std::int32_t column,
                                               std::int32_t row, const MatchConfig& config,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithBombWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithBomb, uuidCreator),
      fishPieces(fishPieces_),
      bombPieces(bombPieces_) {}

void FishWithBombMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    Pieces* fish = fishPieces.get();
    Pieces* bomb = bombPieces.get();
    for (Pieces* pieces : {fish, bomb}) {
        if (pieces != nullptr) {
            control.piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect,
                                                ES::EffectSwap_FishWithBomb);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    MsgFishWithBombMatch msg;
    msg.fishPieces = fish;
    msg.bombPieces = bomb;
    msg.matchStep = 2;
    post(level, msg);

    const CoordinateInt center(OriginalColumn, OriginalRow);
    const PT type = fish != nullptr ? fish->PiecesType : PT::PiecesType_None;
    std::vector<FishFlyInfo> fishList;
    addComboFish(fishList, type, FishMixType::FishMix_Bomb, center, objectIdOf(fish));
    if (level.DoubleAmountFish) {
        addComboFish(fishList, type, FishMixType::FishMix_None, center, -1);
    }
    FishRoundMatchDelay& round = control.fishRoundMatch(center.column, center.row, FishMixType::FishMix_Bomb);
    control.strikeFishFly(fishList, round);
    MatchComplete = true;
}

}  // namespace m3
