#pragma once

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/MatchInfoDef.h"
#include "engine/elements/ElementControl.h"
#include "engine/match/DrillMatchDelay.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace m3 {

class ItemDrill;
class MatchChain;
class MatchControl;
class Pieces;

// DrillControl: counts matched pieces towards the drills and runs their strikes. The drills are
// served in ascending CollectSort (drills of equal sort keep their registry order); a full drill
// waits Cof_Time_DrillWaitStrike, or for the presentation's start call when that wait is not
// positive, then bores in its direction one cell per Cof_Time_DrillStrikeInterval up to the
// zone's edge, holding refill off every bored cell until it releases them all. The turn is held
// while any drill waits or bores.
class DrillControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void initData() override;    // sorts the registry's drills by CollectSort
    void deleteData() override;  // drops the waits and the running strikes
    void update(float dTime) override;
    bool handleComplete() override;      // no drill waits and no strike runs
    bool isUpdateIdle() const override;  // no full drill waits

    void drillStartStrike(std::uint64_t drillId);  // the waiting drill with that id strikes now
    void drillStartStrike(ItemDrill& itemDrill);   // starts the strike of a drill's main part
    void completePiecesCollect(Pieces& pieces);
    void completePiecesCollectWithChain(const MatchChain& chain);
    // The drill's hit on one cell: its items that take effect hits, its piece, the jam rule.
    void fixedPosHappenDrillStrike(MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row);
    void handleDrillMatchDelay(float dTime);  // run by the match control's timed-effect pass

    // ---- Fields ----
    std::vector<std::pair<ItemRef, float>> waitStrikeDrillList;         // full drills and their waits left
    std::vector<std::unique_ptr<DrillMatchDelay>> drillMatchDelayList;  // running strikes

private:
};

}  // namespace m3
