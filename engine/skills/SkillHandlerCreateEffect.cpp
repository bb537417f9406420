/*
 * Fires the collect-charged skills that turn board pieces into special ones. When the base charge
 * test passes, skillHandle lets createEffect gather candidates, pick among them and change them,
 * then posts the result and sets the wait. The subclasses supply only the number of pieces, the
 * effect for each position, the message type and the success wait. The candidate and selection
 * lists are members shared by these steps, so they have to be emptied before the next firing.
 * Fixed cells are taken out of the level's own list, which makes the order in which skills fire
 * matter.
 */
#include "engine/skills/SkillHandlerCreateEffect.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"

namespace m3 {

namespace {

using PE = PiecesEffectType;

// Msg has to offer success, changeToEffectPiecesList and MsgType. The message holds a pointer to
// the caller's list, not a copy, so what a receiver reads through it depends on that list staying
// filled.
template <class Msg>
void postEffectMessage(MatchDataPool& level, const std::vector<Pieces*>& selected, bool success) {
    Msg msg;
    msg.success = success;
    msg.changeToEffectPiecesList = &selected;
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

}  // namespace

SkillHandlerCreateEffect::SkillHandlerCreateEffect(SkillTypeEnum type, MatchDataPool& level,
                                                   PiecesType collectPiecesType,
                                                   std::int32_t collectPiecesCount, std::size_t piecesCount)
    : SkillHandlerBase(type, level, collectPiecesType, collectPiecesCount), piecesCount_(piecesCount) {}

// The base test has already reset the charge when it answers true, so a firing that finds no piece
// still spends it. The answer is true in that case too; only the posted flag and the wait tell the
// two outcomes apart.
bool SkillHandlerCreateEffect::skillHandle(float& needTime) {
    if (!SkillHandlerBase::skillHandle(needTime)) {
        return false;
    }
    createEffect();
    // One changed piece is enough: a two-piece skill that found a single candidate still counts as
    // a success.
    const bool success = !skillSelectedPiecesList.empty();
    postMessage(success);
    // Has to come after postMessage, because the message points at this very list.
    skillSelectedPiecesList.clear();
    needTime = waitFor(success, successWait());
    return true;
}

// Walks the board column by column, both bounds included, and sorts usable pieces into two groups
// by colour. The walk order fixes which piece an index stands for, so changing it changes what a
// given random draw selects.
void SkillHandlerCreateEffect::gatherFromBoard() {
    const BoardGlobals& g = level.boardGlobals();
    for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
        for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
            Pieces* pieces = level.getPiecesWithPos(c, r);
            if (pieces == nullptr || !pieces->isBaseColorTypePieces()) {
                continue;
            }
            const PE effect = pieces->getEffectType();
            // Pieces that already carry an effect are left out, so a firing does not overwrite
            // one; chameleons are the exception and may be changed.
            if (effect != PE::PiecesEffect_None && effect != PE::PiecesEffect_Chameleon) {
                continue;
            }
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            // A cell without an item list passes this test; only a list that reports a top-order
            // item rules the cell out.
            if (!level.isMatchValidAtColumnRow(c, r) || (items != nullptr && items->isHaveTopOrderItem())) {
                continue;
            }
            if (pieces->PiecesType == FixedCollectPiecesType) {
                sameColorNormalPiecesPosList.push_back(pieces);
            } else {
                differentColorNormalPiecesPosList.push_back(pieces);
            }
        }
    }
}

void SkillHandlerCreateEffect::createEffect() {
    std::vector<CoordinateInt>& fixed = level.skillLaunchAtFixedPos;
    if (fixed.empty()) {
        gatherFromBoard();
    } else {
        // Fewer fixed cells than pieces: the ones left are used alone.
        const std::size_t take = std::min(piecesCount_, fixed.size());
        for (std::size_t i = 0; i < take; ++i) {
            // Fixed cells go into the first group whatever their colour, and gatherFromBoard's
            // filters are not applied to them. A cell without a piece adds a null, which the scan
            // below skips.
            sameColorNormalPiecesPosList.push_back(level.getPiecesWithPos(fixed[i].column, fixed[i].row));
        }
        // The cells are used up here, before any piece is picked. With three cells and a two-piece
        // skill, two go now and one stays for the next firing, which then changes at most one
        // piece and does not top up from the board.
        fixed.erase(fixed.begin(), fixed.begin() + static_cast<std::ptrdiff_t>(take));
    }
    // The push order is the preference: the second group is touched only once the first has
    // nothing usable left.
    totalEnablePiecesList.push_back(&sameColorNormalPiecesPosList);
    totalEnablePiecesList.push_back(&differentColorNormalPiecesPosList);
    skillSelectedPiecesList.clear();

    std::size_t group = 0;
    // With two pieces wanted, one of the skill's colour and five others, the first pass takes the
    // single match, the second finds only a null and moves on, and the third picks from the
    // others.
    while (skillSelectedPiecesList.size() < piecesCount_ && group < totalEnablePiecesList.size()) {
        std::vector<Pieces*>& candidates = *totalEnablePiecesList[group];
        const std::int32_t index = candidates.empty() ? -1 : randomGetPieces(candidates);
        if (index < 0) {
            ++group;  // used up for the rest of this firing
            continue;
        }
        Pieces* chosen = candidates[static_cast<std::size_t>(index)];
        // Nulling the entry instead of erasing it prevents a second pick and keeps the list
        // length. A group with only nulls left therefore still costs one draw before it is given
        // up, which matters to the draws that follow.
        candidates[static_cast<std::size_t>(index)] = nullptr;
        // The selection size is read before the push, so the first piece gets position 0 and the
        // second position 1.
        chosen->changePiecesEffect(effectFor(skillSelectedPiecesList.size()));
        skillSelectedPiecesList.push_back(chosen);
    }
    // The group list holds pointers to the two member lists; left uncleared, it would gain the
    // same two entries again at the next firing.
    sameColorNormalPiecesPosList.clear();
    differentColorNormalPiecesPosList.clear();
    totalEnablePiecesList.clear();
}

