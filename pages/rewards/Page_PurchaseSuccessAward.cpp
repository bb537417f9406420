/*
 * Shows the awards of a finished purchase as widgets that grow in place, then closes once.
 * InitData clears the last run, copies the record, picks a layout by the number of awards and
 * hands over to CreateAwardList, which builds the widgets and starts a bounce for a single award
 * or a stepwise zoom for several. OnEntranceComplete frees input and runs the record's callback;
 * it is called directly when there is nothing to animate. _solAwardObjList and _goldLike share one
 * index, so they must grow and empty together.
 */
#include "pages/rewards/Page_PurchaseSuccessAward.h"

#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/Sol_Award.h"

#include "resources/SpriteLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/AwardObjBase.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <any>
#include <string>

namespace m3 {

Page_PurchaseSuccessAward::Page_PurchaseSuccessAward() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    IsShowShade = true;
    IsHandleShadeClick = true;
    IsPlayShadeInAnimation = true;
    IsPlayShadeOutAnimation = true;
    ShadeOutTime = 0.16f;
    IsCallSystemBack = true;
    CacheAssets = {"Sol_Award", WHITE_LIGHT, STAR};
    DeclareView("Txt_Title", "SafePanel/Txt_Title", Txt_Title);
    DeclareView("Tran_Award", "SafePanel/Tran_Award", Tran_Award);
    DeclareView("Txt_Des", "SafePanel/Txt_Des", Txt_Des);
    DeclareView("Tran_Continue", "SafePanel/Tran_Continue", Tran_Continue);
    DeclareView("Btn_Continue", "SafePanel/Tran_Continue/Btn_Continue", Btn_Continue);
    DeclareView("Txt_Continue", "SafePanel/Tran_Continue/Btn_Continue/Txt_Continue", Txt_Continue);
}

void Page_PurchaseSuccessAward::OnLoadedUIObj() {
    if (plat::Button* button = Btn_Continue.get()) {
        // Bound here and not in InitData, so showing new data does not add the handler a second
        // time. The button and its holder stay hidden until InitData first gets a usable list.
        button->onClick().add(plat::Delegate<>::bind(*this, &Page_PurchaseSuccessAward::OnContinueBtnClick));
        button->node().setActive(false);
    }
    awardpage::Show(Tran_Continue.get(), false);
}

// Names must match exactly: shop_jinbi_02 gives -50, while an empty or unlisted name gives 0.
float Page_PurchaseSuccessAward::WhiteLightY(const std::string& goldFile) {
    if (goldFile == "shop_jinbi_01") return -60;
    if (goldFile == "shop_jinbi_02") return -50;
    if (goldFile == "shop_jinbi_03") return -40;
    if (goldFile == "shop_jinbi_04" || goldFile == "shop_jinbi_05") return -30;
    return 0;
}

void Page_PurchaseSuccessAward::InitData(const ui::WindowArgs& args) {
    Clear();
    const auto* data = args.empty() ? nullptr : std::any_cast<PurchaseSuccessAwardData>(&args[0]);
    if (!data) {
        LogUtil::LogError("购买成功领奖错误，传入的参数不是目标类型 PurchaseSuccessAwardData！");
        return;
    }
    _flyData = *data;
    // On this return and the one above, Clear has left _isPlayingAnimation false, so the shade and
    // the back key can still close the page.
    if (_flyData->Awards.empty()) {
        LogUtil::LogError("通用领奖错误，奖励为空！");
        return;
    }
    // At +10 the control draws over the award widgets at +5, which in turn draw over the gold
    // effects at +3.
    if (plat::Node* next = Tran_Continue.get())
        DisplayUtil::SetCanvasSortingOrder(DisplayUtil::AddCanvas(next, true), SortingOrder + BUTTON_ORDER);
    if (!_flyData->Title.empty()) {
        awardpage::SetTitle(Txt_Title.get(), _flyData->Title);
        if (plat::Text* title = Txt_Title.get())
            if (const std::optional<plat::Color> gold = plat::colorFromHtml(TITLE_COLOUR))
                title->setColor(*gold);
    }
    const std::vector<PurchaseSuccessAwardPageLayoutData> layouts = AwardPageLayout::PurchaseLayouts();
    _pageLayoutData = layouts[AwardPageLayout::LayoutIndex(_flyData->Awards.size(), layouts.size())];
    awardpage::Show(Tran_Continue.get(), true);
    if (plat::Button* button = Btn_Continue.get()) button->node().setActive(true);
    AwardPageLayout::Place(Txt_Title.alive() ? &Txt_Title->node() : nullptr, _pageLayoutData.TitlePos);
    AwardPageLayout::Place(Tran_Continue.get(), _pageLayoutData.ContinuePos);
    CreateAwardList();
    awardpage::PlaySound(OPEN_SOUND);
}

