#pragma once

#include "engine/match/JellyBlastMatchDelay.h"

#include <cstdint>

namespace m3 {

class ItemJellyCake;
class MatchUUIDCreator;

// JellyCakeBombMatchDelay: a jelly cake's explosion. Cells holding a jelly cake are passed over; at its end
// the match control hands the element back to its control.
class JellyCakeBombMatchDelay : public JellyBlastMatchDelay {
public:
    // MatchType_JellyCakeBomb; (column, row) is the element's left-top cell, the creator passes
    // Cof_JellyCakeBombMatchWaitTime.
    JellyCakeBombMatchDelay(std::int32_t column, std::int32_t row, ItemJellyCake& element, float timeSet,
                            MatchUUIDCreator& uuidCreator);
    void step(MatchControl& control, float dTime) override;

    ItemJellyCake* getJellyCake() const;  // null once gone or released
};

}  // namespace m3
