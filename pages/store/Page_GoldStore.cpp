/*
 * Drives the gold store from its opening to a finished purchase. Loading binds the shop panel and
 * its recycling list and subscribes to the messages; opening then paints the frame, shows the gold
 * and passes to the two-argument InitData, which shows either a spinner or the list.
 * LoadShopItemList turns the shop rules' offers into list records, row clicks come back through
 * HandleGoldStoreItemClick, and a granted order ends in OnPurchaseComplete. pageIndex remembers
 * the page shown, so rebuilds set off by messages or purchases stay on it.
 */
#include "pages/store/Page_GoldStore.h"

#include "pages/rewards/Page_PurchaseSuccessAward.h"
#include "pages/rewards/WidgetLook.h"
#include "pages/store/GoldStoreEntries.h"
#include "pages/store/PaySDKManager.h"
#include "pages/store/Sol_Shop.h"
#include "pages/store/StoreRows.h"
#include "sdk/hub/RecordManager.h"
#include "sdk/hub/RecordSundry.h"

#include "data/TableItemCatalog.h"
#include "data/UserDataManager.h"
#include "ui/framework/MyScrollRect.h"
#include "ui/framework/WindowHandler.h"

#include "core/app/MessageDispatcher.h"
#include "core/log/LogUtil.h"
#include "core/util/CommonHelper.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <any>
#include <array>

