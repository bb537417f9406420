#pragma once

// Sol_Shop: the gold store's list holder: the masked list parent, where the store attaches its
// recycling list, and the rows' place inside it. No behaviour of its own.

#include "pages/rewards/SolWidget.h"

#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

namespace m3 {

class Sol_Shop : public SolWidgetOf<Sol_Shop> {
public:
    void InitData() {}

    plat::Ref<plat::Node> Tran_StoreItemList;
    plat::Ref<plat::Node> Tran_StoreItem;

protected:
    void DeclareViews(SolViewTable& v) override {
        v.DeclareView("Tran_StoreItemList", "Mask/Tran_StoreItemList", Tran_StoreItemList);
        v.DeclareView("Tran_StoreItem", "Mask/Tran_StoreItemList/Tran_StoreItem", Tran_StoreItem);
    }
};

}  // namespace m3
