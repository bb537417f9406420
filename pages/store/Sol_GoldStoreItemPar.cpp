/*
 * Fills one list slot with a row widget chosen by the entry's kind. A fill stores the entry, looks
 * in solDic for a row already made for that kind, makes one if there is none, hides the others and
 * passes the entry on. Rows stay in solDic when the slot moves to another kind, so coming back
 * reuses them. Presses travel the other way, from the row's callbacks to HandleClick.
 */
#include "pages/store/Sol_GoldStoreItemPar.h"

#include "pages/store/Sol_GoldStoreItem.h"
#include "pages/store/Sol_GoldStoreItem_BattlePass.h"
#include "pages/store/Sol_GoldStoreItem_DailyLimitPack.h"
#include "pages/store/Sol_GoldStoreItem_MoreChoice.h"
#include "pages/store/Sol_GoldStoreItem_NoobLimitPack.h"
#include "pages/store/Sol_GoldStoreItem_SingleGold.h"

#include "core/log/LogUtil.h"

#include "platform/anim/Ease.h"
#include "platform/anim/TweenTargets.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace m3 {

namespace {

template <class Row>
GoldStoreItemBase* Make(const char* name, plat::Node* parent) {
    return Row::Initialization(name, parent, false);
}

}  // namespace

void Sol_GoldStoreItemPar::InitializeUI() {
    // OnInitData and PlayAnimation both call this first, so either may come first and Tran_Par is
    // looked up once.
    if (hasLoadUI) return;
    hasLoadUI = true;
    Tran_Par = SolWidget::PartNode(node(), "Tran_Par");
}

// Null when solDic has no entry for the kind or its reference gives none; OnInitData then makes a
// row and overwrites the entry.
GoldStoreItemBase* Sol_GoldStoreItemPar::Shown() const {
    const auto found = solDic.find(Data.GoldStoreItemType);
    return found == solDic.end() ? nullptr : found->second.get();
}

void Sol_GoldStoreItemPar::OnInitData(const ShopItemData& data) {
    InitializeUI();
    // Stored before Shown(), which reads the kind from Data and not from the argument.
    Data = data;
    GoldStoreItemBase* row = Shown();
    if (!row) {
        row = CreatetGoldStoreItem(data.GoldStoreItemType);
        // A null row is not stored, so a kind that gave none is tried again at the next fill.
        if (row) solDic[data.GoldStoreItemType] = plat::Ref<GoldStoreItemBase>(*row);
    }
    // Only the other kinds are hidden: the row kept on is not switched off and on again.
    for (auto& [kind, other] : solDic)
        if (other.alive() && other.get() != row) other->node().setActive(false);
    if (!row) {
        LogUtil::LogError("OnInitData error,storeItem is null");
        return;
    }
    row->node().setActive(true);
    row->InitData(data);
}

GoldStoreItemBase* Sol_GoldStoreItemPar::CreatetGoldStoreItem(EGoldStoreItemType type) {
    plat::Node* parent = Tran_Par.get();
    GoldStoreItemBase* row = nullptr;
    switch (type) {
        case EGoldStoreItemType::BattlePass:
            row = Make<Sol_GoldStoreItem_BattlePass>("Sol_GoldStoreItem_BattlePass", parent);
            break;
        case EGoldStoreItemType::NoobLimitPack:
            row = Make<Sol_GoldStoreItem_NoobLimitPack>("Sol_GoldStoreItem_NoobLimitPack", parent);
            break;
        case EGoldStoreItemType::DailyLimitPack:
            row = Make<Sol_GoldStoreItem_DailyLimitPack>("Sol_GoldStoreItem_DailyLimitPack", parent);
            break;
        // One class serves both kinds, but solDic is keyed by kind, so a slot that has shown both
        // keeps two such rows.
        case EGoldStoreItemType::LimitPack:
        case EGoldStoreItemType::Package: row = Make<Sol_GoldStoreItem>("Sol_GoldStoreItem", parent); break;
        case EGoldStoreItemType::Gold:
            row = Make<Sol_GoldStoreItem_SingleGold>("Sol_GoldStoreItem_SingleGold", parent);
            break;
        case EGoldStoreItemType::MoreChoice: {
            auto* more =
                Sol_GoldStoreItem_MoreChoice::Initialization("Sol_GoldStoreItem_MoreChoice", parent, false);
            if (more) more->HandleOnBtnClick = [this] { OnMoreChoice(); };
            row = more;
            break;
        }
        case EGoldStoreItemType::None:
        case EGoldStoreItemType::FreeGift:
            LogUtil::LogFormat("OnInitData error,error type, type = {0}", static_cast<int>(type));
            return nullptr;
    }
    // Set once when the row is made, not at each fill. The lambda holds a bare this, so the holder
    // must outlive the row's calls.
    if (row) row->HandleBuyBtnClick = [this](const ShopItemData& data) { OnBuy(data); };
    return row;
}

void Sol_GoldStoreItemPar::OnBuy(const ShopItemData& data) {
    (void)data;
    if (HandleClick) HandleClick(*this, BUY_TAG);
}

void Sol_GoldStoreItemPar::OnMoreChoice() {
    if (HandleClick) HandleClick(*this, MORE_CHOICE_TAG);
}

void Sol_GoldStoreItemPar::PlayAnimation(float delay) {
    InitializeUI();
    plat::Node* par = Tran_Par.get();
    plat::RectTransform* rect = par ? par->getComponent<plat::RectTransform>() : nullptr;
    if (!rect) return;
    // A slide still running or waiting would go on writing the same x as the new one.
    slide_.kill();
    // The root canvas is the top of the holder's own hierarchy.
    float width = 1080.0F;
    plat::Node* top = &node();
    while (top->parent()) top = top->parent();
    if (auto* canvasRect = top->getComponent<plat::RectTransform>()) width = canvasRect->rect().width;
    // Takes effect at once, before the delay, so the row waits at the right: on a canvas 1080 wide
    // it starts at x 1030 and reaches 0 in 0.4 seconds, with OutBack's slight overshoot. y is
    // kept.
    rect->setAnchoredPosition({width - 50.0F, rect->anchoredPosition().y});
    slide_ = plat::Tweens::of(platform())
                 .to(plat::axisOf(plat::anchoredPositionOf(*rect), 0), 0.0F, kSlideSeconds)
                 .setDelay(delay)
                 .setEase(plat::Ease::OutBack);
}

}  // namespace m3
