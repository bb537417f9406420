#pragma once

// LoopList_GoldStore: the gold store's recycling list over its row holders: the holders placed in
// the template first, then new ones from "Sol_GoldStoreItemPar".

#include "pages/store/ShopItemData.h"
#include "pages/store/Sol_GoldStoreItemPar.h"

#include "ui/framework/LoopListBase.h"

#include "platform/base/Ref.h"

#include <cstddef>
#include <vector>

namespace m3 {

class LoopList_GoldStore
    : public plat::Cloneable<LoopList_GoldStore, LoopListBase<ShopItemData, Sol_GoldStoreItemPar>> {
public:
    std::vector<plat::Ref<plat::Node>> Childs;
    std::size_t childIndex = 0;
    // Below 1 on a canvas narrower than the rows (a notched phone's): each holder shows its row
    // scaled to fit the width.
    float RowScale = 1.0F;

protected:
    Sol_GoldStoreItemPar* CreateItem(plat::Node& parent) override;
};

}  // namespace m3
