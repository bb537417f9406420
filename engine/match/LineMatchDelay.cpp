#include "engine/match/LineMatchDelay.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/core/MsgDispatch.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using PT = PiecesType;
using MW = MatchWayEnum;
using match_internal::stepDue;

template <class List>
bool isListed(const List& list, std::int32_t column, std::int32_t row) {
    for (const CoordinateInt& pos : list) {
        if (pos.equal(column, row)) {
            return true;
        }
    }
    return false;
}

// What one half of a line needs for one spreading step; the halves differ only in these.
struct LineHalf {
    MatchInfoDef& matchInfo;
    BlockVector<CoordinateInt>& lockDropList;
    bool& complete;
    std::uint64_t uuid;           // posted when a liquorice piece stops the half
    CoordinateInt towardsOrigin;  // the side of each cell that faces the origin
};

// One spreading step of a half onto the cell: lock, skip or light and hit, liquorice stop,
// the fence on the side facing the origin.
void spreadLineHalfTo(MatchControl& control, MatchEffectDelay& record, LineHalf half, std::int32_t column,
                      std::int32_t row) {
    MatchDataPool& level = control.getLevel();
    control.lockDropAtColumnRow(column, row);
    half.lockDropList.emplace_back(column, row);
    const auto& skip = record.getNeedSkipPosList();
    if (!skip.empty() && isListed(skip, column, row)) {
        // A skipped cell only passes jam on; it is neither lit nor hit and never stops the line.
        control.handleEffectMatchCreateJam(column, row, half.matchInfo, false);
    } else {
        if (level.isExistTileAtColumnRow(column, row)) {
            control.highLightMatchPos(column, row, half.matchInfo.matchType);
        }
        const BlockBase* hit = control.fixedPosHappenEffectMatch(half.matchInfo, column, row, true);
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
    control.matchItemFence(half.matchInfo, column, row, half.towardsOrigin);
}

// One release step of a half: its entry of this step, then whether it has released its list.
void releaseLineHalfStep(MatchControl& control, const BlockVector<CoordinateInt>& lockDropList, bool complete,
                         std::int32_t matchTimes) {
    if (!complete && matchTimes >= 0 && static_cast<std::size_t>(matchTimes) < lockDropList.size()) {
        const CoordinateInt pos = lockDropList[static_cast<std::size_t>(matchTimes)];
        control.unlockDropAtColumnRow(pos.column, pos.row);
    }
}

DelayMatchTypeEnum kindOf(LineAxis axis) {
    return axis == LineAxis::Horizontal ? DelayMatchTypeEnum::DelayMatch_Horizontal
                                        : DelayMatchTypeEnum::DelayMatch_Vertical;
}

// The half whose hit is the base matchInfo.
LineMatchDelay::Side firstSide(LineAxis axis) {
    return axis == LineAxis::Horizontal ? LineMatchDelay::Side::Lower : LineMatchDelay::Side::Upper;
}

LineMatchDelay::Side otherSide(LineMatchDelay::Side side) {
    return side == LineMatchDelay::Side::Lower ? LineMatchDelay::Side::Upper : LineMatchDelay::Side::Lower;
}

}  // namespace

LineMatchDelay::LineMatchDelay(LineAxis axis_, std::int32_t column, std::int32_t row, float waitTime1,
                               float gapTime, MatchUUIDCreator& uuidCreator)
    : MatchEffectDelay(column, row, waitTime1, kindOf(axis_), uuidCreator),
      axis(axis_),
      GapTimeEachSpread(gapTime) {
    matchInfo.matchType = axis == LineAxis::Horizontal ? MatchTypeEnum::MatchType_Horizontal
                                                       : MatchTypeEnum::MatchType_Vertical;
    secondMatchInfo = matchInfo;
    half(firstSide(axis)).uuid = uuidCreator.getUUID();
    half(otherSide(firstSide(axis))).uuid = uuidCreator.getUUID();
}