void Page_PurchaseSuccessAward::Clear() {
    // The entrance is stopped first because its step callback reads both widget lists by index.
    _entrance.kill();
    _input.Set(false);
    for (const plat::Ref<ui::AwardObjBase>& widget : _solAwardObjList)
        if (ui::AwardObjBase* w = widget.get()) w->node().destroy();
    _solAwardObjList.clear();
    _goldLike.clear();
    awardpage::ClearText(Txt_Title.get());
    _flyData.reset();
    _pageLayoutData = {};
    _isPlayingAnimation = false;
    _isClickedContinue = false;
}

void Page_PurchaseSuccessAward::CreateAwardList() {
    const PurchaseSuccessAwardData& fly = *_flyData;
    const std::vector<ShownAward> shown = AwardPageLayout::Sorted(fly.Awards);
    const std::size_t slots = _pageLayoutData.AwardPos.size();
    if (shown.size() > slots)
        LogUtil::LogError("Page_PurchaseSuccessAward: " + std::to_string(shown.size() - slots) +
                          " 个奖励超出布局，不显示");
    for (std::size_t i = 0; i < shown.size() && i < slots; ++i) {
        const bool leadingGold = i == 0 && shown[i].Config.Type == 5;
        const plat::Vec3 scale = leadingGold ? plat::Vec3{1, 1, 1} : _pageLayoutData.ItemScale;
        Sol_Award* widget = Sol_Award::Initialization("Sol_Award", Tran_Award.get());
        if (!widget) continue;
        // The end size goes on the widget's root, while its animation node starts at zero and
        // keeps the award unseen until the entrance. An ItemScale of 0.8 with a coefficient of 1.5
        // puts the root at 1.2.
        widget->node().transform().setLocalScale(scale * fly.EndScaleCoefficient);
        if (plat::Node* ani = widget->Transform_Animation()) ani->transform().setLocalScale({0, 0, 0});
        widget->InitData(shown[i].Award, ui::AwardObjBase::NO_EFFECT, ui::AwardObjBase::DEFAULT_EFFECT);
        if (leadingGold) {
            if (plat::Image* icon = widget->Img_Icon.get()) {
                if (SpriteLoader* sprites = SpriteLoader::instance(); sprites && !fly.GoldFile.empty())
                    sprites->LoadSprite(icon, fly.GoldFile, false);
                icon->node().transform().setLocalScale(_pageLayoutData.GoldScale);
            }
            if (plat::Text* count = widget->Txt_Count.get()) {
                count->setResizeTextForBestFit(false);
                if (plat::RectTransform* rect = count->node().getComponent<plat::RectTransform>()) {
                    rect->setSizeDelta({500, rect->sizeDelta().y});
                    rect->setAnchoredPosition({rect->anchoredPosition().x, -170});
                }
            }
        }
        DisplayUtil::SetCanvasSortingOrder(&widget->node(), SortingOrder + AWARD_ORDER);
        // The slot is the number of widgets built so far, not i, so a widget that could not be
        // created leaves no gap: if the second of three fails, the third takes AwardPos[1]. The
        // index cannot pass i, so it stays below slots.
        AwardPageLayout::Place(&widget->node(), _pageLayoutData.AwardPos[_solAwardObjList.size()]);
        _solAwardObjList.emplace_back(*widget);
        _goldLike.push_back(IsGoldLike(shown[i].Config));
    }

    // Blocked before the branches below, each of which leads to OnEntranceComplete; if the page
    // closes first, OnRelease lifts the block.
    _input.Set(true);
    _isPlayingAnimation = true;
    if (_solAwardObjList.empty()) {
        OnEntranceComplete();
        return;
    }
    // This counts the record's awards, not the widgets, just as the layout choice does. Two awards
    // of which one got no widget still take the stepwise path.
    if (fly.Awards.size() == 1) {
        ui::AwardObjBase& w0 = *_solAwardObjList.front().get();
        if (_goldLike.front()) AddGoldEffect(w0);
        if (plat::Node* a0 = w0.Transform_Animation()) {
            _entrance = awardpage::Bounce(*this, *a0, [this] { OnEntranceComplete(); });
        } else {
            OnEntranceComplete();
        }
        return;
    }
    _entrance = awardpage::StepInTurn(
        *this, _solAwardObjList.size(), ZOOM_STEP,
        [this](std::size_t i) {
            // Steps fire over time, so the index and the Ref are checked again in case the widget
            // has gone.
            ui::AwardObjBase* w = i < _solAwardObjList.size() ? _solAwardObjList[i].get() : nullptr;
            if (!w) return;
            if (_goldLike[i]) AddGoldEffect(*w);
            awardpage::ZoomIn(*w, false);
        },
        [this] { OnEntranceComplete(); });
}

