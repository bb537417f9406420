/*
 * Each start here builds a timed record, hands it to the delay queue and keeps working on it by
 * reference, locking drops at the cells involved. A single line goes through startLinePiecesMatch,
 * which also settles whether its two halves set out carrying jam; two swapped lines share one
 * record and spread jam between their own cells first. The messages take their ids from the
 * record, so the record has to exist before they are filled in. For a single line the message is
 * optional, but the record is queued either way.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/RecordMission.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/LineMatchDelay.h"
#include "engine/match/LineWithLineMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/VerticalMatchDelay.h"

#include <memory>

// Lines: a line piece's effect (one body for both axes), two lines swapped together, and the
// timed blasts of both.

namespace m3 {

namespace {

using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using match_internal::cellOf;
using match_internal::post;

// A plain line announces itself; combinations and the line props announce their lines themselves.
bool announcesLine(EffectSwapEnum effectSwapType, MatchWayEnum matchWay) {
    return effectSwapType == EffectSwapEnum::EffectSwap_None && matchWay != MW::MatchWay_CrossProp &&
           matchWay != MW::MatchWay_LineProp;
}

}  // namespace

// ---- A line piece ----

void MatchControl::handleHorVerMatchStart(std::int32_t column, std::int32_t row, LineMatchDelay& line) {
    // For the cross prop, a piece that blocks jam on the start cell is ignored, so the line can
    // still pick up or lay jam there.
    const bool crossProp = line.matchInfo.matchWay == MW::MatchWay_CrossProp;
    handleEffectMatchCreateJam(column, row, line.matchInfo, crossProp);
    // Both halves leave the start cell carrying jam or not alike.
    line.secondMatchInfo.attackJam = line.matchInfo.attackJam;
}

// Ownership of made passes to the queue, and the reference returned is to the queued record. The
// effectSwapType and matchWay arguments overwrite the record's values in both halves only when
// they are not None; otherwise what the record was built with stays.
LineMatchDelay& MatchControl::startLinePiecesMatch(std::unique_ptr<LineMatchDelay> made,
                                                   EffectSwapEnum effectSwapType, MatchWayEnum matchWay) {
    auto& line = static_cast<LineMatchDelay&>(queueDelayMatch(std::move(made)));
    lockDropAtColumnRow(line.OriginalColumn, line.OriginalRow);
    if (effectSwapType != EffectSwapEnum::EffectSwap_None) {
        line.matchInfo.effectSwapType = effectSwapType;
        line.secondMatchInfo.effectSwapType = effectSwapType;
    }
    if (matchWay != MW::MatchWay_None) {
        line.matchInfo.matchWay = matchWay;
        line.secondMatchInfo.matchWay = matchWay;
    }
    // This has to follow the matchWay assignment above: handleHorVerMatchStart reads it from the
    // record to recognise the cross prop, and would otherwise apply the ordinary obstacle rule.
    handleHorVerMatchStart(line.OriginalColumn, line.OriginalRow, line);
    return line;
}

VerticalMatchDelay* MatchControl::effectVerticalPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow,
                                                            EffectSwapEnum effectSwapType,
                                                            MatchWayEnum matchWay) {
    // The downcast holds because startLinePiecesMatch returns the very kind of record created
    // here; the two must be changed together.
    auto& line = static_cast<VerticalMatchDelay&>(startLinePiecesMatch(
        std::make_unique<VerticalMatchDelay>(beginColumn, beginRow, level.config(), level.uuidCreator()),
        effectSwapType, matchWay));
    // Combinations and the line props announce their lines themselves.
    if (announcesLine(effectSwapType, matchWay)) {
        MsgVerticalMatch msg;
        msg.centerColumn = beginColumn;
        msg.centerRow = beginRow;
        msg.matchWay = matchWay;
        msg.top_id = line.topUUID();
        msg.bottom_id = line.bottomUUID();
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
    // The queue owns the record, so the caller gets a pointer to use but not to delete.
    return &line;
}

HorizontalMatchDelay* MatchControl::effectHorizontalPiecesMatch(std::int32_t beginColumn,
                                                                std::int32_t beginRow,
                                                                EffectSwapEnum effectSwapType,
                                                                MatchWayEnum matchWay) {
    // Same course as the vertical line, with the halves identified as left and right instead of
    // top and bottom.
    auto& line = static_cast<HorizontalMatchDelay&>(startLinePiecesMatch(
        std::make_unique<HorizontalMatchDelay>(beginColumn, beginRow, level.config(), level.uuidCreator()),
        effectSwapType, matchWay));
    if (announcesLine(effectSwapType, matchWay)) {
        MsgHorizontalMatch msg;
        msg.centerColumn = beginColumn;
        msg.centerRow = beginRow;
        msg.matchWay = matchWay;
        msg.left_id = line.leftUUID();
        msg.right_id = line.rightUUID();
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
    return &line;
}

// ---- Two lines swapped together ----

void MatchControl::swap_effectHorWithVerMatch(Pieces& piecesA, Pieces& piecesB, Pieces& centerPieces) {
    // The centre is recognised by address, so centerPieces must be the same object as piecesA or
    // piecesB, not a copy. If it is piecesB, piecesA becomes the partner.
    Pieces& other = &centerPieces == &piecesA ? piecesB : piecesA;
    const CoordinateInt center = cellOf(centerPieces);
    const CoordinateInt partner = cellOf(other);
    // If either cell holds jam, both are tried, so the jam can cross to the other cell; the result
    // is not needed here.
    handleNormalMatchCreateJam(cellOf(piecesA), cellOf(piecesB));
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_LineWithLine);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_LineWithLine);
    if (host_ != nullptr) {
        // The swap counts once for the mission, at the cell of piecesA even when piecesB is the
        // centre, while the score call receives both pieces.
        host_->completeFixedTypeMission(MS::Mission_SwapHorVer, piecesA.Column, piecesA.Row);
        host_->swapEffectGetScore(ES::EffectSwap_LineWithLine, &piecesA, &piecesB);
    }
    // One record stands for all four arms, which is why it carries four ids where a single line
    // has two.
    auto& record =
        static_cast<LineWithLineMatchDelay&>(queueDelayMatch(std::make_unique<LineWithLineMatchDelay>(
            center.column, center.row, partner.column, partner.row, level.config(), level.uuidCreator())));
    lockDropAtColumnRow(piecesB.Column, piecesB.Row);
    lockDropAtColumnRow(piecesA.Column, piecesA.Row);

    MsgLineWithLineMatch msg;
    msg.piecesA = &piecesA;
    msg.piecesB = &piecesB;
    msg.centerColumn = center.column;
    msg.centerRow = center.row;
    msg.left_id = record.left_id;
    msg.right_id = record.right_id;
    msg.top_id = record.top_id;
    msg.bottom_id = record.bottom_id;
    post(level, msg);
}

}  // namespace m3
