#pragma once

// Sol_GoldStoreItem_NoobLimitPack: the gold store's row of the novice limited pack: the shared
// limited-pack row with the novice pack's discount. Its countdown is "NOOB_LIMIT_PACK_FLAG",
// listened to under the row object's name.

#include "pages/rewards/PackAwardWidgets.h"
#include "pages/store/LimitPackRow.h"

namespace m3 {

class Sol_GoldStoreItem_NoobLimitPack
    : public LimitPackRow<Sol_GoldStoreItem_NoobLimitPack, Sol_Award_GoldStore_NooblimitPack> {
public:
    static constexpr const char* kCountdown = "NOOB_LIMIT_PACK_FLAG";
    static constexpr const char* kIconTemplate = "Sol_Award_GoldStore_NooblimitPack";

    void DeclareOwnViews(SolViewTable& v) { (void)v; }
    std::string DiscountText(const ShopInfo& info) const;
    void PrepareIcon(Sol_Award_GoldStore_NooblimitPack& icon, std::size_t count) const {
        (void)count;
        icon.node().transform().setLocalScale({1.0F, 1.0F, 1.0F});
    }
    void LoadExtras(const ShopInfo& info) { (void)info; }
    std::string ListenerKey(const ShopInfo& info) const {
        (void)info;
        return node().name();
    }
};

}  // namespace m3
