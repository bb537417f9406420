/*
 * Runs a balloon's blast as a timed sequence of three stages over the eight cells around its
 * origin. A call of step first has to pass the stepDue gate; MatchProcessTag then picks the stage,
 * and the first two stages each set DelayTime for the next one and return. The drop locks put on
 * the neighbours in the first stage are given back in the last, so both stages use the same cell
 * test.
 */
#include "engine/match/BalloonMatchDelay.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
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

BalloonMatchDelay::BalloonMatchDelay(std::int32_t column, std::int32_t row, float posX_, float posY_,
                                     float timeSet, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, timeSet, DelayMatchTypeEnum::DelayMatch_BalloonBomb, uuidCreator),
      posX(posX_),
      posY(posY_) {
    matchInfo.matchType = MatchTypeEnum::MatchType_Balloon;
}

void BalloonMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    if (!stepDue(*this, dTime)) {
        return;
    }
    const MatchConfig& config = level.config();
    const auto neighbour = [this](const CoordinateInt& d) {
        return CoordinateInt(OriginalColumn + d.column, OriginalRow + d.row);
    };
    // The neighbours it locks and releases: in the zone and with a tile.
    const auto lockable = [&level](const CoordinateInt& cell) {
        // The zone test comes first, so the tile lookup is not reached for a cell it rejects. An
        // origin at (0, 0), for instance, yields (-1, 0) among its neighbours.
        return level.isMatchZoneColumnRow(cell.column, cell.row, true) &&
               level.isExistTileAtColumnRow(cell.column, cell.row);
    };
    if (MatchProcessTag == 0) {
        for (const CoordinateInt& d : MatchDefine::EightCoorDirectionList) {
            if (const CoordinateInt cell = neighbour(d); lockable(cell)) {
                control.lockDropAtColumnRow(cell.column, cell.row);
            }
        }
        MsgBalloonBombMatch msg;
        msg.posX = posX;
        msg.posY = posY;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        DelayTime = config.Cof_BalloonStartToBombTime;
        MatchProcessTag = 1;
        return;
    }
    if (MatchProcessTag == 1) {
        for (const CoordinateInt& d : MatchDefine::EightCoorDirectionList) {
            const CoordinateInt cell = neighbour(d);
            // A curtained neighbour is locked and released like the others but takes no hit. The
            // curtain test stays out of lockable because a curtain that changed between the stages
            // would leave locks and unlocks unequal.
            if (lockable(cell) && !level.isUnderCurtain(cell.column, cell.row)) {
                control.highLightMatchPos(cell.column, cell.row, matchInfo.matchType);
                control.fixedPosHappenEffectMatch(matchInfo, cell.column, cell.row, true);
                control.sweepItemFences(matchInfo, cell.column, cell.row);
            }
        }
        // A balloon piece that carried an effect may drop again, unless it has gone into a match.
        if (lockDropPiecesID != 0) {
            // The piece is found again by its ID, since it may have left the board during the
            // waits; a null result skips the release.
            Pieces* pieces = level.getPiecesWithID(lockDropPiecesID);
            if (pieces != nullptr && pieces->MatchState == MatchState::MatchState_None) {
                pieces->decreaseDropLock(1);
            }
        }
        DelayTime = config.Cof_BalloonBombToEndTime;
        MatchProcessTag = 2;
        return;
    }
    // The origin is not among the eight neighbours, so it needs its own unlock.
    control.unlockDropAtColumnRow(OriginalColumn, OriginalRow);
    for (const CoordinateInt& d : MatchDefine::EightCoorDirectionList) {
        if (const CoordinateInt cell = neighbour(d); lockable(cell)) {
            control.unlockDropAtColumnRow(cell.column, cell.row);
        }
    }
    MatchComplete = true;
}

}  // namespace m3
