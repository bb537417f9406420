#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MyElement.h"
#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <array>
#include <cstdint>

namespace m3 {

class MatchControl;
class MatchUUIDCreator;

// JellyBlastMatchDelay: what the jelly cake's and the jelly bomb's explosions share. From the
// four cells of the 2 x 2 element the blast grows one square ring per step, each corner
// covering the quadrant beyond it, until every corner's quarter ring has left the match zone.
// Corners are indexed in the order left-top, right-top, right-bottom, left-bottom.
class JellyBlastMatchDelay : public MatchEffectDelay {
public:
    static constexpr std::size_t kCorners = 4;
    // Outward diagonal of each corner (rows grow upwards).
    static constexpr std::array<CoordinateInt, kCorners> spreadBaseList{{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};

    // (column, row) is the element's left-top cell; element its main part (referred to).
    JellyBlastMatchDelay(std::int32_t column, std::int32_t row, ItemBase& element, float timeSet,
                         DelayMatchTypeEnum type, MatchTypeEnum matchType, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }

    ItemBase* getElement() const { return element.get(); }  // null once gone or released
    void releaseElement() { element.reset(); }

    std::array<CoordinateInt, kCorners> cornerPosList;  // the element's four cells, by corner
    std::array<bool, kCorners> completeList{};          // the corner's spread has left the zone
    std::int32_t MatchTimes = 0;                        // rings done

protected:
    // One ring step, for a record whose wait has run out: every corner not yet done strikes its
    // quarter ring (cells holding sparedKind are not hit, their fences are); true when every
    // corner has left the zone, else the next ring is due after the gap.
    bool stepRing(MatchControl& control, MyElement sparedKind);

private:
    ItemRef element;
};

}  // namespace m3
