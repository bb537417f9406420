/*
 * Shows a set of awards on a popup: InitData wipes the last opening, picks titles and a layout
 * from the data passed in, builds the widgets and starts one of three entrances. A single award
 * can fly in or bounce in place, while several zoom in one after another. Input is held from
 * BeginEntrance until OnEntranceComplete, which releases it and then runs the opener's callbacks.
 * Continue, or a shade tap once the entrance is over, leads to OnCloseBtnClick, either at once or
 * after a shrinking exit. The flags for a running entrance, a clicked continue and closing keep
 * the page from being left twice.
 */
#include "pages/rewards/Page_AwardGeneral.h"

#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"
#include "ui/overlays/AwardObjBase.h"

#include "core/log/LogUtil.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animation.h"
#include "platform/anim/SelfAnimationCurve.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <any>
#include <string>

namespace m3 {

Page_AwardGeneral::Page_AwardGeneral() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    IsShowShade = true;
    IsHandleShadeClick = true;
    IsPlayShadeInAnimation = true;
    IsPlayShadeOutAnimation = true;
    ShadeOutTime = 0.16f;
    IsCallSystemBack = true;
    CacheAssets = {Sol_Spine_Ribbon::kSkeleton,
                   "Sol_Spine_Ribbon",
                   "Sol_Award",
                   CONTINUE_EFFECT,
                   BACK_GLOW,
                   LIGHT_BURST,
                   AWARD_EFFECT};
    // Each path ties a node in the page's hierarchy to a field, so a node that is renamed or moved
    // needs the same change here.
    DeclareView("Tran_Spine_Congratulations", "SafePanel/Tran_Spine_Congratulations",
                Tran_Spine_Congratulations);
    DeclareView("Txt_Title", "SafePanel/Txt_Title", Txt_Title);
    DeclareView("Txt_SpecialTitle", "SafePanel/Txt_SpecialTitle", Txt_SpecialTitle);
    DeclareView("Tran_Award", "SafePanel/Tran_Award", Tran_Award);
    DeclareView("Tran_Effect", "SafePanel/Tran_Effect", Tran_Effect);
    DeclareView("Txt_Des", "SafePanel/Txt_Des", Txt_Des);
    DeclareView("Tran_Continue", "SafePanel/Tran_Continue", Tran_Continue);
    DeclareView("Btn_Continue", "SafePanel/Tran_Continue/Btn_Continue", Btn_Continue);
    DeclareView("Txt_Continue", "SafePanel/Tran_Continue/Btn_Continue/Txt_Continue", Txt_Continue);
}

void Page_AwardGeneral::OnLoadedUIObj() {
    awardpage::Show(Tran_Continue.get(), false);
    awardpage::Show(Tran_Spine_Congratulations.get(), false);
    if (plat::Button* button = Btn_Continue.get())
        button->onClick().add(plat::Delegate<>::bind(*this, &Page_AwardGeneral::OnContinueBtnClick));
}

