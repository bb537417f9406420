#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/elements/DrillControl.h"
#include "engine/elements/ItemFenceControl.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/match/BalloonMatchDelay.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/BombPropMatchDelay.h"
#include "engine/match/BombWithBombMatchDelay.h"
#include "engine/match/BombWithLineMatchDelay.h"
#include "engine/match/ColorMatchDelay.h"
#include "engine/match/ColorWithColorMatchDelay.h"
#include "engine/match/ColorWithNormalEffectDelay.h"
#include "engine/match/FishMatchDelay.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/FishWithBombMatchDelay.h"
#include "engine/match/FishWithFishMatchDelay.h"
#include "engine/match/FishWithLineMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/LineWithLineMatchDelay.h"
#include "engine/match/MagicStoneMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/SingleMatchDelay.h"
#include "engine/match/VerticalMatchDelay.h"

#include <memory>

// The special pieces' own effects and the running timed blasts of the match control: lines,
// bombs, the bomb prop, fish flights and rounds, single strikes, and the pass that advances
// every running record once per frame.

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using DT = DelayMatchTypeEnum;

constexpr auto kForbidFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;
constexpr auto kSingleMatch = ChessBoardStateEnum::ChessBoardState_SingleMatch;

bool holdsJam(const MatchItem* items) {
    return items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
}

bool isListed(const std::vector<CoordinateInt>& list, std::int32_t column, std::int32_t row) {
    for (const CoordinateInt& pos : list) {
        if (pos.equal(column, row)) {
            return true;
        }
    }
    return false;
}

// Runs the kind's handler when the record is of the class its kind names; a record of any
// other class (a bare base record, say) is not advanced rather than misread.
template <class Record>
void advance(MatchControl& control, void (MatchControl::*handler)(Record&, float), MatchEffectDelay& record,
             float dTime) {
    if (auto* typed = dynamic_cast<Record*>(&record)) {
        (control.*handler)(*typed, dTime);
    }
}

// Lowers the record's wait by the frame; true when its next step is due now.
bool stepDue(MatchEffectDelay& record, float dTime) {
    record.DelayTime -= dTime;
    return record.DelayTime <= 0.0f;
}

}  // namespace

// ---- One half of a line ----

