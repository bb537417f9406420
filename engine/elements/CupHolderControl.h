#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/elements/ElementControl.h"

#include <cstdint>
#include <vector>

namespace m3 {

class ItemCupHolder;

// CupHolderControl: breaks cup holder groups whose holders are all empty.
class CupHolderControl : public ElementControl {
public:
    // One group of the level, with its holders in registry order.
    struct CupHolderGroup {
        std::int32_t groupID = 0;
        std::vector<BlockRef<ItemCupHolder>> cupHolders;
    };

    using ElementControl::ElementControl;

    void readyBeforeInitChessBoard() override;
    // Breaks every group whose holders are all empty: one message per group.
    void update(float dTime) override;
    bool isUpdateIdle() const override;  // no group standing

    const std::vector<CupHolderGroup>& getAllCupHolders() const { return itemCupHolderGroupList; }

    // The standing groups, in the order their first holder was registered.
    std::vector<CupHolderGroup> itemCupHolderGroupList;
    std::vector<std::int32_t> needRemoveGroupIDs;  // groups broken in the current pass
};

}  // namespace m3
