/*
 * Shows two tips that end by themselves. The reward tip is filled by InitData and then started by
 * one of two calls that differ in the ending: one destroys the node, the other hands the widget to
 * a callback. The gold tip starts as soon as its views are loaded, so InitData only supplies the
 * text; its skeleton moves the amount through a bone and sends the event that fades it, and the
 * clip's completion destroys the node. Where a clip or skeleton is missing, a delayed call takes
 * over the ending.
 */
#include "pages/rewards/FloatTips.h"

#include "data/ConfigUtil.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/overlays/UiPlacement.h"

#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"
#include "core/util/CommonHelper.h"
#include "core/util/DisplayUtil.h"
#include "core/util/Util.h"

#include "platform/anim/AnimationState.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tweens.h"
#include "platform/base/Delegate.h"
#include "platform/ui/SkeletonGraphic.h"

namespace m3 {

// ---- Sol_ClaimAward_Float ----

void Sol_ClaimAward_Float::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Scale", "Tran_Scale", Tran_Scale);
    v.DeclareView("Tran_Ani", "Tran_Scale/Tran_Ani", Tran_Ani);
    v.DeclareView("Img_Icon", "Tran_Scale/Tran_Ani/Img_Icon", Img_Icon);
    v.DeclareView("Txt_Count", "Tran_Scale/Tran_Ani/Txt_Count", Txt_Count);
    v.DeclareView("Img_Infinite", "Tran_Scale/Tran_Ani/Img_Infinite", Img_Infinite);
}

void Sol_ClaimAward_Float::InitData(const FloatAwardData& data) {
    InitializeUI();
    const ConfigItem* row = ConfigUtil::ConfigItemData().Find(data.Award.Id);
    if (!row) {
        // A reused tip must not go on showing its last reward.
        ShowItem(false);
        // Logged once per run of the same missing id, so a tip filled again and again does not
        // flood the log: ids A, A, B, A log A, B, A.
        if (_missingLogged != data.Award.Id) {
            _missingLogged = data.Award.Id;
            LogUtil::LogError("加载奖励失败,道具不存在,award.Id = " + LogUtil::ShortText(data.Award.Id, 80));
        }
        return;
    }
    ShowItem(true);
    ui::UiPlacement::SetPosition(node(), data.Pos);
    if (plat::Node* scale = Tran_Scale.get()) scale->transform().setLocalScale(data.Scale);
    if (plat::Text* count = Txt_Count.get())
        CommonHelper::SetPropStr(*count, data.Award.Id, data.Award.Count);
    // An unlimited item gets the mark unless its Type is 4. ShowItem(true) leaves the mark alone,
    // so this is the place that turns it on.
    if (plat::Image* mark = Img_Infinite.get())
        mark->node().setActive(row->IsInfiniteProp == 1 && row->Type != 4);
    plat::Image* icon = Img_Icon.get();
    SpriteLoader* sprites = SpriteLoader::instance();
    if (!icon || !sprites) return;
    if (!row->FloatSpriteName.empty())
        sprites->LoadSprite(icon, Util::TransIconName(row->FloatSpriteName, false), true);
    else
        sprites->LoadSprite(icon, Util::TransIconName(row->Icon, false));
}

void Sol_ClaimAward_Float::ShowItem(bool on) {
    if (plat::Image* icon = Img_Icon.get()) icon->setEnabled(on);
    if (plat::Text* count = Txt_Count.get()) count->setEnabled(on);
    if (!on && Img_Infinite.alive()) Img_Infinite->node().setActive(false);
}

void Sol_ClaimAward_Float::ShowFloatAni() {
    Play([this] { node().destroy(); });
}

void Sol_ClaimAward_Float::ShowFloatAniAndCallBack(std::function<void(Sol_ClaimAward_Float&)> callBack) {
    Play([this, callBack = std::move(callBack)] {
        if (callBack) callBack(*this);
    });
}

void Sol_ClaimAward_Float::Play(std::function<void()> atEnd) {
    plat::Node* ani = Tran_Ani.get();
    plat::Animator* animator = ani ? ani->getComponent<plat::Animator>() : nullptr;
    // Length 0 stands for a missing animator or clip. An inactive node is refused below as well,
    // since its animator would not advance and the end would not come.
    const float length = animator ? AnimationHelper::GetAnimationLengthByName(animator, kAnimation) : 0.0f;
    if (!animator || length <= 0.0f || !ani->activeInHierarchy()) {
        // Nothing to wait for: the tip still ends, so it never stays on screen.
        LogUtil::LogWarning(std::string("Sol_ClaimAward_Float: cannot play ") + kAnimation +
                            "; it ends after " + std::to_string(kFallbackSeconds) + " s");
        plat::Tweens::of(platform()).delayedCall(*this, kFallbackSeconds, std::move(atEnd));
        return;
    }
    // The end runs only while this widget lives (the playback checks its animator, a child).
    AnimationHelper::PlayAnimation(animator, kAnimation, std::move(atEnd));
}

