#include "engine/board/ItemBase.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/board/MatchUUIDCreator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/level/MatchConfig.h"
#include "engine/level/RecordMission.h"
#include "engine/match/BombMatchDelay.h"
#include "engine/match/BombWithBombMatchDelay.h"
#include "engine/match/BombWithLineMatchDelay.h"
#include "engine/match/ColorMatchDelay.h"
#include "engine/match/ColorWithColorMatchDelay.h"
#include "engine/match/ColorWithNormalEffectDelay.h"
#include "engine/match/FishFlyInfo.h"
#include "engine/match/FishRoundMatchDelay.h"
#include "engine/match/FishWithBombMatchDelay.h"
#include "engine/match/FishWithFishMatchDelay.h"
#include "engine/match/FishWithLineMatchDelay.h"
#include "engine/match/HorizontalMatchDelay.h"
#include "engine/match/LineWithLineMatchDelay.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/VerticalMatchDelay.h"

#include <algorithm>
#include <array>
#include <vector>

// Swap combinations (two special pieces swapped onto each other, or a colourless special piece
// swapped with anything) and the timed blasts of the combinations and of the colour bomb.

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using MW = MatchWayEnum;
using ES = EffectSwapEnum;
using MS = MissionTypeEnum;

bool isLine(const Pieces& p) {
    return p.EffectType() == PE::PiecesEffect_Vertical || p.EffectType() == PE::PiecesEffect_Horizontal;
}
bool isBomb(const Pieces& p) {
    return p.EffectType() == PE::PiecesEffect_Bomb;
}
bool isFish(const Pieces& p) {
    return p.EffectType() == PE::PiecesEffect_Fish;
}
bool isColor(const Pieces& p) {
    return p.EffectType() == PE::PiecesEffect_Color;
}

CoordinateInt cellOf(const Pieces& p) {
    return {p.Column, p.Row};
}

bool holdsJam(const MatchDataPool& level, CoordinateInt cell) {
    return level.getFixedElement(MyElement::Ele_Jam, cell.column, cell.row) != nullptr;
}

template <class Msg>
void post(MatchDataPool& level, const Msg& msg) {
    level.context().msgDispatch().postMsg(msg.MsgType, msg);
}

// A colour bomb with a line takes plain pieces, lines and chameleons of the aim colour; with a
// fish or bomb, plain pieces, chameleons and pieces of that same effect.
bool colorWithEffectTakes(const Pieces& other, const Pieces& target) {
    const PE effect = target.EffectType();
    if (effect == PE::PiecesEffect_Gift || effect == PE::PiecesEffect_Dice) {
        return false;
    }
    if (effect == PE::PiecesEffect_None || effect == PE::PiecesEffect_Chameleon) {
        return true;
    }
    if (isLine(other)) {
        return effect == PE::PiecesEffect_Vertical || effect == PE::PiecesEffect_Horizontal;
    }
    return effect == other.EffectType();
}

struct ColorWithEffectKind {
    ES swapType;
    MS mission;
};

ColorWithEffectKind colorWithEffectKind(PE otherEffect) {
    switch (otherEffect) {
        case PE::PiecesEffect_Fish: return {ES::EffectSwap_ColorWithFish, MS::Mission_SwapColorFish};
        case PE::PiecesEffect_Vertical: return {ES::EffectSwap_ColorWithVer, MS::Mission_SwapColorHorVer};
        case PE::PiecesEffect_Horizontal: return {ES::EffectSwap_ColorWithHor, MS::Mission_SwapColorHorVer};
        default: return {ES::EffectSwap_ColorWithBomb, MS::Mission_SwapColorBomb};
    }
}

}  // namespace

// ==== The queue of swapped special pieces ====

void MatchControl::increaseEffectSwapWaitMatch(const MatchSwap& swap) {
    // The swapped special pieces stay swap-locked until they are removed.
    for (const PiecesRef& ref : {swap.PiecesA, swap.PiecesB}) {
        if (Pieces* pieces = ref.get(); pieces != nullptr && pieces->couldSwapMatchDirectly()) {
            pieces->increaseSwapLock();
        }
    }
    effectSwapWaitMatchList.push_back(swap);
}

bool MatchControl::handleEffectSwapMatches() {
    if (effectSwapWaitMatchList.empty()) {
        return false;
    }
    // By index: a combination queues records and hits, never swaps.
    for (std::size_t i = 0; i < effectSwapWaitMatchList.size(); ++i) {
        MatchSwap& swap = effectSwapWaitMatchList[i];
        if (swap.noneColorEffectSwapWithNormal) {
            // A colourless line, bomb or fish swapped with a plain piece goes off alone, taking
            // the jam of the cell it was swapped with.
            if (Pieces* effect = swap.noneColorEffectPieces.get()) {
                const bool isA = swap.PiecesA == effect;
                const bool isB = swap.PiecesB == effect;
                if ((isA && holdsJam(level, swap.posB)) || (isB && holdsJam(level, swap.posA))) {
                    tryCreateJamAtColumnRow(effect->Column, effect->Row, true);
                }
                tryMakePiecesMatch(effect, MatchInfoDef(effect->getMatchTypeWhenStriked(),
                                                        MW::MatchWay_SwapEffectWithNormal));
            }
        } else {
            effectPiecesSwapToMatch(swap);
        }
        // The aim locks of the swap input; pieces already going off keep theirs.
        for (const std::uint64_t id : swap.colorPiecesAimLockSwapID) {
            Pieces* pieces = level.getPiecesWithID(id);
            if (pieces != nullptr && pieces->MatchState == MatchState::MatchState_None) {
                pieces->decreaseSwapLock();
            }
        }
        swap.colorPiecesAimLockSwapID.clear();
    }
    effectSwapWaitMatchList.clear();
    return true;
}

