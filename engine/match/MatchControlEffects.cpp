#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/ObjectCache.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/match/BalloonMatchDelay.h"
#include "engine/match/MagicStoneMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"
#include "engine/match/SingleMatchDelay.h"

// The pass that steps every running timed effect once per frame, the steps the effect
// families share, the special pieces set off in a frame, and the element blasts (single
// strikes, the magic stone, the balloon). The families have their own files: lines, bombs,
// colour bombs, fish.

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MW = MatchWayEnum;

constexpr auto kEffectsForbidFill = ChessBoardStateEnum::ChessBoardState_ForbidFill;
constexpr auto kEffectsSingleMatch = ChessBoardStateEnum::ChessBoardState_SingleMatch;

}  // namespace

// ---- Timed-effect pass ----

void MatchControl::updateEffectDelayMatch(float dTime) {
    // By index with the count read again on every pass: a record's step may append records,
    // which are then stepped in this same pass. A record lives on the heap, so appending never
    // moves the one being stepped.
    for (std::size_t i = 0; i < _effectMatchDelayList.size(); ++i) {
        _effectMatchDelayList[i]->step(*this, dTime);
        if (_effectMatchDelayList[i]->MatchComplete) {
            recycleRecordLists(*_effectMatchDelayList[i]);
            _effectMatchDelayList.erase(_effectMatchDelayList.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
    }
    if (host_ != nullptr) host_->stepDrillStrikes(dTime);
}

// ---- Shared steps ----

void MatchControl::lockDropAtColumnRow(std::int32_t column, std::int32_t row) {
    level.increaseStateAtColumnRow(column, row, kEffectsForbidFill, 1);
}

void MatchControl::unlockDropAtColumnRow(std::int32_t column, std::int32_t row) {
    level.decreaseStateAtColumnRow(column, row, kEffectsForbidFill, 1);
}

void MatchControl::releaseSingleMatchAtColumnRow(std::int32_t column, std::int32_t row) {
    level.decreaseStateAtColumnRow(column, row, kEffectsSingleMatch, 1);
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
    host_->tryMatchItemFence(matchInfo, column, row, std::span<const CoordinateInt>(&direction, 1));
}

void MatchControl::sweepItemFences(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row) {
    if (host_ == nullptr) {
        return;
    }
    host_->tryMatchItemFence(matchInfo, column, row, MatchDefine::FourCoorDirectionList);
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

// ---- Single strike ----

// ---- Magic stone ----

// ---- Balloon ----

}  // namespace m3