// ---- Sol_GetGold_FloatTip ----

void Sol_GetGold_FloatTip::DeclareViews(SolViewTable& v) {
    v.DeclareView("Tran_Gold", "Tran_Gold", Tran_Gold);
    v.DeclareView("Txt_GoldCount", "Txt_GoldCount", Txt_GoldCount);
}

plat::SkeletonGraphic* Sol_GetGold_FloatTip::Spine() const {
    return _spine.get();
}

void Sol_GetGold_FloatTip::InitData(const std::string& text) {
    InitializeUI();
    if (plat::Text* count = Txt_GoldCount.get()) DisplayExtensions::SetSimpleStr(*count, text);
}

void Sol_GetGold_FloatTip::EndAfter(float seconds, const std::string& why) {
    LogUtil::LogWarning("Sol_GetGold_FloatTip: " + why + "; it ends after " + std::to_string(seconds) + " s");
    plat::Tweens::of(platform()).delayedCall(*this, seconds, [this] { node().destroy(); });
}

void Sol_GetGold_FloatTip::OnLoadedUIObj() {
    plat::Text* count = Txt_GoldCount.get();
    if (count) {
        // Nearly transparent until the timer restores it, so the amount does not stand out before
        // the skeleton has begun to move it. On the 2 s fallback it is still readable, from 0.3 s
        // to 2 s.
        count->setColor({1.0f, 1.0f, 1.0f, 0.02f});
        // Real time: a slowed game still shows the amount on time. Dropped with the widget.
        plat::Tweens::of(platform()).delayedCall(*this, kShowAfter, [this] {
            if (plat::Text* text = Txt_GoldCount.get()) text->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        });
    }
    ResourceManager* resources = ResourceManager::instance();
    plat::Node* holder = Tran_Gold.get();
    plat::Node* made =
        resources && holder ? resources->LoadGameObject(kSkeleton, holder, {0.0f, 0.0f, 0.0f}) : nullptr;
    plat::SkeletonGraphic* spine = made ? made->getComponent<plat::SkeletonGraphic>() : nullptr;
    // The tests run in this order because each uses the pointer checked before it. Any failure
    // leaves _spine empty, so Spine() returns null, and the tip still goes after kFallbackSeconds.
    if (!spine || !spine->state() || !spine->state()->skeletonData().findAnimation(kAnimation)) {
        EndAfter(kFallbackSeconds, std::string("no skeleton to play ") + kAnimation);
        return;
    }
    _spine = plat::Ref<plat::SkeletonGraphic>(*spine);
    // Added before the animation starts, so an event at its very beginning is not missed.
    spine->state()->Event.add(plat::Delegate<plat::TrackEntry&, const plat::SkeletonEvent&>::bind(
        *this, &Sol_GetGold_FloatTip::OnSpineEvent));
    // The completion captures a Ref and not this: if the tip has gone by the time the clip ends,
    // get() gives null and nothing is touched.
    AnimationHelper::PlayGraphicSpine(spine, kAnimation, false,
                                      [self = plat::Ref<Sol_GetGold_FloatTip>(*this)] {
                                          if (Sol_GetGold_FloatTip* tip = self.get()) tip->node().destroy();
                                      });
    if (count)
        AnimationHelper::SetBoneFollowerGraphic(&count->node(), spine, kBone, true, true, true, true, true);
}

void Sol_GetGold_FloatTip::OnSpineEvent(plat::TrackEntry&, const plat::SkeletonEvent& event) {
    // The clip's "start" event begins the fade of the amount, 1 s down to alpha 0; the node itself
    // goes only when the clip completes. An event of another name is logged and changes nothing.
    if (event.name == kFadeEvent) {
        if (plat::Text* count = Txt_GoldCount.get())
            plat::Tweens::of(platform()).fade(*count, 0.0f, kFadeSeconds);
        return;
    }
    LogUtil::LogError("HandleSpineEvent error! error event name " + LogUtil::ShortText(event.name, 60));
}

}  // namespace m3
