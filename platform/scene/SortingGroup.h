#pragma once

// SortingGroup: gathers every world renderer below it (and on its own node) into one unit of the
// sort space at the group's order. Inside the group its renderers and nested groups sort among
// themselves by their own orders, so an effect can be moved in the draw order as a whole while
// keeping its inner layering. Canvases below a group keep units of their own.

#include "platform/scene/Component.h"

namespace m3::plat {

class SortingGroup : public Cloneable<SortingGroup> {
public:
    static constexpr uint32_t kKind = ComponentKind::SortingGroup;
    using KindClass = SortingGroup;
    uint32_t kinds() const override { return kKind; }

public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) {
        if (sortingOrder_ == order) return;
        sortingOrder_ = order;
        noteOrderChange();
    }

private:
    int sortingOrder_ = 0;
};

}  // namespace m3::plat
