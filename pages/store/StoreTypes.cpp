/*
 * Enters the store's pages, list, rows and award widgets in the type registry, each under a string
 * equal to its class name. The headers above are needed because add takes the class itself as a
 * template argument.
 */
#include "pages/store/StoreTypes.h"

#include "pages/store/LoopList_GoldStore.h"
#include "pages/store/Page_GoldStore.h"
#include "pages/store/Page_PropStore.h"
#include "pages/store/Page_PurchaseFailed.h"
#include "pages/store/Sol_Award_GoldStore.h"
#include "pages/store/Sol_GoldStoreItem.h"
#include "pages/store/Sol_GoldStoreItemAward.h"
#include "pages/store/Sol_GoldStoreItemPar.h"
#include "pages/store/Sol_GoldStoreItem_BattlePass.h"
#include "pages/store/Sol_GoldStoreItem_DailyLimitPack.h"
#include "pages/store/Sol_GoldStoreItem_MoreChoice.h"
#include "pages/store/Sol_GoldStoreItem_NoobLimitPack.h"
#include "pages/store/Sol_GoldStoreItem_SingleGold.h"
#include "pages/store/Sol_Item_PropStore.h"
#include "pages/store/Sol_Shop.h"

#include "platform/registry/TypeRegistry.h"

namespace m3 {

void registerStoreTypes(plat::TypeRegistry& types) {
    // The three pages are also given MyUIBase as their base; the widgets below are added by their
    // own type alone.
    types.add<Page_PurchaseFailed, MyUIBase>("Page_PurchaseFailed");
    types.add<Page_GoldStore, MyUIBase>("Page_GoldStore");
    types.add<Page_PropStore, MyUIBase>("Page_PropStore");
    types.add<Sol_Item_PropStore>("Sol_Item_PropStore");
    types.add<Sol_Shop>("Sol_Shop");
    types.add<LoopList_GoldStore>("LoopList_GoldStore");
    // The holder's row names in CreatetGoldStoreItem are the same strings as those registered
    // here, from "Sol_GoldStoreItem" to "Sol_GoldStoreItem_NoobLimitPack"; rename a row in both
    // places.
    types.add<Sol_GoldStoreItemPar>("Sol_GoldStoreItemPar");
    types.add<Sol_GoldStoreItem>("Sol_GoldStoreItem");
    types.add<Sol_GoldStoreItemAward>("Sol_GoldStoreItemAward");
    types.add<Sol_Award_GoldStore>("Sol_Award_GoldStore");
    types.add<Sol_GoldStoreItem_SingleGold>("Sol_GoldStoreItem_SingleGold");
    types.add<Sol_GoldStoreItem_BattlePass>("Sol_GoldStoreItem_BattlePass");
    types.add<Sol_GoldStoreItem_MoreChoice>("Sol_GoldStoreItem_MoreChoice");
    types.add<Sol_GoldStoreItem_DailyLimitPack>("Sol_GoldStoreItem_DailyLimitPack");
    types.add<Sol_GoldStoreItem_NoobLimitPack>("Sol_GoldStoreItem_NoobLimitPack");
}

}  // namespace m3
