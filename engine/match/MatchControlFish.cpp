#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/ColorMatchDelay.h"
#include "engine/match/FishControl.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/FishMatchDelay.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/FishWithBombMatchDelay.h"
#include "engine/match/FishWithFishMatchDelay.h"
#include "engine/match/FishWithLineMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/VerticalMatchDelay.h"

#include <memory>
#include <vector>

// Fish: a fish piece's effect (the hit around it and the launch of its flights), a fish swapped
// with a line, a bomb or another fish, and their timed blasts.

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using match_internal::cellOf;
using match_internal::post;
using match_internal::stepDue;

constexpr CoordinateInt kRoundOffsets[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
constexpr CoordinateInt kFishFishExtraOffsets[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

bool holdsJam(const MatchDataPool& level, std::int32_t column, std::int32_t row) {
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    return items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
}

// The fish of a fish combination, all starting at the centre.
void addComboFish(std::vector<FishFlyInfo>& list, PT type, FishMixType mix, CoordinateInt center,
                  std::int64_t fishPiecesID) {
    FishFlyInfo& fish = list.emplace_back(type, mix, center.column, center.row);
    fish.fishPiecesID = fishPiecesID;
}

std::int64_t objectIdOf(const Pieces* pieces) {
    return pieces != nullptr ? static_cast<std::int64_t>(pieces->ObjUUID()) : -1;
}

}  // namespace

// ---- A fish piece ----

namespace {

template <class T>
void keepSpare(std::vector<std::vector<T>>& spares, std::vector<T>& list) {
    if (list.capacity() == 0 || spares.size() == spares.capacity()) {  // bounded: never grows
        return;
    }
    list.clear();
    spares.push_back(std::move(list));
}

}  // namespace

void MatchControl::recycleRecordLists(MatchEffectDelay& record) {
    // By class, not by kind: any record may name a kind.
    if (auto* round = dynamic_cast<FishRoundMatchDelay*>(&record)) {
        keepSpare(spareCellLists_, round->matchPosList);
    } else if (auto* bomb = dynamic_cast<BombMatchDelay*>(&record)) {
        keepSpare(spareCellLists_, bomb->bombMatchList);
    } else if (auto* flight = dynamic_cast<FishMatchDelay*>(&record)) {
        keepSpare(spareFishFlights_, flight->FishFlyList);
    } else if (auto* color = dynamic_cast<ColorMatchDelay*>(&record)) {
        keepSpare(spareColorTargets_, color->willMatchRecordList);
        keepSpare(spareIdLists_, color->clearedIDList);
    }
}

FishRoundMatchDelay& MatchControl::fishRoundMatch(std::int32_t startColumn, std::int32_t startRow,
                                                  FishMixType fishMixType) {
    auto made = std::make_unique<FishRoundMatchDelay>(startColumn, startRow, fishMixType, level.config(),
                                                      level.uuidCreator());
    if (!spareCellLists_.empty()) {
        made->matchPosList = std::move(spareCellLists_.back());
        spareCellLists_.pop_back();
    }
    made->matchInfo.attackJam = holdsJam(level, startColumn, startRow);
    auto& round = static_cast<FishRoundMatchDelay&>(queueDelayMatch(std::move(made)));

    constexpr auto kForbidFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;
    level.increaseStateAtColumnRow(startColumn, startRow, kForbidFill, 1);
    auto listCell = [&](CoordinateInt offset) {
        const std::int32_t column = startColumn + offset.column;
        const std::int32_t row = startRow + offset.row;
        // Curtains are not tested here: the strike itself skips covered cells.
        if (level.isMatchZoneColumnRow(column, row, true) && level.isExistTileAtColumnRow(column, row)) {
            round.matchPosList.emplace_back(column, row);
            level.increaseStateAtColumnRow(column, row, kForbidFill, 1);
        }
    };
    for (const CoordinateInt& offset : kRoundOffsets) {
        listCell(offset);
    }
    if (fishMixType == FishMixType::FishMix_FishFish) {
        for (const CoordinateInt& offset : kFishFishExtraOffsets) {
            listCell(offset);
        }
    }
    return round;
}

FishMatchDelay& MatchControl::strikeFishFly(const std::vector<FishFlyInfo>& fishFlyList,
                                            const FishRoundMatchDelay& fishRoundMatchDelay) {
    // Fish keep off the special pieces about to go off and off the cells the round hits.
    std::vector<CoordinateInt>& avoidPosList = fishAvoidCells_;
    avoidPosList.clear();
    for (const PiecesRef& ref : _autoMatchList) {
        if (const Pieces* pieces = ref.get()) {
            avoidPosList.emplace_back(pieces->Column, pieces->Row);
        }
    }
    avoidPosList.insert(avoidPosList.end(), fishRoundMatchDelay.matchPosList.begin(),
                        fishRoundMatchDelay.matchPosList.end());

    const MatchConfig& config = level.config();
    const float flyTime = fishRoundMatchDelay.FishMixType == FishMixType::FishMix_FishFish
                              ? config.Cof_FishWithFishFlyTime
                              : config.Cof_FishFlyWaitTime;
    auto madeFlight = std::make_unique<FishMatchDelay>(flyTime, level.uuidCreator());
    if (!spareFishFlights_.empty()) {
        madeFlight->FishFlyList = std::move(spareFishFlights_.back());
        spareFishFlights_.pop_back();
    }
    auto& flight = static_cast<FishMatchDelay&>(queueDelayMatch(std::move(madeFlight)));

    for (const FishFlyInfo& info : fishFlyList) {
        FishFlyInfo fly = info;
        if (holdsJam(level, fly.startColumn, fly.startRow)) {
            flight.matchInfo.attackJam = true;
            fly.attachJam = true;
        }
        // The avoid list stays as it is: a later fish keeps off an earlier one's target through
        // the cell's single-strike mark.
        const CoordinateInt target = fishControl->findTargetPos(fly, avoidPosList);
        if (target.column < 0 || target.row < 0) {
            continue;  // nowhere to go: this fish marks nothing and does not fly
        }
        fishControl->strikeTargetPos(target.column, target.row, flyTime);
        flight.increaseFishFly(fly.piecesType, fly.fishMixType, fly.startColumn, fly.startRow, target.column,
                               target.row, fly.attachJam);
    }

    MsgFishStartFly msg(&flight.FishFlyList, &fishRoundMatchDelay.matchPosList);
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return flight;
}

void MatchControl::effectFishPiecesMatch(PiecesType piecesType, std::int32_t beginColumn,
                                         std::int32_t beginRow, std::uint64_t piecesID) {
    fishFlyBuffer_.clear();
    fishFlyBuffer_.emplace_back(piecesType, FishMixType::FishMix_None, beginColumn, beginRow);
    // Only the first flight may use a fixed target of this fish.
    fishFlyBuffer_.back().fishPiecesID = static_cast<std::int64_t>(piecesID);
    if (level.DoubleAmountFish) {
        fishFlyBuffer_.emplace_back(piecesType, FishMixType::FishMix_None, beginColumn, beginRow);
    }
    FishRoundMatchDelay& round = fishRoundMatch(beginColumn, beginRow, FishMixType::FishMix_None);
    strikeFishFly(fishFlyBuffer_, round);
}

void MatchControl::handleFishDelayMatch(FishMatchDelay& flight, float dTime) {
    if (!stepDue(flight, dTime)) {
        return;
    }
    // By index: the landings append line and bomb records, never flights.
    for (std::size_t i = 0; i < flight.FishFlyList.size(); ++i) {
        const FishFlyInfo fly = flight.FishFlyList[i];
        if (!fly.hasTarget()) {
            continue;  // no target was found: nothing to hit, release or start
        }
        flight.refreshMatchUUID(level.uuidCreator());
        fixedPosHappenEffectMatch(flight.matchInfo, fly.targetColumn, fly.targetRow, true);
        releaseSingleMatchAtColumnRow(fly.targetColumn, fly.targetRow);
        // The blast started by the landing carries the fish's match id on every hit, on both
        // halves of a line.
        switch (fly.fishMixType) {
            case FishMixType::FishMix_LineVertical:
                effectVerticalPiecesMatch(fly.targetColumn, fly.targetRow, EffectSwapEnum::EffectSwap_None,
                                          MW::MatchWay_None)
                    ->setEliminateMatchID(flight.getMatchUUID());
                break;
            case FishMixType::FishMix_LineHorizontal:
                effectHorizontalPiecesMatch(fly.targetColumn, fly.targetRow, EffectSwapEnum::EffectSwap_None,
                                            MW::MatchWay_None)
                    ->setEliminateMatchID(flight.getMatchUUID());
                break;
            case FishMixType::FishMix_Bomb:
                effectBombPiecesMatch(fly.targetColumn, fly.targetRow)->setMatchUUID(flight.getMatchUUID());
                break;
            default: break;
        }
    }
    flight.MatchComplete = true;
}

void MatchControl::handleFishRoundDelayMatch(FishRoundMatchDelay& round, float dTime) {
    if (!stepDue(round, dTime)) {
        return;
    }
    if (round.matchStep == 0) {
        for (const CoordinateInt& pos : round.matchPosList) {
            highLightMatchPos(pos.column, pos.row, round.matchInfo.matchType);
            fixedPosHappenEffectMatch(round.matchInfo, pos.column, pos.row, true);
        }
        sweepItemFences(round.matchInfo, round.OriginalColumn, round.OriginalRow);
        if (round.FishMixType == FishMixType::FishMix_FishFish) {
            // The fences between the orthogonal neighbours and the diagonal cells.
            for (const CoordinateInt& a : MatchDefine::FourCoorDirectionList) {
                const std::int32_t c = round.OriginalColumn + a.column;
                const std::int32_t r = round.OriginalRow + a.row;
                for (const CoordinateInt& d : MatchDefine::FourCoorDirectionList) {
                    if (a.column * d.column + a.row * d.row == 0) {
                        matchItemFence(round.matchInfo, c, r, d);
                    }
                }
            }
        }
        round.matchStep = 1;
        round.DelayTime = level.config().Cof_FishRoundLockFillTime;
        return;
    }
    unlockDropAtColumnRow(round.OriginalColumn, round.OriginalRow);
    for (const CoordinateInt& pos : round.matchPosList) {
        unlockDropAtColumnRow(pos.column, pos.row);
    }
    round.MatchComplete = true;
}

// ---- A fish swapped with a line ----

void MatchControl::swap_effectFishWithHorVerMatch(Pieces& finshPieces, Pieces& linePieces,
                                                  Pieces& centerPieces) {
    handleNormalMatchCreateJam(cellOf(finshPieces), cellOf(linePieces));
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapFishHorVer, finshPieces.Column, finshPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithLine, &finshPieces, &linePieces);
    }
    queueDelayMatch(std::make_unique<FishWithLineMatchDelay>(&finshPieces, &linePieces, centerPieces.Column,
                                                             centerPieces.Row, level.config(),
                                                             level.uuidCreator()));
    MsgFishWithLineMatch msg;
    msg.fishPieces = &finshPieces;
    msg.linePieces = &linePieces;
    msg.matchStep = 1;
    post(level, msg);
}

