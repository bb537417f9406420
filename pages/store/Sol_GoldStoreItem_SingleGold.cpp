/*
 * Fills the row of a gold offer: the picture and price come straight from the shop item, the
 * amount from its award text. The buy button is wired once and reports through ReportBuy.
 */
#include "pages/store/Sol_GoldStoreItem_SingleGold.h"

#include "pages/rewards/WidgetLook.h"
#include "pages/store/StoreRows.h"

#include "core/util/CommonHelper.h"

#include "platform/base/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace m3 {

void Sol_GoldStoreItem_SingleGold::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Content", "Tran_Content", Tran_Content);
    v.DeclareView("Img_Icon", "Tran_Content/Img_Icon", Img_Icon);
    v.DeclareView("Txt_Num", "Tran_Content/Txt_Num", Txt_Num);
    v.DeclareView("Btn_Buy", "Tran_Content/Btn_Buy", Btn_Buy);
    v.DeclareView("Txt_Price", "Tran_Content/Btn_Buy/Txt_Price", Txt_Price);
}

void Sol_GoldStoreItem_SingleGold::OnLoadedUIObj() {
    if (plat::Button* buy = Btn_Buy.get())
        buy->onClick().add(plat::Delegate<>::bindUnowned(this, "buy", [this] { ReportBuy(false); }));
}

void Sol_GoldStoreItem_SingleGold::OnInitData(const ShopItemData& data) {
    InitializeUI();
    // Returning here leaves the previous amount, picture and price in place.
    if (!data.ShopInfo) {
        LogUtil::LogError("Sol_GoldStoreItem_SingleGold OnInitData error, no store item");
        return;
    }
    StoreRows::AwardsOf(*data.ShopInfo, awards_);
    // The first award that parsed, copied out of the reused list. With awards for 100 and then 5,
    // the row shows the 100; with none, the text is cleared so that no earlier amount remains.
    award = awards_.empty() ? std::nullopt : std::optional<Award>(awards_.front());
    if (plat::Text* num = Txt_Num.get()) num->setText(award ? CommonHelper::CountText(award->Count) : "");
    WidgetLook::SetSprite(Img_Icon.get(), data.ShopInfo->logo);
    StoreRows::WritePrice(Txt_Price.get(), data.ShopInfo->identifier);
}

}  // namespace m3