void MatchControl::effectPiecesSwapToMatch(MatchSwap& swap) {
    Pieces* a = swap.PiecesA.get();
    Pieces* b = swap.PiecesB.get();
    for (Pieces* pieces : {a, b}) {
        if (pieces != nullptr) {
            pieces->NormalMatchEnable = false;
        }
    }
    if (a == nullptr || b == nullptr) {
        return;
    }
    const PT aim = swap.colorPiecesAimPiecesType;

    if (isColor(*a)) {
        if (b->isNormalEffectPieces()) {
            swap_effectColorWithEffectMatch(*a, *b, aim);
        } else if (b->isCouldNormalMatchType()) {
            swap_effectColorWithNormalMatch(*a, *b, aim);
        } else if (isColor(*b)) {
            swap_effectColorWithEffectColorMatch(*a, *b);
        }
    } else if (isLine(*a)) {
        if (isLine(*b)) {
            swap_effectHorWithVerMatch(*a, *b, *a);
        } else if (isBomb(*b)) {
            swap_effectBombWithHorVerMatch(*b, *a, *a);
        } else if (isFish(*b)) {
            swap_effectFishWithHorVerMatch(*b, *a, *a);
        }
    } else if (isBomb(*a)) {
        if (isLine(*b)) {
            swap_effectBombWithHorVerMatch(*a, *b, *a);
        } else if (isBomb(*b)) {
            swap_effectBombWithBombMatch(*a, *b);
        } else if (isFish(*b)) {
            swap_effectFishWithBombMatch(*b, *a, *a);
        }
    } else if (isFish(*a)) {
        if (isLine(*b)) {
            swap_effectFishWithHorVerMatch(*a, *b, *a);
        } else if (isBomb(*b)) {
            swap_effectFishWithBombMatch(*a, *b, *a);
        } else if (isFish(*b)) {
            swap_effectFishWithFishMatch(*a, *b, *a);
        }
    }
    // A colour bomb that was swapped onto (not moved) fires with the moved piece. Two colour
    // bombs went off above already: a colour bomb is never plain.
    if (isColor(*b)) {
        if (a->isNormalEffectPieces()) {
            swap_effectColorWithEffectMatch(*b, *a, aim);
        } else if (a->isCouldNormalMatchType()) {
            swap_effectColorWithNormalMatch(*b, *a, aim);
        }
    }
}

// ==== The combinations ====

void MatchControl::swap_effectHorWithVerMatch(Pieces& piecesA, Pieces& piecesB, Pieces& centerPieces) {
    Pieces& other = &centerPieces == &piecesA ? piecesB : piecesA;
    const CoordinateInt center = cellOf(centerPieces);
    const CoordinateInt partner = cellOf(other);
    handleNormalMatchCreateJam({cellOf(piecesA), cellOf(piecesB)});
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_LineWithLine);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_LineWithLine);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapHorVer, piecesA.Column, piecesA.Row);
        host_->swapEffectGetScore(ES::EffectSwap_LineWithLine, &piecesA, &piecesB);
    }
    auto& record =
        static_cast<LineWithLineMatchDelay&>(increaseDelayMatch(std::make_unique<LineWithLineMatchDelay>(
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

void MatchControl::swap_effectBombWithHorVerMatch(Pieces& bombPieces, Pieces& otherPieces,
                                                  Pieces& centerPieces) {
    Pieces& other = &centerPieces == &bombPieces ? otherPieces : bombPieces;
    const CoordinateInt center = cellOf(centerPieces);
    const CoordinateInt partner = cellOf(other);
    handleNormalMatchCreateJam({cellOf(bombPieces), cellOf(otherPieces)});
    piecesIntoMatchOfSwapEffect(bombPieces, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithLine);
    piecesIntoMatchOfSwapEffect(otherPieces, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithLine);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapBombHorVer, bombPieces.Column, bombPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_BombWithLine, &bombPieces, &otherPieces);
    }
    auto& record =
        static_cast<BombWithLineMatchDelay&>(increaseDelayMatch(std::make_unique<BombWithLineMatchDelay>(
            center.column, center.row, partner.column, partner.row, level.config(), level.uuidCreator())));
    // The 3 x 3 block, listed whether or not its cells exist; only those in the zone are locked.
    static constexpr std::array<CoordinateInt, 9> kBlock{
        {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}}};
    record.centerRoundPosList.reserve(kBlock.size());
    for (const CoordinateInt& offset : kBlock) {
        record.centerRoundPosList.emplace_back(center.column + offset.column, center.row + offset.row);
    }
    for (const CoordinateInt& cell : record.centerRoundPosList) {
        if (level.isMatchZoneColumnRow(cell.column, cell.row, true)) {
            lockDropAtColumnRow(cell.column, cell.row);
        }
    }

    MsgBombWithLineMatch msg;
    msg.bombPieces = &bombPieces;
    msg.linePieces = &otherPieces;
    msg.centerPieces = &centerPieces;
    msg.centerColumn = center.column;
    msg.centerRow = center.row;
    msg.left_1_id = record.left_1_id;
    msg.left_2_id = record.left_2_id;
    msg.left_3_id = record.left_3_id;
    msg.right_1_id = record.right_1_id;
    msg.right_2_id = record.right_2_id;
    msg.right_3_id = record.right_3_id;
    msg.top_1_id = record.top_1_id;
    msg.top_2_id = record.top_2_id;
    msg.top_3_id = record.top_3_id;
    msg.bottom_1_id = record.bottom_1_id;
    msg.bottom_2_id = record.bottom_2_id;
    msg.bottom_3_id = record.bottom_3_id;
    post(level, msg);
}

