/*
 * Builds a celebration popup and turns its continue tap into one request to return to the city.
 * The constructor names the assets and binds the node paths; OnLoadedUIObj then fills the bound
 * holders with glow, girl and prompt, and InitData starts the girl's looped animation. The three
 * pieces are built independently, so a missing asset or node costs only its own piece. Loading and
 * InitData both clear _leaving, and the click handler sets it.
 */
#include "pages/level/Page_AllLevelPassed.h"

#include "pages/level/LevelFlowServices.h"
#include "pages/level/LevelWidgets.h"
#include "pages/rewards/Sol_Continue.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectClip.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace m3 {

Page_AllLevelPassed::Page_AllLevelPassed() {
    IsCallSystemBack = true;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    CacheAssets = {"Sol_Continue", GIRL_ASSET, EFFECT};
    DeclareView("Tran_Effect", "SafePanel/Tran_Effect", Tran_Effect);
    DeclareView("Tran_Area", "SafePanel/Tran_Effect/Tran_Area", Tran_Area);
    DeclareView("Tran_Up", "SafePanel/Tran_Up", Tran_Up);
    DeclareView("Img_BG", "SafePanel/Tran_Up/Img_BG", Img_BG);
    DeclareView("Tran_Girl", "SafePanel/Tran_Up/GirlMask/Tran_Girl", Tran_Girl);
    DeclareView("Tran_Continue", "SafePanel/Tran_Continue", Tran_Continue);
}

ParticleEntity* Page_AllLevelPassed::Effect() const {
    return _effect.get();
}

plat::SkeletonGraphic* Page_AllLevelPassed::Girl() const {
    return _girl.get();
}

void Page_AllLevelPassed::OnLoadedUIObj() {
    _leaving = false;
    ResourceManager* resources = ResourceManager::instance();
    // A glow that is still alive is kept, so loading again does not stack a second one under the
    // holder.
    if (resources && Tran_Effect.alive() && !_effect.alive()) {
        if (ParticleEntity* effect = LoadEffect(*resources, EFFECT, Tran_Effect.get(), SortingOrder + 1)) {
            _effect = plat::Ref<ParticleEntity>(*effect);
            // The glow stays inside the panel's area.
            plat::RectTransform* area =
                Tran_Area.alive() ? Tran_Area->getComponent<plat::RectTransform>() : nullptr;
            // Without an area the glow still plays, only unclipped.
            if (area) {
                EffectClip* clip = effect->node().getComponent<EffectClip>();
                if (!clip) clip = &effect->node().addComponent<EffectClip>();
                clip->SetRectTrans(area);
            }
        }
    }
    // The glow sits at SortingOrder + 1, so + 10 lifts this group, which holds the girl, above it:
    // with 100 the glow is at 101 and the group at 110.
    levelview::OwnCanvas(Tran_Up.get(), true, SortingOrder + 10);
    plat::Animator* animator = node().getComponent<plat::Animator>();
    _windowAnimation = animator ? plat::Ref<plat::Animator>(*animator) : plat::Ref<plat::Animator>();
    if (!_girl.alive() && resources && Tran_Girl.alive()) {
        plat::Node* made = resources->LoadGameObject(GIRL_ASSET, Tran_Girl.get());
        plat::SkeletonGraphic* girl = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
        // _girl is kept only when the component exists; otherwise Girl() gives null and InitData
        // skips the animation.
        if (girl) {
            made->transform().setLocalPosition({0, 0, 0});
            girl->initialize();
            _girl = plat::Ref<plat::SkeletonGraphic>(*girl);
        } else {
            LogUtil::LogError(std::string("Page_AllLevelPassed: 没有骨骼动画 ") + GIRL_ASSET);
        }
    }
    LoadContinue();
}

void Page_AllLevelPassed::LoadContinue() {
    plat::Node* holder = Tran_Continue.get();
    if (!holder || holder->childCount() == 0) {
        LogUtil::LogError("Page_AllLevelPassed: 没有继续按钮");
        return;
    }
    plat::Node& first = holder->child(0);
    Sol_Continue* prompt = first.getComponent<Sol_Continue>();
    if (!prompt) prompt = &first.addComponent<Sol_Continue>();
    prompt->InitializeUI();
    first.setActive(true);
    prompt->InitData(SortingOrder, true);
    prompt->SetEffectButtonActive(true);
    // The prompt keeps this handler, so it holds a Ref and checks it on each tap instead of
    // relying on the page still being there.
    const plat::Ref<Page_AllLevelPassed> self(*this);
    prompt->SetHandleClick([self] {
        if (Page_AllLevelPassed* page = self.get()) page->OnContinueBtnClick();
    });
    if (plat::Text* text = prompt->Txt_Continue.get()) DisplayExtensions::SetStr(*text, "level_taptoc");
}

void Page_AllLevelPassed::InitData(const ui::WindowArgs& args) {
    (void)args;
    _leaving = false;
    if (plat::SkeletonGraphic* girl = _girl.get()) AnimationHelper::PlayGraphicSpine(girl, "huanhu", true);
}

void Page_AllLevelPassed::OnContinueBtnClick() {
    if (_leaving) return;  // the city is on its way; a second tap asks nothing more
    // Set before the call, so a tap handled while ReturnToCity runs is stopped too.
    _leaving = true;
    LevelFlowServices::Current().ReturnToCity({});
}

}  // namespace m3
