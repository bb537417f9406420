/*
 * Lands the fish of one effect together once the shared flight time is over. Creators add flights
 * through increaseFishFly, and step then walks the list once: a flight with a target strikes its
 * cell, releases it and, depending on its mix, starts a line or a bomb there. The match id is
 * drawn anew for every such landing, so it ties a strike to the blast that follows it.
 */
#include "engine/match/FishMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/VerticalMatchDelay.h"

namespace m3 {

namespace {

using MW = MatchWayEnum;
using match_internal::stepDue;

}  // namespace

FishMatchDelay::FishMatchDelay(float flyTime, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(-1, -1, flyTime, DelayMatchTypeEnum::DelayMatch_Fish, uuidCreator) {}

void FishMatchDelay::increaseFishFly(PiecesType piecesType, FishMixType fishMixType, std::int32_t startColumn,
                                     std::int32_t startRow, std::int32_t targetColumn, std::int32_t targetRow,
                                     bool attachJam) {
    FishFlyList.emplace_back(piecesType, fishMixType, startColumn, startRow, targetColumn, targetRow,
                             attachJam);
}

void FishMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    if (!stepDue(*this, dTime)) {
        return;
    }
    // By index: the landings append line and bomb records, never flights.
    for (std::size_t i = 0; i < FishFlyList.size(); ++i) {
        // The copy keeps this flight's cells and mix steady whatever the control calls below set
        // off.
        const FishFlyInfo fly = FishFlyList[i];
        if (!fly.hasTarget()) {
            continue;  // no target was found: nothing to hit, release or start
        }
        // Must come before the strike and the blast: getMatchUUID() below then returns this
        // landing's id, not that of the flight before. A flight without a target draws no id.
        refreshMatchUUID(level.uuidCreator());
        control.fixedPosHappenEffectMatch(matchInfo, fly.targetColumn, fly.targetRow, true);
        // Runs once for each flight with a target, so two flights to the same cell strike it twice
        // and release it twice.
        control.releaseSingleMatchAtColumnRow(fly.targetColumn, fly.targetRow);
        // The blast started by the landing carries the fish's match id on every hit, on both
        // halves of a line.
        switch (fly.fishMixType) {
            case FishMixType::FishMix_LineVertical:
                control
                    .effectVerticalPiecesMatch(fly.targetColumn, fly.targetRow,
                                               EffectSwapEnum::EffectSwap_None, MW::MatchWay_None)
                    ->setEliminateMatchID(getMatchUUID());
                break;
            case FishMixType::FishMix_LineHorizontal:
                control
                    .effectHorizontalPiecesMatch(fly.targetColumn, fly.targetRow,
                                                 EffectSwapEnum::EffectSwap_None, MW::MatchWay_None)
                    ->setEliminateMatchID(getMatchUUID());
                break;
            case FishMixType::FishMix_Bomb:
                control.effectBombPiecesMatch(fly.targetColumn, fly.targetRow)->setMatchUUID(getMatchUUID());
                break;
            default: break;
        }
    }
    // Set even when no flight had a target, so the record still ends.
    MatchComplete = true;
}

}  // namespace m3
