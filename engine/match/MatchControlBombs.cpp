#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/BombPropMatchDelay.h"
#include "engine/match/BombWithBombMatchDelay.h"
#include "engine/match/BombWithLineMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/VerticalMatchDelay.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

// Bombs: a bomb piece's blast and the bomb prop's, which share one procedure; a bomb swapped
// with a line or with another bomb, and their timed blasts.

namespace m3 {

namespace {

using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using match_internal::cellOf;
using match_internal::holdsJam;
using match_internal::post;
using match_internal::stepDue;

}  // namespace

// ---- A bomb piece and the bomb prop ----

BombMatchDelay* MatchControl::effectBombPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow) {
    const MatchConfig& config = level.config();
    auto made = std::make_unique<BombMatchDelay>(beginColumn, beginRow, config.Cof_BombMatchWaitTime_1,
                                                 level.uuidCreator());
    if (!spareCellLists_.empty()) {
        made->bombMatchList = std::move(spareCellLists_.back());
        spareCellLists_.pop_back();
    }
    auto& bomb = static_cast<BombMatchDelay&>(queueDelayMatch(std::move(made)));
    lockDropAtColumnRow(beginColumn, beginRow);
    if (config.Cof_BombMatchHandleType == 1) {
        const std::vector<int>& range = config.Cof_Match_Bomb_Range;
        for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
            const std::int32_t c = beginColumn + range[i];
            const std::int32_t r = beginRow + range[i + 1];
            if (level.isMatchZoneColumnRow(c, r, true) && level.isMatchValidAtColumnRow(c, r) &&
                level.isExistTileAtColumnRow(c, r)) {
                bomb.bombMatchList.emplace_back(c, r);
            }
        }
    }
    const MatchItem* items = level.getItemsAtColumnRow(beginColumn, beginRow);
    if (holdsJam(items)) {
        const Pieces* pieces = level.getPiecesWithPos(beginColumn, beginRow);
        bomb.matchInfo.attackJam =
            !(pieces != nullptr && pieces->isBreakJamSpread()) && !items->isHaveBreakJamSpread();
    }
    MsgBombMatch msg;
    msg.centerColumn = beginColumn;
    msg.centerRow = beginRow;
    msg.bombMatchList = bomb.bombMatchList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    return &bomb;
}

void MatchControl::stepBombProcedure(MatchEffectDelay& record, std::int32_t& matchTimes,
                                     std::int32_t& matchProcessTag,
                                     const std::vector<CoordinateInt>& bombMatchList,
                                     const std::vector<std::vector<CoordinateInt>>& groups,
                                     const BombProcedure& procedure) {
    // Handle type 0 goes group by group; any other value hits the whole list at once.
    const bool byGroups = procedure.handleType == 0;
    if (matchProcessTag == 0) {
        if (!byGroups) {
            for (const CoordinateInt& pos : bombMatchList) {
                highLightMatchPos(pos.column, pos.row, record.matchInfo.matchType);
                lockDropAtColumnRow(pos.column, pos.row);
                fixedPosHappenEffectMatch(record.matchInfo, pos.column, pos.row, true);
                sweepItemFences(record.matchInfo, pos.column, pos.row);
            }
            if (procedure.postBombPropMatch) {
                MsgBombPropMatch msg;
                msg.bombPropMatchPosList = &bombMatchList;
                level.context().msgDispatch().postMsg(msg.MsgType, msg);
            }
            matchProcessTag = 1;
            record.DelayTime = procedure.waitTime2;
            return;
        }
        // A kind whose creator lists no groups goes straight on to its release.
        if (matchTimes >= 0 && static_cast<std::size_t>(matchTimes) < groups.size()) {
            const std::vector<CoordinateInt>& group = groups[static_cast<std::size_t>(matchTimes)];
            for (const CoordinateInt& pos : group) {
                lockDropAtColumnRow(pos.column, pos.row);
                fixedPosHappenEffectMatch(record.matchInfo, pos.column, pos.row, true);
                sweepItemFences(record.matchInfo, pos.column, pos.row);
            }
            if (procedure.postBombPropMatch) {
                MsgBombPropMatch msg;
                msg.bombPropMatchPosList = &group;
                level.context().msgDispatch().postMsg(msg.MsgType, msg);
            }
            matchTimes += 1;
        }
        if (static_cast<std::size_t>(matchTimes) >= groups.size()) {
            matchProcessTag = 1;
            record.DelayTime = procedure.waitTime2;
        } else {
            record.DelayTime = procedure.gapTime;
        }
        return;
    }
    unlockDropAtColumnRow(record.OriginalColumn, record.OriginalRow);
    if (procedure.extraReleaseCell.column != -1 || procedure.extraReleaseCell.row != -1) {
        unlockDropAtColumnRow(procedure.extraReleaseCell.column, procedure.extraReleaseCell.row);
    }
    if (!byGroups) {
        for (const CoordinateInt& pos : bombMatchList) {
            unlockDropAtColumnRow(pos.column, pos.row);
        }
    } else {
        for (const std::vector<CoordinateInt>& group : groups) {
            for (const CoordinateInt& pos : group) {
                unlockDropAtColumnRow(pos.column, pos.row);
            }
        }
    }
    record.MatchComplete = true;
}