// Clear runs before the argument is checked, so a bad opening still drops the last one's content.
// The pointer form of any_cast gives null for another type instead of throwing. With empty awards
// _flyData is already stored, so the close callback still runs when the page is left.
void Page_AwardGeneral::InitData(const ui::WindowArgs& args) {
    Clear();
    const auto* data = args.empty() ? nullptr : std::any_cast<GeneralAwardData>(&args[0]);
    if (!data) {
        LogUtil::LogError("通用领奖错误，传入的参数不是目标类型 GeneralAwardData！");
        return;
    }
    _flyData = *data;
    const GeneralAwardData& fly = *_flyData;
    if (fly.Awards.empty()) {
        LogUtil::LogError("通用领奖错误，奖励为空！");
        return;
    }
    // A wrong count is only logged and the opening goes on; FlyIn then moves just the first
    // widget.
    if (fly.ShowType == EGeneralAwardShowType::FlyIn && fly.Awards.size() != 1)
        LogUtil::LogError("通用领奖错误，奖励个数错误 " + std::to_string(fly.Awards.size()) +
                          "  奖励出现类型 EGeneralAwardShowType.飞进来！");
    // This effect sits under Tran_Continue, outside the Tran_Effect children that Clear destroys,
    // so it outlives an opening and is loaded again only when it is gone.
    if (!_continueEffect.alive())
        if (ParticleEntity* fx =
                awardpage::LoadEffectUnder(CONTINUE_EFFECT, Tran_Continue.get(), SortingOrder - 1, false, {}))
            _continueEffect = plat::Ref<ParticleEntity>(*fx);

    // One heading is chosen here: Title wins over SpecialTitle, and the ribbon comes last. The
    // ribbon needs AppearInPlace at this point, because a FlyIn page shows its own when the
    // entrance ends.
    if (!fly.Title.empty()) {
        awardpage::SetTitle(Txt_Title.get(), fly.Title);
    } else if (!fly.SpecialTitle.empty()) {
        awardpage::SetTitle(Txt_SpecialTitle.get(), fly.SpecialTitle);
    } else if (fly.ShowType == EGeneralAwardShowType::AppearInPlace && fly.RibbonType != 0) {
        ShowRibbon(true);
    }
    if (!fly.Des.empty()) awardpage::SetTitle(Txt_Des.get(), fly.Des);

    // The layout follows the number of awards in the data and must be set before CreateAwardList,
    // which reads its slots and scale.
    const std::vector<GeneralAwardPageLayoutData> layouts = AwardPageLayout::GeneralLayouts();
    _pageLayoutData = layouts[AwardPageLayout::LayoutIndex(fly.Awards.size(), layouts.size())];
    awardpage::Show(Tran_Continue.get(), true);
    AwardPageLayout::Place(Txt_Title.alive() ? &Txt_Title->node() : nullptr, _pageLayoutData.TitlePos);
    AwardPageLayout::Place(Txt_SpecialTitle.alive() ? &Txt_SpecialTitle->node() : nullptr,
                           _pageLayoutData.SpecialTitlePos);
    AwardPageLayout::Place(Txt_Des.alive() ? &Txt_Des->node() : nullptr, _pageLayoutData.DesPos);
    AwardPageLayout::Place(Tran_Continue.get(), _pageLayoutData.ContinuePos);
    AwardPageLayout::Place(Tran_Spine_Congratulations.get(), _pageLayoutData.SpecialTitlePos);

    CreateAwardList();
    BeginEntrance();
    // BeginEntrance can finish within the call, and the opener's callbacks may then close or
    // reopen the page, so _flyData is tested again. The function is copied first because running
    // it could reset the data that holds it.
    if (_flyData && _flyData->HandleOnAwardStarFly) {
        const std::function<void()> starFly = _flyData->HandleOnAwardStarFly;
        starFly();
    }
}

// Each opening starts from an empty page: the last opening's widgets, effects and waits are gone.
void Page_AwardGeneral::Clear() {
    // The tweens stop before the widgets go, since their callbacks reach into the widget list and
    // the page.
    _entrance.kill();
    _lightInCall.kill();
    _leave.kill();
    // Releases the hold of an entrance that was cut short before OnEntranceComplete could do it.
    _input.Set(false);
    for (const plat::Ref<ui::AwardObjBase>& widget : _solAwardObjList)
        if (ui::AwardObjBase* w = widget.get()) w->node().destroy();
    _solAwardObjList.clear();
    if (plat::Node* effects = Tran_Effect.get()) {
        // Counting down keeps the remaining indices valid while children are being removed.
        for (std::size_t i = effects->childCount(); i > 0; --i) effects->child(i - 1).destroy();
        // Leaving hid this node, and effects loaded under it would stay invisible in the next
        // opening.
        effects->setActive(true);
    }
    _boomEffectBack = {};
    // The leave shrinks the ribbon to zero, and ShowRibbon binds the same child again, so its
    // scale has to be restored before the reference is dropped.
    if (Sol_Spine_Ribbon* ribbon = _solSpineRibbon.get()) ribbon->node().transform().setLocalScale({1, 1, 1});
    _solSpineRibbon = {};
    awardpage::Show(Tran_Spine_Congratulations.get(), false);
    for (plat::Text* text : {Txt_Title.get(), Txt_SpecialTitle.get(), Txt_Des.get()}) {
        awardpage::ClearText(text);
        awardpage::ScaleAndFade(text, 1.0f);  // a leave left them shrunk and clear
    }
    // The animated leave ends with this node at scale zero.
    if (plat::Node* next = Tran_Continue.get()) next->transform().setLocalScale({1, 1, 1});
    _flyData.reset();
    _pageLayoutData = {};
    _isPlayingAnimation = false;
    _isClickedContinue = false;
    _closing = false;
}

