/*
 * Draws one step of the endless treasure: a background chosen by slot, the price or free label,
 * the awards, and either a lock, a buy button or a completed mark. InitData sets up the whole row
 * for a step and a state, while UpdateData changes only the price and the awards. A press on the
 * buy button is passed to the callback given to InitData, so the purchase itself is not handled
 * here. PlayLock runs a clip on the lock made at load and reports its end.
 */
#include "pages/events/Sol_EndlessTreasureItem.h"

#include "pages/events/EventPageHooks.h"
#include "pages/rewards/PackAwardWidgets.h"
#include "team/pages/TeamRows.h"

#include "net/api/HttpWrapper.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/SkeletonData.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace m3::events {

namespace {

// Takes over a node already placed in the template: an existing component is reused, a missing one
// added, and its views are initialised before LoadAwardList fills it.
Sol_Award_EndlessTreasure* bindAward(plat::Node& placed) {
    Sol_Award_EndlessTreasure* widget = placed.getComponent<Sol_Award_EndlessTreasure>();
    if (!widget) widget = &placed.addComponent<Sol_Award_EndlessTreasure>();
    widget->InitializeUI();
    return widget;
}

}  // namespace

void SetAlpha(plat::Image* image, float alpha) {
    if (!image) return;
    plat::Color c = image->color();
    c.a = alpha;
    image->setColor(c);
}

// The three backgrounds are switched by alpha, so their nodes stay active and their colours are
// kept. A slot outside 0 to 2 leaves all three transparent.
void ShowSlotBackground(Sol_EndlessTreasureItem& row, std::int32_t slot) {
    SetAlpha(row.Img_Bg1.get(), slot == 0 ? 1.0f : 0.0f);
    SetAlpha(row.Img_Bg2.get(), slot == 1 ? 1.0f : 0.0f);
    SetAlpha(row.Img_Bg3.get(), slot == 2 ? 1.0f : 0.0f);
}

void Sol_EndlessTreasureItem::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Ani", "Tran_Ani", Tran_Ani);
    v.DeclareView("Img_Bg1", "Tran_Ani/Img_Bg1", Img_Bg1);
    v.DeclareView("Img_Bg2", "Tran_Ani/Img_Bg2", Img_Bg2);
    v.DeclareView("Img_Bg3", "Tran_Ani/Img_Bg3", Img_Bg3);
    v.DeclareView("Img_Light", "Tran_Ani/Img_Light", Img_Light);
    v.DeclareView("Tran_Items", "Tran_Ani/Tran_Items", Tran_Items);
    v.DeclareView("Img_BtnBg", "Tran_Ani/Img_BtnBg", Img_BtnBg);
    v.DeclareView("Btn_Buy", "Tran_Ani/Img_BtnBg/Btn_Buy", Btn_Buy);
    v.DeclareView("Txt_Price", "Tran_Ani/Img_BtnBg/Btn_Buy/Txt_Price", Txt_Price);
    v.DeclareView("Tran_Lock", "Tran_Ani/Img_BtnBg/Tran_Lock", Tran_Lock);
    v.DeclareView("Img_Check", "Tran_Ani/Img_Check", Img_Check);
    v.DeclareView("Txt_Completed", "Tran_Ani/Txt_Completed", Txt_Completed);
}

void Sol_EndlessTreasureItem::OnLoadedUIObj() {
    // Starts the widget list empty, so LoadAwardList binds the children of Tran_Items afresh.
    _awards.clear();
    if (plat::Button* buy = Btn_Buy.get())
        buy->onClick().add(plat::Delegate<>::bind(*this, &Sol_EndlessTreasureItem::OnBuyBtnClick));
    if (plat::Node* lock = team::MakeFromTemplate(kLockSpine, Tran_Lock.get(), true, true, true, "", false)) {
        // Kept even when the node has no skeleton: ShowLock can still toggle it, and PlayLock
        // treats the lock as having no clip.
        _lockNode = plat::Ref<plat::Node>(*lock);
        if (plat::SkeletonGraphic* graphic = lock->getComponent<plat::SkeletonGraphic>()) {
            graphic->initialize(true);
            _lockSpine = plat::Ref<plat::SkeletonGraphic>(*graphic);
        }
    }
}

void Sol_EndlessTreasureItem::OnBuyBtnClick() {
    if (_onBuyBtnCallback) _onBuyBtnCallback(*this);
}

void Sol_EndlessTreasureItem::InitData(const EndlessTreasureData& step, std::int32_t slot,
                                       ETreasureRowState state,
                                       std::function<void(Sol_EndlessTreasureItem&)> onBuy) {
    // Has to come first: the calls below reach the row through its bound views and silently skip
    // any that are not bound.
    InitializeUI();
    _onBuyBtnCallback = std::move(onBuy);
    Index = slot;
    _state = state;
    ShowSlotBackground(*this, slot);
    ShowLock(state == ETreasureRowState::Locked);
    UpdateData(step);
    // Completion hides the button plate, which holds both the lock and the buy button, so for a
    // completed step it does not matter that ShowLock(false) has just activated the button.
    ShowCompleted(state == ETreasureRowState::Completed);
}

