#include "engine/match/MatchControl.h"

#include "engine/match/BombWithBombMatchDelay.h"
#include "engine/match/BombWithLineMatchDelay.h"
#include "engine/match/ColorMatchDelay.h"
#include "engine/match/ColorWithColorMatchDelay.h"
#include "engine/match/ColorWithNormalEffectDelay.h"
#include "engine/match/FishWithBombMatchDelay.h"
#include "engine/match/FishWithFishMatchDelay.h"
#include "engine/match/FishWithLineMatchDelay.h"
#include "engine/match/LineWithLineMatchDelay.h"

namespace m3 {

// ---- The queue of swapped special pieces ----

void MatchControl::increaseEffectSwapWaitMatch(const MatchSwap& swap) { effectSwapWaitMatchList.push_back(swap); }

bool MatchControl::handleEffectSwapMatches() {
    // Combinations of two special pieces are not resolved yet: the queue is dropped so the
    // turn can end.
    if (effectSwapWaitMatchList.empty()) {
        return false;
    }
    effectSwapWaitMatchList.clear();
    return true;
}

// ---- Combination and colour-bomb blasts ----
// Until their steps are in, each record ends at once.

void MatchControl::handleLineWithLineDelayMatch(LineWithLineMatchDelay& record, float) { record.MatchComplete = true; }
void MatchControl::handleBombWithLineDelayMatch(BombWithLineMatchDelay& record, float) { record.MatchComplete = true; }
void MatchControl::handleBombWithBombDelayMatch(BombWithBombMatchDelay& record, float) { record.MatchComplete = true; }
void MatchControl::handleFishWithLineDelayMatch(FishWithLineMatchDelay& record, float) { record.MatchComplete = true; }
void MatchControl::handleFishWithFishDelayMatch(FishWithFishMatchDelay& record, float) { record.MatchComplete = true; }
void MatchControl::handleFishWithBombDelayMatch(FishWithBombMatchDelay& record, float) { record.MatchComplete = true; }
void MatchControl::handleColorDelayMatch(ColorMatchDelay& record, float) { record.MatchComplete = true; }
void MatchControl::handleColorWithNormalEffectDelayMatch(ColorWithNormalEffectDelay& record, float) {
    record.MatchComplete = true;
}
void MatchControl::handleColorWithColorDelayMatch(ColorWithColorMatchDelay& record, float) {
    record.MatchComplete = true;
}

}  // namespace m3