void Page_PurchaseSuccessAward::AddGoldEffect(ui::AwardObjBase& widget) {
    plat::Node* parent = widget.Transform_Effect();
    if (!parent) return;
    parent->setActive(true);
    const int order = SortingOrder + GOLD_EFFECT_ORDER;
    if (ParticleEntity* light = awardpage::LoadEffectUnder(WHITE_LIGHT, parent, order, true, {0, 0, 0})) {
        light->node().transform().setLocalScale({200, 200, 200});
        // The pack's sprite sets the height for every gold-like widget, not only the leading pile:
        // shop_jinbi_01 puts the light at y -60.
        AwardPageLayout::Place(&light->node(),
                               {0, WhiteLightY(_flyData ? _flyData->GoldFile : std::string())});
    }
    awardpage::LoadEffectUnder(STAR, parent, order, true, {0, -100, 0});
}

void Page_PurchaseSuccessAward::OnEntranceComplete() {
    _input.Set(false);
    _isPlayingAnimation = false;
    if (_flyData && _flyData->HandleOnAwardFlyInComplete) {
        // The callback runs from a copy because it may lead back into InitData, where Clear resets
        // _flyData and would destroy the function while it runs. Input and the animation flag are
        // settled before the call, so the callback can already close the page.
        const std::function<void()> done = _flyData->HandleOnAwardFlyInComplete;
        done();
    }
}

void Page_PurchaseSuccessAward::OnContinueBtnClick() {
    LogUtil::Log("===>> OnContinueBtnClick 111");
    if (_isClickedContinue) return;
    _isClickedContinue = true;
    ReturnBack(1, {}, true, false, nullptr);
    LogUtil::Log("===>> OnContinueBtnClick 222");
}

void Page_PurchaseSuccessAward::HandleOnShadeClick() {
    // The back key comes through here too, so neither it nor the shade can cut the entrance short.
    // The button goes straight to OnContinueBtnClick, which checks only for an earlier click.
    if (_isPlayingAnimation) return;
    OnContinueBtnClick();
}

void Page_PurchaseSuccessAward::OnRelease() {
    _entrance.kill();
    _input.Set(false);
    _isPlayingAnimation = false;
}

}  // namespace m3