void MatchControl::handleFishWithLineDelayMatch(FishWithLineMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    Pieces* fish = record.fishPieces.get();
    Pieces* line = record.linePieces.get();
    for (Pieces* pieces : {fish, line}) {
        if (pieces != nullptr) {
            piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect, ES::EffectSwap_FishWithLine);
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
    const CoordinateInt center(record.OriginalColumn, record.OriginalRow);
    const PT type = fish != nullptr ? fish->PiecesType : PT::PiecesType_None;
    std::vector<FishFlyInfo> fishList;
    addComboFish(fishList, type, mix, center, objectIdOf(fish));
    if (level.DoubleAmountFish) {
        addComboFish(fishList, type, FishMixType::FishMix_None, center, -1);
    }
    FishRoundMatchDelay& round = fishRoundMatch(center.column, center.row, FishMixType::FishMix_LineVertical);
    strikeFishFly(fishList, round);
    record.MatchComplete = true;
}

// ---- A fish swapped with a bomb ----

void MatchControl::swap_effectFishWithBombMatch(Pieces& finshPieces, Pieces& bombPieces,
                                                Pieces& centerPieces) {
    handleNormalMatchCreateJam(cellOf(finshPieces), cellOf(bombPieces));
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapFishBomb, finshPieces.Column, finshPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithBomb, &finshPieces, &bombPieces);
    }
    queueDelayMatch(std::make_unique<FishWithBombMatchDelay>(&finshPieces, &bombPieces, centerPieces.Column,
                                                             centerPieces.Row, level.config(),
                                                             level.uuidCreator()));
    MsgFishWithBombMatch msg;
    msg.fishPieces = &finshPieces;
    msg.bombPieces = &bombPieces;
    msg.matchStep = 1;
    post(level, msg);
}

