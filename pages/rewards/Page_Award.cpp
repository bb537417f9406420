/*
 * Fills an award popup from untyped window arguments and guards its closing. InitData first
 * removes what an earlier fill left, then copies the list and builds the widgets, the ribbon, the
 * glow and the continue control in that order. The ribbon, glow and continue steps are each
 * skipped when their holder or asset is not there. Taps end in OnContinueBtnClick, which the
 * _closing flag lets through once per fill.
 */
#include "pages/rewards/Page_Award.h"

#include "pages/rewards/AwardPageSupport.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/Sol_Continue.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"

#include "ui/effects/ParticleEntity.h"
#include "ui/overlays/AwardObjBase.h"

#include "core/log/LogUtil.h"

#include "platform/scene/Node.h"

#include <any>
#include <functional>

namespace m3 {

namespace {

// Reduces both accepted forms of close action to one function type. An argument of another type,
// or an empty WindowCallback, gives an empty function, so callers test the result before calling
// it.
std::function<void()> CloseActionOf(const std::any& arg) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
    // type falls through to the next form.
    if (const auto* callback = std::any_cast<ui::WindowCallback>(&arg); callback && !callback->isEmpty())
        return [callback = *callback] { callback.call(); };
    if (const auto* fn = std::any_cast<std::function<void()>>(&arg)) return *fn;
    return {};
}

}  // namespace

Page_Award::Page_Award() {
    CacheRepeat = true;
    IsHideSameWindowTypeWindow = false;
    IsShowShade = true;
    IsHandleShadeClick = true;  // so a page left without its continue control can still be left
    IsCallSystemBack = true;
    // Holds names that are used further down, such as "Sol_Award" in CreateAwardList and BACK_GLOW
    // in InitData; keep the two in step.
    CacheAssets = {"Sol_Award", "Sol_Spine_Ribbon", "Sol_Continue", Sol_Spine_Ribbon::kSkeleton, BACK_GLOW};
    DeclareView("Tran_Spine_Ribbon", "SafePanel/Tran_Spine_Ribbon", Tran_Spine_Ribbon);
    DeclareView("Tran_Award_6_1", "SafePanel/Tran_Award_6_1", Tran_Award_6_1);
    DeclareView("Tran_AwardList", "SafePanel/Tran_AwardList", Tran_AwardList);
    DeclareView("Tran_Effect", "SafePanel/Tran_Effect", Tran_Effect);
    DeclareView("Tran_Continue", "SafePanel/Tran_Continue", Tran_Continue);
}

void Page_Award::OnLoadedUIObj() {
    awardpage::Show(Tran_Spine_Ribbon.get(), false);
}

// Reads the arguments by position, and only the first is required. Clear runs before the check, so
// bad arguments leave an empty page and not the previous awards.
void Page_Award::InitData(const ui::WindowArgs& args) {
    Clear();
    // The cast needs exactly std::vector<Award>; a pointer to a list or another container gives
    // null and ends in the error below.
    const auto* awards = args.empty() ? nullptr : std::any_cast<std::vector<Award>>(&args[0]);
    if (!awards) {
        LogUtil::LogError("奖励参数错误!");
        return;
    }
    _awards = *awards;
    if (args.size() > 1) _handleOnClose = CloseActionOf(args[1]);
    const auto* ribbonType =
        args.size() > 2 ? std::any_cast<Sol_Spine_Ribbon::ERibbonType>(&args[2]) : nullptr;
    plat::Node* ribbonHolder = Tran_Spine_Ribbon.get();
    // The ribbon is taken from the holder's first child, so an empty holder means no ribbon even
    // when a colour was passed.
    if (ribbonType && *ribbonType != Sol_Spine_Ribbon::ERibbonType::None && ribbonHolder &&
        ribbonHolder->childCount() > 0) {
        Sol_Spine_Ribbon* ribbon = Sol_Spine_Ribbon::Bind(ribbonHolder->child(0));
        ribbon->node().setActive(true);
        ribbon->InitData(*ribbonType);
        _solSpineRibbon = plat::Ref<Sol_Spine_Ribbon>(*ribbon);
    }
    CreateAwardList();
    // Clear hid the holder, so it is shown again here, before the entrance starts, and only when a
    // ribbon was bound.
    if (Sol_Spine_Ribbon* ribbon = _solSpineRibbon.get()) {
        awardpage::Show(ribbonHolder, true);
        ribbon->DoIn();
    }
    awardpage::Show(Tran_Effect.get(), true);
    if (ParticleEntity* glow =
            awardpage::LoadEffectUnder(BACK_GLOW, Tran_Effect.get(), SortingOrder - 1, false, {}))
        _backGlow = plat::Ref<ParticleEntity>(*glow);
    if (plat::Node* holder = Tran_Continue.get(); holder && holder->childCount() > 0) {
        Sol_Continue* next = Sol_Continue::Bind(holder->child(0));
        next->node().setActive(true);
        next->InitData(SortingOrder, true);
        // The handler tests a Ref to the page, so a tap that arrives after the page is gone does
        // nothing.
        next->SetHandleClick([self = plat::Ref<Page_Award>(*this)] {
            if (Page_Award* page = self.get()) page->OnContinueBtnClick();
        });
        _continue = plat::Ref<Sol_Continue>(*next);
    }
    awardpage::PlaySound(GET_SOUND);
}