// ---- 100 ----

SkillHandlerCreateHorVerEffect::SkillHandlerCreateHorVerEffect(MatchDataPool& level,
                                                               PiecesType collectPiecesType,
                                                               std::int32_t collectPiecesCount)
    : SkillHandlerCreateEffect(SkillTypeEnum::SkillType_Create_HorVerEffect, level, collectPiecesType,
                               collectPiecesCount, 2) {}

// When only one piece can be found it takes position 0, so the result is a single horizontal piece
// and no vertical one.
PiecesEffectType SkillHandlerCreateHorVerEffect::effectFor(std::size_t position) {
    return position == 0 ? PE::PiecesEffect_Horizontal : PE::PiecesEffect_Vertical;
}

void SkillHandlerCreateHorVerEffect::postMessage(bool success) {
    postEffectMessage<MsgSkillCreateHorVerEffect>(level, skillSelectedPiecesList, success);
}

// Used only for a firing that changed something; otherwise waitFor returns the failed wait from
// the same config.
float SkillHandlerCreateHorVerEffect::successWait() const {
    return level.config().Cof_Time_Skill_CreateHorVerEffect;
}

// ---- 101 ----

SkillHandlerCreateBombEffect::SkillHandlerCreateBombEffect(MatchDataPool& level, PiecesType collectPiecesType,
                                                           std::int32_t collectPiecesCount)
    : SkillHandlerCreateEffect(SkillTypeEnum::SkillType_Create_BombEffect, level, collectPiecesType,
                               collectPiecesCount, 1) {}

// The position is ignored because this kind asks for one piece, so it can only be 0.
PiecesEffectType SkillHandlerCreateBombEffect::effectFor(std::size_t /*position*/) {
    return PE::PiecesEffect_Bomb;
}

void SkillHandlerCreateBombEffect::postMessage(bool success) {
    postEffectMessage<MsgSkillCreateBombEffect>(level, skillSelectedPiecesList, success);
}

float SkillHandlerCreateBombEffect::successWait() const {
    return level.config().Cof_Time_Skill_CreateBombEffect;
}

// ---- 102 ----

SkillHandlerCreateColorEffect::SkillHandlerCreateColorEffect(MatchDataPool& level,
                                                             PiecesType collectPiecesType,
                                                             std::int32_t collectPiecesCount)
    : SkillHandlerCreateEffect(SkillTypeEnum::SkillType_Create_ColorEffect, level, collectPiecesType,
                               collectPiecesCount, 1) {}

PiecesEffectType SkillHandlerCreateColorEffect::effectFor(std::size_t /*position*/) {
    return PE::PiecesEffect_Color;
}

void SkillHandlerCreateColorEffect::postMessage(bool success) {
    postEffectMessage<MsgSkillCreateColorEffect>(level, skillSelectedPiecesList, success);
}

float SkillHandlerCreateColorEffect::successWait() const {
    return level.config().Cof_Time_Skill_CreateColorEffect;
}

// ---- 103 ----

SkillHandlerCreateBombLineEffect::SkillHandlerCreateBombLineEffect(MatchDataPool& level,
                                                                   PiecesType collectPiecesType,
                                                                   std::int32_t collectPiecesCount)
    : SkillHandlerCreateEffect(SkillTypeEnum::SkillType_Create_BombLineEffect, level, collectPiecesType,
                               collectPiecesCount, 2) {}

PiecesEffectType SkillHandlerCreateBombLineEffect::effectFor(std::size_t position) {
    if (position == 0) {
        return PE::PiecesEffect_Bomb;
    }
    // Rolled only for the second piece and after it was picked, so a firing that finds just one
    // piece makes no such draw. Results 0 to 49 give horizontal, 50 and up vertical.
    return level.RandomInt(0, 100) < 50 ? PE::PiecesEffect_Horizontal : PE::PiecesEffect_Vertical;
}

void SkillHandlerCreateBombLineEffect::postMessage(bool success) {
    postEffectMessage<MsgSkillCreateBombLineEffect>(level, skillSelectedPiecesList, success);
}

float SkillHandlerCreateBombLineEffect::successWait() const {
    return level.config().Cof_Time_Skill_CreateBombLineEffect;
}

// ---- 104 ----

SkillHandlerCreateFishEffect::SkillHandlerCreateFishEffect(MatchDataPool& level, PiecesType collectPiecesType,
                                                           std::int32_t collectPiecesCount)
    : SkillHandlerCreateEffect(SkillTypeEnum::SkillType_Create_FishEffect, level, collectPiecesType,
                               collectPiecesCount, 2) {}

// Both positions get the same effect, so the order of the picks makes no difference to the
// outcome.
PiecesEffectType SkillHandlerCreateFishEffect::effectFor(std::size_t /*position*/) {
    return PE::PiecesEffect_Fish;
}

void SkillHandlerCreateFishEffect::postMessage(bool success) {
    postEffectMessage<MsgSkillCreateFishEffect>(level, skillSelectedPiecesList, success);
}

float SkillHandlerCreateFishEffect::successWait() const {
    return level.config().Cof_Time_Skill_CreateFishEffect;
}

}  // namespace m3
