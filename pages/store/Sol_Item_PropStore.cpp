/*
 * Shows one booster pack from the price table. InitData sets the frame for the level type,
 * remembers the pack and fills icon, price and count; a press on the buy button later hands the
 * remembered pack to HandleBuyClick.
 */
#include "pages/store/Sol_Item_PropStore.h"

#include "pages/rewards/WidgetLook.h"

#include "data/ConfigUtil.h"

#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace m3 {

void Sol_Item_PropStore::DeclareViews(SolViewTable& v) {
    v.DeclareView("Img_bg", "Img_bg", Img_bg);
    v.DeclareView("Img_Prop", "Img_Prop", Img_Prop);
    v.DeclareView("Txt_PropCount", "Txt_PropCount", Txt_PropCount);
    v.DeclareView("Btn_Buy", "Btn_Buy", Btn_Buy);
    v.DeclareView("Txt_Price", "Btn_Buy/Txt_Price", Txt_Price);
}

void Sol_Item_PropStore::OnLoadedUIObj() {
    // One listener for the row's life: it reports whichever pack the row shows now.
    if (plat::Button* buy = Btn_Buy.get())
        buy->onClick().add(plat::Delegate<>::bindUnowned(this, "buy", [this] {
            // Config is null until the first InitData, and a press before then does nothing.
            if (Config && HandleBuyClick) HandleBuyClick(*Config);
        }));
}

void Sol_Item_PropStore::LoadFrameWithLevelType(ELevelType levelType) {
    const ELevelLook look = LookOf(levelType);
    // The Template look changes nothing, so frame and count colour stay as they are, including
    // those set by an earlier fill.
    if (look == ELevelLook::Template) return;
    WidgetLook::SetSprite(Img_bg.get(), ByLook(look, "live_frame_live_bg1", "hard_shop_liebiao_bg",
                                               "superhard_shop_liebiao_bg"));
    WidgetLook::Paint(Txt_PropCount.get(), ByLook(look, "#9e431a", "#8a1a9e", "#a70848"), "");
}

void Sol_Item_PropStore::InitData(const ConfigPropStore& config, ELevelType levelType) {
    InitializeUI();
    LoadFrameWithLevelType(levelType);
    // Keeps the address and no copy, so the config passed in must stay alive as long as the button
    // can report it.
    Config = &config;
    if (const ConfigItem* item = ConfigUtil::ConfigItemData().Find(config.PropID)) {
        WidgetLook::SetSprite(Img_Prop.get(), Util::TransIconName(item->Icon, false));
    } else {
        LogUtil::LogError("Sol_Item_PropStore: no item " + config.PropID);
    }
    if (plat::Text* price = Txt_Price.get()) price->setText(std::to_string(config.Price));
    // A pack of 3 reads "x3".
    if (plat::Text* count = Txt_PropCount.get()) count->setText("x" + std::to_string(config.BuyCount));
}

}  // namespace m3