void MatchControl::swap_effectFishWithHorVerMatch(Pieces& finshPieces, Pieces& linePieces,
                                                  Pieces& centerPieces) {
    handleNormalMatchCreateJam({cellOf(finshPieces), cellOf(linePieces)});
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapFishHorVer, finshPieces.Column, finshPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithLine, &finshPieces, &linePieces);
    }
    increaseDelayMatch(std::make_unique<FishWithLineMatchDelay>(&finshPieces, &linePieces,
                                                                centerPieces.Column, centerPieces.Row,
                                                                level.config(), level.uuidCreator()));
    MsgFishWithLineMatch msg;
    msg.fishPieces = &finshPieces;
    msg.linePieces = &linePieces;
    msg.matchStep = 1;
    post(level, msg);
}

void MatchControl::swap_effectBombWithBombMatch(Pieces& piecesA, Pieces& piecesB) {
    const CoordinateInt cellA = cellOf(piecesA);
    const CoordinateInt cellB = cellOf(piecesB);
    const bool jam = handleNormalMatchCreateJam({cellA, cellB});
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithBomb);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_BombWithBomb);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapBombBomb, cellA.column, cellA.row);
        host_->swapEffectGetScore(ES::EffectSwap_BombWithBomb, &piecesA, &piecesB);
    }
    const MatchConfig& config = level.config();
    auto& record = static_cast<BombWithBombMatchDelay&>(increaseDelayMatch(
        std::make_unique<BombWithBombMatchDelay>(cellA.column, cellA.row, cellB.column, cellB.row,
                                                 config.Cof_BombWithBombWaitTime_1, level.uuidCreator())));
    record.matchInfo.attackJam = jam;
    if (config.Cof_BombWithBombHandleType == 1) {
        const std::vector<int>& range = config.Cof_Match_BombWithBomb_Range;
        for (std::size_t i = 0; i + 1 < range.size(); i += 2) {
            const CoordinateInt cell(cellA.column + range[i], cellA.row + range[i + 1]);
            if (cell == cellB || !level.isMatchZoneColumnRow(cell.column, cell.row, true) ||
                level.isUnderCurtain(cell.column, cell.row) ||
                !level.isExistTileAtColumnRow(cell.column, cell.row)) {
                continue;
            }
            record.bombMatchList.push_back(cell);
        }
    }
    lockDropAtColumnRow(cellB.column, cellB.row);
    lockDropAtColumnRow(cellA.column, cellA.row);

    MsgBombWithBombMatch msg;
    msg.piecesA = &piecesA;
    msg.piecesB = &piecesB;
    msg.centerColumn = cellA.column;
    msg.centerRow = cellA.row;
    msg.bombMatchList = record.bombMatchList;
    post(level, msg);
}

void MatchControl::swap_effectFishWithBombMatch(Pieces& finshPieces, Pieces& bombPieces,
                                                Pieces& centerPieces) {
    handleNormalMatchCreateJam({cellOf(finshPieces), cellOf(bombPieces)});
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapFishBomb, finshPieces.Column, finshPieces.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithBomb, &finshPieces, &bombPieces);
    }
    increaseDelayMatch(std::make_unique<FishWithBombMatchDelay>(&finshPieces, &bombPieces,
                                                                centerPieces.Column, centerPieces.Row,
                                                                level.config(), level.uuidCreator()));
    MsgFishWithBombMatch msg;
    msg.fishPieces = &finshPieces;
    msg.bombPieces = &bombPieces;
    msg.matchStep = 1;
    post(level, msg);
}

