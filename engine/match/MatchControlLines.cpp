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

using PT = PiecesType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;
using match_internal::cellOf;
using match_internal::post;
using match_internal::stepDue;

bool isListed(const std::vector<CoordinateInt>& list, std::int32_t column, std::int32_t row) {
    for (const CoordinateInt& pos : list) {
        if (pos.equal(column, row)) {
            return true;
        }
    }
    return false;
}

// A plain line announces itself; combinations and the line props announce their lines themselves.
bool announcesLine(EffectSwapEnum effectSwapType, MatchWayEnum matchWay) {
    return effectSwapType == EffectSwapEnum::EffectSwap_None && matchWay != MW::MatchWay_CrossProp &&
           matchWay != MW::MatchWay_LineProp;
}

}  // namespace

// ---- One half of a line ----

// What one half of a line needs for one spreading step; the halves differ only in these.
struct MatchControl::LineHalf {
    MatchInfoDef& matchInfo;
    BlockVector<CoordinateInt>& lockDropList;
    bool& complete;
    std::uint64_t uuid;           // posted when a liquorice piece stops the half
    CoordinateInt towardsOrigin;  // the side of each cell that faces the origin
};

void MatchControl::spreadLineHalfTo(MatchEffectDelay& record, LineHalf half, std::int32_t column,
                                    std::int32_t row) {
    lockDropAtColumnRow(column, row);
    half.lockDropList.emplace_back(column, row);
    const std::vector<CoordinateInt>& skip = record.getNeedSkipPosList();
    if (!skip.empty() && isListed(skip, column, row)) {
        // A skipped cell only passes jam on; it is neither lit nor hit and never stops the line.
        handleEffectMatchCreateJam(column, row, half.matchInfo, false);
    } else {
        if (level.isExistTileAtColumnRow(column, row)) {
            highLightMatchPos(column, row, half.matchInfo.matchType);
        }
        const BlockBase* hit = fixedPosHappenEffectMatch(half.matchInfo, column, row, true);
        const bool fromProp = half.matchInfo.matchWay == MW::MatchWay_LineProp ||
                              half.matchInfo.matchWay == MW::MatchWay_CrossProp;
        if (hit != nullptr && hit->BlockType == BlockTypeEnum::Block_Pieces &&
            static_cast<const Pieces*>(hit)->PiecesType == PT::PiecesType_Liquorice &&
            (!fromProp || level.config().Cof_CrossMatchBreakEnable)) {
            half.complete = true;
            MsgLineMatchBroken msg;
            msg.matchId = half.uuid;
            msg.column = column;
            msg.row = row;
            level.context().msgDispatch().postMsg(msg.MsgType, msg);
        }
    }
    matchItemFence(half.matchInfo, column, row, half.towardsOrigin);
}

// One release step of a half: its entry of this step, then whether it has released its list.
void MatchControl::releaseLineHalfStep(const BlockVector<CoordinateInt>& lockDropList, bool complete,
                                       std::int32_t matchTimes) {
    if (!complete && matchTimes >= 0 && static_cast<std::size_t>(matchTimes) < lockDropList.size()) {
        const CoordinateInt pos = lockDropList[static_cast<std::size_t>(matchTimes)];
        unlockDropAtColumnRow(pos.column, pos.row);
    }
}

// ---- A line piece ----

void MatchControl::handleHorVerMatchStart(std::int32_t column, std::int32_t row, LineMatchDelay& line) {
    const bool crossProp = line.matchInfo.matchWay == MW::MatchWay_CrossProp;
    handleEffectMatchCreateJam(column, row, line.matchInfo, crossProp);
    // Both halves leave the start cell carrying jam or not alike.
    line.secondMatchInfo.attackJam = line.matchInfo.attackJam;
}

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
    handleHorVerMatchStart(line.OriginalColumn, line.OriginalRow, line);
    return line;
}

VerticalMatchDelay* MatchControl::effectVerticalPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow,
                                                            EffectSwapEnum effectSwapType,
                                                            MatchWayEnum matchWay) {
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
    return &line;
}

