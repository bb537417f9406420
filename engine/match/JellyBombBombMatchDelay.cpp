/*
 * Runs the shared ring blast for a jelly bomb, sparing cells that hold one, and tells the host
 * when the last ring is over.
 */
#include "engine/match/JellyBombBombMatchDelay.h"

#include "engine/items/ItemJellyBomb.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using match_internal::stepDue;

}  // namespace

JellyBombBombMatchDelay::JellyBombBombMatchDelay(std::int32_t column, std::int32_t row,
                                                 ItemJellyBomb& element, float timeSet,
                                                 MatchUUIDCreator& uuidCreator)
    : JellyBlastMatchDelay(column, row, element, timeSet, DelayMatchTypeEnum::DelayMatch_JellyBombBomb,
                           MatchTypeEnum::MatchType_JellyBombBomb, uuidCreator) {}

// The cast holds because the constructor accepts only an ItemJellyBomb; a null element stays null.
ItemJellyBomb* JellyBombBombMatchDelay::getJellyBomb() const {
    return static_cast<ItemJellyBomb*>(getElement());
}

void JellyBombBombMatchDelay::step(MatchControl& control, float dTime) {
    // The order of the test matters: a ring is struck only when the wait is over.
    if (!stepDue(*this, dTime) || !stepRing(control, MyElement::Ele_JellyBomb)) {
        return;
    }
    // The host is told before the release, as getJellyBomb() returns null afterwards.
    if (control.host() != nullptr) {
        control.host()->jellyBombBombOver(getJellyBomb());
    }
    releaseElement();
    MatchComplete = true;
}

}  // namespace m3