MatchInfoDef& LineMatchDelay::halfMatchInfo(Side side) {
    return side == firstSide(axis) ? matchInfo : secondMatchInfo;
}

void LineMatchDelay::setEliminateMatchID(std::uint64_t id) {
    matchInfo.matchUUID = id;
    secondMatchInfo.matchUUID = id;
}

void LineMatchDelay::step(MatchControl& control, float dTime) {
    MatchDataPool& level = control.getLevel();
    using Side = LineMatchDelay::Side;
    const BoardGlobals& g = level.boardGlobals();
    const bool horizontal = axis == LineAxis::Horizontal;
    LineMatchDelay::Half& lower = half(Side::Lower);
    LineMatchDelay::Half& upper = half(Side::Upper);
    if (stepDue(*this, dTime)) {
        if (MatchProcessTag == 0) {
            const std::int32_t k = MatchTimes;
            for (const Side side : {Side::Lower, Side::Upper}) {
                LineMatchDelay::Half& part = half(side);
                if (part.complete) {
                    continue;
                }
                // The cell k + 1 steps out on this side; its side facing the origin is the
                // opposite one.
                const std::int32_t sign = side == Side::Lower ? -1 : 1;
                const std::int32_t c = horizontal ? OriginalColumn + sign * (k + 1) : OriginalColumn;
                const std::int32_t r = horizontal ? OriginalRow : OriginalRow + sign * (k + 1);
                // Each half stops at the zone's edge on its own side only.
                const bool outside = side == Side::Lower
                                         ? (horizontal ? c < g.MZ_StartColumn : r < g.MZ_StartRow)
                                         : (horizontal ? c > g.MZ_EndColumn : r > g.MZ_EndRow);
                if (outside) {
                    part.complete = true;
                } else {
                    const CoordinateInt towardsOrigin(horizontal ? -sign : 0, horizontal ? 0 : -sign);
                    spreadLineHalfTo(
                        control, *this,
                        {halfMatchInfo(side), part.lockDropList, part.complete, part.uuid, towardsOrigin}, c,
                        r);
                }
            }
            MatchTimes += 1;
            DelayTime = GapTimeEachSpread;
        } else if (MatchProcessTag == 1) {
            // A column with unlock type 1 releases everything at once (top half first); any other
            // line releases one cell per half and gap, so the record always ends.
            if (!horizontal && level.config().Cof_VerticalMatchUnlockType == 1) {
                if (!OriginalPosUnlock) {
                    control.unlockDropAtColumnRow(OriginalColumn, OriginalRow);
                    OriginalPosUnlock = true;
                }
                for (const CoordinateInt& pos : upper.lockDropList) {
                    control.unlockDropAtColumnRow(pos.column, pos.row);
                }
                for (const CoordinateInt& pos : lower.lockDropList) {
                    control.unlockDropAtColumnRow(pos.column, pos.row);
                }
                upper.complete = true;
                lower.complete = true;
            } else if (!OriginalPosUnlock) {
                control.unlockDropAtColumnRow(OriginalColumn, OriginalRow);
                OriginalPosUnlock = true;
            } else {
                releaseLineHalfStep(control, lower.lockDropList, lower.complete, MatchTimes);
                releaseLineHalfStep(control, upper.lockDropList, upper.complete, MatchTimes);
                MatchTimes += 1;
                const auto released = static_cast<std::size_t>(MatchTimes);
                lower.complete = lower.complete || released >= lower.lockDropList.size();
                upper.complete = upper.complete || released >= upper.lockDropList.size();
            }
            DelayTime = GapTimeEachSpread;
        }
    }
    if (lower.complete && upper.complete) {
        MatchProcessTag += 1;
        if (MatchProcessTag == 1) {
            MatchTimes = 0;
            lower.complete = false;
            upper.complete = false;
            DelayTime = horizontal ? level.config().Cof_HorizontalMatchWaitTime_2
                                   : level.config().Cof_VerticalMatchWaitTime_2;
        } else {
            MatchComplete = true;
        }
    }
}

}  // namespace m3