// What one half of a line needs for one spreading step; the two halves of both line kinds
// differ only in these.
struct MatchControl::LineHalf {
    MatchInfoDef& matchInfo;
    std::vector<CoordinateInt>& lockDropList;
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
void MatchControl::releaseLineHalfStep(const std::vector<CoordinateInt>& lockDropList, bool complete,
                                       std::int32_t matchTimes) {
    if (!complete && matchTimes >= 0 && static_cast<std::size_t>(matchTimes) < lockDropList.size()) {
        const CoordinateInt pos = lockDropList[static_cast<std::size_t>(matchTimes)];
        unlockDropAtColumnRow(pos.column, pos.row);
    }
}

// ---- Timed-effect pass ----

void MatchControl::updateEffectDelayMatch(float dTime) {
    // By index with the count read again on every pass: a record's step may append records,
    // which are then advanced in this same pass. A record lives on the heap, so appending never
    // moves the one being advanced.
    for (std::size_t i = 0; i < _effectMatchDelayList.size(); ++i) {
        MatchEffectDelay& record = *_effectMatchDelayList[i];
        switch (record.DelayMatchType) {
            case DT::DelayMatch_Single:
                advance(*this, &MatchControl::handleSingleDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_Fish:
                advance(*this, &MatchControl::handleFishDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_FishRound:
                advance(*this, &MatchControl::handleFishRoundDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_Vertical:
                advance(*this, &MatchControl::handleVerticalDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_Horizontal:
                advance(*this, &MatchControl::handleHorizontalDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_Bomb:
                advance(*this, &MatchControl::handleBombDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_LineWithLine:
                advance(*this, &MatchControl::handleLineWithLineDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_BombWithLine:
                advance(*this, &MatchControl::handleBombWithLineDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_BombWithBomb:
                advance(*this, &MatchControl::handleBombWithBombDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_FishWithLine:
                advance(*this, &MatchControl::handleFishWithLineDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_FishWithFish:
                advance(*this, &MatchControl::handleFishWithFishDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_FishWithBomb:
                advance(*this, &MatchControl::handleFishWithBombDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_Color:
                advance(*this, &MatchControl::handleColorDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_ColorWithNormalEffect:
                advance(*this, &MatchControl::handleColorWithNormalEffectDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_ColorWithColor:
                advance(*this, &MatchControl::handleColorWithColorDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_BombProp:
                advance(*this, &MatchControl::handleBombPropDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_MagicStone:
                advance(*this, &MatchControl::handleMagicStoneBombDelayMatch, record, dTime);
                break;
            case DT::DelayMatch_BalloonBomb:
                advance(*this, &MatchControl::handleBalloonMatchDelayMatch, record, dTime);
                break;
            default: break;  // kinds without a rule here are not advanced
        }
        if (_effectMatchDelayList[i]->MatchComplete) {
            _effectMatchDelayList.erase(_effectMatchDelayList.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
    }
    if (host_ != nullptr) {
        if (DrillControl* drill = host_->getDrillControl()) {
            drill->handleDrillMatchDelay(dTime);
        }
    }
}

// ---- Shared steps ----

void MatchControl::lockDropAtColumnRow(std::int32_t column, std::int32_t row) {
    level.increaseStateAtColumnRow(column, row, kForbidFill, 1);
}

void MatchControl::unlockDropAtColumnRow(std::int32_t column, std::int32_t row) {
    level.decreaseStateAtColumnRow(column, row, kForbidFill, 1);
}

void MatchControl::releaseSingleMatchAtColumnRow(std::int32_t column, std::int32_t row) {
    level.decreaseStateAtColumnRow(column, row, kSingleMatch, 1);
}

void MatchControl::highLightMatchPos(std::int32_t column, std::int32_t row, MatchTypeEnum matchType) {
    MsgMatchPosHighLight& msg = level.context().objectCache().MsgMatchPosHighLight_;
    msg.setData(column, row, matchType);
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

void MatchControl::matchItemFence(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row,
                                  CoordinateInt direction) {
    if (host_ == nullptr) {
        return;
    }
    if (ItemFenceControl* fences = host_->getItemFenceControl()) {
        fences->tryMatchItemFence(matchInfo, column, row, direction);
    }
}

void MatchControl::sweepItemFences(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row) {
    if (host_ == nullptr) {
        return;
    }
    if (ItemFenceControl* fences = host_->getItemFenceControl()) {
        fences->tryMatchItemFence(matchInfo, column, row, MatchDefine::FourCoorDirectionList);
    }
}

// ---- Lines ----

void MatchControl::handleHorVerMatchStart(std::int32_t column, std::int32_t row,
                                          MatchEffectDelay& matchDelay) {
    MatchInfoDef* second = nullptr;
    if (matchDelay.DelayMatchType == DT::DelayMatch_Vertical) {
        second = &static_cast<VerticalMatchDelay&>(matchDelay).matchInfoBottom;
    } else if (matchDelay.DelayMatchType == DT::DelayMatch_Horizontal) {
        second = &static_cast<HorizontalMatchDelay&>(matchDelay).matchInfoRight;
    } else {
        return;
    }
    const bool crossProp = matchDelay.matchInfo.matchWay == MW::MatchWay_CrossProp;
    handleEffectMatchCreateJam(column, row, matchDelay.matchInfo, crossProp);
    // Both halves leave the start cell carrying jam or not alike.
    second->attackJam = matchDelay.matchInfo.attackJam;
}

VerticalMatchDelay* MatchControl::effectVerticalPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow,
                                                            EffectSwapEnum effectSwapType,
                                                            MatchWayEnum matchWay) {
    auto& line = static_cast<VerticalMatchDelay&>(increaseDelayMatch(
        std::make_unique<VerticalMatchDelay>(beginColumn, beginRow, level.config(), level.uuidCreator())));
    lockDropAtColumnRow(beginColumn, beginRow);
    if (effectSwapType != EffectSwapEnum::EffectSwap_None) {
        line.matchInfo.effectSwapType = effectSwapType;
        line.matchInfoBottom.effectSwapType = effectSwapType;
    }
    if (matchWay != MW::MatchWay_None) {
        line.matchInfo.matchWay = matchWay;
        line.matchInfoBottom.matchWay = matchWay;
    }
    handleHorVerMatchStart(beginColumn, beginRow, line);
    // Combinations and the line props announce their lines themselves.
    if (effectSwapType == EffectSwapEnum::EffectSwap_None && matchWay != MW::MatchWay_CrossProp &&
        matchWay != MW::MatchWay_LineProp) {
        MsgVerticalMatch msg;
        msg.centerColumn = beginColumn;
        msg.centerRow = beginRow;
        msg.matchWay = matchWay;
        msg.top_id = line.TopUUID;
        msg.bottom_id = line.BottomUUID;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
    return &line;
}

HorizontalMatchDelay* MatchControl::effectHorizontalPiecesMatch(std::int32_t beginColumn,
                                                                std::int32_t beginRow,
                                                                EffectSwapEnum effectSwapType,
                                                                MatchWayEnum matchWay) {
    auto& line = static_cast<HorizontalMatchDelay&>(increaseDelayMatch(
        std::make_unique<HorizontalMatchDelay>(beginColumn, beginRow, level.config(), level.uuidCreator())));
    lockDropAtColumnRow(beginColumn, beginRow);
    if (effectSwapType != EffectSwapEnum::EffectSwap_None) {
        line.matchInfo.effectSwapType = effectSwapType;
        line.matchInfoRight.effectSwapType = effectSwapType;
    }
    if (matchWay != MW::MatchWay_None) {
        line.matchInfo.matchWay = matchWay;
        line.matchInfoRight.matchWay = matchWay;
    }
    handleHorVerMatchStart(beginColumn, beginRow, line);
    if (effectSwapType == EffectSwapEnum::EffectSwap_None && matchWay != MW::MatchWay_CrossProp &&
        matchWay != MW::MatchWay_LineProp) {
        MsgHorizontalMatch msg;
        msg.centerColumn = beginColumn;
        msg.centerRow = beginRow;
        msg.matchWay = matchWay;
        msg.left_id = line.LeftUUID;
        msg.right_id = line.RightUUID;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
    }
    return &line;
}

void MatchControl::handleHorizontalDelayMatch(HorizontalMatchDelay& line, float dTime) {
    const BoardGlobals& g = level.boardGlobals();
    if (stepDue(line, dTime)) {
        if (line.MatchProcessTag == 0) {
            const std::int32_t k = line.MatchTimes;
            if (!line.LeftComplete) {
                const std::int32_t c = line.OriginalColumn - (k + 1);
                if (c < g.MZ_StartColumn) {
                    line.LeftComplete = true;
                } else {
                    spreadLineHalfTo(line,
                                     {line.matchInfo, line.leftLockDropList, line.LeftComplete, line.LeftUUID,
                                      MatchDefine::CoorDirection_Right},
                                     c, line.OriginalRow);
                }
            }
            if (!line.RightComplete) {
                const std::int32_t c = line.OriginalColumn + k + 1;
                if (c > g.MZ_EndColumn) {
                    line.RightComplete = true;
                } else {
                    spreadLineHalfTo(line,
                                     {line.matchInfoRight, line.rightLockDropList, line.RightComplete,
                                      line.RightUUID, MatchDefine::CoorDirection_Left},
                                     c, line.OriginalRow);
                }
            }
            line.MatchTimes += 1;
            line.DelayTime = line.GapTimeEachSpread;
        } else if (line.MatchProcessTag == 1) {
            if (!line.OriginalPosUnlock) {
                unlockDropAtColumnRow(line.OriginalColumn, line.OriginalRow);
                line.OriginalPosUnlock = true;
            } else {
                releaseLineHalfStep(line.leftLockDropList, line.LeftComplete, line.MatchTimes);
                releaseLineHalfStep(line.rightLockDropList, line.RightComplete, line.MatchTimes);
                line.MatchTimes += 1;
                const auto released = static_cast<std::size_t>(line.MatchTimes);
                line.LeftComplete = line.LeftComplete || released >= line.leftLockDropList.size();
                line.RightComplete = line.RightComplete || released >= line.rightLockDropList.size();
            }
            line.DelayTime = line.GapTimeEachSpread;
        }
    }
    if (line.LeftComplete && line.RightComplete) {
        line.MatchProcessTag += 1;
        if (line.MatchProcessTag == 1) {
            line.MatchTimes = 0;
            line.LeftComplete = false;
            line.RightComplete = false;
            line.DelayTime = level.config().Cof_HorizontalMatchWaitTime_2;
        } else {
            line.MatchComplete = true;
        }
    }
}

void MatchControl::handleVerticalDelayMatch(VerticalMatchDelay& line, float dTime) {
    const BoardGlobals& g = level.boardGlobals();
    if (stepDue(line, dTime)) {
        if (line.MatchProcessTag == 0) {
            const std::int32_t k = line.MatchTimes;
            if (!line.BottomComplete) {
                const std::int32_t r = line.OriginalRow - (k + 1);
                if (r < g.MZ_StartRow) {
                    line.BottomComplete = true;
                } else {
                    spreadLineHalfTo(line,
                                     {line.matchInfoBottom, line.bottomLockDropList, line.BottomComplete,
                                      line.BottomUUID, MatchDefine::CoorDirection_Top},
                                     line.OriginalColumn, r);
                }
            }
            if (!line.TopComplete) {
                const std::int32_t r = line.OriginalRow + k + 1;
                if (r > g.MZ_EndRow) {
                    line.TopComplete = true;
                } else {
                    spreadLineHalfTo(line,
                                     {line.matchInfo, line.topLockDropList, line.TopComplete, line.TopUUID,
                                      MatchDefine::CoorDirection_Bottom},
                                     line.OriginalColumn, r);
                }
            }
            line.MatchTimes += 1;
            line.DelayTime = line.GapTimeEachSpread;
        } else if (line.MatchProcessTag == 1) {
            // Unlock type 1 releases everything at once; any other value releases like the
            // horizontal line, so the record always ends.
            if (level.config().Cof_VerticalMatchUnlockType == 1) {
                if (!line.OriginalPosUnlock) {
                    unlockDropAtColumnRow(line.OriginalColumn, line.OriginalRow);
                    line.OriginalPosUnlock = true;
                }
                for (const CoordinateInt& pos : line.topLockDropList) {
                    unlockDropAtColumnRow(pos.column, pos.row);
                }
                for (const CoordinateInt& pos : line.bottomLockDropList) {
                    unlockDropAtColumnRow(pos.column, pos.row);
                }
                line.TopComplete = true;
                line.BottomComplete = true;
            } else if (!line.OriginalPosUnlock) {
                unlockDropAtColumnRow(line.OriginalColumn, line.OriginalRow);
                line.OriginalPosUnlock = true;
            } else {
                releaseLineHalfStep(line.bottomLockDropList, line.BottomComplete, line.MatchTimes);
                releaseLineHalfStep(line.topLockDropList, line.TopComplete, line.MatchTimes);
                line.MatchTimes += 1;
                const auto released = static_cast<std::size_t>(line.MatchTimes);
                line.BottomComplete = line.BottomComplete || released >= line.bottomLockDropList.size();
                line.TopComplete = line.TopComplete || released >= line.topLockDropList.size();
            }
            line.DelayTime = line.GapTimeEachSpread;
        }
    }
    if (line.TopComplete && line.BottomComplete) {
        line.MatchProcessTag += 1;
        if (line.MatchProcessTag == 1) {
            line.MatchTimes = 0;
            line.TopComplete = false;
            line.BottomComplete = false;
            line.DelayTime = level.config().Cof_VerticalMatchWaitTime_2;
        } else {
            line.MatchComplete = true;
        }
    }
}

// ---- Bombs ----

BombMatchDelay* MatchControl::effectBombPiecesMatch(std::int32_t beginColumn, std::int32_t beginRow) {
    const MatchConfig& config = level.config();
    auto& bomb = static_cast<BombMatchDelay&>(increaseDelayMatch(std::make_unique<BombMatchDelay>(
        beginColumn, beginRow, config.Cof_BombMatchWaitTime_1, level.uuidCreator())));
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

// ---- Fish ----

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

// ---- Single strike ----

void MatchControl::handleSingleDelayMatch(SingleMatchDelay& strike, float dTime) {
    if (!stepDue(strike, dTime)) {
        return;
    }
    fixedPosHappenEffectMatch(strike.matchInfo, strike.OriginalColumn, strike.OriginalRow, true);
    if (strike.matchInfo.matchType == MT::MatchType_MagicBox) {
        releaseSingleMatchAtColumnRow(strike.OriginalColumn, strike.OriginalRow);
        // The held piece is looked up by id: it may have left the board since the box chose it.
        if (strike.TargetPiecesID != 0) {
            if (Pieces* target = level.getPiecesWithID(strike.TargetPiecesID)) {
                target->decreaseDropLock(1);
            }
        }
    }
    strike.MatchComplete = true;
}

// ---- Magic stone ----

void MatchControl::handleMagicStoneBombDelayMatch(MagicStoneMatchDelay& strike, float dTime) {
    // The show runs from the record's creation, the wait included.
    strike.DurationTime -= dTime;
    if (!strike.BombComplete) {
        if (stepDue(strike, dTime)) {
            // The whole fan at once: no highlight, fences or drop locks of its own.
            for (const CoordinateInt& pos : strike.willMatchList) {
                fixedPosHappenEffectMatch(strike.matchInfo, pos.column, pos.row, true);
            }
            strike.BombComplete = true;
        }
        return;  // never ends in the frame of its strike
    }
    if (strike.DurationTime <= 0.0f) {
        if (ItemMagicStone* stone = strike.getMagicStone()) {
            stone->NeedShowMagic = false;  // it can fire again on its next hit at level 1
        }
        strike.MatchComplete = true;
    }
}

// ---- Balloon ----

void MatchControl::handleBalloonMatchDelayMatch(BalloonMatchDelay& balloon, float dTime) {
    if (!stepDue(balloon, dTime)) {
        return;
    }
    const MatchConfig& config = level.config();
    const auto neighbour = [&balloon](const CoordinateInt& d) {
        return CoordinateInt(balloon.OriginalColumn + d.column, balloon.OriginalRow + d.row);
    };
    // The neighbours it locks and releases: in the zone and with a tile.
    const auto lockable = [this](const CoordinateInt& cell) {
        return level.isMatchZoneColumnRow(cell.column, cell.row, true) &&
               level.isExistTileAtColumnRow(cell.column, cell.row);
    };
    if (balloon.MatchProcessTag == 0) {
        for (const CoordinateInt& d : MatchDefine::EightCoorDirectionList) {
            if (const CoordinateInt cell = neighbour(d); lockable(cell)) {
                lockDropAtColumnRow(cell.column, cell.row);
            }
        }
        MsgBalloonBombMatch msg;
        msg.posX = balloon.posX;
        msg.posY = balloon.posY;
        level.context().msgDispatch().postMsg(msg.MsgType, msg);
        balloon.DelayTime = config.Cof_BalloonStartToBombTime;
        balloon.MatchProcessTag = 1;
        return;
    }
    if (balloon.MatchProcessTag == 1) {
        for (const CoordinateInt& d : MatchDefine::EightCoorDirectionList) {
            const CoordinateInt cell = neighbour(d);
            if (lockable(cell) && !level.isUnderCurtain(cell.column, cell.row)) {
                highLightMatchPos(cell.column, cell.row, balloon.matchInfo.matchType);
                fixedPosHappenEffectMatch(balloon.matchInfo, cell.column, cell.row, true);
                sweepItemFences(balloon.matchInfo, cell.column, cell.row);
            }
        }
        // A balloon piece that carried an effect may drop again, unless it has gone into a match.
        if (balloon.lockDropPiecesID != 0) {
            Pieces* pieces = level.getPiecesWithID(balloon.lockDropPiecesID);
            if (pieces != nullptr && pieces->MatchState == MatchState::MatchState_None) {
                pieces->decreaseDropLock(1);
            }
        }
        balloon.DelayTime = config.Cof_BalloonBombToEndTime;
        balloon.MatchProcessTag = 2;
        return;
    }
    unlockDropAtColumnRow(balloon.OriginalColumn, balloon.OriginalRow);
    for (const CoordinateInt& d : MatchDefine::EightCoorDirectionList) {
        if (const CoordinateInt cell = neighbour(d); lockable(cell)) {
            unlockDropAtColumnRow(cell.column, cell.row);
        }
    }
    balloon.MatchComplete = true;
}

// ---- The frame's special pieces ----

void MatchControl::handleEffectPiecesMatchRecord() {
    // Only the pieces listed when the step begins fire; the list is emptied afterwards.
    const std::size_t count = effectPiecesMatchRecordList.size();
    for (std::size_t i = 0; i < count && i < effectPiecesMatchRecordList.size(); ++i) {
        Pieces* pieces = effectPiecesMatchRecordList[i].get();
        if (pieces == nullptr) {
            continue;
        }
        switch (pieces->EffectType()) {
            case PE::PiecesEffect_Fish:
                effectFishPiecesMatch(pieces->PiecesType, pieces->Column, pieces->Row, pieces->ObjUUID());
                break;
            case PE::PiecesEffect_Vertical:
                effectVerticalPiecesMatch(pieces->Column, pieces->Row, EffectSwapEnum::EffectSwap_None,
                                          MW::MatchWay_None);
                break;
            case PE::PiecesEffect_Horizontal:
                effectHorizontalPiecesMatch(pieces->Column, pieces->Row, EffectSwapEnum::EffectSwap_None,
                                            MW::MatchWay_None);
                break;
            case PE::PiecesEffect_Bomb: effectBombPiecesMatch(pieces->Column, pieces->Row); break;
            case PE::PiecesEffect_Color: {
                const PT aim = getColorAimPiecesType(false, false);
                if (aim != PT::PiecesType_None) {
                    level.normalPiecesTypeColorAim[aim] = true;
                }
                effectColorPiecesMatch(*pieces, aim);
                break;
            }
            default: break;
        }
    }
    effectPiecesMatchRecordList.clear();
}

// ---- Colour bomb ----

MatchEffectDelay* MatchControl::effectColorPiecesMatch(Pieces& colorPieces, PiecesType piecesType) {
    const MatchConfig& config = level.config();
    const BoardGlobals& g = level.boardGlobals();
    std::vector<RecordColorMatch> willMatchRecordList;
    if (piecesType != PT::PiecesType_None) {
        // Top row first, left to right: the order in which the beam reaches the pieces.
        for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
            for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
                Pieces* pieces = level.getPiecesWithPos(c, r);
                if (pieces == nullptr || pieces->PiecesType != piecesType ||
                    !isPiecesCouldAimedByColorEffect(pieces) || !level.isMatchValidAtColumnRow(c, r)) {
                    continue;
                }
                const MatchItem* items = level.getItemsAtColumnRow(c, r);
                willMatchRecordList.push_back(RecordColorMatch{
                    c, r, pieces->ObjUUID(), items != nullptr && items->isHaveTopOrderItem()});
                // Claimed until the blast reaches it.
                pieces->increaseDropLock(1);
                pieces->increaseSwapLock();
                if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
                    pieces->increaseBeEffectMatchLock();
                }
                pieces->NormalMatchEnable = false;
            }
        }
    }
    const std::size_t targets = willMatchRecordList.size();
    auto& blast = static_cast<ColorMatchDelay&>(increaseDelayMatch(std::make_unique<ColorMatchDelay>(
        colorPieces.Column, colorPieces.Row, piecesType, colorPieces.ObjUUID(),
        std::move(willMatchRecordList), config.Cof_ColorEffectMatchWaitTime_1, level.uuidCreator())));
    if (holdsJam(level.getItemsAtColumnRow(colorPieces.Column, colorPieces.Row))) {
        blast.matchInfo.attackJam = true;
    }
    MsgColorMatch msg;
    msg.colorPieces = &colorPieces;
    msg.targetPiecesType = piecesType;
    msg.willMatchRecordList = blast.willMatchRecordList;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
    // The bomb stays on the board while its targets go one after another.
    colorPieces.MatchProcessTime = config.Cof_PiecesMatchNeedTime +
                                   (config.Cof_ColorEffectMatchWaitTime_2 +
                                    (config.Cof_ColorEffectMatchWaitTime_1 +
                                     config.Cof_ColorEffectMatchEachWaitTime * static_cast<float>(targets)));
    return &blast;
}

PiecesType MatchControl::getColorAimPiecesType(bool excludeMission, bool onlyBaseColorType) {
    if (colorAimPiecesCount.empty()) {
        for (const PT type : level.NormalPiecesTypeOrder) {
            colorAimPiecesCount[type] = 0;
        }
    } else {
        for (auto& entry : colorAimPiecesCount) {
            entry.second = 0;
        }
    }
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            const Pieces* pieces = level.getPiecesWithPos(c, r);
            if (!isPiecesCouldAimedByColorEffect(pieces)) {
                continue;
            }
            // Colours another colour bomb already aims at keep 0.
            const bool* aimed = level.normalPiecesTypeColorAim.tryGet(pieces->PiecesType);
            if (aimed != nullptr && *aimed) {
                continue;
            }
            if (std::int32_t* count = colorAimPiecesCount.tryGet(pieces->PiecesType)) {
                *count += 1;
            }
        }
    }
    PT chosen = PT::PiecesType_None;
    std::int32_t best = 0;
    for (const auto& [type, count] : colorAimPiecesCount) {
        if (excludeMission && host_ != nullptr && host_->checkPiecesTypeInMission(type)) {
            continue;
        }
        if (onlyBaseColorType && type == PT::PiecesType_Balloon) {
            continue;
        }
        if (count > best) {  // a tie keeps the earlier colour
            best = count;
            chosen = type;
        }
    }
    return chosen;
}

bool MatchControl::isPiecesCouldAimedByColorEffect(const Pieces* pieces) const {
    if (pieces == nullptr || pieces->MatchState != MatchState::MatchState_None || pieces->BeInSwapping ||
        pieces->BeInCombining || pieces->isBeEffectMatchLocked() ||
        !level.isMatchValidAtColumnRow(pieces->Column, pieces->Row) || !pieces->isCouldNormalMatchType()) {
        return false;
    }
    const MatchItem* items = level.getItemsAtColumnRow(pieces->Column, pieces->Row);
    return items == nullptr || !items->isHaveOverCoverPieces();
}

}  // namespace m3