namespace m3 {

namespace {

// One row of kLooks: four sprite names, then three colour strings, applied together by
// LoadFrameWithLevelType.
struct StoreLook {
    const char* top;
    const char* frame;
    const char* bottom;
    const char* close;
    const char* title;
    const char* titleEffect;
    const char* gold;
};
// Indexed directly with the value WidgetLook::Of returns, so the rows must keep that order and a
// further look needs its own row here. Each row is filled by position, in the field order of
// StoreLook.
constexpr std::array<StoreLook, 3> kLooks{{
    {"common_frame_qp_4", "lobby_top_font_bg", "com_down_bg_normal", "common_button_qp_close", "#f3e8ab",
     "#2e4dac", "#7e4531"},
    {"hard_shop_top_bg", "hard_shop_top_jb_bg", "com_down_bg_hard", "hard_shop_btn_close", "#ffe3e3",
     "#6d0fcd", "#8a1a9e"},
    {"superhard_shop_top_bg", "superhard_shop_top_jb_bg", "com_down_bg_superhard", "superhard_shop_btn_close",
     "#ffcde1", "#730033", "#a70848"},
}};

// Records nothing while there is no recorder, so callers need no check of their own.
void Record(std::int32_t type, RecordDatas datas) {
    if (RecordManager* recorder = RecordManager::Instance())
        recorder->RecordFuctionBtnClick(static_cast<ERecordSundryType>(type), datas);
}

}  // namespace

Page_GoldStore::Page_GoldStore() {
    CacheAssets = {"Sol_Shop",
                   "Sol_GoldStoreItem",
                   "Sol_GoldStoreItem_BattlePass",
                   "Sol_GoldStoreItem_MoreChoice",
                   "Sol_GoldStoreItem_NoobLimitPack",
                   "Sol_GoldStoreItem_SingleGold",
                   "Sol_GoldStoreItem_DailyLimitPack",
                   "Sol_GoldStoreItemAward",
                   "Sol_GoldStoreItemPar",
                   "spine_ui_passcheck_light_shop",
                   "fx_pass_reward_WhiteLight"};
    IsCallSystemBack = true;
    IsPlayFullScreenAudio = true;
    IsPlayFullScreenInAudio = true;
    IsPlayFullScreenOutAudio = true;
    IsShowShade = true;
    ShadeAlpha = 1.0F;
    DeclareView("Tran_Items", "SafePanel/Tran_Items", Tran_Items);
    DeclareView("Tran_CircleLoading", "SafePanel/Tran_CircleLoading", Tran_CircleLoading);
    DeclareView("Tran_Noads", "SafePanel/Tran_Noads", Tran_Noads);
    DeclareView("Img_Top", "SafePanel/Top/Img_Top", Img_Top);
    DeclareView("Txt_Title", "SafePanel/Top/Txt_Title", Txt_Title);
    DeclareView("Img_Frame", "SafePanel/Top/Gold/Img_Frame", Img_Frame);
    DeclareView("Txt_Gold", "SafePanel/Top/Gold/Txt_Gold", Txt_Gold);
    DeclareView("Img_Bottom", "SafePanel/Bottom/Img_Bottom", Img_Bottom);
    DeclareView("Btn_Close", "SafePanel/Bottom/Btn_Close", Btn_Close);
}

void Page_GoldStore::OnAutoLoadedUIObj() {
    // A repeated load without a release in between must not add the handlers again, or one message
    // would rebuild the page twice.
    if (!subscribed_) {
        if (plat::Button* close = Btn_Close.get())
            close->onClick().add(plat::Delegate<>::bind(*this, &Page_GoldStore::OnCloseBtnClick));
        subscribed_ = true;
        for (const char* message : kMessages)
            MessageDispatcher::AddListener(message, MessageHandler(this, &Page_GoldStore::OnMessage));
    }
    plat::Node* items = Tran_Items.get();
    if (!items || items->childCount() == 0) {
        LogUtil::LogError("Page_GoldStore: no list holder under Tran_Items");
        return;
    }
    // Just the first child of Tran_Items is used, and it is switched on here because InitData
    // hides it whenever the shop is not enabled.
    Sol_Shop* shop = Sol_Shop::Bind(items->child(0));
    shop->node().setActive(true);
    solShop = plat::Ref<Sol_Shop>(*shop);
    plat::Node* listNode = shop->Tran_StoreItemList.get();
    if (!listNode) return;
    LoopList_GoldStore* list = listNode->getComponent<LoopList_GoldStore>();
    if (!list) list = &listNode->addComponent<LoopList_GoldStore>();
    loopList = plat::Ref<LoopList_GoldStore>(*list);
    if (plat::Node* rows = shop->Tran_StoreItem.get())
        for (std::size_t i = 0; i < rows->childCount(); ++i) list->Childs.emplace_back(rows->child(i));
    // The handler holds the page by plain pointer, unlike the purchase completion, because the
    // list lives in the page's own tree.
    list->HandleItemClick = [this](Sol_GoldStoreItemPar& item, const std::string& tag) {
        HandleGoldStoreItemClick(item, tag);
    };
}

// Each listener is removed with a handler built from the same object and method as the one added,
// which is how the two are matched. With loopList emptied, a later LoadShopItemList stops before
// it touches any row.
void Page_GoldStore::OnAutoRelease() {
    if (subscribed_) {
        subscribed_ = false;
        for (const char* message : kMessages)
            MessageDispatcher::RemoveListener(message, MessageHandler(this, &Page_GoldStore::OnMessage));
    }
    loopList = {};
    solShop = {};
}

// The other eight messages rerun the whole check in InitData, not just the list, so a shop that
// has become enabled in the meantime swaps the spinner for its rows.
void Page_GoldStore::OnMessage(const IMessage& message) {
    if (message.Type == "GOLD_CHANGE") {
        ShowGold();
        return;
    }
    ReloadGoldStoreData();
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing, and the type
// must match exactly: a page index passed as a long is ignored and page 1 opens.
void Page_GoldStore::InitData(const ui::WindowArgs& args) {
    ELevelType levelType = ELevelType::Normal;
    if (const auto* type = args.empty() ? nullptr : std::any_cast<ELevelType>(&args[0])) levelType = *type;
    std::int32_t index = 1;
    if (const auto* given = args.size() > 1 ? std::any_cast<std::int32_t>(&args[1]) : nullptr) index = *given;
    // Counted here and not in the overload below, so rebuilds and the switch to page 2 are not
    // taken for new visits.
    if (UserDataManager* user = UserDataManager::instance()) user->AddIntoShopTime();
    Record(RECORD_ENTER_SHOP, {1});
    LoadFrameWithLevelType(levelType);
    ShowGold();
    InitData(index, true);
}

void Page_GoldStore::InitData(std::int32_t index, bool playAnimation) {
    // Stored even when the shop is not enabled: a page opened with 2 during the wait is then
    // loaded as page 2 by the message that ends it.
    pageIndex = index;
    ShopFront* front = StoreRows::Front();
    // Missing shop rules count as a shop that is not enabled. Panel and spinner take opposite
    // states, so one of them stands in for the other.
    const bool enabled = front && front->IsShopItemEnable();
    if (solShop.alive()) solShop->node().setActive(enabled);
    if (plat::Node* spinner = Tran_CircleLoading.get()) spinner->setActive(!enabled);
    if (enabled) LoadShopItemList(index, playAnimation);
}

void Page_GoldStore::LoadFrameWithLevelType(ELevelType levelType) {
    const std::optional<std::int32_t> look = WidgetLook::Of(levelType);
    // A level type without a look leaves the template's own sprites and colours in place.
    if (!look) return;
    const StoreLook& l = kLooks[static_cast<std::size_t>(*look)];
    WidgetLook::SetSprite(Img_Top.get(), l.top);
    WidgetLook::SetSprite(Img_Frame.get(), l.frame);
    WidgetLook::SetSprite(Img_Bottom.get(), l.bottom);
    if (plat::Button* close = Btn_Close.get())
        WidgetLook::SetSprite(close->node().getComponent<plat::Image>(), l.close);
    WidgetLook::Paint(Txt_Title.get(), l.title, l.titleEffect);
    WidgetLook::Paint(Txt_Gold.get(), l.gold, "");
}

void Page_GoldStore::ShowGold() {
    UserDataManager* user = UserDataManager::instance();
    if (plat::Text* gold = Txt_Gold.get(); gold && user)
        gold->setText(std::to_string(user->GetUserData().Gold));
}

// Lays out the panel, gathers the offers, scales the rows to the canvas, fills one set of records
// and gives it to the list. The purchase completion calls it directly, without the enabled check
// of InitData.
void Page_GoldStore::LoadShopItemList(std::int32_t index, bool playAnimation) {
    ShopFront* front = StoreRows::Front();
    if (!front) return;
    const bool adverts = front->IsHaveInterstitialAds();
    if (solShop.alive())
        if (auto* rect = solShop->node().getComponent<plat::RectTransform>()) {
            // With adverts the top offset is -335 instead of -190, which leaves 145 units more
            // above the panel for the strip.
            rect->setOffsetMin({0.0F, 0.0F});
            rect->setOffsetMax({0.0F, adverts ? -335.0F : -190.0F});
        }
    if (plat::Node* strip = Tran_Noads.get()) strip->setActive(adverts);
    GoldStoreEntries::GetShopItemData(*front, index, nextEntries_, scratch_);
    // The offers are gathered in a second vector so that an empty result can be dropped here:
    // entries_ and the rows on screen stay as they were.
    if (nextEntries_.empty()) {
        LogUtil::LogError("LoadShopItemList error,datas is null!");
        return;
    }
    // The swap trades buffers and clear keeps the capacity, so the old entries' storage serves the
    // next rebuild.
    entries_.swap(nextEntries_);
    nextEntries_.clear();
    LoopList_GoldStore* list = loopList.get();
    if (!list) return;
    // The rows are laid out for 1080; a narrower canvas shows them scaled down to its width.
    float scale = 1.0F;
    // A width of 972 gives 0.9 and rows 972 wide; 1440 is capped at 1. A width of zero, as before
    // any layout, keeps 1 instead of shrinking the rows to nothing.
    if (const plat::Node* items = Tran_Items.get())
        if (const auto* rect = items->getComponent<plat::RectTransform>(); rect && rect->rect().width > 0.0F)
            scale = std::min(1.0F, rect->rect().width / kRowWidth);
    list->RowScale = scale;
    // Two sets of records in turn: the list holds the last set until it takes this one, and a
    // record still held elsewhere is replaced, never changed under its holder.
    recordSet_ ^= 1U;
    std::vector<LoopRecord<ShopItemData>>& records = records_[recordSet_];
    // Drops surplus records only: going from 12 entries to 3 removes nine, while growth happens
    // one by one in the loop.
    if (records.size() > entries_.size()) records.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        LoopRecord<ShopItemData>& record = i < records.size() ? records[i] : records.emplace_back();
        // A count of 1 means this vector is the sole owner, so the record is wiped and used again
        // without allocating. A slot just added is null and takes the other branch.
        if (record && record.use_count() == 1)
            *record = LoopItemBaseData<ShopItemData>{};
        else
            record = std::make_shared<LoopItemBaseData<ShopItemData>>();
        record->Index = static_cast<int>(i);
        record->Data = entries_[i];
        record->ItemSize = {kRowWidth * scale, GoldStoreRowHeight(entries_[i].GoldStoreItemType) * scale};
    }
    // The pointer goes to a member vector, so it stays valid after this method returns.
    list->InitLoopList(&records, {kRowWidth * scale, 185.0F * scale}, 0.0F,
                       {kRowWidth * scale, 180.0F * scale});
    if (!playAnimation) return;
    // Only rows now active are animated, each 0.05 after the one before. On page 1 row 3 waits
    // 0.15. On other pages rows 0 and 1 stay still, row 2 starts at once and row 5 waits 0.15.
    for (Sol_GoldStoreItemPar* row : list->GetSortedActiveItemList()) {
        const int i = row->LoopData ? row->LoopData->Index : 0;
        if (index == 1) {
            row->PlayAnimation(static_cast<float>(i) * ANI_INTERVAL);
        } else if (i >= 2) {
            row->PlayAnimation(static_cast<float>(i - 2) * ANI_INTERVAL);
        }
    }
}

void Page_GoldStore::HandleGoldStoreItemClick(Sol_GoldStoreItemPar& item, const std::string& clickTag) {
    if (clickTag == Sol_GoldStoreItemPar::BUY_TAG) {
        // A buy tap on a row without shop info is dropped silently.
        if (item.Data.ShopInfo) OnBuyBtnClick(*item.Data.ShopInfo);
    } else if (clickTag == Sol_GoldStoreItemPar::MORE_CHOICE_TAG) {
        OnMoreChoiceBtnClick();
    } else {
        LogUtil::LogError("HandleGoldStoreItemClick error, error clickTag, clickTag = " + clickTag);
    }
}

void Page_GoldStore::OnBuyBtnClick(const ShopInfo& info) {
    if (HttpWrapper::IsBattlePassProduction(info)) {
        if (ui::WindowHandler* windows = ui::WindowHandler::Current())
            windows->ShowWindow("Page_BattlePassActivityBuy");
        return;
    }
    ShopFront* front = StoreRows::Front();
    if (!front) {
        LogUtil::LogError("OnBuyBtnClick: no shop rules");
        return;
    }
    // The order may complete after the row was rebuilt or the page closed, so the callback copies
    // info, which refers into the row's data, and holds the page through a Ref.
    const plat::Ref<Page_GoldStore> self(*this);
    front->StartPay(
        ShopFront::RECORD_IN_APP, info,
        [self, info](const plat::sdk::PurchaseOrder& order) { OnPurchaseComplete(self, info, order); },
        nullptr, true);
}

void Page_GoldStore::OnPurchaseComplete(const plat::Ref<Page_GoldStore>& page, const ShopInfo& info,
                                        const plat::sdk::PurchaseOrder& order) {
    // An order without rewards opens no award page, yet the list below is still rebuilt.
    if (!order.rewards.empty()) {
        PurchaseSuccessAwardData data;
        // A first purchase is granted as the award and its bonus: shown as one sum of each item.
        data.Awards =
            CommonHelper::MergeAwards(CommonHelper::ConvertAwards<Award>(order.rewards, TableItemCatalog()));
        data.GoldFile = info.logo.empty() ? "shop_jinbi_01" : info.logo;
        data.Title = "shop_purchase_01";
        if (ui::WindowHandler* windows = ui::WindowHandler::Current())
            windows->ShowWindow("Page_PurchaseSuccessAward", {std::any(std::move(data))});
    }
    // The object may be gone, or still exist with its page no longer alive, so both are checked.
    // The page index is read now, not at the tap, so a player who has since moved to page 2 stays
    // there.
    if (Page_GoldStore* alive = page.get(); alive && alive->IsAlive())
        alive->LoadShopItemList(alive->pageIndex, false);
}

void Page_GoldStore::OnMoreChoiceBtnClick() {
    // Also sets pageIndex to 2, so later rebuilds keep the full list.
    InitData(2, true);
    Record(RECORD_MORE_BUTTON, {});
}

}  // namespace m3