void MatchControl::handleBombDelayMatch(BombMatchDelay& bomb, float dTime) {
    if (!stepDue(bomb, dTime)) {
        return;
    }
    const MatchConfig& config = level.config();
    BombProcedure procedure;
    procedure.waitTime2 = config.Cof_BombMatchWaitTime_2;
    procedure.gapTime = config.Cof_BombMatchGapTime;
    procedure.handleType = config.Cof_BombMatchHandleType;
    stepBombProcedure(bomb, bomb.MatchTimes, bomb.MatchProcessTag, bomb.bombMatchList,
                      bomb.bombMatchOneByOneList, procedure);
}

void MatchControl::handleBombPropDelayMatch(BombPropMatchDelay& bomb, float dTime) {
    if (!stepDue(bomb, dTime)) {
        return;
    }
    const MatchConfig& config = level.config();
    BombProcedure procedure;
    procedure.waitTime2 = config.Cof_BombPropMatchWaitTime_2;
    procedure.gapTime = config.Cof_BombPropMatchGapTime;
    procedure.handleType = config.Cof_BombPropMatchHandleType;
    procedure.postBombPropMatch = true;
    stepBombProcedure(bomb, bomb.MatchTimes, bomb.MatchProcessTag, bomb.bombMatchList,
                      bomb.bombPropMatchOneByOneList, procedure);
}

// ---- A bomb swapped with a line ----

void MatchControl::swap_effectBombWithHorVerMatch(Pieces& bombPieces, Pieces& otherPieces,
                                                  Pieces& centerPieces) {
    Pieces& other = &centerPieces == &bombPieces ? otherPieces : bombPieces;
    const CoordinateInt center = cellOf(centerPieces);
    const CoordinateInt partner = cellOf(other);
    handleNormalMatchCreateJam(cellOf(bombPieces), cellOf(otherPieces));
    piecesIntoMatchOfSwapEffect(bombPieces, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithLine);
    piecesIntoMatchOfSwapEffect(otherPieces, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithLine);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapBombHorVer, bombPieces.Column, bombPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_BombWithLine, &bombPieces, &otherPieces);
    }
    auto& record =
        static_cast<BombWithLineMatchDelay&>(queueDelayMatch(std::make_unique<BombWithLineMatchDelay>(
            center.column, center.row, partner.column, partner.row, level.config(), level.uuidCreator())));
    // The 3 x 3 block, listed whether or not its cells exist; only those in the zone are locked.
    static constexpr std::array<CoordinateInt, 9> kBlock{
        {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}}};
    record.centerRoundPosList.reserve(kBlock.size());
    for (const CoordinateInt& offset : kBlock) {
        record.centerRoundPosList.emplace_back(center.column + offset.column, center.row + offset.row);
    }
    for (const CoordinateInt& cell : record.centerRoundPosList) {
        if (level.isMatchZoneColumnRow(cell.column, cell.row, true)) {
            lockDropAtColumnRow(cell.column, cell.row);
        }
    }

    MsgBombWithLineMatch msg;
    msg.bombPieces = &bombPieces;
    msg.linePieces = &otherPieces;
    msg.centerPieces = &centerPieces;
    msg.centerColumn = center.column;
    msg.centerRow = center.row;
    msg.left_1_id = record.left_1_id;
    msg.left_2_id = record.left_2_id;
    msg.left_3_id = record.left_3_id;
    msg.right_1_id = record.right_1_id;
    msg.right_2_id = record.right_2_id;
    msg.right_3_id = record.right_3_id;
    msg.top_1_id = record.top_1_id;
    msg.top_2_id = record.top_2_id;
    msg.top_3_id = record.top_3_id;
    msg.bottom_1_id = record.bottom_1_id;
    msg.bottom_2_id = record.bottom_2_id;
    msg.bottom_3_id = record.bottom_3_id;
    post(level, msg);
}

