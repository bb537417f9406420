#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace m3 {

class ItemBlackCandy;

// BlackCandyControl: starts emptied black candies together with the ones joined to them, the
// whole joined group at once or ring by ring (Cof_BlackCandyMatchMode).
class BlackCandyControl : public ElementControl {
public:
    using TwinBlackCandy = std::pair<BlockRef<ItemBlackCandy>, BlockRef<ItemBlackCandy>>;

    using ElementControl::ElementControl;

    void update(float dTime) override;
    bool handleComplete() override { return blackCandyRelatedMatchList.empty(); }
    bool isUpdateIdle() const override;  // no candy filed and no ripple pending

    // Every pair of orthogonally adjacent black candies, each pair once; a new list.
    std::vector<TwinBlackCandy> getTwinBlackCandyList() const;

    // Ring mode: pending ripple centres (encoded cell) with their remaining delay.
    std::vector<std::pair<std::int32_t, float>> blackCandyRelatedMatchList;
    std::vector<std::int32_t> tempRecordPosList;        // cells that joined a ripple this frame
    std::vector<ItemBlackCandy*> handleBlackCandyList;  // the candies of the message being posted

private:
    ItemBlackCandy* candyAt(std::int32_t column, std::int32_t row) const;
    void startMatch(ItemBlackCandy& candy) const;
    void advanceRipples(float dTime);
    void collectGroup(ItemBlackCandy& first);
    void postWorkingList();
};

}  // namespace m3
