/*
 * Supplies the parts in which the daily pack differs from the shared row in LimitPackRow: its two
 * extra images, its discount, its icon size and its box picture.
 */
#include "pages/store/Sol_GoldStoreItem_DailyLimitPack.h"

#include "pages/rewards/WidgetLook.h"
#include "pages/store/LimitPackRow.inc"

#include "platform/ui/Image.h"

namespace m3 {

// Compiles the template's bodies from the .inc for this pair of types.
template class LimitPackRow<Sol_GoldStoreItem_DailyLimitPack, Sol_Award_GoldStore_DailyLimitPack>;

void Sol_GoldStoreItem_DailyLimitPack::DeclareOwnViews(SolViewTable& v) {
    v.DeclareView("Img_Light", "Tran_Content/bg/Mask/Img_Light", Img_Light);
    v.DeclareView("Img_Box", "Tran_Content/bg/Mask/Img_Box", Img_Box);
}

std::string Sol_GoldStoreItem_DailyLimitPack::DiscountText(const ShopInfo& info) const {
    const ShopFront* front = StoreRows::Front();
    return front ? front->GetDailyLimitPackDiscountStr(info.name) : std::string();
}

void Sol_GoldStoreItem_DailyLimitPack::PrepareIcon(Sol_Award_GoldStore_DailyLimitPack& icon,
                                                   std::size_t count) const {
    const bool single = count == 1;
    // The scale is written for every count, so an icon once enlarged to 1.5 for a lone award
    // returns to 1.0 among several.
    const float scale = single ? kSingleScale : 1.0F;
    icon.node().transform().setLocalScale({scale, scale, 1.0F});
    icon.SetSingle(single);
}

void Sol_GoldStoreItem_DailyLimitPack::LoadExtras(const ShopInfo& info) {
    const ShopFront* front = StoreRows::Front();
    const std::int32_t level = front ? front->GetDailyLimitPackConfigItemLevelByName(info.name) : 0;
    // Level 3 gives "jrxs_03"; without shop rules the level is 0, hence "jrxs_00".
    WidgetLook::SetSprite(Img_Box.get(), "jrxs_0" + std::to_string(level));
}

}  // namespace m3
