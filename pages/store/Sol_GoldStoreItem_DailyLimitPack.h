#pragma once

// Sol_GoldStoreItem_DailyLimitPack: the gold store's row of a daily limited pack: the shared
// limited-pack row with the box of the pack's level ("jrxs_0{level}"), the configured discount and
// a lone award shown larger. Its countdown is "DAILY_LIMIT_PACK_FLAG", listened to under the item's
// identifier.

#include "pages/rewards/PackAwardWidgets.h"
#include "pages/store/LimitPackRow.h"

namespace m3 {

class Sol_GoldStoreItem_DailyLimitPack
    : public LimitPackRow<Sol_GoldStoreItem_DailyLimitPack, Sol_Award_GoldStore_DailyLimitPack> {
public:
    static constexpr const char* kCountdown = "DAILY_LIMIT_PACK_FLAG";
    static constexpr const char* kIconTemplate = "Sol_Award_GoldStore_DailyLimitPack";
    static constexpr float kSingleScale = 1.5F;

    plat::Ref<plat::Image> Img_Light;
    plat::Ref<plat::Image> Img_Box;

    void DeclareOwnViews(SolViewTable& v);
    std::string DiscountText(const ShopInfo& info) const;
    void PrepareIcon(Sol_Award_GoldStore_DailyLimitPack& icon, std::size_t count) const;
    void LoadExtras(const ShopInfo& info);
    std::string ListenerKey(const ShopInfo& info) const { return info.identifier; }
};

}  // namespace m3
