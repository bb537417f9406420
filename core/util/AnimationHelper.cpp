/*
 * Plays animator states and skeletal animations and reports their end or their events through
 * callbacks. An animator play becomes a task started on the GameManager, which waits frame by
 * frame until the state has played through. Skeletal operations come in a world form and a canvas
 * form; both forward to shared templates, where a Form supplies log texts and switches on the
 * canvas-only steps. Each subscription gets its own key from NextKey(), so that a one-shot handler
 * can take itself out of the skeleton's callback list before it runs the caller's callback.
 */
#include "core/util/AnimationHelper.h"

#include "core/app/GameManager.h"
#include "core/log/LogUtil.h"

#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/base/Delegate.h"
#include "platform/loop/Task.h"
#include "platform/scene/Node.h"
#include "platform/ui/SkeletonGraphic.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

namespace m3 {

namespace {

using plat::Delegate;
using plat::TrackEntry;

// The name is read only in the first step, which runs inside the start: a view of the caller's
// name is enough (plays come with every landing piece; a copy of a long name is an allocation).
plat::Task PlayAnimationTask(plat::Ref<plat::Animator> ani, std::string_view animationName,
                             AnimationHelper::Callback onComplete, bool callbackOnHide,
                             bool callbackOnDestroy, bool isPlayDumplicate) {
    // This raw pointer is used only before the first wait. After each wait the Ref is asked again,
    // because the animator may have been destroyed while the task was suspended.
    plat::Animator* animator = ani.get();
    if (!animator) {
        LogUtil::LogError("播放动画失败!ani 为null!");
        // A null animator at the start is answered like one destroyed during the wait: onComplete
        // runs if callbackOnDestroy is set.
        if (callbackOnDestroy && onComplete) onComplete();
        co_return;
    }
    // An empty name ends the task without onComplete, whatever the two callback flags say.
    if (animationName.empty()) {
        LogUtil::LogError("播放动画失败!animationName is empty!");
        co_return;
    }
    // Off and then on: the animator ends up enabled whatever it was before, and one already
    // enabled passes through a disable as well.
    animator->setEnabled(false);
    animator->setEnabled(true);
    // Nothing is played on a hidden node. With callbackOnHide set, onComplete runs right here,
    // before any wait.
    if (!animator->node().activeInHierarchy()) {
        if (callbackOnHide && onComplete) onComplete();
        co_return;
    }
    // Looks at layer 0 only. A refused repeat does not run onComplete; with isPlayDumplicate set,
    // the same state is played again from time 0 below.
    if (!isPlayDumplicate && animator->currentState(0).isName(animationName)) {
        LogUtil::LogError("播放动画失败!不播放重复动画!");
        co_return;
    }
    animator->play(animationName, 0, 0.0f);
    // With nobody to tell, there is no reason to keep a task waiting for the end.
    if (!onComplete) co_return;
    animationName = {};  // the caller's name may be gone once the task waits

    co_await plat::endOfFrame();
    // Asked for after this frame's animation step (from a skeleton's completion, say), the play
    // has not entered its state yet: judged now, the state left behind would end the wait.
    while (ani.get() != nullptr && ani.get()->hasPendingPlay() && ani.get()->isActiveAndEnabled())
        co_await plat::nextFrame();
    // A looping state gets no automatic callback, although its time would also pass 1.0 after one
    // round; the task logs this and ends.
    if (plat::Animator* a = ani.get(); a && a->currentState(0).loop) {
        LogUtil::LogError(a->node().name() + "的" + std::string(a->currentState(0).name) +
                          "是循环动画，回调无法自动执行。如有回调函数，需要手动执行!");
        co_return;
    }
    // Waits for the first of three things: the animator is destroyed, layer 0 has played through,
    // or the node is hidden. normalizedTime counts in lengths of the state, so 0.5 is halfway and
    // 1.0 is one full pass. The state judged is whichever one layer 0 holds in that frame.
    for (;;) {
        plat::Animator* a = ani.get();
        if (!a || a->currentState(0).normalizedTime >= 1.0f || !a->node().activeInHierarchy()) break;
        co_await plat::nextFrame();
    }
    // The loop does not record why it ended, so the cause is worked out again in order: destroyed,
    // hidden, finished. A node hidden in the very frame its animation ends therefore counts as
    // hidden, and onComplete then depends on callbackOnHide.
    plat::Animator* a = ani.get();
    if (!a) {
        if (callbackOnDestroy) onComplete();
    } else if (!a->node().activeInHierarchy()) {
        if (callbackOnHide) onComplete();
    } else {
        onComplete();
    }
}

// Keys only need to differ (main thread only); a short one stays inside the string, so a play with
// a completion takes no string storage for its key.
std::string NextKey() {
    // Counted up before use, so the keys run "#1", "#2" and so on. The counter has no lock, which
    // is why calls must stay on the main thread.
    static std::uint64_t serial = 0;
    char text[16];
    // Writes from the second character on, leaving the first for '#' and 15 places for digits.
    // to_chars adds no terminator, so the string is built from the returned end.
    const auto [end, error] = std::to_chars(text + 1, text + sizeof text, ++serial);
    text[0] = '#';
    return std::string(text, error == std::errc() ? end : text + 1);
}

// What differs between the world form and the canvas form of each skeletal operation.
struct Form {
    // True for the canvas form: playSkeleton then refuses hidden skeletons, setSkin initializes
    // one without a state, and subscribeEvent logs events as they arrive.
    bool graphic;
    const char* play;       // "PlaySpine失败," or "PlayGraphicSpine失败,"
    const char* nullAni;    // a null skeleton
    const char* event;      // the event operation's name
    const char* start;      // the start operation's name
    const char* complete;   // the complete operation's name
    const char* skin;       // the skin operation's name
    const char* timeScale;  // the time-scale operation's name
};

constexpr Form kWorld{false,
                      "PlaySpine失败,",
                      "ani为空!",
                      "SetSkeletonAnimationEvent",
                      "SetSkeletonAnimationStart",
                      "SetSkeletonAnimationComplete",
                      "SetSkeletonAnimationSkin",
                      "SetSpineTimeScale"};
// nullAni is logged exactly as it stands, while play gets the skeleton's name and a reason
// appended. That is why the null text carries the whole prefix here.
constexpr Form kGraphic{true,
                        "PlayGraphicSpine失败,",
                        "PlayGraphicSpine失败,ani为空!",
                        "SetSkeletonGraphicEvent",
                        "SetSkeletonGraphicStart",
                        "SetSkeletonGraphicComplete",
                        "SetSkeletonGraphicSkin",
                        "SetGraphicSpineTimeScale"};

// Runs callback when the skeleton fires the event called eventName. The handler sits in the
// state's Event list, so it sees the other events too and filters by name. With isAutoRemove it
// runs for the first match and is gone; otherwise it runs for each match. A null skeleton or
// unknown event is logged and nothing is subscribed.
template <class S>
void subscribeEvent(const Form& form, S* skeleton, std::string_view eventName,
                    AnimationHelper::Callback callback, bool isAutoRemove) {
    if (!skeleton) {
        LogUtil::LogError(std::string(form.event) + " error,skeleton is null!!!");
        return;
    }
    if (!skeleton->state()) skeleton->initialize();
    // initialize() may leave the skeleton without a state, so this is asked again before the event
    // is looked up.
    if (!skeleton->state() || !skeleton->skeletonData()->hasEvent(eventName)) {
        LogUtil::LogError(std::string(form.event) + " error,event " + std::string(eventName) +
                          " is not exist in " + skeleton->name());
        return;
    }
    std::string key = NextKey();  // not const: the lambda's copy must move without throwing
    // An owned copy, because the event can fire long after the caller's text behind the view is
    // gone.
    std::string name(eventName);
    plat::AnimationState* state = skeleton->state();
    const bool graphic = form.graphic;
    // Bound to the skeleton and the key; the one-shot branch builds a delegate with the same pair
    // to name the entry it removes.
    state->Event.add(Delegate<TrackEntry&, const plat::SkeletonEvent&>::bind(
        *skeleton, key,
        [state, owner = skeleton, key, name, isAutoRemove, graphic, callback = std::move(callback)](
            TrackEntry&, const plat::SkeletonEvent& event) mutable {
            if (graphic && LogUtil::CanShowLog()) LogUtil::Log("OnEventTrigger---" + event.name);
            // Another event leaves the handler subscribed, a one-shot one too.
            if (event.name != name) return;
            if (!isAutoRemove) {
                const AnimationHelper::Callback run = callback;  // the callback may unsubscribe
                if (run) run();
                return;
            }
            // Taken out first: the removal frees this lambda.
            const AnimationHelper::Callback run = std::move(callback);
            // The empty lambda only fills the delegate's body and is not meant to run: owner and
            // key identify the entry. Once remove() returns, the captures are gone, so only the
            // local run may be used.
            state->Event.remove(Delegate<TrackEntry&, const plat::SkeletonEvent&>::bind(
                *owner, key, [](TrackEntry&, const plat::SkeletonEvent&) {}));
            if (run) run();
        }));
}

// Selects which of the state's two lists subscribeNotice uses.
enum class Notice { Start, Complete };

// Works like subscribeEvent but without a name filter: the handler answers the next notice in the
// list, whichever animation it belongs to, and hands the track entry to the callback. With
// isAutoRemove that first notice is also the last. The operation text is used for log messages
// only.
template <class S>
void subscribeNotice(S* skeleton, Notice notice, AnimationHelper::EntryCallback callback, bool isAutoRemove,
                     std::string_view operation) {
    if (!skeleton) {
        LogUtil::LogError(std::string(operation) + " error,skeleton is null!!!");
        return;
    }
    if (!skeleton->state()) skeleton->initialize();
    plat::AnimationState* state = skeleton->state();
    // The state can still be missing after initialize(), and both lists live inside it, so there
    // would be nothing to subscribe to.
    if (!state) {
        LogUtil::LogError(std::string(operation) + " error,skeleton " + skeleton->name() + " has no data");
        return;
    }
    // Only a reference is taken; the handler keeps the list's address, which stays good while the
    // handler itself is stored in that list.
    plat::CallbackList<TrackEntry&>& list = notice == Notice::Start ? state->Start : state->Complete;
    std::string key = NextKey();  // not const: the lambda's copy must move without throwing
    list.add(Delegate<TrackEntry&>::bind(
        *skeleton, key,
        [list = &list, owner = skeleton, key, isAutoRemove,
         callback = std::move(callback)](TrackEntry& entry) mutable {
            if (!isAutoRemove) {
                const AnimationHelper::EntryCallback run = callback;  // the callback may unsubscribe
                if (run) run(entry);
                return;
            }
            // Taken out first: the removal frees this lambda.
            const AnimationHelper::EntryCallback run = std::move(callback);
            // Same removal by owner and key as for events. Afterwards only run and entry are
            // touched, since neither lives in the freed lambda.
            list->remove(Delegate<TrackEntry&>::bind(*owner, key, [](TrackEntry&) {}));
            if (run) run(entry);
        }));
}

// Shared body of the world and canvas plays. The checks come first and return before the tracks or
// the completion list are touched, so a refused play leaves the running animation and its callback
// as they were. A refused play runs neither onComplete nor eventAction. Only after setAnimation()
// are the old completion subscribers replaced.
template <class S>
void playSkeleton(const Form& form, S* ani, std::string_view actionName, bool loop,
                  AnimationHelper::Callback onComplete, bool notPlayIfSameName, bool setToSetupPose,
                  std::string_view eventName, AnimationHelper::Callback eventAction) {
    if (!ani) {
        LogUtil::LogError(form.nullAni);
        return;
    }
    if (!ani->skeletonData()) {
        LogUtil::LogError(std::string(form.play) + ani->name() + "没有SkeletonData!");
        return;
    }
    // The state is created on first use, since it is dereferenced just below.
    if (!ani->state()) ani->initialize();
    // Only the canvas form refuses a hidden skeleton, and it does so with an ordinary log line
    // shown when logging is on, not with an error. The world form plays on regardless.
    if (form.graphic && !ani->node().activeInHierarchy()) {
        if (LogUtil::CanShowLog()) LogUtil::Log(std::string(form.play) + ani->name() + "不可见!!!");
        return;
    }
    plat::AnimationState& state = *ani->state();
    // Looked up before anything changes, so an unknown name does not stop the current animation.
    // The result also supplies the name that the completion handler compares with.
    const plat::SkeletonAnimationData* animation = ani->skeletonData()->findAnimation(actionName);
    if (!animation) {
        LogUtil::LogError(std::string(form.play) + ani->name() + "没有动画" + std::string(actionName) + "!");
        return;
    }
    if (notPlayIfSameName) {
        const auto current = state.getCurrent(0);
        // Same animation still under way on track 0: it goes on undisturbed, its earlier
        // completion callback stays, and the new onComplete and eventAction are dropped. If it has
        // already completed, it starts again.
        if (current && !current->isComplete() && current->animationName() == actionName) return;
    }
    // Must come before setAnimation(), because clearing the tracks afterwards would throw away the
    // animation just set.
    if (setToSetupPose) {
        ani->skeleton()->setToSetupPose();
        state.clearTracks();
    }
    state.setAnimation(0, actionName, loop);
    // A step of zero seconds applies the new animation now without moving its time, so the
    // skeleton does not stay in the setup pose until its next update.
    if (setToSetupPose) ani->update(0.0);
    // Every completion subscriber goes, other code's too: only this play's callback stays.
    state.Complete.clear();
    // A looping play ends here: onComplete is refused with an error, and eventName and eventAction
    // are not used either.
    if (loop) {
        if (onComplete) {
            LogUtil::LogError(ani->name() + "设置" + std::string(actionName) +
                              "为loop,Loop不应该有完成回调!");
        }
        return;
    }
    if (onComplete) {
        std::string key = NextKey();  // not const: the lambda's copy must move without throwing
        // The handler needs a pointer it can keep, since state is a local reference.
        plat::AnimationState* subscribed = &state;
        // The name is the skeleton data's own, kept alive with it: no copy of it per play.
        state.Complete.add(Delegate<TrackEntry&>::bind(
            *ani, key,
            [subscribed, owner = ani, key, data = ani->skeletonData(),
             action = std::string_view(animation->name),
             onComplete = std::move(onComplete)](TrackEntry& entry) mutable {
                // The completion of another animation is ignored and leaves the handler in place,
                // still waiting for its own.
                if (entry.animationName() != action) return;
                // Taken out first: the removal frees this lambda.
                const AnimationHelper::Callback callback = std::move(onComplete);
                // The callback was moved to a local first, so it can start the next play from
                // inside this completion: that play clears the list and adds its own handler
                // without disturbing this one.
                subscribed->Complete.remove(Delegate<TrackEntry&>::bind(*owner, key, [](TrackEntry&) {}));
                if (callback) callback();
            }));
    }
    // Subscribed as one-shot, so eventAction runs for the first matching event. A play clears the
    // Complete list but not the Event list, so a subscription whose event has not come yet remains
    // after a later play.
    if (!eventName.empty()) subscribeEvent(form, ani, eventName, std::move(eventAction), true);
}

// Makes target follow a bone of the skeleton. The two follower types keep their skeleton in
// differently named fields, so the caller passes that field as the member pointer link, and the
// rest of the code is shared.
template <class Follower, class S>
void setUpFollower(plat::Node* target, S* skeleton, std::string_view boneName, bool followXYPosition,
                   bool followRotation, bool followZPosition, bool followLocalScale, bool followSkeletonFlip,
                   plat::Ref<S> Follower::*link) {
    if (!target) return;
    // An existing follower is reused, so repeated calls change its settings instead of adding
    // another component.
    Follower* follower = target->getComponent<Follower>();
    if (!follower) follower = &target->addComponent<Follower>();
    // A null skeleton is the way to stop following: the link is emptied and the component
    // disabled, but it stays on the node for the next call.
    if (!skeleton) {
        follower->*link = {};
        follower->setEnabled(false);
        return;
    }
    if (!skeleton->valid()) skeleton->initialize();
    // A missing bone returns before the settings are touched: a follower that was already there
    // keeps its earlier skeleton and bone.
    if (!skeleton->skeleton() || !skeleton->skeleton()->findBone(boneName)) {
        LogUtil::LogWarning(skeleton->name() + " do not have bone " + std::string(boneName));
        return;
    }
    follower->setEnabled(true);
    follower->*link = plat::Ref<S>(*skeleton);
    // Stored as an owned string, as the caller's view need not outlive this call.
    follower->boneName = std::string(boneName);
    follower->followXYPosition = followXYPosition;
    follower->followRotation = followRotation;
    follower->followZPosition = followZPosition;
    follower->followLocalScale = followLocalScale;
    follower->followSkeletonFlip = followSkeletonFlip;
}

// Sets the default mix on the data of the animation state. Unlike the other skeletal operations it
// neither logs nor initializes: without a skeleton or a state the value is simply dropped, so the
// state must exist before the call.
template <class S>
void setMix(S* ani, float value) {
    if (!ani || !ani->state()) return;
    ani->state()->data().defaultMix = value;
}

// Changes the skin by name and logs each reason for not doing so. The checks run in order: null
// skeleton, not initialized, empty name, unknown skin.
template <class S>
void setSkin(const Form& form, S* skeleton, std::string_view skinName) {
    const std::string op(form.skin);
    if (!skeleton) {
        LogUtil::LogError(op + " error,skeleton is null!");
        return;
    }
    if (form.graphic && !skeleton->state()) skeleton->initialize();
    // Applies to both forms and to any inactive skeleton, including one initialized earlier. An
    // active world skeleton is not initialized here, so without a skeleton object it ends in the
    // error below.
    if (!skeleton->node().activeInHierarchy()) skeleton->initialize();
    if (!skeleton->skeleton()) {
        LogUtil::LogError(op + " error,skeleton " + skeleton->name() + " is not initialized!");
        return;
    }
    if (skinName.empty()) {
        LogUtil::LogError(op + " error,skinName is empty!");
        return;
    }
    // The lookup and the change are one call; a false result is reported as a skin that does not
    // exist.
    if (!skeleton->skeleton()->setSkin(skinName)) {
        LogUtil::LogError(op + " error,skin " + std::string(skinName) + " is not exist in " +
                          skeleton->name());
    }
}

// Negative scales become 0, so -0.5 stops the animation and does not run it backwards; 2.0 is
// stored as it is.
template <class S>
void setTimeScale(const Form& form, S* ani, float timeScale) {
    if (!ani) {
        LogUtil::LogError(std::string(form.timeScale) + " error,ani is null!");
        return;
    }
    ani->timeScale = timeScale < 0.0f ? 0.0f : timeScale;
}

}  // namespace

// Finds the Animator on the node and passes everything on. A missing node or component is only
// logged: onComplete does not run, even with callbackOnDestroy set.
void AnimationHelper::PlayAnimation(plat::Node* obj, std::string_view animationName, Callback onComplete,
                                    bool callbackOnHide, bool callbackOnDestroy, bool canPlayDumplicate) {
    if (!obj) {
        LogUtil::LogError("播放动画失败!obj 为null!");
        return;
    }
    plat::Animator* ani = obj->getComponent<plat::Animator>();
    if (!ani) {
        LogUtil::LogError("播放动画失败!" + obj->name() + " 没有Animator组件!");
        return;
    }
    PlayAnimation(ani, animationName, std::move(onComplete), callbackOnHide, callbackOnDestroy,
                  canPlayDumplicate);
}

void AnimationHelper::PlayAnimation(plat::Animator* ani, std::string_view animationName, Callback onComplete,
                                    bool callbackOnHide, bool callbackOnDestroy, bool isPlayDumplicate) {
    if (!ani) {
        LogUtil::LogError("播放动画失败,ani为空!!");
        return;
    }
    GameManager* game = GameManager::instance();
    // Without an application object (a headless tool) no animation runs: said once for the
    // stretch without one, not once per piece and frame.
    static bool missingLogged = false;
    // Without a GameManager there is nothing to own the task, so the play is dropped and
    // onComplete does not run.
    if (!game) {
        if (!missingLogged) LogUtil::LogError("播放动画失败!GameManager is missing");
        missingLogged = true;
        return;
    }
    // Cleared as soon as a GameManager is there, so a later stretch without one is logged once
    // again.
    missingLogged = false;
    // The task's first step runs inside this call, so the name view is still good there. It also
    // means onComplete can run before PlayAnimation returns, as with a hidden node and
    // callbackOnHide.
    game->startTask(PlayAnimationTask(plat::Ref<plat::Animator>(*ani), animationName, std::move(onComplete),
                                      callbackOnHide, callbackOnDestroy, isPlayDumplicate));
}

// Compares with the names of the clips, not of the states that use them, and returns the first
// exact match. An absent animator, controller or clip gives 0, so callers cannot tell these apart
// from a clip of zero length.
float AnimationHelper::GetAnimationLengthByName(const plat::Animator* ani, std::string_view name) {
    if (!ani || !ani->controller()) return 0.0f;
    for (const plat::AnimationClipInfo& clip : ani->clips()) {
        if (clip.name == name) return clip.length;
    }
    return 0.0f;
}

// Looks up the SkeletonAnimation on the node and hands over to the overload below. A missing node
// or component is logged and neither callback is kept.
void AnimationHelper::PlaySpine(plat::Node* obj, std::string_view actionName, bool loop, Callback onComplete,
                                bool notPlayIfSameName, bool setToSetupPose, std::string_view eventName,
                                Callback eventAction) {
    if (!obj) {
        LogUtil::LogError("obj为空!");
        return;
    }
    plat::SkeletonAnimation* ani = obj->getComponent<plat::SkeletonAnimation>();
    if (!ani) {
        LogUtil::LogError("PlaySpine失败," + obj->name() + "没有SkeletonAnimation组件!");
        return;
    }
    PlaySpine(ani, actionName, loop, std::move(onComplete), notPlayIfSameName, setToSetupPose, eventName,
              std::move(eventAction));
}

// World form: a node hidden in the hierarchy does not stop the play.
void AnimationHelper::PlaySpine(plat::SkeletonAnimation* ani, std::string_view actionName, bool loop,
                                Callback onComplete, bool notPlayIfSameName, bool setToSetupPose,
                                std::string_view eventName, Callback eventAction) {
    playSkeleton(kWorld, ani, actionName, loop, std::move(onComplete), notPlayIfSameName, setToSetupPose,
                 eventName, std::move(eventAction));
}

void AnimationHelper::PlayGraphicSpine(plat::Node* obj, std::string_view actionName, bool loop,
                                       Callback onComplete, bool notPlayIfSameName, bool setToSetupPose,
                                       std::string_view eventName, Callback eventAction) {
    if (!obj) {
        LogUtil::LogError("PlayGraphicSpine失败,obj为空!!!");
        return;
    }
    // Checked before the component is looked up and logged as an error. The overload that takes
    // the component makes the same check in playSkeleton but writes only an ordinary log line.
    if (!obj->activeInHierarchy()) {
        LogUtil::LogError("PlayGraphicSpine失败," + obj->name() + "不可见!!!");
        return;
    }
    plat::SkeletonGraphic* ani = obj->getComponent<plat::SkeletonGraphic>();
    if (!ani) {
        LogUtil::LogError("PlayGraphicSpine失败," + obj->name() + "没有SkeletonGraphic组件!");
        return;
    }
    PlayGraphicSpine(ani, actionName, loop, std::move(onComplete), notPlayIfSameName, setToSetupPose,
                     eventName, std::move(eventAction));
}

void AnimationHelper::PlayGraphicSpine(plat::SkeletonGraphic* ani, std::string_view actionName, bool loop,
                                       Callback onComplete, bool notPlayIfSameName, bool setToSetupPose,
                                       std::string_view eventName, Callback eventAction) {
    playSkeleton(kGraphic, ani, actionName, loop, std::move(onComplete), notPlayIfSameName, setToSetupPose,
                 eventName, std::move(eventAction));
}

// With isAutoRemove false the callback runs on each matching event, and later plays do not remove
// it, as they leave the Event list alone.
void AnimationHelper::SetSkeletonAnimationEvent(plat::SkeletonAnimation* skeleton, std::string_view eventName,
                                                Callback callback, bool isAutoRemove) {
    subscribeEvent(kWorld, skeleton, eventName, std::move(callback), isAutoRemove);
}
void AnimationHelper::SetSkeletonGraphicEvent(plat::SkeletonGraphic* skeleton, std::string_view eventName,
                                              Callback callback, bool isAutoRemove) {
    subscribeEvent(kGraphic, skeleton, eventName, std::move(callback), isAutoRemove);
}

// The callback hears the start of whichever animation begins next; it can read the name from the
// entry it is given.
void AnimationHelper::SetSkeletonAnimationStart(plat::SkeletonAnimation* skeleton, EntryCallback callback,
                                                bool isAutoRemove) {
    subscribeNotice(skeleton, Notice::Start, std::move(callback), isAutoRemove, kWorld.start);
}
// Plays through PlaySpine clear the Complete list, so subscribe after the play that the callback
// is meant for: one added before it would be removed.
void AnimationHelper::SetSkeletonAnimationComplete(plat::SkeletonAnimation* skeleton, EntryCallback callback,
                                                   bool isAutoRemove) {
    subscribeNotice(skeleton, Notice::Complete, std::move(callback), isAutoRemove, kWorld.complete);
}
void AnimationHelper::SetSkeletonGraphicStart(plat::SkeletonGraphic* skeleton, EntryCallback callback,
                                              bool isAutoRemove) {
    subscribeNotice(skeleton, Notice::Start, std::move(callback), isAutoRemove, kGraphic.start);
}
// The same order holds as for the world form: PlayGraphicSpine clears this list, so the
// subscription has to follow the play.
void AnimationHelper::SetSkeletonGraphicComplete(plat::SkeletonGraphic* skeleton, EntryCallback callback,
                                                 bool isAutoRemove) {
    subscribeNotice(skeleton, Notice::Complete, std::move(callback), isAutoRemove, kGraphic.complete);
}

// Adds a BoneFollower to target if it has none. Passing a null skeleton switches the following
// off; a null target does nothing.
void AnimationHelper::SetBoneFollower(plat::Node* target, plat::SkeletonAnimation* skeleton,
                                      std::string_view boneName, bool followXYPosition, bool followRotation,
                                      bool followZPosition, bool followLocalScale, bool followSkeletonFlip) {
    setUpFollower(target, skeleton, boneName, followXYPosition, followRotation, followZPosition,
                  followLocalScale, followSkeletonFlip, &plat::BoneFollower::skeletonAnimation);
}
void AnimationHelper::SetBoneFollowerGraphic(plat::Node* target, plat::SkeletonGraphic* skeleton,
                                             std::string_view boneName, bool followXYPosition,
                                             bool followRotation, bool followZPosition, bool followLocalScale,
                                             bool followSkeletonFlip) {
    setUpFollower(target, skeleton, boneName, followXYPosition, followRotation, followZPosition,
                  followLocalScale, followSkeletonFlip, &plat::BoneFollowerGraphic::skeletonGraphic);
}

// Has no effect until the skeleton has a state, so call it after a play or another operation that
// initializes the skeleton.
void AnimationHelper::SetDefaultMix(plat::SkeletonAnimation* ani, float value) {
    setMix(ani, value);
}
void AnimationHelper::SetDefaultMix(plat::SkeletonGraphic* ani, float value) {
    setMix(ani, value);
}

void AnimationHelper::SetSkeletonAnimationSkin(plat::SkeletonAnimation* skeleton, std::string_view skinName) {
    setSkin(kWorld, skeleton, skinName);
}
// Unlike the world form, this also initializes an active skeleton that has no state yet, so the
// skin can be set before the first play.
void AnimationHelper::SetSkeletonGraphicSkin(plat::SkeletonGraphic* skeleton, std::string_view skinName) {
    setSkin(kGraphic, skeleton, skinName);
}

void AnimationHelper::SetSpineTimeScale(plat::SkeletonAnimation* ani, float timeScale) {
    setTimeScale(kWorld, ani, timeScale);
}
void AnimationHelper::SetGraphicSpineTimeScale(plat::SkeletonGraphic* ani, float timeScale) {
    setTimeScale(kGraphic, ani, timeScale);
}

}  // namespace m3
