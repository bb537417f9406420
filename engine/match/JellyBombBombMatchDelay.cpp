#include "engine/match/JellyBombBombMatchDelay.h"

#include "engine/items/ItemJellyBomb.h"
#include "engine/match/MatchControl.h"

namespace m3 {

JellyBombBombMatchDelay::JellyBombBombMatchDelay(std::int32_t column, std::int32_t row,
                                                 ItemJellyBomb& element, float timeSet,
                                                 MatchUUIDCreator& uuidCreator)
    : JellyBlastMatchDelay(column, row, element, timeSet, DelayMatchTypeEnum::DelayMatch_JellyBombBomb,
                           MatchTypeEnum::MatchType_JellyBombBomb, uuidCreator) {}

ItemJellyBomb* JellyBombBombMatchDelay::getJellyBomb() const {
    return static_cast<ItemJellyBomb*>(getElement());
}

void JellyBombBombMatchDelay::step(MatchControl& control, float dTime) {
    control.handleJellyBombBombDelayMatch(*this, dTime);
}

}  // namespace m3