void MatchControl::swap_effectFishWithFishMatch(Pieces& finshPiecesA, Pieces& finshPiecesB,
                                                Pieces& centerPieces) {
    handleNormalMatchCreateJam({cellOf(finshPiecesA), cellOf(finshPiecesB)});
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapFishFish, finshPiecesA.Column, finshPiecesA.Row);
        host_->swapEffectGetScore(ES::EffectSwap_FishWithFish, &finshPiecesA, &finshPiecesB);
    }
    increaseDelayMatch(std::make_unique<FishWithFishMatchDelay>(&finshPiecesA, &finshPiecesB,
                                                                centerPieces.Column, centerPieces.Row,
                                                                level.config(), level.uuidCreator()));
    MsgFishWithFishMatch msg;
    msg.fishPiecesA = &finshPiecesA;
    msg.fishPiecesB = &finshPiecesB;
    msg.matchStep = 1;
    post(level, msg);
}

void MatchControl::swap_effectColorWithNormalMatch(Pieces& colorPieces, Pieces& normalPieces,
                                                   PiecesType aimPiecesType) {
    // The blast itself carries jam from the colour bomb's own cell (effectColorPiecesMatch).
    handleNormalMatchCreateJam({cellOf(colorPieces), cellOf(normalPieces)});
    piecesIntoMatchOfSwapEffect(colorPieces, MT::MatchType_SwapEffect, ES::EffectSwap_ColorWithNormal);
    if (host_ != nullptr) {
        host_->swapEffectGetScore(ES::EffectSwap_ColorWithNormal, &colorPieces, nullptr);
    }
    effectColorPiecesMatch(colorPieces, aimPiecesType);
}

void MatchControl::swap_effectColorWithEffectMatch(Pieces& colorPieces, Pieces& otherPieces,
                                                   PiecesType aimPiecesType) {
    const ColorWithEffectKind kind = colorWithEffectKind(otherPieces.EffectType());
    const bool jam = handleNormalMatchCreateJam({cellOf(colorPieces), cellOf(otherPieces)});
    piecesIntoMatchOfSwapEffect(colorPieces, MT::MatchType_SwapEffect, kind.swapType);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(kind.mission, colorPieces.Column, colorPieces.Row);
        host_->swapEffectGetScore(kind.swapType, &colorPieces, nullptr);
    }

    // The swapped special piece first, then the aim colour's pieces from the top row down.
    std::vector<PiecesRef> targets;
    targets.emplace_back(&otherPieces);
    if (aimPiecesType != PT::PiecesType_None) {
        const BoardGlobals& g = level.boardGlobals();
        for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
            for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
                Pieces* pieces = level.getPiecesWithPos(c, r);
                if (pieces == nullptr || pieces == &colorPieces || pieces == &otherPieces ||
                    pieces->PiecesType != aimPiecesType || !isPiecesCouldAimedByColorEffect(pieces) ||
                    !colorWithEffectTakes(otherPieces, *pieces)) {
                    continue;
                }
                targets.emplace_back(pieces);
            }
        }
    }
    const MatchConfig& config = level.config();
    for (const PiecesRef& ref : targets) {
        Pieces& pieces = *ref;
        pieces.NormalMatchEnable = false;
        pieces.increaseDropLock(1);
        pieces.increaseSwapLock();
        if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
            pieces.increaseBeEffectMatchLock();
        }
    }

    MsgColorWithNormalEffectMatch msg;
    msg.colorPieces = &colorPieces;
    msg.effectPieces = &otherPieces;
    msg.targetPiecesType = aimPiecesType;
    msg.piecesRecordList.reserve(targets.size());
    for (const PiecesRef& ref : targets) {
        msg.piecesRecordList.push_back(ref.get());
    }
    const auto count = static_cast<float>(targets.size());

    auto record = std::make_unique<ColorWithNormalEffectDelay>(
        kind.swapType, colorPieces.ObjUUID(), std::move(targets), aimPiecesType, config, level.uuidCreator());
    record->matchInfo.attackJam = jam;
    increaseDelayMatch(std::move(record));
    post(level, msg);

    // The colour bomb stays while its targets turn; automatic matches wait until the record
    // hands the turned pieces over.
    colorPieces.MatchProcessTime =
        config.Cof_PiecesMatchNeedTime +
        (config.Cof_ColorEffectMatchWaitTime_2 +
         (config.Cof_ColorEffectMatchWaitTime_1 + config.Cof_ColorEffectMatchEachWaitTime * count));
    _autoMatchTimeGap = 999999.0f;
}

void MatchControl::swap_effectColorWithEffectColorMatch(Pieces& piecesA, Pieces& piecesB) {
    const CoordinateInt cellA = cellOf(piecesA);
    const CoordinateInt cellB = cellOf(piecesB);
    const bool jam = handleNormalMatchCreateJam({cellA, cellB});
    piecesIntoMatchOfSwapEffect(piecesA, MT::MatchType_SwapEffect, ES::EffectSwap_ColorWithColor);
    piecesIntoMatchOfSwapEffect(piecesB, MT::MatchType_SwapEffect, ES::EffectSwap_ColorWithColor);
    if (host_ != nullptr) {
        host_->completeFixedTypeMission(MS::Mission_SwapColorColor, cellA.column, cellA.row);
        host_->swapEffectGetScore(ES::EffectSwap_ColorWithColor, &piecesA, &piecesB);
    }
    MatchEffectDelay& record = increaseDelayMatch(std::make_unique<ColorWithColorMatchDelay>(
        cellA.column, cellA.row, cellB.column, cellB.row, level.config().Cof_ColorWithColorMatchWaitTime,
        level.uuidCreator()));
    record.matchInfo.attackJam = jam;

    MsgColorWithColorMatch msg;
    msg.piecesA = &piecesA;
    msg.piecesB = &piecesB;
    post(level, msg);
}