// The ribbon is the holder's first child, reused by each opening. With keep it is remembered, so
// Ribbon() returns it and continue shrinks it; without keep it plays in but is left out of both.
void Page_AwardGeneral::ShowRibbon(bool keep) {
    plat::Node* holder = Tran_Spine_Congratulations.get();
    if (!holder || holder->childCount() == 0 || !_flyData) return;
    holder->setActive(true);
    Sol_Spine_Ribbon* ribbon = Sol_Spine_Ribbon::Bind(holder->child(0));
    ribbon->node().setActive(true);
    ribbon->InitData(static_cast<Sol_Spine_Ribbon::ERibbonType>(_flyData->RibbonType));
    ribbon->DoIn();
    if (keep) _solSpineRibbon = plat::Ref<Sol_Spine_Ribbon>(*ribbon);
}

// Needs _flyData and _pageLayoutData set. Awards beyond the layout's slots are logged and dropped:
// 11 awards on 9 slots show 9 and report 2.
void Page_AwardGeneral::CreateAwardList() {
    const GeneralAwardData& fly = *_flyData;
    const std::vector<ShownAward> shown = AwardPageLayout::Sorted(fly.Awards);
    const std::size_t slots = _pageLayoutData.AwardPos.size();
    if (shown.size() > slots)
        LogUtil::LogError("Page_AwardGeneral: " + std::to_string(shown.size() - slots) +
                          " 个奖励超出布局，不显示");
    for (std::size_t i = 0; i < shown.size() && i < slots; ++i) {
        ui::AwardObjBase* widget = AwardPageLayout::CreateAwardObj(fly, shown[i].Award, Tran_Award.get(),
                                                                   _pageLayoutData.AwardScale, shown.size());
        if (!widget) continue;
        DisplayUtil::SetCanvasSortingOrder(&widget->node(), SortingOrder + AWARD_ORDER);
        // The slot is the number of widgets made so far, not i, so an award without a widget
        // leaves no gap: if the second of three yields none, the third takes slot 1.
        AwardPageLayout::Place(&widget->node(), _pageLayoutData.AwardPos[_solAwardObjList.size()]);
        _solAwardObjList.emplace_back(*widget);
    }
}

void Page_AwardGeneral::BeginEntrance() {
    // Set before the empty case too, because OnEntranceComplete is the one place that ends every
    // entrance and undoes both.
    _input.Set(true);
    _isPlayingAnimation = true;
    if (_solAwardObjList.empty()) {
        // Nothing the item table knows: nothing enters, and the page waits for continue.
        OnEntranceComplete();
        return;
    }
    if (_flyData->ShowType == EGeneralAwardShowType::FlyIn) {
        FlyIn();
    } else if (_solAwardObjList.size() == 1) {
        AppearOne();
    } else {
        LoadAwardsZoomAnimation();
    }
}

// Everything loaded here hangs under Tran_Effect, which lets continue hide it in one step and
// Clear destroy it.
ParticleEntity* Page_AwardGeneral::Effect(const char* name, int order, plat::Vec3 position, bool setMinimum) {
    return awardpage::LoadEffectUnder(name, Tran_Effect.get(), SortingOrder + order, setMinimum, position);
}

