#pragma once

// Sol_GoldStoreItemPar: the row holder in one slot of the gold store's list. It keeps one row
// widget per kind it has shown, shows the one of its entry's kind and hides the rest, and turns
// a row's buy or more-choices press into the list's click ("buyBtn", "moreChoiceBtn"). Kinds
// without a row (None, FreeGift) leave the slot empty, logged.

#include "pages/store/GoldStoreItemBase.h"
#include "pages/store/ShopItemData.h"

#include "ui/framework/LoopItemBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/Ref.h"

#include <map>

namespace m3 {

class Sol_GoldStoreItemPar : public plat::Cloneable<Sol_GoldStoreItemPar, LoopItemBase<ShopItemData>> {
public:
    static constexpr const char* BUY_TAG = "buyBtn";
    static constexpr const char* MORE_CHOICE_TAG = "moreChoiceBtn";
    static constexpr float kSlideSeconds = 0.4F;

    using LoopItemBase<ShopItemData>::InitData;
    void InitializeUI();
    void OnInitData(const ShopItemData& data) override;
    GoldStoreItemBase* CreatetGoldStoreItem(EGoldStoreItemType type);
    // Slides the row in from the right after delay seconds.
    void PlayAnimation(float delay);
    GoldStoreItemBase* Shown() const;  // the row widget of the entry's kind, or null

    ShopItemData Data;
    std::map<EGoldStoreItemType, plat::Ref<GoldStoreItemBase>> solDic;
    plat::Ref<plat::Node> Tran_Par;

protected:
    void onDestroy() override { slide_.kill(); }

private:
    void OnBuy(const ShopItemData& data);
    void OnMoreChoice();

    bool hasLoadUI = false;
    plat::TweenHandle slide_;
};

}  // namespace m3
