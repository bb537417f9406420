/*
 * Shows one unlocked system, looked up by the id in the window arguments: an animated icon, a
 * title image that follows it, a tip text, a glow and a continue hint. InitData empties the page
 * and fills it again for each opening. A click on the shade plays the exit animations and closes
 * the page after a fixed wait. Two delayed calls, one for the hint and one for the exit, share a
 * single input block, so whatever kills a wait must also settle that block.
 */
#include "pages/level/Page_SystemUnlock.h"

#include "pages/level/LevelWidgets.h"

#include "data/ConfigUtil.h"
#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"
#include "ui/effects/ParticleEntity.h"
#include "ui/framework/WindowHandler.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/DisplayUtil.h"

#include "platform/anim/Animation.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

#include <any>

namespace m3 {

namespace {

// The system id of the opening; a wrong argument reads as an unknown id.
std::string SystemIdOf(const ui::WindowArgs& args) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. A string
    // literal stored in an any is held as const char*, hence the second attempt; a null pointer
    // there reads as an empty id.
    if (args.empty()) return {};
    if (const auto* id = std::any_cast<std::string>(&args[0])) return *id;
    if (const auto* id = std::any_cast<const char*>(&args[0])) return *id ? *id : "";
    return {};
}

}  // namespace

// The shade settings are what bring a click outside the content to HandleOnShadeClick, the page's
// way out.
Page_SystemUnlock::Page_SystemUnlock() {
    CacheRepeat = true;
    IsShowShade = true;
    IsHandleShadeClick = true;
    CacheAssets = {BACK_GLOW, CONTINUE_EFFECT};
    DeclareView("Tran_Effect", "SafePanel/Tran_Effect", Tran_Effect);
    DeclareView("Tran_Ribbon", "SafePanel/Tran_Ribbon", Tran_Ribbon);
    DeclareView("Tran_Icon", "SafePanel/Tran_Icon", Tran_Icon);
    DeclareView("Txt_UnlockDes", "SafePanel/Txt_UnlockDes", Txt_UnlockDes);
    DeclareView("Img_Words", "SafePanel/Img_Words", Img_Words);
    DeclareView("Tran_Continue", "SafePanel/Continue/Tran_Continue", Tran_Continue);
    DeclareView("Tran_ContinueEffect", "SafePanel/Continue/Tran_Continue/Tran_ContinueEffect",
                Tran_ContinueEffect);
}

plat::SkeletonGraphic* Page_SystemUnlock::Icon() const {
    return _icon.get();
}

void Page_SystemUnlock::OnLoadedUIObj() {
    levelview::PlaySound(POPUP_IN_AUDIO_NAME);
}

void Page_SystemUnlock::InitData(const ui::WindowArgs& args) {
    // Runs before the lookup, so an unknown id leaves an empty page and not the previous system's
    // content.
    Clear();
    _sysId = SystemIdOf(args);
    const ConfigSystemUnlock* row = ConfigUtil::ConfigSystemUnlockData().Find(_sysId);
    if (!row) {
        LogUtil::LogError("加载系统解锁信息错误,sysId = " + _sysId);
        return;
    }
    _hasContent = true;
    levelview::PlaySound("sfx_unlocksystem_window_open");
    // The icon has to be loaded before the title image is set up, because the image is attached to
    // the icon's "control_title" bone. If the icon fails to load, the image is still shown,
    // without following anything.
    LoadIcon(row->Icon);
    if (plat::Image* words = Img_Words.get()) {
        words->node().setActive(true);
        DisplayExtensions::SetLocalizeImg(*words, row->WordsImage);
        if (plat::SkeletonGraphic* icon = _icon.get())
            AnimationHelper::SetBoneFollowerGraphic(&words->node(), icon, "control_title", true, false,
                                                    false);
    }
    if (plat::Text* text = Txt_UnlockDes.get()) {
        text->node().setActive(true);
        DisplayExtensions::SetStr(*text, row->UnlockTips);
    }
    ShowContinueHint();
    if (plat::Node* effect = Tran_Effect.get()) {
        effect->setActive(true);
        // The glow sorts one below the page's own order: with SortingOrder 10 it gets 9.
        if (ResourceManager* resources = ResourceManager::instance())
            if (ParticleEntity* glow = LoadEffect(*resources, BACK_GLOW, effect, SortingOrder - 1))
                _backGlow = plat::Ref<ParticleEntity>(*glow);
    }
}

// Each opening starts empty: the last opening's icon, effects and waits are gone.
void Page_SystemUnlock::Clear() {
    // A killed hint or exit wait no longer lifts its input block, so the block is released by hand
    // right after.
    _hintWait.kill();
    _exitWait.kill();
    BlockInput(false);
    _closing = false;
    _hasContent = false;
    // The Refs are reset as well as the nodes destroyed, so a load that fails in this opening
    // leaves them empty.
    for (plat::Ref<ParticleEntity>* effect : {&_continueEffect, &_backGlow}) {
        if (ParticleEntity* e = effect->get()) e->node().destroy();
        *effect = {};
    }
    if (plat::SkeletonGraphic* icon = _icon.get()) icon->node().destroy();
    _icon = {};
    levelview::Show(Tran_Effect.get(), false);
    levelview::Show(Tran_Continue.get(), false);
    levelview::Show(Img_Words.alive() ? &Img_Words->node() : nullptr, false);
    if (plat::Text* text = Txt_UnlockDes.get()) levelview::SetPlain(text, "");
}

