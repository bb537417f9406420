/*
 * Runs a page's entry and exit effects around the window handler's life-cycle calls. Each
 * direction starts the corner, the pop and the shade together, and a shared counter fires one
 * completion after the third report. Loading comes in through DoLoadUIObj, leaving through either
 * ReturnBack, whose completion passes the request on to the current window handler. Parts with
 * nothing to play report at once, so a completion can run before DoAllAnimation returns. The shade
 * is one instance shared by the pages, which is why its Show and Close calls carry the page's
 * name.
 */
#include "ui/framework/MyUIBase.h"

#include "ui/framework/WindowHandler.h"
#include "ui/overlays/Permanent_AwardPreview.h"
#include "ui/overlays/Permanent_Shade.h"

#include "core/app/AudioHandler.h"
#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"
#include "core/util/AnimationHelper.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Ease.h"
#include "platform/base/Services.h"
#include "platform/scene/Node.h"

#include <memory>
#include <utility>

namespace m3 {

namespace {

// Three parts report in; the completion runs once, after the last.
struct Joined {
    // Has to match the number of parts DoAllAnimation starts: a lower count would complete early,
    // a higher one never. Each part reports once, whether it played anything or not.
    int pending = 3;
    std::function<void()> whenAll;
    void done() {
        // The callback is moved out before it runs, so it cannot run a second time and its
        // captures are freed as soon as it returns.
        if (--pending == 0 && whenAll) std::exchange(whenAll, {})();
    }
};

void CloseAwardPreview() {
    if (ui::Permanent_AwardPreview* preview = ui::Permanent_AwardPreview::instance()) preview->Close();
}

}  // namespace

// ---- Life cycle ----

void MyUIBase::DoLoadUIObj() {
    CheckPlayFullScreenAudio(true);
    CloseAwardPreview();
    // The entry animations start inside the load, before InitData: a page that animates nothing
    // hears OnAllComeInAnimationComplete before its data is set.
    CheckCreateLeftTopCorner();
    // CheckCreateLeftTopCorner has to come first: PlayCornerAnimation plays on the animator handle
    // stored there, and with an empty handle the corner counts as done at once.
    DoAllAnimation(true, [this] { OnAllComeInAnimationComplete(); });
}

void MyUIBase::Reshow(const ui::WindowArgs* args) {
    LogUtil::Log(node().name() + "--Reshow");
    // No completion is passed, so OnAllComeInAnimationComplete does not run again for a reshown
    // page. OnReshow follows as soon as the animations have started, not when they end.
    DoAllAnimation(true, {});
    OnReshow(args);
}

void MyUIBase::ReshowAndRefocus(const ui::WindowArgs* args) {
    LogUtil::Log(node().name() + "--ReshowAndRefocus");
    OnReshowAndRefocus(args);
}

void MyUIBase::ReshowAndNotRefocus(const ui::WindowArgs* args) {
    LogUtil::Log(node().name() + "--ReshowAndNotRefocus");
    OnReshowAndNotRefocus(args);
}

void MyUIBase::RefocusAndNotReshow(const ui::WindowArgs* args) {
    LogUtil::Log(node().name() + "--RefocusAndNotReshow");
    OnRefocusAndNotReshow(args);
}

void MyUIBase::Refocus(const ui::WindowArgs* args) {
    LogUtil::Log(node().name() + "--Refocus");
    // Another page may have moved or closed the shared shade in the meantime, so it is put back
    // below this one without animation. With SortingOrder 300 the shade goes to 250.
    if (IsShowShade) {
        if (ui::Permanent_Shade* shade = ui::Permanent_Shade::instance())
            shade->Show(false, {}, node().name(), _shadeSortingOrder(), ShadeAlpha, ShadeInTime,
                        ShadeOutTime);
    }
    OnRefocus(args);
}

void MyUIBase::HideAndLoseFocus() {
    LogUtil::Log(node().name() + "--HideAndLoseFocus");
    OnHideAndLoseFocus();
}

void MyUIBase::LoseFocus() {
    LogUtil::Log(node().name() + "--LoseFocus");
    OnLoseFocus();
}

void MyUIBase::Hide() {
    LogUtil::Log(node().name() + "--Hide");
    OnHide();
}

void MyUIBase::DoRelease() {
    // A page can be released without its exit animations having run, so its shade is closed here
    // as well, at once.
    if (IsShowShade) {
        if (ui::Permanent_Shade* shade = ui::Permanent_Shade::instance())
            shade->Close(false, {}, node().name());
    }
    CloseAwardPreview();
    // Stops a pop that is still running; the emptied handle then makes IsPopRunning false.
    _animationInSeq.kill();
    _animationInSeq = {};
}

// ---- Closing: exit animations first, then the window handler ----

void MyUIBase::ReturnBack(int depth, ui::WindowCallback onComplete, bool callLifeTimeMethod,
                          bool allowNoWindow, const ui::WindowArgs* args) {
    CheckPlayFullScreenAudio(false);
    // The handler is called only after the exit animations, when the caller's args may no longer
    // exist, so a copy travels with the completion. Null stays null.
    std::shared_ptr<const ui::WindowArgs> kept = args ? std::make_shared<ui::WindowArgs>(*args) : nullptr;
    DoAllAnimation(false, [depth, onComplete, callLifeTimeMethod, allowNoWindow, kept] {
        // Looked up when the animations are over, not captured before them, because the current
        // handler may have changed or gone by then.
        if (ui::WindowHandler* handler = ui::WindowHandler::Current())
            handler->ReturnBack(depth, onComplete, callLifeTimeMethod, allowNoWindow, kept.get());
    });
}

void MyUIBase::ReturnBack(const std::string& windowName, ui::WindowCallback onComplete,
                          bool callLifeTimeMethod, bool allowNoWindow, const ui::WindowArgs* args) {
    CheckPlayFullScreenAudio(false);
    std::shared_ptr<const ui::WindowArgs> kept = args ? std::make_shared<ui::WindowArgs>(*args) : nullptr;
    // Captures windowName by value for the same reason as the args: the caller's string need not
    // outlive the animations.
    DoAllAnimation(false, [windowName, onComplete, callLifeTimeMethod, allowNoWindow, kept] {
        if (ui::WindowHandler* handler = ui::WindowHandler::Current())
            handler->ReturnBack(windowName, onComplete, callLifeTimeMethod, allowNoWindow, kept.get());
    });
}

// ---- Animations ----

void MyUIBase::DoAllAnimation(bool isIn, std::function<void()> onComplete) {
    // Nothing can be animated on a node being destroyed, but the completion still runs, so a
    // ReturnBack made at this point reaches the window handler.
    if (node().isDestroying()) {
        LogUtil::LogError("DoAllAnimation error,gameObject is destroied!");
        if (onComplete) onComplete();
        return;
    }
    LogUtil::LogFormat("DoAllAnimation,name = {0},isIn = {1}", node().name(), isIn);
    auto joined = std::make_shared<Joined>();
    // The page may be gone when the last part reports: a weak handle, not this.
    const plat::Ref<MyUIBase> self(*this);
    // Set before the parts start, since all three may report from inside their Play calls. When
    // the page is gone, done is dropped: for ReturnBack that means the handler is not called and
    // onComplete does not run.
    joined->whenAll = [self, done = std::move(onComplete)] {
        if (!self.alive() || !self->IsAlive()) {
            LogUtil::LogWarning("界面已经销毁,不执行打开界面动画完成后的回调!");
            return;
        }
        if (done) done();
    };
    PlayCornerAnimation(isIn, [joined] { joined->done(); });
    PlayScaleAnimation(isIn, [joined] { joined->done(); });
    PlayShadeAnimation(isIn, [joined] { joined->done(); });
}

void MyUIBase::CheckCreateLeftTopCorner() {
    plat::Node* corner = PlayLeftTopCornerAnimationObj();
    if (!corner || !(IsPlayLeftTopCornerInAnimation || IsPlayLeftTopCornerOutAnimation)) return;
    plat::Animator* animator = corner->getComponent<plat::Animator>();
    if (!animator) {
        // The corner's controller comes with the page's template.
        LogUtil::LogWarning(node().name() + ": the left-top corner has no animator with " +
                            LEFT_TOP_CONTROLLER + "; it does not animate");
        return;
    }
    _leftTopCornerAnim = plat::Ref<plat::Animator>(*animator);
}

void MyUIBase::PlayCornerAnimation(bool isIn, std::function<void()> done) {
    const bool on = isIn ? IsPlayLeftTopCornerInAnimation : IsPlayLeftTopCornerOutAnimation;
    // Switched off, no corner or no live animator: the part still has to report, or the joined
    // completion would wait forever.
    if (!on || !PlayLeftTopCornerAnimationObj() || !_leftTopCornerAnim.alive()) {
        done();
        return;
    }
    // The callback holds its own weak handle and does not touch the page, so it can still report
    // after the page is gone.
    plat::Ref<plat::Animator> animator = _leftTopCornerAnim;
    AnimationHelper::PlayAnimation(animator.get(),
                                   isIn ? LEFT_TOP_IN_ANIMATION_NAME : LEFT_TOP_OUT_ANIMATION_NAME,
                                   [animator, done = std::move(done)] {
                                       if (animator.alive()) animator->setEnabled(false);
                                       done();
                                   });
}

// The pop has the same shape both ways; isIn only chooses which flag allows it.
void MyUIBase::PlayScaleAnimation(bool isIn, std::function<void()> done) {
    const bool on = isIn ? IsPlayCommonInAnimation : IsPlayCommonOutAnimation;
    plat::Node* target = PlayCommonAnimationObj();
    if (!on || !target) {
        done();
        return;
    }
    _animationInSeq.kill();
    plat::Tweens& tweens = plat::Tweens::of(platform());
    // The steps are multiples of the panel's own x scale, so it ends at the size it was laid out
    // with: from 0.8 it goes to 0.812, then 0.7896, then back to 0.8, in 0.272 s.
    const float s = target->transform().localScale().x;
    plat::SequenceHandle pop = tweens.sequence();
    pop.append(tweens.scale(*target, s * POP_UP_SCALE, POP_UP_TIME).setEase(plat::Ease::Linear))
        .append(tweens.scale(*target, s * POP_DOWN_SCALE, POP_DOWN_TIME).setEase(plat::Ease::Linear))
        .append(tweens.scale(*target, s, POP_BACK_TIME).setEase(plat::Ease::Linear));
    pop.setTarget(*target);
    const plat::Ref<MyUIBase> self(*this);
    pop.onComplete([self, done = std::move(done)] {
        // Only the handle needs the page. The report goes out regardless, because whenAll makes
        // its own check for a released page.
        if (self.alive()) self->_animationInSeq = {};
        done();
    });
    _animationInSeq = pop;
}

void MyUIBase::PlayShadeAnimation(bool isIn, std::function<void()> done) {
    ui::Permanent_Shade* shade = ui::Permanent_Shade::instance();
    if (!shade) {
        done();
        return;
    }
    const std::string& name = node().name();
    if (!IsShowShade) {
        // A page without a shade never sits under another page's dimming.
        if (isIn) {
            shade->ForceClose();
        } else {
            shade->Close(false, {}, name);
        }
        done();
        return;
    }
    if (isIn) {
        // Exactly one side runs done: this method when the shade appears at once, the shade when
        // it fades in. Running it on both sides would count the part twice and complete before the
        // others have finished.
        if (!IsPlayShadeInAnimation) {
            shade->Show(false, {}, name, _shadeSortingOrder(), ShadeAlpha, ShadeInTime, ShadeOutTime);
            done();
        } else {
            shade->Show(true, std::move(done), name, _shadeSortingOrder(), ShadeAlpha, ShadeInTime,
                        ShadeOutTime);
        }
        return;
    }
    if (!IsPlayShadeOutAnimation) {
        shade->Close(false, {}, name);
        done();
    } else {
        shade->Close(true, std::move(done), name);
    }
}

// ---- Sounds ----

void MyUIBase::CheckPlayFullScreenAudio(bool isIn) {
    const char* audio = nullptr;
    // The general flag covers both directions and wins; the other two each allow a single one.
    // With none of them set for this direction, audio stays null and nothing plays.
    if (IsPlayFullScreenAudio) {
        audio = isIn ? FULL_SCREEN_IN_AUDIO_NAME : FULL_SCREEN_OUT_AUDIO_NAME;
    } else if (IsPlayFullScreenInAudio && isIn) {
        audio = FULL_SCREEN_IN_AUDIO_NAME;
    } else if (IsPlayFullScreenOutAudio && !isIn) {
        audio = FULL_SCREEN_OUT_AUDIO_NAME;
    }
    if (!audio) return;
    GameManager* manager = GameManager::instance();
    if (AudioHandler* sounds = manager ? manager->Audio() : nullptr)
        sounds->PlayAudio(audio, 0.0f, false, 1.0f, 0.0f, 0.1f, 0.0, true);
}

}  // namespace m3