// ==== Combination blasts ====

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
            line->LeftUUID = record.left_id;
            line->RightUUID = record.right_id;
        }
        if (VerticalMatchDelay* line = effectVerticalPiecesMatch(
                record.OriginalColumn, record.OriginalRow, ES::EffectSwap_LineWithLine, MW::MatchWay_None)) {
            line->addNeedSkipPos(partner);
            line->TopUUID = record.top_id;
            line->BottomUUID = record.bottom_id;
        }
        record.MatchStep = 1;
        record.DelayTime = level.config().Cof_HorizontalMatchWaitTime_1 + 0.2f;
        return;
    }
    unlockDropAtColumnRow(partner.column, partner.row);
    unlockDropAtColumnRow(record.OriginalColumn, record.OriginalRow);
    record.MatchComplete = true;
}

void MatchControl::handleBombWithLineDelayMatch(BombWithLineMatchDelay& record, float dTime) {
    const std::int32_t cc = record.OriginalColumn;
    const std::int32_t cr = record.OriginalRow;
    // The centre's jam spreads over the block once, on its own timer.
    if (record.centerRoundMatchRemainTime > -0.001f) {
        record.centerRoundMatchRemainTime -= dTime;
        if (record.centerRoundMatchRemainTime < -0.001f && holdsJam(level, {cc, cr})) {
            tryCreateJamWithPos(record.centerRoundPosList);
        }
    }

    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const CoordinateInt center(cc, cr);
    const CoordinateInt partner(record.OtherColumn, record.OtherRow);
    const MatchConfig& config = level.config();
    if (record.MatchStep == 0) {
        const std::uint64_t id = level.uuidCreator().getUUID();
        const std::array<std::pair<std::uint64_t, std::uint64_t>, 3> ids{
            {{record.left_1_id, record.right_1_id},
             {record.left_2_id, record.right_2_id},
             {record.left_3_id, record.right_3_id}}};
        for (std::int32_t i = -1; i <= 1; ++i) {
            if (!level.isMatchZoneColumnRow(cc, cr + i, true)) {
                continue;
            }
            HorizontalMatchDelay* line =
                effectHorizontalPiecesMatch(cc, cr + i, ES::EffectSwap_BombWithLine, MW::MatchWay_None);
            if (line == nullptr) {
                continue;
            }
            line->addNeedSkipPos(center);
            line->addNeedSkipPos(partner);
            line->setEliminateMatchID(id);
            line->LeftUUID = ids[static_cast<std::size_t>(i + 1)].first;
            line->RightUUID = ids[static_cast<std::size_t>(i + 1)].second;
        }
        record.MatchStep = 1;
        record.DelayTime = config.Cof_BombWithLineWaitTime_2;
        return;
    }
    if (record.MatchStep == 1) {
        const std::uint64_t id = level.uuidCreator().getUUID();
        const std::array<std::pair<std::uint64_t, std::uint64_t>, 3> ids{
            {{record.top_1_id, record.bottom_1_id},
             {record.top_2_id, record.bottom_2_id},
             {record.top_3_id, record.bottom_3_id}}};
        for (std::int32_t i = -1; i <= 1; ++i) {
            if (!level.isMatchZoneColumnRow(cc + i, cr, true)) {
                continue;
            }
            VerticalMatchDelay* line =
                effectVerticalPiecesMatch(cc + i, cr, ES::EffectSwap_BombWithLine, MW::MatchWay_None);
            if (line == nullptr) {
                continue;
            }
            line->addNeedSkipPos(center);
            line->addNeedSkipPos(partner);
            if (i != 0) {
                // The rows above and below the centre were hit by the horizontal lines already.
                for (const std::int32_t dr : {1, -1}) {
                    if (level.isMatchZoneColumnRow(cc + i, cr + dr, true)) {
                        line->addNeedSkipPos({cc + i, cr + dr});
                    }
                }
            }
            line->setEliminateMatchID(id);
            line->TopUUID = ids[static_cast<std::size_t>(i + 1)].first;
            line->BottomUUID = ids[static_cast<std::size_t>(i + 1)].second;
        }
        record.MatchStep = 2;
        record.DelayTime = 0.5f;
        return;
    }
    for (const CoordinateInt& cell : record.centerRoundPosList) {
        if (level.isMatchZoneColumnRow(cell.column, cell.row, true)) {
            unlockDropAtColumnRow(cell.column, cell.row);
        }
    }
    record.MatchComplete = true;
}

