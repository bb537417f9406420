/*
 * Plays out a jelly cake's explosion as a timed record: the inherited ring logic advances on due
 * steps, and its end triggers the handover to the host and the record's completion.
 */
#include "engine/match/JellyCakeBombMatchDelay.h"

#include "engine/items/ItemJellyCake.h"
#include "engine/match/MatchControl.h"
#include "engine/match/MatchControlHost.h"
#include "engine/match/MatchControlInternal.h"

namespace m3 {

namespace {

using match_internal::stepDue;

}  // namespace

JellyCakeBombMatchDelay::JellyCakeBombMatchDelay(std::int32_t column, std::int32_t row,
                                                 ItemJellyCake& element, float timeSet,
                                                 MatchUUIDCreator& uuidCreator)
    : JellyBlastMatchDelay(column, row, element, timeSet, DelayMatchTypeEnum::DelayMatch_JellyCakeBomb,
                           MatchTypeEnum::MatchType_JellyCakeBomb, uuidCreator) {}

ItemJellyCake* JellyCakeBombMatchDelay::getJellyCake() const {
    // The constructor accepts only an ItemJellyCake, so the downcast holds.
    return static_cast<ItemJellyCake*>(getElement());
}

void JellyCakeBombMatchDelay::step(MatchControl& control, float dTime) {
    // The ring is not advanced until the wait is due, since the first test short-circuits.
    if (!stepDue(*this, dTime) || !stepRing(control, MyElement::Ele_JellyCake)) {
        return;
    }
    // The control gives the swap lock back even when the element has gone meanwhile.
    if (control.host() != nullptr) {
        control.host()->jellyCakeBombOver(getJellyCake());
    }
    // Released only after the host call, because getJellyCake() returns null from here on.
    releaseElement();
    MatchComplete = true;
}

}  // namespace m3
