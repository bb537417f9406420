/*
 * Picks the move that automatic play should make from the match control's list of possible swaps.
 * getCommendOperate turns the best swap into start and end cells or a double click;
 * getMostValueMatchSwap scores the candidates and keeps the best. Swaps of two effect pieces and
 * double clicks get fixed scores, while others are judged by the chains they would form and the
 * missions those advance. The two member lists are scratch space, emptied after use.
 */
#include "engine/hints/AutoPlayAiControl.h"

#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/RecordMission.h"
#include "engine/hints/SwapTipsControl.h"
#include "engine/level/MissionControl.h"
#include "engine/match/MatchControl.h"

#include <algorithm>
#include <cstdint>

namespace m3 {

namespace {

using PE = PiecesEffectType;

// Null counts as having no effect, which lets the scoring helpers below take either piece of a
// swap unchecked.
bool hasEffect(const Pieces* pieces, PE effect) {
    return pieces != nullptr && pieces->EffectType() == effect;
}

bool isLine(const Pieces* pieces) {
    return hasEffect(pieces, PE::PiecesEffect_Horizontal) || hasEffect(pieces, PE::PiecesEffect_Vertical);
}

// The order of the tests ranks the pairs: colour with fish scores as a colour pair, and fish with
// bomb as a fish pair.
std::int32_t twoEffectScore(const Pieces* a, const Pieces* b) {
    const bool colorA = hasEffect(a, PE::PiecesEffect_Color);
    const bool colorB = hasEffect(b, PE::PiecesEffect_Color);
    if (colorA && colorB) {
        return AutoPlayAiControl::Score_ColorWithColor;
    }
    if (colorA || colorB) {
        return AutoPlayAiControl::Score_ColorWithOtherEffect;
    }
    if (hasEffect(a, PE::PiecesEffect_Fish) || hasEffect(b, PE::PiecesEffect_Fish)) {
        return AutoPlayAiControl::Score_FishWithOtherEffect;
    }
    if ((hasEffect(a, PE::PiecesEffect_Bomb) && isLine(b)) ||
        (hasEffect(b, PE::PiecesEffect_Bomb) && isLine(a))) {
        return AutoPlayAiControl::Score_BombWithLine_Score;
    }
    return 0;  // two line pieces, two bombs
}

std::int32_t doubleClickScore(const Pieces* pieces) {
    if (hasEffect(pieces, PE::PiecesEffect_Fish)) {
        return AutoPlayAiControl::Score_DoubleClickFish;
    }
    if (hasEffect(pieces, PE::PiecesEffect_Bomb)) {
        return AutoPlayAiControl::Score_DoubleClickBomb;
    }
    // A colour piece or a null also ends here with 0.
    return isLine(pieces) ? AutoPlayAiControl::Score_DoubleClickLine : 0;
}

std::int32_t createScore(PE effect) {
    switch (effect) {
        case PE::PiecesEffect_Fish:
        case PE::PiecesEffect_Vertical:
        case PE::PiecesEffect_Horizontal: return AutoPlayAiControl::Score_CombineCreateOther;
        case PE::PiecesEffect_Bomb: return AutoPlayAiControl::Score_CombineCreateBomb;
        case PE::PiecesEffect_Color: return AutoPlayAiControl::Score_CombineCreateColor;
        default: return 0;
    }
}

}  // namespace

// The four objects are held by reference and must outlive this one.
AutoPlayAiControl::AutoPlayAiControl(MatchDataPool& level, MissionControl& missionControl,
                                     MatchControl& matchControl, SwapTipsControl& swapTipsControl)
    : level(level),
      missonControl(missionControl),
      matchControl(matchControl),
      swapTipsControl(swapTipsControl) {}

std::optional<OperateInfoStr> AutoPlayAiControl::getCommendOperate() {
    const MatchSwap* swap = getMostValueMatchSwap();
    const Pieces* a = swap != nullptr ? swap->PiecesA.get() : nullptr;
    if (a == nullptr) {
        return std::nullopt;
    }
    OperateInfoStr operate;
    operate.startColumn = a->Column;
    operate.startRow = a->Row;
    if (const Pieces* b = swap->PiecesB.get()) {
        operate.endColumn = b->Column;
        operate.endRow = b->Row;
    } else {
        operate.douleClickMatch = true;
    }
    return operate;
}

// The result points into matchControl.possibleSwaps, so use it before that list changes. It is
// null only when the list is empty.
const MatchSwap* AutoPlayAiControl::getMostValueMatchSwap() {
    operateEstimateList.clear();
    for (MatchSwap& swap : matchControl.possibleSwaps) {
        operateEstimateList.push_back({&swap, estimateWithFixedOperate(swap)});
    }
    // The highest score; the earliest in list order among equals (as a stable sort would give).
    const MatchSwap* best = nullptr;
    std::int32_t bestScore = 0;
    for (const OperateEstimate& estimate : operateEstimateList) {
        // The null test lets the first swap in even with a score of 0, so some move is still
        // offered when nothing scores. Scores of 20, 50, 50 give the second.
        if (best == nullptr || estimate.score > bestScore) {
            best = estimate.matchSwap;
            bestScore = estimate.score;
        }
    }
    operateEstimateList.clear();
    return best;
}

// The two effect cases return before any chain is looked up. For the rest the scores of all chains
// are added, so a swap that matches on both sides gains from each.
std::int32_t AutoPlayAiControl::estimateWithFixedOperate(MatchSwap& swap) {
    if (swap.isBothEffectPiecesSwapMatch()) {
        return twoEffectScore(swap.PiecesA.get(), swap.PiecesB.get());
    }
    if (swap.isDoubleClickEffect()) {
        return doubleClickScore(swap.PiecesA.get() != nullptr ? swap.PiecesA.get() : swap.PiecesB.get());
    }
    matchChainList_.clear();
    swapTipsControl.tryGetMatchChainWithSwap(swap, matchChainList_);
    const bool iceOpen = openMissionCount(MissionTypeEnum::Mission_Ice) > 0;
    const bool bearOpen = openMissionCount(MissionTypeEnum::Mission_BearBottomIce) > 0;
    std::int32_t score = 0;
    for (MatchChain* chain : matchChainList_) {
        score += estimateChain(*chain, iceOpen, bearOpen);
    }
    matchChainList_.clear();
    return score;
}

std::int32_t AutoPlayAiControl::estimateChain(MatchChain& chain, bool iceOpen, bool bearOpen) const {
    std::int32_t score = createScore(chain.CreateEffectType);
    const std::int32_t colourOpen =
        openMissionCount(missonControl.getMissionTypeWithPiecesType(chain.ChainPiecesType));
    const auto size = static_cast<std::int32_t>(chain.getPiecesList().size());
    // Pieces beyond what the mission still needs earn nothing: a chain of 5 with 3 left to collect
    // counts 3 times. The cap applies to each chain separately.
    score += std::min(size, colourOpen) * Score_CompleteMission;
    if (iceOpen || bearOpen) {
        std::int32_t iced = 0;
        for (const CoordinateInt& cell : chain.getPiecesPosList()) {
            const MatchItem* stack = level.getItemsAtColumnRow(cell.column, cell.row);
            // Ice beneath a top-layer item is not counted.
            if (stack != nullptr && !stack->isHaveTopOrderItem() &&
                stack->isHaveFixedItem(MyElement::Ele_Ice)) {
                ++iced;
            }
        }
        // The same iced cells count once per open mission: 2 of them with both missions open add 4
        // times Score_CompleteMission. Unlike the colour part, this is not capped by what is left.
        score += (iceOpen ? iced * Score_CompleteMission : 0) + (bearOpen ? iced * Score_CompleteMission : 0);
    }
    return score;
}

// What the mission still lacks, and 0 if it has no target. Missing progress counts as 0.
std::int32_t AutoPlayAiControl::openMissionCount(MissionTypeEnum mission) const {
    if (mission == MissionTypeEnum::Mission_None) {
        return 0;
    }
    const std::int32_t* target = level.missionTargetList.tryGet(mission);
    if (target == nullptr) {
        return 0;
    }
    const std::int32_t* progress = level.missionProgressList.tryGet(mission);
    // Subtracting in 64 bits avoids overflow, and the clamp turns overshoot into 0: target 10 with
    // progress 12 gives 0, not -2.
    const std::int64_t open = static_cast<std::int64_t>(*target) - (progress != nullptr ? *progress : 0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(open, 0, INT32_MAX));
}

}  // namespace m3
