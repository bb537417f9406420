/*
 * Compiles the shared row for the novice pack and gives it one discount text whatever the item,
 * empty while no shop rules are connected.
 */
#include "pages/store/Sol_GoldStoreItem_NoobLimitPack.h"

#include "pages/store/LimitPackRow.inc"

namespace m3 {

template class LimitPackRow<Sol_GoldStoreItem_NoobLimitPack, Sol_Award_GoldStore_NooblimitPack>;

std::string Sol_GoldStoreItem_NoobLimitPack::DiscountText(const ShopInfo& info) const {
    (void)info;
    const ShopFront* front = StoreRows::Front();
    return front ? front->GetNoobLimitPackDiscountStr() : std::string();
}

}  // namespace m3