void MatchControl::handleFishWithBombDelayMatch(FishWithBombMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    Pieces* fish = record.fishPieces.get();
    Pieces* bomb = record.bombPieces.get();
    for (Pieces* pieces : {fish, bomb}) {
        if (pieces != nullptr) {
            piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect, ES::EffectSwap_FishWithBomb);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    MsgFishWithBombMatch msg;
    msg.fishPieces = fish;
    msg.bombPieces = bomb;
    msg.matchStep = 2;
    post(level, msg);

    const CoordinateInt center(record.OriginalColumn, record.OriginalRow);
    const PT type = fish != nullptr ? fish->PiecesType : PT::PiecesType_None;
    std::vector<FishFlyInfo> fishList;
    addComboFish(fishList, type, FishMixType::FishMix_Bomb, center, objectIdOf(fish));
    if (level.DoubleAmountFish) {
        addComboFish(fishList, type, FishMixType::FishMix_None, center, -1);
    }
    FishRoundMatchDelay& round = fishRoundMatch(center.column, center.row, FishMixType::FishMix_Bomb);
    strikeFishFly(fishList, round);
    record.MatchComplete = true;
}

// ---- Two fish swapped together ----

void MatchControl::swap_effectFishWithFishMatch(Pieces& finshPiecesA, Pieces& finshPiecesB,
                                                Pieces& centerPieces) {
    handleNormalMatchCreateJam(cellOf(finshPiecesA), cellOf(finshPiecesB));
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapFishFish, finshPiecesA.Column, finshPiecesA.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithFish, &finshPiecesA, &finshPiecesB);
    }
    queueDelayMatch(std::make_unique<FishWithFishMatchDelay>(&finshPiecesA, &finshPiecesB,
                                                             centerPieces.Column, centerPieces.Row,
                                                             level.config(), level.uuidCreator()));
    MsgFishWithFishMatch msg;
    msg.fishPiecesA = &finshPiecesA;
    msg.fishPiecesB = &finshPiecesB;
    msg.matchStep = 1;
    post(level, msg);
}

void MatchControl::handleFishWithFishDelayMatch(FishWithFishMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    Pieces* fishA = record.fishPiecesA.get();
    Pieces* fishB = record.fishPiecesB.get();
    for (Pieces* pieces : {fishA, fishB}) {
        if (pieces != nullptr) {
            piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect, ES::EffectSwap_FishWithFish);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    MsgFishWithFishMatch msg;
    msg.fishPiecesA = fishA;
    msg.fishPiecesB = fishB;
    msg.matchStep = 2;
    post(level, msg);

    const CoordinateInt center(record.OriginalColumn, record.OriginalRow);
    const PT type = fishA != nullptr ? fishA->PiecesType : PT::PiecesType_None;
    const std::int32_t count = level.DoubleAmountFish ? 5 : 3;
    std::vector<FishFlyInfo> fishList;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t id = i == 0 ? objectIdOf(fishA) : i == 1 ? objectIdOf(fishB) : -1;
        addComboFish(fishList, type, FishMixType::FishMix_FishFish, center, id);
    }
    FishRoundMatchDelay& round = fishRoundMatch(center.column, center.row, FishMixType::FishMix_FishFish);
    strikeFishFly(fishList, round);
    record.MatchComplete = true;
}

}  // namespace m3