void Page_Award::Clear() {
    for (const plat::Ref<Sol_Award>& widget : _solAwards)
        if (Sol_Award* w = widget.get()) w->node().destroy();
    _solAwards.clear();
    // The top widget is never added to _solAwards, so it is removed through its holder. Going
    // backwards keeps the remaining indices valid while children are destroyed.
    if (plat::Node* top = Tran_Award_6_1.get())
        for (std::size_t i = top->childCount(); i > 0; --i) top->child(i - 1).destroy();
    if (ParticleEntity* glow = _backGlow.get()) glow->node().destroy();
    _backGlow = {};
    _solSpineRibbon = {};
    awardpage::Show(Tran_Spine_Ribbon.get(), false);
    _awards.clear();
    _handleOnClose = {};
    // Without this reset a page filled again after closing would ignore its first tap.
    _closing = false;
}

void Page_Award::CreateAwardList() {
    if (_awards.empty()) {
        LogUtil::LogError("奖励列表为空");
        return;
    }
    plat::Node* list = Tran_AwardList.get();
    if (list)
        for (std::size_t i = list->childCount(); i > 0; --i) list->child(i - 1).destroy();
    std::size_t first = 0;
    // Six awards give one widget on top and five in the grid, so SolAwards() holds five while
    // Awards() holds six. Five or seven awards all go to the grid.
    if (_awards.size() == 6) {
        // The first of six stands alone on top; the page's copy keeps all six.
        if (Sol_Award* top = Sol_Award::Initialization("Sol_Award", Tran_Award_6_1.get(), true))
            top->InitData(_awards[0], ui::AwardObjBase::NO_EFFECT, ui::AwardObjBase::DEFAULT_EFFECT);
        first = 1;
    }
    for (std::size_t i = first; i < _awards.size(); ++i) {
        Sol_Award* widget = Sol_Award::Initialization("Sol_Award", list, false);
        // A widget that could not be made is skipped and the others still appear.
        if (!widget) continue;
        widget->InitData(_awards[i], ui::AwardObjBase::NO_EFFECT, ui::AwardObjBase::DEFAULT_EFFECT);
        _solAwards.emplace_back(*widget);
    }
}

void Page_Award::OnContinueBtnClick() {
    if (_closing) return;
    _closing = true;
    // The closure carries its own copy of the close action, so it does not read the page's member
    // when it runs.
    ReturnBack(1,
               ui::WindowCallback::bindUnowned(nullptr, "Page_Award.Closed",
                                               [onClose = _handleOnClose] {
                                                   if (onClose) onClose();
                                               }),
               true, false, nullptr);
}

void Page_Award::OnRelease() {}  // the widgets and effects go with the page

// Null when no ribbon was bound in this fill or the bound one is gone.
Sol_Spine_Ribbon* Page_Award::Ribbon() const {
    return _solSpineRibbon.get();
}

Sol_Continue* Page_Award::Continue() const {
    return _continue.get();
}

}  // namespace m3