void Page_AwardGeneral::FlyIn() {
    ui::AwardObjBase* w0 = _solAwardObjList.front().get();
    plat::Node& node = w0->node();
    plat::Node* parent = Tran_Award.get();
    // The start is given in world space and is turned into the award node's space, where the
    // widget is placed.
    const plat::Vec3 start3 =
        parent ? parent->transform().inverseTransformPoint(_flyData->FlyInStartPos) : _flyData->FlyInStartPos;
    const plat::Vec2 start{start3.x, start3.y};
    AwardPageLayout::Place(&node, start);
    plat::Tweens& tweens = plat::Tweens::of(platform());
    plat::TweenHandle grow = tweens.scale(node, _flyData->FlyInEndScale, 0.5);
    grow.setEase(plat::Ease::InQuad);
    grow.setUpdate(plat::TimeBase::Unscaled);
    // One hop to the centre of the award node, in its own space (a rect's anchor would undo a world move).
    const float height = start.y * 0.25f + 500.0f;
    // The term 4t(1 - t) is 0 at both ends and 1 halfway, so height is the lift at the middle.
    // With start.y = -400, height is 400 and the widget passes y = -200 + 400 = 200 at t = 0.5,
    // then lands at 0.
    plat::TweenHandle jump =
        awardpage::Grow(node, 0.0f, 1.0f, 0.6, plat::Ease::Linear, [start, height](plat::Node& n, float t) {
            const plat::Vec2 p = plat::Vec2::lerp(start, {0, 0}, t);
            AwardPageLayout::Place(&n, {p.x, p.y + height * 4 * t * (1 - t)});
        });
    // A curve carried by the widget replaces the even pace, so t above is the eased progress and
    // not the share of time.
    if (const plat::SelfAnimationCurve* curves = node.getComponent<plat::SelfAnimationCurve>())
        if (const plat::AnimationCurve* curve = curves->curve(std::size_t{0})) jump.setEase(*curve);
    _entrance = tweens.sequence();
    // Growth runs beside the jump and is done at 0.5 s, while the landing effects wait for the
    // full 0.6 s.
    _entrance.append(jump).join(grow).appendCallback([this] {
        awardpage::PlaySound(APPEAR_SOUND);
        if (ParticleEntity* glow = Effect(BACK_GLOW, BACK_EFFECT_ORDER, {0, 0, 0}, true))
            _boomEffectBack = plat::Ref<ParticleEntity>(*glow);
        Effect(LIGHT_BURST, BOMB_EFFECT_ORDER, {0, 0, 0}, true);
        if (ui::AwardObjBase* w = _solAwardObjList.front().get()) {
            w->CreateEffect(AWARD_EFFECT, SortingOrder + BOMB_EFFECT_ORDER, 1.9f);
            awardpage::PlayClip(w->Transform_Animation(), AWARD_CLIP);
        }
        OnEntranceComplete();
    });
    _entrance.setUpdate(plat::TimeBase::Unscaled);
    // Ties the sequence to the page, so the killTarget call in OnRelease reaches it.
    _entrance.setTarget(*this);
}

void Page_AwardGeneral::AppearOne() {
    awardpage::PlaySound(APPEAR_SOUND);
    const plat::Vec2 at = _pageLayoutData.AwardPos.front();
    const plat::Vec3 position{at.x, at.y, 0};
    if (ParticleEntity* glow = Effect(BACK_GLOW, BACK_EFFECT_ORDER, position, false)) {
        _boomEffectBack = plat::Ref<ParticleEntity>(*glow);
        glow->node().setActive(true);
    }
    // Kept in its own handle because _entrance is taken by the bounce; Clear and OnRelease must
    // stop both.
    _lightInCall =
        plat::Tweens::of(platform())
            .delayedCall(
                *this, 0.15, [this, position] { Effect(LIGHT_BURST, BOMB_EFFECT_ORDER, position, false); },
                plat::TimeBase::Unscaled);
    ui::AwardObjBase* w0 = _solAwardObjList.front().get();
    w0->CreateEffect(AWARD_EFFECT, SortingOrder + BOMB_EFFECT_ORDER, 1.9f);
    if (ParticleEntity* glow = _boomEffectBack.get()) {
        // Starts the glow at zero so it doesn't flash at full size before the growth begins.
        glow->SetLocalScale(0.0f, true);
        awardpage::Grow(*glow, 0.0f, 1.0f, 0.2, plat::Ease::Linear,
                        [](ParticleEntity& g, float v) { g.SetLocalScale(v, true); });
    }
    plat::Node* a0 = w0->Transform_Animation();
    if (!a0) {
        OnEntranceComplete();  // nothing to bounce: the entrance ends here
        return;
    }
    _entrance = awardpage::Bounce(*this, *a0, [this] { OnEntranceComplete(); });
}

void Page_AwardGeneral::LoadAwardsZoomAnimation() {
    // Six awards or fewer get the larger effect; from seven on it is drawn at 1.0.
    const float effectScale = _solAwardObjList.size() <= 6 ? 1.3f : 1.0f;
    _entrance = awardpage::StepInTurn(
        *this, _solAwardObjList.size(), ZOOM_STEP,
        [this, effectScale](std::size_t i) {
            // The steps run over time, so index and widget are checked again at each one.
            ui::AwardObjBase* w = i < _solAwardObjList.size() ? _solAwardObjList[i].get() : nullptr;
            if (!w) return;
            w->CreateEffect(AWARD_EFFECT, SortingOrder + BOMB_EFFECT_ORDER, effectScale);
            awardpage::ZoomIn(*w, true);
        },
        [this] { OnEntranceComplete(); });
}