// Sets _icon only when the loaded object carries a skeleton; otherwise _icon stays empty and the
// rest of the page is still filled.
void Page_SystemUnlock::LoadIcon(const std::string& asset) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources && Tran_Icon.alive()
                           ? resources->LoadGameObject(asset, Tran_Icon.get(), {}, RESOURCE_GROUP)
                           : nullptr;
    plat::SkeletonGraphic* icon = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!icon) {
        LogUtil::LogError("Page_SystemUnlock: 没有图标动画 " + asset);
        // An object without the skeleton component would otherwise remain under Tran_Icon with no
        // Ref for Clear to find it by.
        if (made) made->destroy();
        return;
    }
    made->transform().setLocalPosition({0, 0, 0});
    icon->initialize();
    _icon = plat::Ref<plat::SkeletonGraphic>(*icon);
    AnimationHelper::PlayGraphicSpine(icon, "in", false);
}

// Shows the hint and holds input for exactly the length of its entry clip; a clip of 0.5 seconds
// blocks for 0.5 seconds.
void Page_SystemUnlock::ShowContinueHint() {
    plat::Node* hint = Tran_Continue.get();
    if (!hint) return;
    hint->setActive(true);
    if (ResourceManager* resources = ResourceManager::instance(); resources && Tran_ContinueEffect.alive())
        if (ParticleEntity* fx =
                LoadEffect(*resources, CONTINUE_EFFECT, Tran_ContinueEffect.get(), SortingOrder - 1))
            _continueEffect = plat::Ref<ParticleEntity>(*fx);
    plat::Animation* clips = hint->getComponent<plat::Animation>();
    const plat::AnimatorStateData* clip = clips ? clips->clip(HINT_IN) : nullptr;
    // The block is taken only after play succeeds, since the wait that lifts it needs the clip's
    // length.
    if (!clip || !clips->play(HINT_IN)) {
        LogUtil::LogWarning(std::string("Page_SystemUnlock: 没有动画 ") + HINT_IN);
        return;  // nothing plays, so nothing holds the input
    }
    BlockInput(true);
    const plat::Ref<Page_SystemUnlock> self(*this);
    _hintWait = plat::Tweens::of(platform())
                    .delayedCall(
                        *this, clip->length,
                        [self] {
                            if (Page_SystemUnlock* page = self.get()) page->BlockInput(false);
                        },
                        plat::TimeBase::Unscaled);  // real time: a stopped game clock must not hold the input
}

void Page_SystemUnlock::HandleOnShadeClick() {
    // Later clicks during the exit are ignored, so the wait is not restarted and the close is
    // requested once.
    if (_closing) return;
    _closing = true;
    // A hint wait still running would lift the input block in the middle of the exit.
    _hintWait.kill();
    // After an unknown id the hint is still hidden and there is no icon, so no exit animation
    // plays, but the page closes after the same wait.
    if (plat::Node* hint = Tran_Continue.get(); hint && hint->activeSelf())
        if (plat::Animation* clips = hint->getComponent<plat::Animation>()) clips->play(HINT_OUT);
    if (plat::SkeletonGraphic* icon = _icon.get()) AnimationHelper::PlayGraphicSpine(icon, "out", false);
    levelview::PlaySound(POPUP_OUT_AUDIO_NAME);
    // If the hint's block is still held, this changes nothing; the exit wait takes over its
    // release.
    BlockInput(true);
    const plat::Ref<Page_SystemUnlock> self(*this);
    _exitWait = plat::Tweens::of(platform())
                    .delayedCall(
                        *this, EXIT_SECONDS,
                        [self] {
                            Page_SystemUnlock* page = self.get();
                            if (!page) return;
                            // Input is released before closing, and the page is not touched after
                            // the close call.
                            page->BlockInput(false);
                            page->OnCloseBtnClick();
                        },
                        plat::TimeBase::Unscaled);
}

// Passes on changes only, so block and unblock calls to the window handler stay paired: true,
// true, false reaches it as true, false. Callers can therefore release without checking first.
void Page_SystemUnlock::BlockInput(bool on) {
    if (_inputBlocked == on) return;
    _inputBlocked = on;
    if (ui::WindowHandler* windows = ui::WindowHandler::Current()) windows->BlockInteract(on);
}

// Covers a release in the middle of the hint or the exit: the waits are killed, so the block must
// be lifted here or it would outlive the page.
void Page_SystemUnlock::OnRelease() {
    _hintWait.kill();
    _exitWait.kill();
    BlockInput(false);
}

}  // namespace m3
