#pragma once

#include "engine/blocks/Pieces.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

// EggControl: hatches eggs due to brood. A hatching egg turns plain pieces of the match zone into
// colour-B chicks, locks them (no drop, swap, effect hit or normal match) for a while and closes
// up again at its top level. Each chick is chosen for one egg only within a check.
class EggControl : public ElementControl {
public:
    using ElementControl::ElementControl;

    void update(float dTime) override;   // chick locks run down; hatches at once when immediate
    bool handleComplete() override;      // false while a chick is locked or the hold runs
    bool isUpdateIdle() const override;  // no egg filed, no chick locked, no hold

    virtual bool checkEggBrood();  // hatches every egg that is ready; true when one hatched
    // Appends the cells' pieces that may become chicks, column by column from the lowest, rows
    // from the lowest within a column.
    void findPiecesForEggBrood(std::vector<PiecesRef>& list) const;

    // The chicks still locked, with their remaining lock time (seconds), in hatching order.
    const std::vector<std::pair<PiecesRef, float>>& getBroodPiecesList() const { return broodPiecesList; }

private:
    bool hatchReadyEggs();  // the check itself; the director's settle pass may see a stand-in

    float waitTime = 0.0f;                    // seconds: short hold after chicks are released
    std::vector<PiecesRef> couldReplaceList;  // candidates of the current check
    std::vector<bool> hadSetReplaceList;      // per candidate: already chosen in the current check
    std::vector<Pieces*> replaceList;         // chosen for the egg being hatched
    std::vector<std::pair<PiecesRef, float>> broodPiecesList;  // locked chicks, seconds left
};

}  // namespace m3
