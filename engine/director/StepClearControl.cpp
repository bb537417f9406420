#include "engine/director/StepClearControl.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/level/CustomMarkControl.h"
#include "engine/level/ScoreControl.h"
#include "engine/match/MatchControl.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace m3 {

namespace {

using PE = PiecesEffectType;

// Below this the flight is not waited for: the piece is completed in the same call.
constexpr float kMinFlyTime = 0.001f;

}  // namespace

StepClearControl::StepClearControl(MatchDataPool& level_) : level(level_) {}

void StepClearControl::collectCandidates() {
    candidates_.clear();
    const BoardGlobals& g = level.boardGlobals();
    // Top row first, left to right: with the board stream this fixes which piece a draw picks.
    for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            Pieces* pieces = level.getPiecesWithPos(c, r);
            if (pieces == nullptr || !pieces->isBaseColorTypePieces() || !pieces->couldBeCombine()) {
                continue;
            }
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if ((items != nullptr && items->isHaveForbidPiecesNormalMatch(true)) ||
                level.isUnderCurtain(c, r)) {
                continue;
            }
            candidates_.push_back(pieces);
        }
    }
}

PiecesEffectType StepClearControl::randomStepEffect() {
    if (FixedChangeWithFish) {
        return PE::PiecesEffect_Fish;
    }
    if (FixedChangeWithLine) {
        return level.RandomInt(1, 100) >= 51 ? PE::PiecesEffect_Horizontal : PE::PiecesEffect_Vertical;
    }
    const auto& weights = level.config().Cof_StepToEffectWeight;
    std::int64_t sum = 0;
    for (const auto& [effect, weight] : weights) {
        sum += weight;
    }
    // All weights 0 gives RandomInt(1, 0): 0 without a draw, which the first entry reaches.
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    const std::int32_t draw = level.RandomInt(1, static_cast<std::int32_t>(sum));
    std::int64_t running = 0;
    for (const auto& [effect, weight] : weights) {
        running += weight;
        if (running >= draw) {
            // A number that names no effect (set at run time) falls back like a missed draw.
            return toPiecesEffectType(effect).value_or(PE::PiecesEffect_Vertical);
        }
    }
    return PE::PiecesEffect_Vertical;
}

void StepClearControl::clearingOneTimesStep() {
    if (level.RemainStep < 1) {
        return;
    }
    collectCandidates();
    if (candidates_.empty()) {
        level.RemainStep = 0;  // nothing can take an effect: the rest of the steps are dropped
        return;
    }
    level.RemainStep -= 1;

    const PiecesEffectType effect = randomStepEffect();
    const auto count = static_cast<std::int32_t>(candidates_.size());
    const std::int32_t index = level.RandomInt(0, count - 1);
    Pieces* selected = candidates_[static_cast<std::size_t>(index)];
    if (FirstSelectPiecesType != PiecesType::PiecesType_None) {
        for (std::int32_t k = 0; k < count; ++k) {
            Pieces* candidate = candidates_[static_cast<std::size_t>((index + k) % count)];
            if (candidate->PiecesType == FirstSelectPiecesType) {
                selected = candidate;
                break;
            }
        }
    }

    selected->changePiecesEffect(effect);
    MsgStepToEffect msg;
    msg.toPieces = selected;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);

    const float flyTime = level.config().Cof_StepToEffectFlyTime;
    if (flyTime < kMinFlyTime) {
        completeStepChange(*selected);
    } else {
        waitCompleteChangeList.emplace_back(PiecesRef(selected), flyTime);
    }
}

void StepClearControl::update(float dTime) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waitCompleteChangeList.size(); ++i) {
        auto entry = waitCompleteChangeList[i];
        Pieces* pieces = entry.first.get();
        if (pieces == nullptr) {
            continue;  // gone from the board while it waited: nothing to complete
        }
        const float left = entry.second - dTime;
        if (left <= 0.0f) {
            completeStepChange(*pieces);
            continue;
        }
        entry.second = left;
        waitCompleteChangeList[kept++] = entry;
    }
    waitCompleteChangeList.resize(kept);
}

void StepClearControl::completeStepChange(Pieces& selectPieces) {
    GameDirector* director = level.context().director();
    if (director == nullptr) {
        return;
    }
    if (CustomMarkControl* marks = director->getCustomMarkControl()) {
        marks->tryCollectMarkWithFixedPieces(&selectPieces,
                                             CustomMarkCollectTypeEnum::CustomMarkCollect_StepChange);
    }
    if (ScoreControl* score = director->getScoreControl()) {
        score->clearStepGetScore(selectPieces.Column, selectPieces.Row);
    }
    MatchControl* matchControl = director->getMatchControl();
    if (matchControl == nullptr) {
        return;
    }
    MatchItem* items = level.getItemsAtColumnRow(selectPieces.Column, selectPieces.Row);
    if (ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr) {
        // This kind of hit takes every level of the cover at once.
        matchControl->itemIntoMatchStart(*top, MatchInfoDef(MatchTypeEnum::MatchType_StepToEffect));
        if (top->isMatchStateNone()) {
            return;  // the cover refused the hit: the piece keeps its effect and stays
        }
    }
    matchControl->piecesIntoAutoMatch(selectPieces);
}

bool StepClearControl::handleComplete() {
    return level.RemainStep <= 0 && waitCompleteChangeList.empty();
}

}  // namespace m3