void Sol_EndlessTreasureItem::UpdateData(const EndlessTreasureData& step) {
    _data = step;
    LoadPriceInfo();
    LoadAwardList();
}

void Sol_EndlessTreasureItem::LoadPriceInfo() {
    plat::Text* price = Txt_Price.get();
    if (!price) return;
    // A step without a product name is free and needs no shop lookup.
    if (_data.iap_name.empty()) {
        DisplayExtensions::SetStr(*price, "common_free");
        return;
    }
    const HttpWrapper* http = HttpWrapper::instance();
    const ShopInfo* item = http ? http->GetEndlessTreasureShopInfoByIapName(_data.iap_name) : nullptr;
    const EventPageHooks& hooks = EventPageHooks::Current();
    // A price needs both the shop item and an installed GetPrice hook; without either the label
    // keeps its text.
    if (item && hooks.GetPrice) DisplayExtensions::SetSimpleStr(*price, hooks.GetPrice(*item));
}

void Sol_EndlessTreasureItem::LoadAwardList() {
    plat::Node* items = Tran_Items.get();
    if (!items) return;
    // Every widget hidden first, the template's own too: a step shows only its own awards.
    for (std::size_t i = 0; i < items->childCount(); ++i) items->child(i).setActive(false);
    const std::vector<AwardBoxBaseData>& entries = _data.ClientAward();
    for (std::size_t j = 0; j < entries.size(); ++j) {
        // Widgets are reused by position. With two children in the template and three awards, the
        // first two are bound and the third is created; a following step with one award shows the
        // first again and leaves the other two hidden.
        Sol_Award_EndlessTreasure* widget = j < _awards.size() ? _awards[j].get() : nullptr;
        if (!widget) {
            widget = j < items->childCount() ? bindAward(items->child(j))
                                             : Sol_Award_EndlessTreasure::Initialization(kAwardWidget, items);
            if (!widget) {
                LogUtil::LogError("Sol_EndlessTreasureItem: no award widget for entry " + std::to_string(j));
                continue;
            }
            // A reference that no longer resolves is replaced in place, so the widgets after it
            // keep their positions.
            if (j < _awards.size())
                _awards[j] = plat::Ref<Sol_Award_EndlessTreasure>(*widget);
            else
                _awards.emplace_back(*widget);
        }
        widget->node().setActive(true);
        widget->InitData(entries[j], true);
    }
}

void Sol_EndlessTreasureItem::ShowCompleted(bool completed) {
    if (plat::Node* text = Txt_Completed.get()) text->setActive(completed);
    if (plat::Node* check = Img_Check.get()) {
        check->setActive(completed);
        // Puts the mark at full size whatever scale it was left with.
        if (completed) check->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
    for (const plat::Ref<plat::Node>& part : {Img_Light, Tran_Items, Img_BtnBg})
        if (plat::Node* node = part.get()) node->setActive(!completed);
    // An open step gets its plate back at kBtnBgScale; for a completed one the plate is hidden and
    // its scale is left alone.
    if (plat::Node* bg = Img_BtnBg.get(); bg && !completed)
        bg->transform().setLocalScale({kBtnBgScale, kBtnBgScale, 1.0f});
}

void Sol_EndlessTreasureItem::ShowLock(bool shown) {
    if (plat::Node* lock = Tran_Lock.get()) lock->setActive(shown);
    if (plat::Node* spine = _lockNode.get()) spine->setActive(shown);
    // The button is hidden while the lock shows, so a locked step cannot be pressed.
    if (plat::Button* buy = Btn_Buy.get()) buy->node().setActive(!shown);
}

void Sol_EndlessTreasureItem::PlayLock(const char* clip, std::function<void()> done) {
    plat::SkeletonGraphic* lock = _lockSpine.get();
    const plat::SkeletonAnimationData* data =
        lock && lock->skeletonData() ? lock->skeletonData()->findAnimation(clip) : nullptr;
    // A missing lock or clip still runs done, so a caller waiting for the animation is not left
    // hanging. In this case done runs before PlayLock returns, not on a later frame.
    if (!data) {
        LogUtil::LogError(std::string("Sol_EndlessTreasureItem: the lock has no clip ") + clip);
        if (done) done();
        return;
    }
    AnimationHelper::PlayGraphicSpine(lock, clip, false);
    // Without a callback there is nothing to time, so no delayed call is added to Running.
    if (!done) return;
    // The clip's end, timed here: an interrupted clip would not report it.
    Running.push_back(plat::Tweens::of(platform())
                          .delayedCall(*this, data->duration, std::move(done), plat::TimeBase::Unscaled));
}

}  // namespace m3::events
