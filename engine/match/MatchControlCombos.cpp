#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlInternal.h"

// The queue of swapped special pieces and the choice of the combination each swap sets off;
// the combinations themselves live with their families (lines, bombs, colour bombs, fish).

namespace m3 {

namespace {

using PT = PiecesType;
using PE = PiecesEffectType;
using MW = MatchWayEnum;
using match_internal::holdsJam;
using match_internal::isLine;

bool isBomb(const Pieces& p) {
    return p.EffectType() == PE::PiecesEffect_Bomb;
}
bool isFish(const Pieces& p) {
    return p.EffectType() == PE::PiecesEffect_Fish;
}
bool isColor(const Pieces& p) {
    return p.EffectType() == PE::PiecesEffect_Color;
}

}  // namespace

void MatchControl::increaseEffectSwapWaitMatch(const MatchSwap& swap) {
    // The swapped special pieces stay swap-locked until they are removed.
    for (const PiecesRef& ref : {swap.PiecesA, swap.PiecesB}) {
        if (Pieces* pieces = ref.get(); pieces != nullptr && pieces->couldSwapMatchDirectly()) {
            pieces->increaseSwapLock();
        }
    }
    effectSwapWaitMatchList.push_back(swap);
    ++queueWrites_;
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

}  // namespace m3
