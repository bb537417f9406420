/*
 * Supplies the gold store's row holders one after another, reusing the live child at childIndex
 * before creating a new one and stepping the index on each call.
 */
#include "pages/store/LoopList_GoldStore.h"

#include "pages/rewards/SolWidget.h"

#include "platform/scene/Node.h"

namespace m3 {

Sol_GoldStoreItemPar* LoopList_GoldStore::CreateItem(plat::Node& parent) {
    Sol_GoldStoreItemPar* item = nullptr;
    if (childIndex < Childs.size() && Childs[childIndex].alive()) {
        plat::Node& placed = *Childs[childIndex].get();
        item = placed.getComponent<Sol_GoldStoreItemPar>();
        if (!item) item = &placed.addComponent<Sol_GoldStoreItemPar>();
        placed.setActive(true);
    } else {
        item = SolWidget::Initialization<Sol_GoldStoreItemPar>("Sol_GoldStoreItemPar", &parent, false, true,
                                                               {}, false);
        if (item) Childs.emplace_back(item->node());
    }
    ++childIndex;
    if (item) {
        item->InitializeUI();
        // Applied to reused rows as well as new ones, so a row takes the current RowScale each
        // time it is handed out.
        if (plat::Node* par = item->Tran_Par.get())
            par->transform().setLocalScale({RowScale, RowScale, 1.0F});
    }
    return item;
}

}  // namespace m3
