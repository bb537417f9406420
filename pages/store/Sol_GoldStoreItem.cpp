/*
 * Fills one gold store row from a store item: texts, price, gold amount, award groups and tag
 * badge. A fill stores the item first, since the award and tag steps read it from there. The
 * awards are split by kind, and each kind that has awards takes the next free group widget, so the
 * visible groups have no gaps between them. Widgets stay with the row from fill to fill, which is
 * why each fill also has to hide what it does not use.
 */
#include "pages/store/Sol_GoldStoreItem.h"

#include "pages/rewards/WidgetLook.h"
#include "pages/store/StoreRows.h"

#include "data/ConfigUtil.h"

#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace m3 {

void Sol_GoldStoreItem::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Content", "Tran_Content", Tran_Content);
    v.DeclareView("Img_Frame", "Tran_Content/Img_Frame", Img_Frame);
    v.DeclareView("Tran_Title_Normal", "Tran_Content/Tran_Title_Normal", Tran_Title_Normal);
    v.DeclareView("Txt_Title", "Tran_Content/Tran_Title_Normal/Txt_Title", Txt_Title);
    v.DeclareView("Btn_Buy", "Tran_Content/Btn_Buy", Btn_Buy);
    v.DeclareView("Txt_Price", "Tran_Content/Btn_Buy/Txt_Price", Txt_Price);
    v.DeclareView("Img_GoldIcon", "Tran_Content/Gold/Img_GoldIcon", Img_GoldIcon);
    v.DeclareView("Txt_Num", "Tran_Content/Gold/Txt_Num", Txt_Num);
    v.DeclareView("Tran_PropAward", "Tran_Content/Tran_PropAward", Tran_PropAward);
    v.DeclareView("Tran_Valueable", "Tran_Content/Tran_Valueable", Tran_Valueable);
    v.DeclareView("Txt_Valueable", "Tran_Content/Tran_Valueable/Txt_Valueable", Txt_Valueable);
    v.DeclareView("Tran_Popular", "Tran_Content/Tran_Popular", Tran_Popular);
    v.DeclareView("Txt_Popular", "Tran_Content/Tran_Popular/Txt_Popular", Txt_Popular);
    v.DeclareView("Tran_ValueOff", "Tran_Content/Tran_ValueOff", Tran_ValueOff);
    v.DeclareView("Txt_ValueOff", "Tran_Content/Tran_ValueOff/Txt_ValueOff", Txt_ValueOff);
}

// Groups already placed under the holder join the pool in child order, ahead of any made later;
// children without the group component are passed over.
void Sol_GoldStoreItem::OnLoadedUIObj() {
    if (plat::Node* groups = Tran_PropAward.get())
        for (std::size_t i = 0; i < groups->childCount(); ++i)
            if (groups->child(i).getComponent<Sol_GoldStoreItemAward>())
                sols.emplace_back(*Sol_GoldStoreItemAward::Bind(groups->child(i)));
    if (plat::Button* buy = Btn_Buy.get())
        buy->onClick().add(plat::Delegate<>::bindUnowned(this, "buy", [this] { ReportBuy(true); }));
}

void Sol_GoldStoreItem::OnInitData(const ShopItemData& data) {
    // Comes first because the fill writes to the views and the group pool, which must be ready by
    // then.
    InitializeUI();
    if (!data.ShopInfo) {
        LogUtil::LogError("Sol_GoldStoreItem OnInitData error, no store item");
        return;
    }
    // Must be set before the calls below: LoadAwardInfo and LoadTag use it without a null check.
    info = data.ShopInfo;
    LoadAwardInfo();
    LoadTag();
    StoreRows::WritePrice(Txt_Price.get(), info->identifier);
    if (plat::Text* title = Txt_Title.get()) DisplayExtensions::SetStr(*title, info->title);
    WidgetLook::SetSprite(Img_GoldIcon.get(), info->logo);
    const bool offer = info->type == HttpWrapper::SPECIAL_OFFER;
    WidgetLook::SetSprite(Img_Frame.get(), offer ? "shop_bg_1_1" : "shop_bg_1_2");
    WidgetLook::Paint(Txt_Title.get(), "#f5ebcf", offer ? "#3a1667" : "#99451c");
}

