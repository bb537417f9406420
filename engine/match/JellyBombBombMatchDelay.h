#pragma once

#include "engine/match/JellyBlastMatchDelay.h"

#include <cstdint>

namespace m3 {

class ItemJellyBomb;
class MatchUUIDCreator;

// JellyBombBombMatchDelay: a jelly bomb's explosion. Cells holding a jelly bomb are passed over; at its end
// the match control hands the element back to its control.
class JellyBombBombMatchDelay : public JellyBlastMatchDelay {
public:
    // MatchType_JellyBombBomb; (column, row) is the element's left-top cell, the creator passes
    // Cof_JellyCakeBombMatchWaitTime.
    JellyBombBombMatchDelay(std::int32_t column, std::int32_t row, ItemJellyBomb& element, float timeSet,
                            MatchUUIDCreator& uuidCreator);
    void step(MatchControl& control, float dTime) override;

    ItemJellyBomb* getJellyBomb() const;  // null once gone or released
};

}  // namespace m3
