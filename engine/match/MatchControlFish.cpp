/*
 * Turns a fish going off into two queued records: a round that hits the neighbouring cells, and a
 * flight that carries each fish to a target. The round comes first, because the flight reads its
 * cell list to keep fish away from cells already being hit. A fish swapped with a line, a bomb or
 * another fish instead spreads jam, reports mission and score, queues a combined record and posts
 * a message. Finished records of several classes give their list storage back to spare pools, from
 * which new rounds and flights draw.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/BombWithLineMatchDelay.h"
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

using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using match_internal::cellOf;
using match_internal::post;

// The four side neighbours, in the order they are listed for the hit. The start cell is not among
// them.
constexpr CoordinateInt kRoundOffsets[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
// The four diagonals, added for two fish swapped together, so that such a round covers all 8 cells
// around its start.
constexpr CoordinateInt kFishFishExtraOffsets[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// A cell without an item record counts as having no jam.
bool holdsJam(const MatchDataPool& level, std::int32_t column, std::int32_t row) {
    const MatchItem* items = level.getItemsAtColumnRow(column, row);
    return items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
}

}  // namespace

// ---- A fish piece ----

namespace {

// Moves a list's storage into a pool for reuse. The pool's reserved capacity is its limit: when it
// is full, or was never reserved, the list stays in its record and is freed with it.
template <class T>
void keepSpare(std::vector<std::vector<T>>& spares, std::vector<T>& list) {
    if (list.capacity() == 0 || spares.size() == spares.capacity()) {  // bounded: never grows
        return;
    }
    // Clearing drops the elements but keeps the allocated storage, which is the part worth saving.
    list.clear();
    spares.push_back(std::move(list));
}

}  // namespace

// Called by updateEffectDelayMatch just before the finished record is erased. The lists are taken
// out of the record, so nothing may read them afterwards.
void MatchControl::recycleRecordLists(MatchEffectDelay& record) {
    // By class, not by kind: any record may name a kind.
    if (auto* round = dynamic_cast<FishRoundMatchDelay*>(&record)) {
        // Rounds, bombs and bomb-with-line records hold the same kind of cell list, so they share
        // one pool, and a round may reuse a list that a bomb left.
        keepSpare(spareCellLists_, round->matchPosList);
    } else if (auto* bomb = dynamic_cast<BombMatchDelay*>(&record)) {
        keepSpare(spareCellLists_, bomb->bombMatchList);
    } else if (auto* bombLine = dynamic_cast<BombWithLineMatchDelay*>(&record)) {
        keepSpare(spareCellLists_, bombLine->centerRoundPosList);
    } else if (auto* flight = dynamic_cast<FishMatchDelay*>(&record)) {
        keepSpare(spareFishFlights_, flight->FishFlyList);
    } else if (auto* color = dynamic_cast<ColorMatchDelay*>(&record)) {
        // This record has two lists of different element types, and each goes to its own pool.
        keepSpare(spareColorTargets_, color->willMatchRecordList);
        keepSpare(spareIdLists_, color->clearedIDList);
    }
}

// Queues the hit around the start cell and returns the queued record, whose matchPosList the
// caller then passes on to strikeFishFly.
FishRoundMatchDelay& MatchControl::fishRoundMatch(std::int32_t startColumn, std::int32_t startRow,
                                                  FishMixType fishMixType) {
    auto made = std::make_unique<FishRoundMatchDelay>(startColumn, startRow, fishMixType, level.config(),
                                                      level.uuidCreator());
    if (!spareCellLists_.empty()) {
        // The spare must go in before any cell is listed, since the assignment replaces the whole
        // list. It arrives empty, and pop_back then removes the moved-from shell from the pool.
        made->matchPosList = std::move(spareCellLists_.back());
        spareCellLists_.pop_back();
    }
    made->matchInfo.attackJam = holdsJam(level, startColumn, startRow);
    auto& round = static_cast<FishRoundMatchDelay&>(queueDelayMatch(std::move(made)));

    constexpr auto kForbidFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;
    // The start cell is locked against filling but does not enter matchPosList, so its lock has to
    // be released separately from those of the listed cells.
    level.increaseStateAtColumnRow(startColumn, startRow, kForbidFill, 1);
    auto listCell = [&](CoordinateInt offset) {
        const std::int32_t column = startColumn + offset.column;
        const std::int32_t row = startRow + offset.row;
        // Curtains are not tested here: the strike itself skips covered cells.
        if (level.isMatchZoneColumnRow(column, row, true) && level.isExistTileAtColumnRow(column, row)) {
            // Listing and locking go together: each entry stands for exactly one ForbidFill
            // increase. A neighbour off the match zone or without a tile gets neither, so a
            // release that follows this list stays balanced.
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

// Sends out the fish in list order, all with the same flying time, and queues one flight record
// for them. The round must already have its cells listed.
FishMatchDelay& MatchControl::strikeFishFly(const std::vector<FishFlyInfo>& fishFlyList,
                                            const FishRoundMatchDelay& fishRoundMatchDelay) {
    // Fish keep off the special pieces about to go off and off the cells the round hits.
    std::vector<CoordinateInt>& avoidPosList = fishAvoidCells_;
    // A member buffer reused between calls, so cells of an earlier fish have to be cleared first.
    avoidPosList.clear();
    for (const PiecesRef& ref : _autoMatchList) {
        if (const Pieces* pieces = ref.get()) {
            avoidPosList.emplace_back(pieces->Column, pieces->Row);
        }
    }
    avoidPosList.insert(avoidPosList.end(), fishRoundMatchDelay.matchPosList.begin(),
                        fishRoundMatchDelay.matchPosList.end());

    const MatchConfig& config = level.config();
    // The round's mix type picks the time for the whole flight; the same value goes to the record
    // and to each target's strike.
    const float flyTime = fishRoundMatchDelay.FishMixType == FishMixType::FishMix_FishFish
                              ? config.Cof_FishWithFishFlyTime
                              : config.Cof_FishFlyWaitTime;
    auto madeFlight = std::make_unique<FishMatchDelay>(flyTime, level.uuidCreator());
    if (!spareFishFlights_.empty()) {
        madeFlight->FishFlyList = std::move(spareFishFlights_.back());
        spareFishFlights_.pop_back();
    }
    // Queued before it is filled, and even if no fish finds a target; the flight list is then
    // empty.
    auto& flight = static_cast<FishMatchDelay&>(queueDelayMatch(std::move(madeFlight)));

    for (const FishFlyInfo& info : fishFlyList) {
        // A copy, because the jam flag is set per fish while the caller's list is const.
        FishFlyInfo fly = info;
        if (holdsJam(level, fly.startColumn, fly.startRow)) {
            // One fish starting on jam marks the whole flight, while attachJam below belongs to
            // that fish alone. Both are set before the target search, which therefore sees the
            // fish with its flag.
            flight.matchInfo.attackJam = true;
            fly.attachJam = true;
        }
        // The avoid list stays as it is: a later fish keeps off an earlier one's target through
        // the cell's single-strike mark.
        const CoordinateInt target = fishControl->findTargetPos(fly, avoidPosList);
        if (target.column < 0 || target.row < 0) {
            continue;  // nowhere to go: this fish marks nothing and does not fly
        }
        // The target has to be marked before the next pass of the loop, or a second fish could
        // choose the same cell.
        fishControl->strikeTargetPos(target.column, target.row, flyTime);
        flight.increaseFishFly(fly.piecesType, fly.fishMixType, fly.startColumn, fly.startRow, target.column,
                               target.row, fly.attachJam);
    }

    // The message carries pointers to the lists inside the two records, not copies. They must not
    // be kept beyond the records, whose lists are emptied on completion.
    MsgFishStartFly msg(&flight.FishFlyList, &fishRoundMatchDelay.matchPosList);
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return flight;
}

// Launches one flight, or two from the same cell when DoubleAmountFish is set; both belong to a
// single round, so the neighbours are listed and locked once.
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

// ---- A fish swapped with a line ----

void MatchControl::swap_effectFishWithHorVerMatch(Pieces& finshPieces, Pieces& linePieces,
                                                  Pieces& centerPieces) {
    // The swap methods share this order: jam for the two swapped cells, then mission and score if
    // there is a host, then the record, then the message. Without a host the blast still runs.
    handleNormalMatchCreateJam(cellOf(finshPieces), cellOf(linePieces));
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapFishHorVer, finshPieces.Column, finshPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithLine, &finshPieces, &linePieces);
    }
    // The record gets both pieces by pointer and the centre cell by value; the mission above is
    // credited at the fish's cell instead.
    queueDelayMatch(std::make_unique<FishWithLineMatchDelay>(&finshPieces, &linePieces, centerPieces.Column,
                                                             centerPieces.Row, level.config(),
                                                             level.uuidCreator()));
    MsgFishWithLineMatch msg;
    msg.fishPieces = &finshPieces;
    msg.linePieces = &linePieces;
    msg.matchStep = 1;
    post(level, msg);
}

// ---- A fish swapped with a bomb ----

void MatchControl::swap_effectFishWithBombMatch(Pieces& finshPieces, Pieces& bombPieces,
                                                Pieces& centerPieces) {
    handleNormalMatchCreateJam(cellOf(finshPieces), cellOf(bombPieces));
    if (host_ != nullptr) {
        // One mission target is credited for the pair, at the cell of the fish and not of the
        // bomb.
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

// ---- Two fish swapped together ----

void MatchControl::swap_effectFishWithFishMatch(Pieces& finshPiecesA, Pieces& finshPiecesB,
                                                Pieces& centerPieces) {
    handleNormalMatchCreateJam(cellOf(finshPiecesA), cellOf(finshPiecesB));
    if (host_ != nullptr) {
        // Two fish still count as one swap: the mission is credited once, at the cell of fish A.
        host_->completeFixedTypeMission(MS::Mission_SwapFishFish, finshPiecesA.Column, finshPiecesA.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithFish, &finshPiecesA, &finshPiecesB);
    }
    queueDelayMatch(std::make_unique<FishWithFishMatchDelay>(&finshPiecesA, &finshPiecesB,
                                                             centerPieces.Column, centerPieces.Row,
                                                             level.config(), level.uuidCreator()));
    // Both the record and this message keep the pieces in the order A, B.
    MsgFishWithFishMatch msg;
    msg.fishPiecesA = &finshPiecesA;
    msg.fishPiecesB = &finshPiecesB;
    msg.matchStep = 1;
    post(level, msg);
}

}  // namespace m3
