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

using match_internal::addComboFish;
using match_internal::objectIdOf;
using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using ES = EffectSwapEnum;
using match_internal::post;

}  // namespace

FishWithLineMatchDelay::FishWithLineMatchDelay(Pieces* fishPieces_, Pieces* linePieces_, std::int32_t column,
                                               std::int32_t row, const MatchConfig& config,
                                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, config.Cof_FishWithLineWaitTime_1,
                       DelayMatchTypeEnum::DelayMatch_FishWithLine, uuidCreator),
      fishPieces(fishPieces_),
      linePieces(linePieces_) {}

void FishWithLineMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    DelayTime -= dTime;
    if (DelayTime > 0.0f) {
        return;
    }
    Pieces* fish = fishPieces.get();
    Pieces* line = linePieces.get();
    for (Pieces* pieces : {fish, line}) {
        if (pieces != nullptr) {
            control.piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect,
                                                ES::EffectSwap_FishWithLine);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    MsgFishWithLineMatch msg;
    msg.fishPieces = fish;
    msg.linePieces = line;
    msg.matchStep = 2;
    post(level, msg);

    FishMixType mix = FishMixType::FishMix_None;
    if (line != nullptr && line->EffectType() == PE::PiecesEffect_Vertical) {
        mix = FishMixType::FishMix_LineVertical;
    } else if (line != nullptr && line->EffectType() == PE::PiecesEffect_Horizontal) {
        mix = FishMixType::FishMix_LineHorizontal;
    }
    const CoordinateInt center(OriginalColumn, OriginalRow);
    const PT type = fish != nullptr ? fish->PiecesType : PT::PiecesType_None;
    std::vector<FishFlyInfo> fishList;
    addComboFish(fishList, type, mix, center, objectIdOf(fish));
    if (level.DoubleAmountFish) {
        addComboFish(fishList, type, FishMixType::FishMix_None, center, -1);
    }
    FishRoundMatchDelay& round =
        control.fishRoundMatch(center.column, center.row, FishMixType::FishMix_LineVertical);
    control.strikeFishFly(fishList, round);
    MatchComplete = true;
}

}  // namespace m3