void MatchControl::handleBombWithBombDelayMatch(BombWithBombMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const MatchConfig& config = level.config();
    BombProcedure procedure;
    procedure.waitTime2 = config.Cof_BombWithBombWaitTime_2;
    procedure.gapTime = config.Cof_BombWithBombGapTime;
    procedure.handleType = config.Cof_BombWithBombHandleType;
    procedure.extraReleaseCell = record.otherPos;
    stepBombProcedure(record, record.MatchTimes, record.MatchProcessTag, record.bombMatchList,
                      record.bombWithBombMatchOneByOneList, procedure);
}

namespace {

// The fish of a fish combination, all starting at the centre.
void addComboFish(std::vector<FishFlyInfo>& list, PT type, FishMixType mix, CoordinateInt center,
                  std::int64_t fishPiecesID) {
    FishFlyInfo& fish = list.emplace_back(type, mix, center.column, center.row);
    fish.fishPiecesID = fishPiecesID;
}

std::int64_t objectIdOf(const Pieces* pieces) {
    return pieces != nullptr ? static_cast<std::int64_t>(pieces->ObjUUID()) : -1;
}

}  // namespace

void MatchControl::handleFishWithLineDelayMatch(FishWithLineMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    Pieces* fish = record.fishPieces.get();
    Pieces* line = record.linePieces.get();
    for (Pieces* pieces : {fish, line}) {
        if (pieces != nullptr) {
            piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect, ES::EffectSwap_FishWithLine);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    MsgFishWithLineMatch msg;
    msg.fishPieces = fish;
    msg.linePieces = line;
    msg.matchStep = 2;
    post(level, msg);

    FishMixType mix = FishMixType::FishMix_None;
    if (line != nullptr && line->EffectType() == PE::PiecesEffect_Vertical) {
        mix = FishMixType::FishMix_LineVertical;
    } else if (line != nullptr && line->EffectType() == PE::PiecesEffect_Horizontal) {
        mix = FishMixType::FishMix_LineHorizontal;
    }
    const CoordinateInt center(record.OriginalColumn, record.OriginalRow);
    const PT type = fish != nullptr ? fish->PiecesType : PT::PiecesType_None;
    std::vector<FishFlyInfo> fishList;
    addComboFish(fishList, type, mix, center, objectIdOf(fish));
    if (level.DoubleAmountFish) {
        addComboFish(fishList, type, FishMixType::FishMix_None, center, -1);
    }
    FishRoundMatchDelay& round = fishRoundMatch(center.column, center.row, FishMixType::FishMix_LineVertical);
    strikeFishFly(fishList, round);
    record.MatchComplete = true;
}

void MatchControl::handleFishWithFishDelayMatch(FishWithFishMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    Pieces* fishA = record.fishPiecesA.get();
    Pieces* fishB = record.fishPiecesB.get();
    for (Pieces* pieces : {fishA, fishB}) {
        if (pieces != nullptr) {
            piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect, ES::EffectSwap_FishWithFish);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    MsgFishWithFishMatch msg;
    msg.fishPiecesA = fishA;
    msg.fishPiecesB = fishB;
    msg.matchStep = 2;
    post(level, msg);

    const CoordinateInt center(record.OriginalColumn, record.OriginalRow);
    const PT type = fishA != nullptr ? fishA->PiecesType : PT::PiecesType_None;
    const std::int32_t count = level.DoubleAmountFish ? 5 : 3;
    std::vector<FishFlyInfo> fishList;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t id = i == 0 ? objectIdOf(fishA) : i == 1 ? objectIdOf(fishB) : -1;
        addComboFish(fishList, type, FishMixType::FishMix_FishFish, center, id);
    }
    FishRoundMatchDelay& round = fishRoundMatch(center.column, center.row, FishMixType::FishMix_FishFish);
    strikeFishFly(fishList, round);
    record.MatchComplete = true;
}

void MatchControl::handleFishWithBombDelayMatch(FishWithBombMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    Pieces* fish = record.fishPieces.get();
    Pieces* bomb = record.bombPieces.get();
    for (Pieces* pieces : {fish, bomb}) {
        if (pieces != nullptr) {
            piecesIntoMatchOfSwapEffect(*pieces, MT::MatchType_SwapEffect, ES::EffectSwap_FishWithBomb);
            pieces->MatchProcessTime = 0.01f;
        }
    }
    MsgFishWithBombMatch msg;
    msg.fishPieces = fish;
    msg.bombPieces = bomb;
    msg.matchStep = 2;
    post(level, msg);

    const CoordinateInt center(record.OriginalColumn, record.OriginalRow);
    const PT type = fish != nullptr ? fish->PiecesType : PT::PiecesType_None;
    std::vector<FishFlyInfo> fishList;
    addComboFish(fishList, type, FishMixType::FishMix_Bomb, center, objectIdOf(fish));
    if (level.DoubleAmountFish) {
        addComboFish(fishList, type, FishMixType::FishMix_None, center, -1);
    }
    FishRoundMatchDelay& round = fishRoundMatch(center.column, center.row, FishMixType::FishMix_Bomb);
    strikeFishFly(fishList, round);
    record.MatchComplete = true;
}

// ==== Colour bomb blasts ====

void MatchControl::handleColorDelayMatch(ColorMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const MatchConfig& config = level.config();
    const auto count = static_cast<std::int32_t>(record.willMatchRecordList.size());
    auto clearAimMark = [&] {
        if (record.PiecesType != PT::PiecesType_None) {
            level.normalPiecesTypeColorAim[record.PiecesType] = false;
        }
    };

    if (record.matchStep == 0) {
        if (count == 0) {
            // Nothing was reachable: the bomb's colour is free again for the next colour bomb.
            clearAimMark();
            record.MatchComplete = true;
            return;
        }
        while (record.checkIndex < count) {
            const RecordColorMatch& target =
                record.willMatchRecordList[static_cast<std::size_t>(record.checkIndex)];
            Pieces* pieces = level.getPiecesWithID(target.piecesID);
            if (pieces != nullptr && pieces->MatchState == MatchState::MatchState_None) {
                const std::int32_t c = pieces->Column;
                const std::int32_t r = pieces->Row;
                if (record.matchInfo.attackJam) {
                    tryCreateJamAtColumnRow(c, r, true);
                }
                const MatchItem* items = level.getItemsAtColumnRow(c, r);
                ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr;
                if (top != nullptr && top->ElementType() == MyElement::Ele_Fly) {
                    tryMatchFlyAtColumnRow(c, r, record.matchInfo);
                }
                MsgColorMatchInProcess msg;
                msg.pieces = pieces;
                msg.beCovered = top != nullptr && top->MatchState == MatchState::MatchState_None;
                pieces->BeColorEffectHit = true;
                msg.colorPiecesID = record.ColorPiecesID;
                msg.isTheLastOne = record.checkIndex == count - 1;
                post(level, msg);
            }
            ++record.checkIndex;
            if (record.checkIndex < count) {
                if (config.Cof_ColorEffectMatchEachWaitTime > 0.001f) {
                    record.DelayTime = config.Cof_ColorEffectMatchEachWaitTime;
                    return;
                }
                continue;
            }
            record.matchStep = 1;
            record.DelayTime =
                config.Cof_ColorEffectMatchWaitTime_2 > 0.001f ? config.Cof_ColorEffectMatchWaitTime_2 : 0.0f;
            return;
        }
        return;
    }

    if (record.matchStep == 1 && config.Cof_ColorEffectMatchCombineEnable) {
        // One frame in which the targets may match normally first.
        for (const RecordColorMatch& target : record.willMatchRecordList) {
            if (Pieces* pieces = level.getPiecesWithID(target.piecesID)) {
                pieces->NormalMatchEnable = true;
            }
        }
        record.matchStep = 2;
        return;
    }

    record.clearedIDList.clear();
    for (const RecordColorMatch& target : record.willMatchRecordList) {
        Pieces* pieces = level.getPiecesWithID(target.piecesID);
        if (pieces == nullptr || pieces->MatchState != MatchState::MatchState_None) {
            continue;
        }
        record.clearedIDList.push_back(target.piecesID);
        pieces->decreaseDropLock(1);
        pieces->decreaseSwapLock();
        if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
            pieces->decreaseBeEffectMatchLock();
        }
        pieces->NormalMatchEnable = true;
        if (!pieces->BeInCombining) {
            tryMakePiecesMatch(pieces, record.matchInfo);
        }
        if (pieces->MatchState == MatchState::MatchState_None) {
            pieces->BeColorEffectHit = false;
        }
    }
    clearAimMark();
    MsgColorMatchEnd msg;
    msg.targetPiecesIDList = &record.clearedIDList;
    post(level, msg);
    record.MatchComplete = true;
}

