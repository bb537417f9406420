#include "engine/match/JellyCakeBombMatchDelay.h"

#include "engine/items/ItemJellyCake.h"
#include "engine/match/MatchControl.h"

namespace m3 {

JellyCakeBombMatchDelay::JellyCakeBombMatchDelay(std::int32_t column, std::int32_t row,
                                                 ItemJellyCake& element, float timeSet,
                                                 MatchUUIDCreator& uuidCreator)
    : JellyBlastMatchDelay(column, row, element, timeSet, DelayMatchTypeEnum::DelayMatch_JellyCakeBomb,
                           MatchTypeEnum::MatchType_JellyCakeBomb, uuidCreator) {}

ItemJellyCake* JellyCakeBombMatchDelay::getJellyCake() const {
    return static_cast<ItemJellyCake*>(getElement());
}

void JellyCakeBombMatchDelay::step(MatchControl& control, float dTime) {
    control.handleJellyCakeBombDelayMatch(*this, dTime);
}

}  // namespace m3
