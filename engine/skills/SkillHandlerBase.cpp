/*
 * Keeps the charge of one skill and supplies the random picks its kinds share. Charge comes in
 * through consumeStep for step-charged handlers, or through completeCollect and setCollectProgress
 * for collect-charged ones; skillHandle later tests it and resets it once it is full. The charge
 * type set by the constructor decides which counter is live, and calls meant for the other type
 * change nothing. The random scans return an index and leave the list as it was, so marking an
 * entry as used is up to the caller.
 */
#include "engine/skills/SkillHandlerBase.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/MatchConfig.h"

#include <algorithm>

namespace m3 {

// The countdown starts full, so the first firing needs as many steps as later ones: with 3, three
// consumeStep calls bring it to 0 and the next skillHandle answers true.
SkillHandlerBase::SkillHandlerBase(SkillTypeEnum type, MatchDataPool& level, std::int32_t fixedHandleStep)
    : SkillType(type),
      SkillChargeType(SkillChargeTypeEnum::SkillChargeType_ConsumeStep),
      FixedHandleStep(fixedHandleStep),
      RemainHandleStep(fixedHandleStep),
      level(level) {}

SkillHandlerBase::SkillHandlerBase(SkillTypeEnum type, MatchDataPool& level, PiecesType collectPiecesType,
                                   std::int32_t collectPiecesCount)
    : SkillType(type),
      SkillChargeType(SkillChargeTypeEnum::SkillChargeType_CollectPieces),
      FixedCollectPiecesCount(collectPiecesCount),
      FixedCollectPiecesType(collectPiecesType),
      level(level) {}

bool SkillHandlerBase::skillHandle(float& /*needTime*/) {
    switch (SkillChargeType) {
        case SkillChargeTypeEnum::SkillChargeType_CollectPieces:
            if (HadCollectPiecesCount >= FixedCollectPiecesCount) {
                HadCollectPiecesCount = 0;
                return true;
            }
            return false;
        case SkillChargeTypeEnum::SkillChargeType_ConsumeStep:
            if (RemainHandleStep <= 0) {
                // Sets the full count instead of adding it, so steps past zero are dropped: from
                // -1 with a fixed step of 3, the next countdown still starts at 3.
                RemainHandleStep = FixedHandleStep;
                return true;
            }
            return false;
        case SkillChargeTypeEnum::SkillChargeType_None: break;
    }
    return false;
}

bool SkillHandlerBase::skillRestore(float& /*needTime*/) {
    return false;
}

bool SkillHandlerBase::consumeStep() {
    if (SkillChargeType != SkillChargeTypeEnum::SkillChargeType_ConsumeStep) {
        return false;
    }
    --RemainHandleStep;
    return true;
}

// The two shares run in opposite directions: 2 of 5 steps remaining gives 0.6 and rises with play,
// while 3 of 10 pieces collected gives 0.7 and falls. The casts come before the division, which
// would otherwise truncate.
float SkillHandlerBase::getSkillProgress() const {
    switch (SkillChargeType) {
        case SkillChargeTypeEnum::SkillChargeType_ConsumeStep:
            return static_cast<float>(FixedHandleStep - RemainHandleStep) /
                   static_cast<float>(FixedHandleStep);
        case SkillChargeTypeEnum::SkillChargeType_CollectPieces:
            return static_cast<float>(FixedCollectPiecesCount - HadCollectPiecesCount) /
                   static_cast<float>(FixedCollectPiecesCount);
        case SkillChargeTypeEnum::SkillChargeType_None: break;
    }
    return 0.0f;
}

bool SkillHandlerBase::completeCollect(Pieces* pieces) {
    if (SkillChargeType != SkillChargeTypeEnum::SkillChargeType_CollectPieces || pieces == nullptr ||
        pieces->PiecesType != FixedCollectPiecesType ||
        pieces->getEffectType() == PiecesEffectType::PiecesEffect_Gift) {
        return false;
    }
    // With the charge already full, the piece is still marked and taken below, but it does not
    // count towards the next charge.
    if (HadCollectPiecesCount < FixedCollectPiecesCount) {
        HadCollectPiecesCount = std::min(HadCollectPiecesCount + 1, FixedCollectPiecesCount);
    }
    pieces->MatchCompleteSkillCollect = true;
    return true;
}

void SkillHandlerBase::completeCollectWithChain(const MatchChain& chain) {
    for (const PiecesRef& ref : chain.getPiecesList()) {
        Pieces* pieces = ref.get();
        if (pieces != nullptr && !pieces->ChainMatchBeResist) {
            completeCollect(pieces);
        }
    }
}

void SkillHandlerBase::setCollectProgress(std::int32_t count) {
    if (SkillChargeType == SkillChargeTypeEnum::SkillChargeType_CollectPieces) {
        HadCollectPiecesCount = std::min(FixedCollectPiecesCount, count);
    }
}

std::int32_t SkillHandlerBase::randomIndex(std::size_t count) {
    if (count == 0) {
        return -1;
    }
    return level.RandomInt(0, static_cast<std::int32_t>(count) - 1);
}

std::int32_t SkillHandlerBase::randomGetPos(const std::vector<CoordinateInt>& cells) {
    const auto count = static_cast<std::int32_t>(cells.size());
    const std::int32_t start = randomIndex(cells.size());
    // Five entries with a start of 3 are tried as 3, 4, 0, 1, 2. An empty list gives a start of -1
    // and a count of 0, so the loop body and its modulo never run.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t index = (start + i) % count;
        const CoordinateInt& cell = cells[static_cast<std::size_t>(index)];
        if (cell.column != -1 && cell.row != -1) {
            return index;
        }
    }
    return -1;
}

std::int32_t SkillHandlerBase::randomGetPieces(const std::vector<Pieces*>& pieces) {
    const auto count = static_cast<std::int32_t>(pieces.size());
    const std::int32_t start = randomIndex(pieces.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t index = (start + i) % count;
        if (pieces[static_cast<std::size_t>(index)] != nullptr) {
            return index;
        }
    }
    return -1;
}

float SkillHandlerBase::waitFor(bool success, float successWait) const {
    return success ? successWait : level.config().Cof_Time_Skill_Failed;
}

}  // namespace m3