void MatchControl::handleColorWithNormalEffectDelayMatch(ColorWithNormalEffectDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const MatchConfig& config = level.config();
    const auto count = static_cast<std::int32_t>(record.piecesRecrodList.size());
    while (record.checkIndex < count) {
        const bool last = record.checkIndex == count - 1;
        Pieces* pieces = record.piecesRecrodList[static_cast<std::size_t>(record.checkIndex)].get();
        // A piece that is gone (removed since it was listed) is passed over.
        if (pieces != nullptr) {
            const std::int32_t c = pieces->Column;
            const std::int32_t r = pieces->Row;
            if (record.matchInfo.attackJam) {
                tryCreateJamAtColumnRow(c, r, true);
            }
            bool goesAlone = true;
            bool topSetOff = false;
            const MatchItem* items = level.getItemsAtColumnRow(c, r);
            if (ItemBase* top = items != nullptr ? items->getTopOrderItem() : nullptr;
                top != nullptr && top->itemNeedEffectMatch()) {
                itemIntoMatchStart(*top, MatchInfoDef(MT::MatchType_Color));
                topSetOff = true;
                goesAlone = !config.Cof_ColorWithNormalEffectBreakWithTopEle && top->ItemLevel() <= 0;
            }
            if (!(topSetOff && config.Cof_ColorWithNormalEffectBreakWithTopEle) && pieces->couldBeCombine()) {
                switch (record.EffectSwapType) {
                    case ES::EffectSwap_ColorWithHor:
                    case ES::EffectSwap_ColorWithVer:
                        pieces->changePiecesEffect(level.RandomInt(1, 100) < 51 ? PE::PiecesEffect_Horizontal
                                                                                : PE::PiecesEffect_Vertical);
                        break;
                    case ES::EffectSwap_ColorWithBomb:
                        pieces->changePiecesEffect(PE::PiecesEffect_Bomb);
                        break;
                    case ES::EffectSwap_ColorWithFish:
                        pieces->changePiecesEffect(PE::PiecesEffect_Fish);
                        break;
                    default: break;
                }
            }
            if (goesAlone) {
                pieces->BeColorEffectHit = true;
                piecesIntoAutoMatch(*pieces);
            } else {
                pieces->NormalMatchEnable = true;
                pieces->decreaseSwapLock();
                pieces->decreaseDropLock(1);
                if (config.Cof_ColorEffectMatchForbidTargetBeMatch) {
                    pieces->decreaseBeEffectMatchLock();
                }
            }
            MsgColorWithNormalEffectMatchInProcess msg;
            msg.pieces = pieces;
            msg.willAutoMatch = goesAlone;
            msg.colorPiecesID = record.ColorPiecesID;
            msg.isTheLastOne = last;
            post(level, msg);
        }
        ++record.checkIndex;
        if (record.checkIndex >= count) {
            break;
        }
        if (config.Cof_EffectColorWithEffectEachWaitTime > 0.001f) {
            record.DelayTime = config.Cof_EffectColorWithEffectEachWaitTime;
            return;
        }
    }
    // The turned pieces start going off after this wait.
    _autoMatchTimeGap = config.Cof_EffectColorWithEffectWaitTime_2;
    if (record.aimPiecesType != PT::PiecesType_None) {
        level.normalPiecesTypeColorAim[record.aimPiecesType] = false;
    }
    record.MatchComplete = true;
}

