#pragma once

#include "engine/core/CoordinateInt.h"
#include "engine/elements/ElementControl.h"
#include "engine/level/RandomAddBearConfig.h"
#include "engine/level/RecordRandomAddBear.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchControl;

// BearBottomIceControl: places the level's random bears and frees bears whose ice is gone.
class BearBottomIceControl : public ElementControl {
public:
    // A placement pass that found no room restarts at most this often; the last try then keeps
    // what fits and reports the bears it could not place.
    static constexpr std::int32_t kMaxPlacementRestarts = 100;

    using ElementControl::ElementControl;

    // The match control that starts a freed bear's match and hits its cells (the director's).

    void readyBeforeInitChessBoard() override;
    void update(float dTime) override;
    bool handleComplete() override { return collectBearWaitTime <= 0.0001f; }
    bool isUpdateIdle() const override;  // no wait counting down and no bear to free

    virtual bool checkBearBottomIceCollect();  // true when a bear was freed
    void randomCreateBear();                   // places the level's random bears
    // Whether a bear of the level fits at the anchor: every cell it covers is in the current zone
    // (not shared with an earlier one), iced and not reserved. On success its cells are reserved.
    bool checkCouldAddNewBear(CoordinateInt anchor, std::int32_t bearLevel, bool rotated);

    float collectBearWaitTime = 0.0f;  // seconds the turn still waits for freed bears
    std::vector<RandomAddBearConfig> randomAddBearConfList;
    std::vector<CoordinateInt> hadExistBearPosList;       // cells of the bears already in play
    std::vector<CoordinateInt> hadExistBearPos_CopyList;  // those plus the cells reserved so far
    std::vector<CoordinateInt> couldRandomBearPos_CopyList;
    std::vector<RecordRandomAddBear> recordConfirmBearList;

private:
    void randomCreateBearWithConfig();
    void resetReserved();
    bool isReserved(CoordinateInt pos) const;
    void reserve(CoordinateInt pos);
    void removeReservedCandidates();

    // hadExistBearPos_CopyList as a cell mask, so that each test and filter is one look-up.
    std::vector<char> reservedMask_;
    std::vector<CoordinateInt> holdCells_;  // scratch of the placement test
};

}  // namespace m3
