#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/match/MatchEffectDelay.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchControl;
class MatchUUIDCreator;

// BombProcedure: what differs between the blasts that share the bomb's two phases (the bomb,
// the bomb prop, two swapped bombs). Phase 0 hits every listed cell in one step (handle type
// 1) or one group per step, a gap apart (handle type 0); phase 1, after waitTime2, releases
// the origin, the extra cell and every cell hit.
struct BombProcedure {
    float waitTime2 = 0.0f;          // seconds from the last hit step to the release
    float gapTime = 0.0f;            // seconds between two groups (handle type 0)
    std::int32_t handleType = 1;     // 1 all cells at once; 0 group by group
    bool postBombPropMatch = false;  // post Msg_BombPropMatch with the cells of each hit step
    CoordinateInt extraReleaseCell;  // also released with the origin; (-1, -1) for none
};

// One step of the bomb procedure, for a record whose wait has run out (bomb, bomb prop, two
// swapped bombs): the hit step(s) of phase 0, then the release of phase 1, which completes it.
void stepBombProcedure(MatchControl& control, MatchEffectDelay& record, std::int32_t& matchTimes,
                       std::int32_t& matchProcessTag, const std::vector<CoordinateInt>& bombMatchList,
                       const std::vector<std::vector<CoordinateInt>>& groups, const BombProcedure& procedure);

// BombMatchDelay: a bomb piece's blast; its creator lists the cells (Cof_Match_Bomb_Range).
class BombMatchDelay : public MatchEffectDelay {
public:
    // MatchType_Bomb; the creator passes Cof_BombMatchWaitTime_1.
    BombMatchDelay(std::int32_t column, std::int32_t row, float timeSet, MatchUUIDCreator& uuidCreator);
    bool hasStep() const override { return true; }
    void step(MatchControl& control, float dTime) override;

    std::int32_t MatchTimes = 0;                                    // groups done
    std::int32_t MatchProcessTag = 0;                               // 0 hitting, 1 releasing
    std::vector<CoordinateInt> bombMatchList;                       // the cells of the blast
    std::vector<std::vector<CoordinateInt>> bombMatchOneByOneList;  // groups (handle type 0); never filled
};

}  // namespace m3
