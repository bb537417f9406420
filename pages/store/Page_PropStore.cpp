/*
 * Sells packs of one booster for gold. InitData resets the state kept from an earlier opening,
 * then fills the page from _propId and _levelType: gold counter, frame, description and pack rows.
 * Each row reports its tap to OnBuyPropBtnClick, which either sends the player to the gold store
 * or carries out the whole purchase and closes the page. _bought is set by a purchase and cleared
 * only by the next InitData, which is what limits an opening to one purchase.
 */
#include "pages/store/Page_PropStore.h"

#include "pages/rewards/Sol_CommonGold.h"
#include "pages/rewards/WidgetLook.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/hub/RecordSundry.h"

#include "data/ConfigUtil.h"
#include "data/UserDataManager.h"
#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>

namespace m3 {

Page_PropStore::Page_PropStore() {
    CacheAssets = {"Sol_Item_PropStore", "Sol_CommonGold", "fx_common_star_centre"};
    IsCallSystemBack = true;
    IsPlayCommonInAnimation = true;
    IsPlayLeftTopCornerInAnimation = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Img_Frame1", "SafePanel/Frame/Img_Frame1", Img_Frame1);
    DeclareView("Img_Frame2", "SafePanel/Frame/Img_Frame2", Img_Frame2);
    DeclareView("Btn_Close", "SafePanel/Frame/Btn_Close", Btn_Close);
    DeclareView("Txt_Title", "SafePanel/Frame/Txt_Title", Txt_Title);
    DeclareView("Tran_Light", "SafePanel/Tran_Light", Tran_Light);
    DeclareView("Tran_Up", "SafePanel/Tran_Up", Tran_Up);
    DeclareView("Img_PropIcon", "SafePanel/Tran_Up/Img_PropIcon", Img_PropIcon);
    DeclareView("Txt_PropDes", "SafePanel/Tran_Up/Txt_PropDes", Txt_PropDes);
    DeclareView("Tran_PropList", "SafePanel/Tran_PropList", Tran_PropList);
    DeclareView("Tran_Gold", "SafePanel/Tran_Gold", Tran_Gold);
}

void Page_PropStore::OnLoadedUIObj() {
    // Guards the click handler alone; the effect and the sorting below are set on each load
    // because they follow the current SortingOrder.
    if (!_clicksBound) {
        _clicksBound = true;
        if (plat::Button* close = Btn_Close.get())
            close->onClick().add(plat::Delegate<>::bind(*this, &Page_PropStore::OnCloseBtnClick));
    }
    // The light goes one step above the page and Tran_Up ten: at order 100 they get 101 and 110,
    // so the booster's icon and text are drawn over the effect.
    if (ResourceManager* resources = ResourceManager::instance(); resources && Tran_Light.alive())
        LoadEffect(*resources, "fx_common_star_centre", Tran_Light.get(), SortingOrder + 1);
    if (plat::Node* up = Tran_Up.get()) DisplayUtil::SetCanvasSortingOrder(up, SortingOrder + 10);
}

void Page_PropStore::InitData(const ui::WindowArgs& args) {
    // All three fields are reset before the arguments are read, so a missing or mistyped argument
    // gives the default and not the value of the last opening. The id must arrive as a
    // std::string; a plain character pointer in the std::any does not match and is ignored.
    _bought = false;
    _propId.clear();
    if (const auto* id = args.empty() ? nullptr : std::any_cast<std::string>(&args[0])) _propId = *id;
    _levelType = ELevelType::Normal;
    if (const auto* type = args.size() > 1 ? std::any_cast<ELevelType>(&args[1]) : nullptr)
        _levelType = *type;
    // Must run before LoadFrameWithLevelType, which restyles the counter through _gold and skips
    // it while _gold is empty.
    LoadGoldInfo();
    LoadFrameWithLevelType();
    LoadPropDes();
    LoadPropList();
}

void Page_PropStore::LoadGoldInfo() {
    plat::Node* holder = Tran_Gold.get();
    if (!holder || holder->childCount() == 0) return;
    Sol_CommonGold* gold = Sol_CommonGold::Bind(holder->child(0));
    gold->InitData();
    _gold = plat::Ref<Sol_CommonGold>(*gold);
}

// Applies one look to frames, button, texts and gold counter; the Template look returns at once
// and leaves them as they are.
void Page_PropStore::LoadFrameWithLevelType() {
    const ELevelLook look = LookOf(_levelType);
    if (look == ELevelLook::Template) return;
    WidgetLook::SetSprite(Img_Frame1.get(),
                          ByLook(look, "frame_com1_bg2", "frame_hard_com1_bg2", "frame_superhard_com1_bg2"));
    WidgetLook::SetSprite(Img_Frame2.get(),
                          ByLook(look, "frame_com2_bg1", "frame_hard_com2_bg1", "frame_superhard_com2_bg1"));
    if (plat::Button* close = Btn_Close.get())
        WidgetLook::SetSprite(close->node().getComponent<plat::Image>(),
                              ByLook(look, "common_button_close", "hardlevels_button_close",
                                     "superhard_levels_frame_btn_close"));
    WidgetLook::Paint(Txt_Title.get(), ByLook(look, "#f3e8ab", "#ffe3e3", "#ffcde1"),
                      ByLook(look, "#2e4dac", "#6d0fcd", "#730033"));
    WidgetLook::Paint(Txt_PropDes.get(), ByLook(look, "#9e431a", "#9e431a", "#730033"), "");
    if (Sol_CommonGold* gold = _gold.get())
        gold->ResetBgType(look == ELevelLook::Normal      ? EPermanentGoldType::Normal
                          : look == ELevelLook::Difficult ? EPermanentGoldType::Hard
                                                          : EPermanentGoldType::SuperHard);
}

void Page_PropStore::LoadPropDes() {
    // An id missing from the item table leaves the description and the icon unchanged.
    const ConfigItem* item = ConfigUtil::ConfigItemData().Find(_propId);
    if (!item) return;
    if (plat::Text* des = Txt_PropDes.get()) DisplayExtensions::SetStr(*des, item->Desc);
    WidgetLook::SetSprite(Img_PropIcon.get(), Util::TransIconName(item->Icon, false));
}

// Returns pointers to the table's own rows, not copies, so they hold only while the table stays in
// place. The stable sort keeps ties in order: prices 900, 300, 900 become 300, then the first 900,
// then the second. An unknown booster gives an empty vector.
std::vector<const ConfigPropStore*> Page_PropStore::PacksOf(const std::string& propId) {
    std::vector<const ConfigPropStore*> packs;
    for (const ConfigPropStore& row : ConfigUtil::ConfigPropStoreData())
        if (row.PropID == propId) packs.push_back(&row);
    std::stable_sort(packs.begin(), packs.end(),
                     [](const ConfigPropStore* a, const ConfigPropStore* b) { return a->Price < b->Price; });
    return packs;
}

void Page_PropStore::LoadPropList() {
    plat::Node* list = Tran_PropList.get();
    if (!list) return;
    // Hides every row first, so that with five children and three packs the last two stay hidden.
    for (std::size_t i = 0; i < list->childCount(); ++i) list->child(i).setActive(false);
    const std::vector<const ConfigPropStore*> packs = PacksOf(_propId);
    _rows.clear();
    for (std::size_t k = 0; k < packs.size(); ++k) {
        Sol_Item_PropStore* row = nullptr;
        // Existing children are used before new rows are made: with two children and four packs,
        // packs 0 and 1 take the children and packs 2 and 3 get new rows.
        if (k < list->childCount()) {
            row = Sol_Item_PropStore::Bind(list->child(k));
            row->node().setActive(true);
        } else {
            row = Sol_Item_PropStore::Initialization("Sol_Item_PropStore", list);
        }
        // The packs come cheapest first, so stopping here still leaves the cheaper ones on sale.
        if (!row) break;
        row->InitData(*packs[k], _levelType);
        // Assigned, not added, so a row used again by a later opening still has a single handler.
        row->HandleBuyClick = [this](const ConfigPropStore& config) { OnBuyPropBtnClick(config); };
        _rows.emplace_back(*row);
    }
}

void Page_PropStore::OnBuyPropBtnClick(const ConfigPropStore& config) {
    if (_bought) return;  // the page is closing after its purchase
    UserDataManager* user = UserDataManager::instance();
    if (!user) return;
    // This branch leaves _bought unset, so the player can come back with more gold and buy. The
    // arguments have the order and exact types that Page_GoldStore::InitData casts to: level type,
    // then page 2, the full list.
    if (!user->IsGoldEnough(config.Price)) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current())
            windows->ShowWindow("Page_GoldStore", {_levelType, std::int32_t{GOLD_STORE_PAGE}});
        return;
    }
    // Set before the gold is touched, so a call that arrives while the steps below run stops at
    // the first check.
    _bought = true;
    // Spending is a negative change: a price of 900 passes -900. The trade record further down is
    // optional, and the purchase stands without a recorder.
    user->ChangeGold(-config.Price, RECORD_GOLD_SPENT, config.PropID, config.BuyCount, true);
    user->ChangePropCount(config.PropID, static_cast<float>(config.BuyCount), RECORD_PROP_BOUGHT, true);
    if (RecordManager* recorder = RecordManager::Instance())
        recorder->RecordShopTrade(static_cast<ERecordSundryType>(RECORD_SHOP_TYPE),
                                  static_cast<ERecordSundryType>(RECORD_CURRENCY_GOLD), config.PropID,
                                  CommonHelper::GetPropName(config.PropID), config.BuyCount, config.Price,
                                  config.Id);
    // The message goes out only after the page has closed, so the callback carries its own copy of
    // the row instead of the caller's reference. Listeners get it as a ConfigPropStore inside the
    // std::any.
    const ConfigPropStore bought = config;
    ReturnBack(
        1,
        ui::WindowCallback::bindUnowned(
            this, "bought",
            [bought] { MessageDispatcher::SendMessage(nullptr, BUY_PROP_COMPLETE, std::any(bought)); }),
        true, false, nullptr);
}

}  // namespace m3
