#pragma once

#include "engine/blocks/MatchInfoDef.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>

namespace m3 {

class MatchControl;
class ItemDrill;
class MatchChain;
class Pieces;

// DrillControl: counts matched pieces towards the drills and runs their strikes.
class DrillControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void setMatchControl(MatchControl& matchControl) { matchControl_ = &matchControl; }

    void initData() override;
    void deleteData() override;

    void drillStartStrike(std::uint64_t drillId);  // the waiting drill with that id strikes now
    void drillStartStrike(ItemDrill& itemDrill);
    void completePiecesCollect(Pieces& pieces);
    void completePiecesCollectWithChain(const MatchChain& chain);
    void fixedPosHappenDrillStrike(const MatchInfoDef& matchInfo, std::int32_t column, std::int32_t row);
    void handleDrillMatchDelay(float dTime);  // run by the match control's timed-effect pass

private:
    MatchControl* matchControl_ = nullptr;
};

}  // namespace m3
