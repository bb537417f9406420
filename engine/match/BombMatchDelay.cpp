/*
 * Carries out the two-phase blast that several bomb records share: hits that also lock the cells
 * against drops, then the release of those locks. stepBombProcedure keeps no state of its own; the
 * caller lends its group counter and phase tag by reference, and the next wait is written into the
 * record. BombMatchDelay::step shows the pattern: pass the stepDue gate, fill a BombProcedure from
 * the config, hand over. The cell lists must not change between the phases, because the release
 * walks them again to undo each lock.
 */
#include "engine/match/BombMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using match_internal::stepDue;

}  // namespace

// Call it only once the record's wait has run out, as it does not test DelayTime itself. With
// three groups and handle type 0, calls 1 and 2 hit groups 0 and 1 and set gapTime, call 3 hits
// group 2, raises matchTimes to 3 and sets waitTime2, and call 4 releases everything.
void stepBombProcedure(MatchControl& control, MatchEffectDelay& record, std::int32_t& matchTimes,
                       std::int32_t& matchProcessTag, const std::vector<CoordinateInt>& bombMatchList,
                       const std::vector<std::vector<CoordinateInt>>& groups,
                       const BombProcedure& procedure) {
    MatchDataPool& level = control.getLevel();
    // Handle type 0 goes group by group; any other value hits the whole list at once.
    const bool byGroups = procedure.handleType == 0;
    if (matchProcessTag == 0) {
        if (!byGroups) {
            for (const CoordinateInt& pos : bombMatchList) {
                control.highLightMatchPos(pos.column, pos.row, record.matchInfo.matchType);
                control.lockDropAtColumnRow(pos.column, pos.row);
                control.fixedPosHappenEffectMatch(record.matchInfo, pos.column, pos.row, true);
                control.sweepItemFences(record.matchInfo, pos.column, pos.row);
            }
            if (procedure.postBombPropMatch) {
                MsgBombPropMatch msg;
                // The message holds a pointer to the caller's list, not a copy, so it is valid
                // only as long as that list lives.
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
                control.lockDropAtColumnRow(pos.column, pos.row);
                control.fixedPosHappenEffectMatch(record.matchInfo, pos.column, pos.row, true);
                control.sweepItemFences(record.matchInfo, pos.column, pos.row);
            }
            if (procedure.postBombPropMatch) {
                MsgBombPropMatch msg;
                msg.bombPropMatchPosList = &group;
                level.context().msgDispatch().postMsg(msg.MsgType, msg);
            }
            matchTimes += 1;
        }
        // Tested after the increment, so the last group leads straight into the release wait with
        // no extra gap.
        if (static_cast<std::size_t>(matchTimes) >= groups.size()) {
            matchProcessTag = 1;
            record.DelayTime = procedure.waitTime2;
        } else {
            record.DelayTime = procedure.gapTime;
        }
        return;
    }
    control.unlockDropAtColumnRow(record.OriginalColumn, record.OriginalRow);
    // One coordinate other than -1 is enough to count as a cell.
    if (procedure.extraReleaseCell.column != -1 || procedure.extraReleaseCell.row != -1) {
        control.unlockDropAtColumnRow(procedure.extraReleaseCell.column, procedure.extraReleaseCell.row);
    }
    // The handle type is read afresh on each call, so it has to be the same in both phases;
    // otherwise the release would walk a list that was never locked.
    if (!byGroups) {
        for (const CoordinateInt& pos : bombMatchList) {
            control.unlockDropAtColumnRow(pos.column, pos.row);
        }
    } else {
        // This mirrors the locking loops: a cell listed in two groups was locked twice and is
        // unlocked twice here.
        for (const std::vector<CoordinateInt>& group : groups) {
            for (const CoordinateInt& pos : group) {
                control.unlockDropAtColumnRow(pos.column, pos.row);
            }
        }
    }
    record.MatchComplete = true;
}

BombMatchDelay::BombMatchDelay(std::int32_t column, std::int32_t row, float timeSet,
                               MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_Bomb, uuidCreator) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Bomb;
}

void BombMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    if (!stepDue(*this, dTime)) {
        return;
    }
    const MatchConfig& config = level.config();
    BombProcedure procedure;
    procedure.waitTime2 = config.Cof_BombMatchWaitTime_2;
    procedure.gapTime = config.Cof_BombMatchGapTime;
    procedure.handleType = config.Cof_BombMatchHandleType;
    stepBombProcedure(control, *this, MatchTimes, MatchProcessTag, bombMatchList, bombMatchOneByOneList,
                      procedure);
}

}  // namespace m3
