#include "engine/match/MatchControl.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"

// The special pieces' own effects and the running timed blasts of the match control.

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MW = MatchWayEnum;

}  // namespace

void MatchControl::updateEffectDelayMatch(float /*dTime*/) {
    // The count is read again on every pass: a record's step may append records.
    for (std::size_t i = 0; i < _effectMatchDelayList.size(); ++i) {
        // Each kind's step comes with its blast rules; a record leaves once it completes.
        if (_effectMatchDelayList[i]->MatchComplete) {
            _effectMatchDelayList.erase(_effectMatchDelayList.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
    }
}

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
                effectVerticalPiecesMatch(pieces->Column, pieces->Row, EffectSwapEnum::EffectSwap_None, MW::MatchWay_None);
                break;
            case PE::PiecesEffect_Horizontal:
                effectHorizontalPiecesMatch(pieces->Column, pieces->Row, EffectSwapEnum::EffectSwap_None,
                                            MW::MatchWay_None);
                break;
            case PE::PiecesEffect_Bomb:
                effectBombPiecesMatch(pieces->Column, pieces->Row);
                break;
            case PE::PiecesEffect_Color: {
                const PT aim = getColorAimPiecesType(false, false);
                if (aim != PT::PiecesType_None) {
                    level.normalPiecesTypeColorAim[aim] = true;
                }
                effectColorPiecesMatch(*pieces, aim);
                break;
            }
            default:
                break;
        }
    }
    effectPiecesMatchRecordList.clear();
}

// The special pieces' effects come with the firing rules: until then a special piece that goes
// off is removed like a plain one and strikes nothing else.
VerticalMatchDelay* MatchControl::effectVerticalPiecesMatch(std::int32_t, std::int32_t, EffectSwapEnum, MatchWayEnum) {
    return nullptr;
}

HorizontalMatchDelay* MatchControl::effectHorizontalPiecesMatch(std::int32_t, std::int32_t, EffectSwapEnum,
                                                                MatchWayEnum) {
    return nullptr;
}

BombMatchDelay* MatchControl::effectBombPiecesMatch(std::int32_t, std::int32_t) { return nullptr; }

void MatchControl::effectFishPiecesMatch(PiecesType, std::int32_t, std::int32_t, std::uint64_t) {}

MatchEffectDelay* MatchControl::effectColorPiecesMatch(Pieces&, PiecesType) { return nullptr; }

PiecesType MatchControl::getColorAimPiecesType(bool, bool) { return PT::PiecesType_None; }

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