HorizontalMatchDelay* MatchControl::effectHorizontalPiecesMatch(std::int32_t beginColumn,
                                                                std::int32_t beginRow,
                                                                EffectSwapEnum effectSwapType,
                                                                MatchWayEnum matchWay) {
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

void MatchControl::handleLineDelayMatch(LineMatchDelay& line, float dTime) {
    using Side = LineMatchDelay::Side;
    const BoardGlobals& g = level.boardGlobals();
    const bool horizontal = line.axis == LineAxis::Horizontal;
    LineMatchDelay::Half& lower = line.half(Side::Lower);
    LineMatchDelay::Half& upper = line.half(Side::Upper);
    if (stepDue(line, dTime)) {
        if (line.MatchProcessTag == 0) {
            const std::int32_t k = line.MatchTimes;
            for (const Side side : {Side::Lower, Side::Upper}) {
                LineMatchDelay::Half& half = line.half(side);
                if (half.complete) {
                    continue;
                }
                // The cell k + 1 steps out on this side; its side facing the origin is the
                // opposite one.
                const std::int32_t sign = side == Side::Lower ? -1 : 1;
                const std::int32_t c =
                    horizontal ? line.OriginalColumn + sign * (k + 1) : line.OriginalColumn;
                const std::int32_t r = horizontal ? line.OriginalRow : line.OriginalRow + sign * (k + 1);
                // Each half stops at the zone's edge on its own side only.
                const bool outside = side == Side::Lower
                                         ? (horizontal ? c < g.MZ_StartColumn : r < g.MZ_StartRow)
                                         : (horizontal ? c > g.MZ_EndColumn : r > g.MZ_EndRow);
                if (outside) {
                    half.complete = true;
                } else {
                    const CoordinateInt towardsOrigin(horizontal ? -sign : 0, horizontal ? 0 : -sign);
                    spreadLineHalfTo(line,
                                     {line.halfMatchInfo(side), half.lockDropList, half.complete, half.uuid,
                                      towardsOrigin},
                                     c, r);
                }
            }
            line.MatchTimes += 1;
            line.DelayTime = line.GapTimeEachSpread;
        } else if (line.MatchProcessTag == 1) {
            // A column with unlock type 1 releases everything at once (top half first); any other
            // line releases one cell per half and gap, so the record always ends.
            if (!horizontal && level.config().Cof_VerticalMatchUnlockType == 1) {
                if (!line.OriginalPosUnlock) {
                    unlockDropAtColumnRow(line.OriginalColumn, line.OriginalRow);
                    line.OriginalPosUnlock = true;
                }
                for (const CoordinateInt& pos : upper.lockDropList) {
                    unlockDropAtColumnRow(pos.column, pos.row);
                }
                for (const CoordinateInt& pos : lower.lockDropList) {
                    unlockDropAtColumnRow(pos.column, pos.row);
                }
                upper.complete = true;
                lower.complete = true;
            } else if (!line.OriginalPosUnlock) {
                unlockDropAtColumnRow(line.OriginalColumn, line.OriginalRow);
                line.OriginalPosUnlock = true;
            } else {
                releaseLineHalfStep(lower.lockDropList, lower.complete, line.MatchTimes);
                releaseLineHalfStep(upper.lockDropList, upper.complete, line.MatchTimes);
                line.MatchTimes += 1;
                const auto released = static_cast<std::size_t>(line.MatchTimes);
                lower.complete = lower.complete || released >= lower.lockDropList.size();
                upper.complete = upper.complete || released >= upper.lockDropList.size();
            }
            line.DelayTime = line.GapTimeEachSpread;
        }
    }
    if (lower.complete && upper.complete) {
        line.MatchProcessTag += 1;
        if (line.MatchProcessTag == 1) {
            line.MatchTimes = 0;
            lower.complete = false;
            upper.complete = false;
            line.DelayTime = horizontal ? level.config().Cof_HorizontalMatchWaitTime_2
                                        : level.config().Cof_VerticalMatchWaitTime_2;
        } else {
            line.MatchComplete = true;
        }
    }
}

// ---- Two lines swapped together ----

void MatchControl::swap_effectHorWithVerMatch(Pieces& piecesA, Pieces& piecesB, Pieces& centerPieces) {
    Pieces& other = &centerPieces == &piecesA ? piecesB : piecesA;
    const CoordinateInt center = cellOf(centerPieces);
    const CoordinateInt partner = cellOf(other);
    handleNormalMatchCreateJam(cellOf(piecesA), cellOf(piecesB));
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_LineWithLine);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_LineWithLine);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapHorVer, piecesA.Column, piecesA.Row);
        host_->swapEffectGetScore(ES::EffectSwap_LineWithLine, &piecesA, &piecesB);
    }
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

void MatchControl::handleLineWithLineDelayMatch(LineWithLineMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const CoordinateInt partner(record.OtherColumn, record.OtherRow);
    if (record.MatchStep == 0) {
        // A cross from the centre; the partner stands on one of its arms and is only crossed.
        if (HorizontalMatchDelay* line = effectHorizontalPiecesMatch(
                record.OriginalColumn, record.OriginalRow, ES::EffectSwap_LineWithLine, MW::MatchWay_None)) {
            line->addNeedSkipPos(partner);
            line->setHalfUUIDs(record.left_id, record.right_id);
        }
        if (VerticalMatchDelay* line = effectVerticalPiecesMatch(
                record.OriginalColumn, record.OriginalRow, ES::EffectSwap_LineWithLine, MW::MatchWay_None)) {
            line->addNeedSkipPos(partner);
            line->setHalfUUIDs(record.top_id, record.bottom_id);
        }
        record.MatchStep = 1;
        record.DelayTime = level.config().Cof_HorizontalMatchWaitTime_1 + 0.2f;
        return;
    }
    unlockDropAtColumnRow(partner.column, partner.row);
    unlockDropAtColumnRow(record.OriginalColumn, record.OriginalRow);
    record.MatchComplete = true;
}

}  // namespace m3
