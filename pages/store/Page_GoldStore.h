#pragma once

// Page_GoldStore: the full-screen store of gold and packs bought with money. It shows the player's
// gold and one recycling list of offers: page 1 a short list closing with a more-choices row, page
// 2 everything. A buy goes to the shop rules (record 11); once they have granted the order, the
// purchase award page opens and the list is rebuilt, so bought one-time offers leave it. The
// battle pass is bought on its own page. The completion holds the page weakly: after the page has
// closed it still opens the award page and leaves the list alone. Messages of the catalogue and
// the offers rebuild the current page; "GOLD_CHANGE" rewrites the gold.
//
// Main thread only.

#include "pages/store/GoldStoreEntries.h"
#include "pages/store/LoopList_GoldStore.h"
#include "pages/store/ShopItemData.h"

#include "data/ELevelType.h"
#include "ui/framework/MyUIBase.h"

#include "core/app/Message.h"

#include "platform/base/Ref.h"
#include "platform/sdk/PaymentSdk.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
class Button;
class Image;
class Node;
class Text;
}  // namespace m3::plat

namespace m3 {

class Sol_Shop;

class Page_GoldStore : public MyUIBase {
public:
    static constexpr float ANI_INTERVAL = 0.05F;
    static constexpr float kRowWidth = 1080.0F;
    static constexpr std::int32_t RECORD_ENTER_SHOP = 142;
    static constexpr std::int32_t RECORD_MORE_BUTTON = 108;
    static constexpr const char* kMessages[] = {"GOLD_CHANGE",
                                                "PRODUCTION_LIST_READY",
                                                "UPDATE_BATTLEPASSACTIVITY_DATA",
                                                "BATTLEPASSACTIVITY_END",
                                                "NOOB_LIMIT_PACK_TIME_OVER",
                                                "NOOB_LIMIT_PACK_PURCHASE_COMPLETE",
                                                "GET_ACTIVITY_LIST",
                                                "FREE_GIFT_COMPLETE",
                                                "RESET_FREE_GIFT_INFO"};

    Page_GoldStore();

    ui::EWindowType WindowType() const override { return ui::EWindowType::FullScreen; }
    void OnAutoLoadedUIObj() override;
    void OnAutoRelease() override;
    void OnRelease() override {}
    // args[0] the level type (Normal when absent or not one), args[1] the page index (1).
    void InitData(const ui::WindowArgs& args) override;
    void InitData(std::int32_t pageIndex, bool playAnimation);
    void ReloadGoldStoreData() { InitData(pageIndex, false); }
    void LoadShopItemList(std::int32_t index, bool playAnimation);
    void LoadFrameWithLevelType(ELevelType levelType);
    void ShowGold();
    void HandleGoldStoreItemClick(Sol_GoldStoreItemPar& item, const std::string& clickTag);
    void OnBuyBtnClick(const ShopInfo& info);
    void OnMoreChoiceBtnClick();

    LoopList_GoldStore* List() const { return loopList.get(); }
    const std::vector<ShopItemData>& Entries() const { return entries_; }

    std::int32_t pageIndex = 1;
    plat::Ref<LoopList_GoldStore> loopList;
    plat::Ref<Sol_Shop> solShop;

    plat::Ref<plat::Node> Tran_Items;
    plat::Ref<plat::Node> Tran_CircleLoading;
    plat::Ref<plat::Node> Tran_Noads;
    plat::Ref<plat::Image> Img_Top;
    plat::Ref<plat::Text> Txt_Title;
    plat::Ref<plat::Image> Img_Frame;
    plat::Ref<plat::Text> Txt_Gold;
    plat::Ref<plat::Image> Img_Bottom;
    plat::Ref<plat::Button> Btn_Close;

    // The completion of a gold store purchase: the award page for what was paid for, then the
    // current page rebuilt while the page is still there.
    static void OnPurchaseComplete(const plat::Ref<Page_GoldStore>& page, const ShopInfo& info,
                                   const plat::sdk::PurchaseOrder& order);

private:
    void OnMessage(const IMessage& message);

    std::vector<ShopItemData> entries_;
    // Kept from one rebuild to the next so a warm rebuild allocates nothing.
    GoldStoreEntries::Scratch scratch_;
    std::vector<ShopItemData> nextEntries_;
    std::array<std::vector<LoopRecord<ShopItemData>>, 2> records_;
    std::size_t recordSet_ = 0;
    bool subscribed_ = false;
};

}  // namespace m3