void MatchControl::handleColorWithColorDelayMatch(ColorWithColorMatchDelay& record, float dTime) {
    record.DelayTime -= dTime;
    if (record.DelayTime > 0.0f) {
        return;
    }
    const BoardGlobals& g = level.boardGlobals();
    // Hits one cell of a half when it lies in the zone; answers whether it did.
    auto hit = [&](std::int32_t c, std::int32_t r) {
        if (!level.isMatchZoneColumnRow(c, r, true)) {
            return false;
        }
        fixedPosHappenEffectMatch(record.matchInfo, c, r, true);
        sweepItemFences(record.matchInfo, c, r);
        return true;
    };

    if (level.config().Cof_ColorWithColorMatchModel == 2) {
        for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
            for (std::int32_t r = g.MZ_StartRow; r <= g.MZ_EndRow; ++r) {
                hit(c, r);
            }
        }
        level.decreaseGlobalSwapLock();
        record.MatchComplete = true;
        return;
    }

    // Ring e: the cells at distance e from the pair's two-cell block, split into A's side and
    // B's side.
    const std::int32_t e = record.MatchTimes + 1;
    bool anyA = false;
    bool anyB = false;
    if (record.horizontalRelation) {
        const std::int32_t left = std::min(record.columnA, record.columnB);
        const std::int32_t right = left + 1;
        const std::int32_t y = record.rowA;
        if (!record.completeA) {
            for (std::int32_t r = y - e; r <= y + e; ++r) {
                anyA = hit(left - e, r) || anyA;
            }
            for (std::int32_t c = left; c >= left - e + 1; --c) {
                anyA = hit(c, y + e) || anyA;
                anyA = hit(c, y - e) || anyA;
            }
        }
        if (!record.completeB) {
            for (std::int32_t r = y - e; r <= y + e; ++r) {
                anyB = hit(right + e, r) || anyB;
            }
            for (std::int32_t c = right; c <= right + e - 1; ++c) {
                anyB = hit(c, y + e) || anyB;
                anyB = hit(c, y - e) || anyB;
            }
        }
    } else {
        const std::int32_t top = std::max(record.rowA, record.rowB);
        const std::int32_t x = record.columnA;
        if (!record.completeA) {
            for (std::int32_t c = x - e; c <= x + e; ++c) {
                anyA = hit(c, top + e) || anyA;
            }
            for (std::int32_t r = top; r <= top + e - 1; ++r) {
                anyA = hit(x - e, r) || anyA;
                anyA = hit(x + e, r) || anyA;
            }
        }
        if (!record.completeB) {
            for (std::int32_t c = x - e; c <= x + e; ++c) {
                anyB = hit(c, top - 1 - e) || anyB;
            }
            for (std::int32_t r = top - 1; r >= top - e; --r) {
                anyB = hit(x - e, r) || anyB;
                anyB = hit(x + e, r) || anyB;
            }
        }
    }
    record.completeA = record.completeA || !anyA;
    record.completeB = record.completeB || !anyB;
    if (!record.completeA || !record.completeB) {
        ++record.MatchTimes;
        record.DelayTime = level.config().Cof_ColorWithColorMatchGapTime;
        return;
    }
    level.decreaseGlobalSwapLock();
    record.MatchComplete = true;
}

}  // namespace m3
