/*
 * Celebrates a completed level with a jingle, a glow effect and two skeleton animations, then
 * returns by itself. InitData loads the skeletons before it builds the sequences, because each
 * sequence copies its skeleton reference when built. Words and role run on separate sequences,
 * while a third timer closes the page without waiting for either. Both the return callback and
 * OnAutoRelease stop the sequences.
 */
#include "pages/level/Page_BattleMissionComplete.h"

#include "pages/rewards/SolWidget.h"

#include "resources/ResourceManager.h"
#include "ui/effects/EffectLoader.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/Util.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"

namespace m3 {

namespace {

// Null when there is no game manager, so callers test the result before using it.
AudioHandler* Audio() {
    GameManager* game = GameManager::instance();
    return game ? game->Audio() : nullptr;
}

// The skeleton template made under the holder at a local position; unbound (logged) when it
// cannot be had.
plat::Ref<plat::SkeletonGraphic> LoadSkeleton(const char* asset, plat::Node* holder, plat::Vec3 position) {
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* made = resources && holder ? resources->LoadGameObject(asset, holder) : nullptr;
    plat::SkeletonGraphic* skeleton = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
    if (!skeleton) {
        LogUtil::LogError(std::string("Page_BattleMissionComplete: 没有骨骼动画 ") + asset);
        return {};
    }
    // A skeleton was found, so made cannot be null here.
    SolWidget::SetLocalPosition(*made, position);
    skeleton->initialize();
    return plat::Ref<plat::SkeletonGraphic>(*skeleton);
}

}  // namespace

Page_BattleMissionComplete::Page_BattleMissionComplete() {
    CacheRepeat = true;
    CacheAssets = {WORDS_ASSET, ROLE_ASSET};
    LoadScene = ESceneType::BattleScene;
    IsShowShade = true;
    IsPlayShadeInAnimation = true;
    DeclareView("Tran_LevelCompleteEffect", "SafePanel/Tran_LevelCompleteEffect", Tran_LevelCompleteEffect);
    DeclareView("Tran_Words", "SafePanel/Tran_Words", Tran_Words);
    DeclareView("Tran_Role", "SafePanel/Tran_Role", Tran_Role);
}

void Page_BattleMissionComplete::OnLoadedUIObj() {
    // Stops the background audio; the jingle is started separately in InitData, and this page
    // never restarts the background.
    if (AudioHandler* audio = Audio()) audio->StopAudio(EAudioType::Bg);
}

void Page_BattleMissionComplete::InitData(const ui::WindowArgs& args) {
    (void)args;
    if (AudioHandler* audio = Audio()) audio->PlayAudio(JINGLE);
    LoadRole();
    LoadWords();
    LoadEffectInfo();
    DoWordsAnimation();
    DoRoleAnimation();
    _closeCall.kill();
    // Unscaled time means a slowed or paused game does not keep the page open longer.
    _closeCall = plat::Tweens::of(platform())
                     .delayedCall(
                         *this, CLOSE_TIME, [this] { DoReturnBack(); }, plat::TimeBase::Unscaled);
}

void Page_BattleMissionComplete::LoadRole() {
    // A skeleton that is still alive is reused on the next showing; one that failed to load is
    // tried again.
    if (!_role.alive())
        _role =
            LoadSkeleton(ROLE_ASSET, Tran_Role.alive() ? &Tran_Role->node() : nullptr, {0.0f, 500.0f, 0.0f});
}

void Page_BattleMissionComplete::LoadWords() {
    if (!_words.alive()) _words = LoadSkeleton(WORDS_ASSET, Tran_Words.get(), {});
    // Set on every showing, also for a reused skeleton, so the words follow the skin name that
    // applies now.
    if (plat::SkeletonGraphic* words = _words.get())
        AnimationHelper::SetSkeletonGraphicSkin(words, Util::GetLocalSkinName());
}

void Page_BattleMissionComplete::LoadEffectInfo() {
    ResourceManager* resources = ResourceManager::instance();
    if (!resources || !Tran_LevelCompleteEffect.alive()) return;
    // Just below the page: the glow's topmost renderer at the page's order - 1.
    LoadEffect(*resources, GLOW_EFFECT, Tran_LevelCompleteEffect.get(), SortingOrder - 1, false);
}

void Page_BattleMissionComplete::DoWordsAnimation() {
    if (plat::RectTransform* role = Tran_Role.get()) role->setAnchoredPosition(ROLE_START);
    _wordsSeq.kill();
    plat::Tweens& tweens = plat::Tweens::of(platform());
    // The steps capture a reference, not a pointer: if the skeleton is gone when a step runs,
    // get() gives null and the step does nothing.
    const plat::Ref<plat::SkeletonGraphic> words = _words;
    _wordsSeq = tweens.sequence();
    _wordsSeq.setTarget(*this);
    // Callbacks take no time in a sequence, so the hold counts from the start of "in", not its
    // end; it must be long enough for "in" to finish before "out" replaces it.
    _wordsSeq
        .appendCallback([words] {
            if (plat::SkeletonGraphic* w = words.get()) AnimationHelper::PlayGraphicSpine(w, "in", false);
        })
        .appendInterval(WORDS_HOLD_TIME)
        .appendCallback([words] {
            if (plat::SkeletonGraphic* w = words.get()) AnimationHelper::PlayGraphicSpine(w, "out", false);
        });
}

void Page_BattleMissionComplete::DoRoleAnimation() {
    plat::RectTransform* holder = Tran_Role.get();
    if (!holder) return;
    // The slide starts from wherever the holder stands, and an interrupted earlier showing may
    // have left it part way.
    holder->setAnchoredPosition(ROLE_START);
    _roleSeq.kill();
    plat::Tweens& tweens = plat::Tweens::of(platform());
    const plat::Ref<plat::SkeletonGraphic> role = _role;
    _roleSeq = tweens.sequence();
    _roleSeq.setTarget(*this);
    // The looping animation starts together with the slide in and is not stopped by the slide out.
    // The whole run takes twice ROLE_MOVE_TIME plus ROLE_HOLD_TIME. Axis 0 moves only x, so y
    // stays at ROLE_START's, and OutBack overshoots each target slightly before settling.
    _roleSeq
        .appendCallback([role] {
            if (plat::SkeletonGraphic* r = role.get()) AnimationHelper::PlayGraphicSpine(r, "huanhu", true);
        })
        .append(tweens.anchorMoveAxis(*holder, 0, ROLE_END_X, ROLE_MOVE_TIME).setEase(plat::Ease::OutBack))
        .appendInterval(ROLE_HOLD_TIME)
        .append(tweens.anchorMoveAxis(*holder, 0, ROLE_START.x, ROLE_MOVE_TIME).setEase(plat::Ease::OutBack));
}

void Page_BattleMissionComplete::DoReturnBack() {
    // The callback may run after the page is gone, so it checks this reference first. The
    // sequences are killed there and not before ReturnBack, which lets them go on until the
    // callback runs.
    const plat::Ref<Page_BattleMissionComplete> self(*this);
    ReturnBack(1,
               ui::WindowCallback::bind(*this, "Page_BattleMissionComplete.Killed",
                                        [self] {
                                            if (Page_BattleMissionComplete* page = self.get())
                                                page->KillSequences();
                                        }),
               true, false, nullptr);
}

void Page_BattleMissionComplete::KillSequences() {
    _wordsSeq.kill();
    _roleSeq.kill();
}

void Page_BattleMissionComplete::OnAutoRelease() {
    // Released before its return finished (the battle left): nothing of it keeps moving.
    KillSequences();
    // The close call captures a raw pointer to the page, so it must not fire after the release.
    _closeCall.kill();
}

}  // namespace m3