void Page_AwardGeneral::OnEntranceComplete() {
    if (_flyData && _flyData->ShowType == EGeneralAwardShowType::FlyIn && _flyData->RibbonType != 0)
        ShowRibbon(false);
    // Input and flag are released before the callbacks, so a callback that reopens the page
    // doesn't have its new hold undone afterwards.
    _input.Set(false);
    _isPlayingAnimation = false;
    if (!_flyData) return;
    // Copies: a callback may close or reopen the page.
    const std::function<void()> flyIn = _flyData->HandleOnAwardFlyInComplete;
    const std::function<void()> all = _flyData->HandleOnAllAniComplete;
    if (flyIn) flyIn();
    if (all) all();
}

void Page_AwardGeneral::OnContinueBtnClick() {
    if (_isClickedContinue || _closing) return;
    // Set before anything else so a second click during the leave does nothing.
    _isClickedContinue = true;
    if (Sol_Spine_Ribbon* ribbon = _solSpineRibbon.get())
        plat::Tweens::of(platform()).scale(ribbon->node(), 0.0f, LEAVE_TIME);
    awardpage::Show(Tran_Effect.get(), false);
    for (const plat::Ref<ui::AwardObjBase>& widget : _solAwardObjList)
        if (ui::AwardObjBase* w = widget.get()) w->ShowAwardEffect(false);
    // Without data, or when the opener did not ask for the city exit, the page closes at once.
    // Otherwise the shrink below plays first and closes it at the end.
    if (!_flyData || !_flyData->IsFlyInPageCity) {
        OnCloseBtnClick();
        return;
    }
    // Each widget shrinks from its own scale (one award stands at 1.5).
    std::vector<std::pair<plat::Ref<plat::Node>, plat::Vec3>> widgets;
    for (const plat::Ref<ui::AwardObjBase>& widget : _solAwardObjList)
        if (ui::AwardObjBase* w = widget.get())
            widgets.emplace_back(w->node(), w->node().transform().localScale());
    // v falls from 1 to 0 and multiplies the stored scale, so a widget at 1.5 stands at 0.75
    // halfway. The widgets are held by reference and tested each frame, so one destroyed during
    // the leave is skipped.
    _leave = awardpage::Grow(
        *this, 1.0f, 0.0f, LEAVE_TIME, plat::Ease::Linear, [widgets](Page_AwardGeneral& page, float v) {
            if (plat::Node* next = page.Tran_Continue.get()) next->transform().setLocalScale({v, v, v});
            for (plat::Text* text : {page.Txt_Title.get(), page.Txt_SpecialTitle.get(), page.Txt_Des.get()})
                awardpage::ScaleAndFade(text, v);
            for (const auto& [node, scale] : widgets)
                if (plat::Node* n = node.get()) n->transform().setLocalScale(scale * v);
            if (ParticleEntity* glow = page._boomEffectBack.get()) glow->SetLocalScale(v, true);
        });
    _leave.onComplete([this] { OnCloseBtnClick(); });
}

// Taps are ignored while awards are still entering. After a failed InitData no entrance is
// running, so the shade can still close the page.
void Page_AwardGeneral::HandleOnShadeClick() {
    if (_isPlayingAnimation || _isClickedContinue || _closing) return;
    OnContinueBtnClick();
}

void Page_AwardGeneral::OnCloseBtnClick() {
    if (_closing) return;
    _closing = true;
    _isClickedContinue = true;
    // The callback is copied out because it runs later, when _flyData may already be reset. The
    // closure holds only this copy and never touches the page.
    const std::function<void()> onClose = _flyData ? _flyData->HandleOnCloseAction : std::function<void()>();
    ReturnBack(1,
               ui::WindowCallback::bindUnowned(nullptr, "Page_AwardGeneral.Closed",
                                               [onClose] {
                                                   if (onClose) onClose();
                                               }),
               true, false, nullptr);
}

// Callbacks of the entrance, the delayed burst and the leave capture the page, so they are stopped
// here. The input hold is dropped too, or a release in mid-entrance would leave input held.
void Page_AwardGeneral::OnRelease() {
    _entrance.kill();
    _lightInCall.kill();
    _leave.kill();
    plat::Tweens::of(platform()).killTarget(*this);
    _input.Set(false);
    _isPlayingAnimation = false;
}

// Null until the glow has been loaded, and again after Clear.
ParticleEntity* Page_AwardGeneral::BackGlow() const {
    return _boomEffectBack.get();
}

// Null as well while a FlyIn page shows its ribbon, since that one isn't kept.
Sol_Spine_Ribbon* Page_AwardGeneral::Ribbon() const {
    return _solSpineRibbon.get();
}

}  // namespace m3
