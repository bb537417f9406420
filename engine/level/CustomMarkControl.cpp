/*
 * Decides by chance on each spent step whether another mark is owed, places owed marks on plain
 * pieces and reports marks when they are collected. The debt in needCreateNum links the draw to
 * the placing, so a mark waits until a suitable piece comes. Both collecting methods clear the
 * mark, refill the one shared message and post it.
 */
#include "engine/level/CustomMarkControl.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/SystemRandom.h"

#include <utility>

namespace m3 {

namespace {
constexpr std::int32_t kDrawRange = 10000;  // the draw is 0 .. 9999
}  // namespace

CustomMarkControl::CustomMarkControl(MatchDataPool& level) : level(level) {
    resetMsgCustomMarkCollect();
}

// Changes the rate only; marks already owed stay owed.
void CustomMarkControl::setCustomMarkInfo(float createProbability) {
    customMarkInfo.createProbability = createProbability;
}

void CustomMarkControl::happenConsumeStep() {
    tryCreateMarkInPool();
}

void CustomMarkControl::tryCreateMarkInPool() {
    const std::int32_t draw = level.context().systemRandom().Next(0, kDrawRange);
    // A probability of 0.25 gives 2500, which exceeds the draws 0 to 2499, a quarter of them; 0
    // never succeeds and 1 always does.
    if (customMarkInfo.createProbability * static_cast<float>(kDrawRange) > static_cast<float>(draw)) {
        ++customMarkInfo.needCreateNum;
    }
}

void CustomMarkControl::tryAddMarkOnPieces(Pieces* pieces) {
    // The goal check is tested for being set first, because calling an empty std::function throws.
    if (pieces == nullptr || !pieces->isBaseColorTypePieces() || !pieces->isEffectNone() ||
        customMarkInfo.needCreateNum <= 0 || (goalCheck_ && goalCheck_())) {
        return;
    }
    pieces->CustomMark = 1;
    --customMarkInfo.needCreateNum;
}

void CustomMarkControl::tryCollectMarkWithFixedPieces(Pieces* pieces, CustomMarkCollectTypeEnum type) {
    if (pieces == nullptr || pieces->CustomMark == 0) {
        return;
    }
    resetMsgCustomMarkCollect();
    // Cleared before posting, so a second report of the same piece finds no mark and does nothing.
    pieces->CustomMark = 0;
    msgCustomMarkCollect.collectType = type;
    msgCustomMarkCollect.collectMarkPiecesList.push_back(pieces);
    level.context().msgDispatch().postMsg(msgCustomMarkCollect.MsgType, msgCustomMarkCollect);
}

void CustomMarkControl::tryCollectMarkWithChainMatch(const MatchChain& chain) {
    // Reset before the search, so a chain without marks leaves the message cleared, not holding
    // the previous report.
    resetMsgCustomMarkCollect();
    const Pieces* combineTarget = chain.CombineEffectPieces.get();
    for (const PiecesRef& ref : chain.getPiecesList()) {
        Pieces* pieces = ref.get();
        if (pieces == nullptr || pieces->CustomMark == 0) {
            continue;
        }
        // The combine target is collected even when flagged as resisting.
        if (pieces->ChainMatchBeResist && pieces != combineTarget) {
            continue;  // the match did not reach it
        }
        pieces->CustomMark = 0;
        msgCustomMarkCollect.collectMarkPiecesList.push_back(pieces);
    }
    if (msgCustomMarkCollect.collectMarkPiecesList.empty()) {
        return;
    }
    // Without a combine piece the position stays at (-1, -1) from the reset.
    if (combineTarget != nullptr) {
        msgCustomMarkCollect.isPiecesCombine = true;
        msgCustomMarkCollect.piecesCombineTargetPos =
            CoordinateInt(combineTarget->Column, combineTarget->Row);
    }
    msgCustomMarkCollect.collectType = CustomMarkCollectTypeEnum::CustomMarkCollect_ChainMatch;
    level.context().msgDispatch().postMsg(msgCustomMarkCollect.MsgType, msgCustomMarkCollect);
}

void CustomMarkControl::resetMsgCustomMarkCollect() {
    msgCustomMarkCollect.collectType = CustomMarkCollectTypeEnum::CustomMarkCollect_None;
    msgCustomMarkCollect.collectMarkPiecesList.clear();
    msgCustomMarkCollect.isPiecesCombine = false;
    msgCustomMarkCollect.piecesCombineTargetPos = CoordinateInt(-1, -1);
}

}  // namespace m3