// Works in three passes: sort the awards by kind, fill one group per kind, then lay the groups
// out. The working lists are members, so they are cleared before use.
void Sol_GoldStoreItem::LoadAwardInfo() {
    std::vector<Award>& awards = awards_;
    StoreRows::AwardsOf(*info, awards);
    const auto gold =
        std::find_if(awards.begin(), awards.end(), [](const Award& a) { return a.Id == "Gold"; });
    if (gold == awards.end()) {
        LogUtil::LogError("Sol_GoldStoreItem LoadAwardInfo error, no gold in " + info->awards);
        return;
    }
    if (plat::Text* num = Txt_Num.get()) num->setText(CommonHelper::CountText(gold->Count));
    // Gold has its own number on the row and must not appear again among the groups. The count is
    // read before this line because erasing invalidates the iterator.
    awards.erase(gold);
    std::vector<Award>& normal = normal_;
    std::vector<Award>& timed = timed_;
    std::vector<Award>& energy = energy_;
    normal.clear();
    timed.clear();
    energy.clear();
    for (const Award& award : awards) {
        // Unlimited lives are recognised by id before the table lookup, so they need no row in the
        // item table.
        if (award.Id == "InfiniteEnergy") {
            energy.push_back(award);
            continue;
        }
        const ConfigItem* row = ConfigUtil::ConfigItemData().Find(award.Id);
        if (!row) {
            LogUtil::LogError("Sol_GoldStoreItem LoadAwardInfo: no item " + award.Id);
            continue;
        }
        // An item whose flag and type fit neither branch joins no group and is not shown.
        if (row->IsInfiniteProp == 0) normal.push_back(award);
        // Timed boosters are of type 1 in the shipped table, 2 in older ones: both are timed items.
        else if (row->IsInfiniteProp == 1 && (row->Type == 1 || row->Type == 2))
            timed.push_back(award);
    }
    // Counts the groups in use and is also the next free slot. With no ordinary items but some
    // timed items and lives, timed takes slot 0, lives takes slot 1, and the count ends at 2.
    std::size_t shown = 0;
    const std::pair<EGoldStoreItemAwardType, const std::vector<Award>*> kinds[] = {
        {EGoldStoreItemAwardType::Normal, &normal},
        {EGoldStoreItemAwardType::InfiniteProp, &timed},
        {EGoldStoreItemAwardType::InfiniteEnergy, &energy}};
    for (const auto& [kind, list] : kinds) {
        if (list->empty()) continue;
        // A widget is made only when the pool is too small, and is kept for later fills.
        if (shown >= sols.size()) {
            Sol_GoldStoreItemAward* made =
                Sol_GoldStoreItemAward::Initialization("Sol_GoldStoreItemAward", Tran_PropAward.get(), false);
            if (!made) break;
            sols.emplace_back(*made);
        }
        Sol_GoldStoreItemAward* group = sols[shown].get();
        // Counted before the null check, so a group that is gone still holds its slot and the next
        // kind moves on to the following one.
        ++shown;
        if (!group) continue;
        group->node().setActive(true);
        group->InitData(kind, *list);
    }
    // Groups past the shown ones are hidden; the shown ones stay on from fill to fill.
    for (std::size_t i = shown; i < sols.size(); ++i)
        if (sols[i].alive()) sols[i]->node().setActive(false);
    // A separate pass, because the layout depends on the final count, and SetSize uses the kind
    // and icons that InitData has set.
    for (std::size_t i = 0; i < shown && i < sols.size(); ++i)
        if (Sol_GoldStoreItemAward* group = sols[i].get()) group->SetSize(shown, i);
}

void Sol_GoldStoreItem::LoadTag() {
    // The row may still show the badge of its previous item, so all badges go off before any early
    // return; an item without a tag then shows none.
    if (plat::Node* n = Tran_Title_Normal.get()) n->setActive(true);
    for (plat::Node* n : {Tran_Valueable.get(), Tran_Popular.get(), Tran_ValueOff.get()})
        if (n) n->setActive(false);
    const ShopFront* front = StoreRows::Front();
    if (!front) return;
    const StoreSortingConfig& config = front->GetActivityShopSortingConfig();
    // Tags are looked up by the item's name, not by its identifier.
    const auto found = config.tag.find(info->name);
    if (found == config.tag.end() || found->second.empty()) return;
    const bool offer = info->type == HttpWrapper::SPECIAL_OFFER;
    // Special offers use one badge and other items another, whatever the tag says.
    plat::Node* badge = offer ? Tran_ValueOff.get() : Tran_Valueable.get();
    plat::Text* text = offer ? Txt_ValueOff.get() : Txt_Valueable.get();
    if (badge) badge->setActive(true);
    if (!text) return;
    // Two tag values stand for text keys; any other tag is written on the badge as it is, so a tag
    // of "50%" would read "50%".
    if (found->second == "valuable")
        DisplayExtensions::SetStr(*text, "shop_valuable");
    else if (found->second == "purple")
        DisplayExtensions::SetStr(*text, "shop_popular");
    else
        text->setText(found->second);
}

}  // namespace m3
