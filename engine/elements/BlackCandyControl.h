#pragma once

#include "engine/blocks/BlockRef.h"
#include "engine/elements/ElementControl.h"

#include <utility>
#include <vector>

namespace m3 {

class ItemBlackCandy;

// BlackCandyControl: starts emptied black candies together with the ones joined to them.
class BlackCandyControl : public ElementControl {
public:
    using TwinBlackCandy = std::pair<BlockRef<ItemBlackCandy>, BlockRef<ItemBlackCandy>>;

    using ElementControl::ElementControl;

    // Every pair of orthogonally adjacent black candies, each pair once; a new list.
    std::vector<TwinBlackCandy> getTwinBlackCandyList() const;
};

}  // namespace m3