void MatchControl::handleBombWithLineDelayMatch(BombWithLineMatchDelay& record, float dTime) {
    const std::int32_t cc = record.OriginalColumn;
    const std::int32_t cr = record.OriginalRow;
    // The centre's jam spreads over the block once, on its own timer.
    if (record.centerRoundMatchRemainTime > -0.001f) {
        record.centerRoundMatchRemainTime -= dTime;
        if (record.centerRoundMatchRemainTime < -0.001f && holdsJam(level, {cc, cr})) {
            tryCreateJamWithPos(record.centerRoundPosList);
        }
    }

    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const CoordinateInt center(cc, cr);
    const CoordinateInt partner(record.OtherColumn, record.OtherRow);
    const MatchConfig& config = level.config();
    if (record.MatchStep == 0) {
        const std::uint64_t id = level.uuidCreator().getUUID();
        const std::array<std::pair<std::uint64_t, std::uint64_t>, 3> ids{
            {{record.left_1_id, record.right_1_id},
             {record.left_2_id, record.right_2_id},
             {record.left_3_id, record.right_3_id}}};
        for (std::int32_t i = -1; i <= 1; ++i) {
            if (!level.isMatchZoneColumnRow(cc, cr + i, true)) {
                continue;
            }
            HorizontalMatchDelay* line =
                effectHorizontalPiecesMatch(cc, cr + i, ES::EffectSwap_BombWithLine, MW::MatchWay_None);
            if (line == nullptr) {
                continue;
            }
            line->addNeedSkipPos(center);
            line->addNeedSkipPos(partner);
            line->setEliminateMatchID(id);
            line->setHalfUUIDs(ids[static_cast<std::size_t>(i + 1)].first,
                               ids[static_cast<std::size_t>(i + 1)].second);
        }
        record.MatchStep = 1;
        record.DelayTime = config.Cof_BombWithLineWaitTime_2;
        return;
    }
    if (record.MatchStep == 1) {
        const std::uint64_t id = level.uuidCreator().getUUID();
        const std::array<std::pair<std::uint64_t, std::uint64_t>, 3> ids{
            {{record.top_1_id, record.bottom_1_id},
             {record.top_2_id, record.bottom_2_id},
             {record.top_3_id, record.bottom_3_id}}};
        for (std::int32_t i = -1; i <= 1; ++i) {
            if (!level.isMatchZoneColumnRow(cc + i, cr, true)) {
                continue;
            }
            VerticalMatchDelay* line =
                effectVerticalPiecesMatch(cc + i, cr, ES::EffectSwap_BombWithLine, MW::MatchWay_None);
            if (line == nullptr) {
                continue;
            }
            line->addNeedSkipPos(center);
            line->addNeedSkipPos(partner);
            if (i != 0) {
                // The rows above and below the centre were hit by the horizontal lines already.
                for (const std::int32_t dr : {1, -1}) {
                    if (level.isMatchZoneColumnRow(cc + i, cr + dr, true)) {
                        line->addNeedSkipPos({cc + i, cr + dr});
                    }
                }
            }
            line->setEliminateMatchID(id);
            line->setHalfUUIDs(ids[static_cast<std::size_t>(i + 1)].first,
                               ids[static_cast<std::size_t>(i + 1)].second);
        }
        record.MatchStep = 2;
        record.DelayTime = 0.5f;
        return;
    }
    for (const CoordinateInt& cell : record.centerRoundPosList) {
        if (level.isMatchZoneColumnRow(cell.column, cell.row, true)) {
            unlockDropAtColumnRow(cell.column, cell.row);
        }
    }
    record.MatchComplete = true;
}

// ---- Two bombs swapped together ----

void MatchControl::swap_effectBombWithBombMatch(Pieces& piecesA, Pieces& piecesB) {
    const CoordinateInt cellA = cellOf(piecesA);
    const CoordinateInt cellB = cellOf(piecesB);
    const bool jam = handleNormalMatchCreateJam(cellA, cellB);
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithBomb);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithBomb);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapBombBomb, cellA.column, cellA.row);
        host_->swapEffectGetScore(ES::EffectSwap_BombWithBomb, &piecesA, &piecesB);
    }
    const MatchConfig& config = level.config();
    auto& record = static_cast<BombWithBombMatchDelay&>(queueDelayMatch(
        std::make_unique<BombWithBombMatchDelay>(cellA.column, cellA.row, cellB.column, cellB.row,
                                                 config.Cof_BombWithBombWaitTime_1, level.uuidCreator())));
    record.matchInfo.attackJam = jam;
    if (config.Cof_BombWithBombHandleType == 1) {
        const std::vector<int>& range = config.Cof_Match_BombWithBomb_Range;
        for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
            const CoordinateInt cell(cellA.column + range[i], cellA.row + range[i + 1]);
            if (cell == cellB || !level.isMatchZoneColumnRow(cell.column, cell.row, true) ||
                level.isUnderCurtain(cell.column, cell.row) ||
                !level.isExistTileAtColumnRow(cell.column, cell.row)) {
                continue;
            }
            record.bombMatchList.push_back(cell);
        }
    }
    lockDropAtColumnRow(cellB.column, cellB.row);
    lockDropAtColumnRow(cellA.column, cellA.row);

    MsgBombWithBombMatch msg;
    msg.piecesA = &piecesA;
    msg.piecesB = &piecesB;
    msg.centerColumn = cellA.column;
    msg.centerRow = cellA.row;
    msg.bombMatchList = record.bombMatchList;
    post(level, msg);
}

void MatchControl::handleBombWithBombDelayMatch(BombWithBombMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const MatchConfig& config = level.config();
    BombProcedure procedure;
    procedure.waitTime2 = config.Cof_BombWithBombWaitTime_2;
    procedure.gapTime = config.Cof_BombWithBombGapTime;
    procedure.handleType = config.Cof_BombWithBombHandleType;
    procedure.extraReleaseCell = record.otherPos;
    stepBombProcedure(record, record.MatchTimes, record.MatchProcessTag, record.bombMatchList,
                      record.bombWithBombMatchOneByOneList, procedure);
}

}  // namespace m3
