/*
 * Drives the animator, world-skeleton and canvas-skeleton forms of AnimationHelper inside a
 * running test game and checks when, how often and whether their callbacks run. A test asks for a
 * play, moves the game on with kit.runner.advance(frames, seconds per frame), then reads counters,
 * the journal, component state or the log. Time passes only through those advances, so expected
 * frames and track times can be worked out exactly. Refused calls are recognised by their log
 * text, which ties these tests to the exact wording of the messages. The canvas fixture builds on
 * the world one and reuses its skeleton data, so animation, event, bone and skin names mean the
 * same in both.
 */
#include "core/util/AnimationHelper.h"

#include "core/log/LogUtil.h"
#include "core/tests/AppTestKit.h"

#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/base/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/ui/SkeletonGraphic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace animation_helper_test {

using ::testing::ElementsAre;

// The path starts at M3_SOURCE_DIR and not at the working directory, so the tests read the
// animation files of the source tree.
std::string asset(const char* name) {
    return std::string(M3_SOURCE_DIR) + "/assets/anim/" + name;
}

// gtest builds a new fixture for each test, so each starts with its own game, an animator on
// "Gold" and a skeleton on "Bomb". The node names matter, since the expected log lines contain
// them.
class AnimationHelperTest : public ::testing::Test {
protected:
    // The game is started before nodes are created in its scene. Load failures are reported with
    // EXPECT because gtest's fatal ASSERT forms cannot be used in a constructor.
    AnimationHelperTest() {
        kit.startGame();
        gold = &kit.scene().createRoot("Gold");
        animator = &gold->addComponent<plat::Animator>();
        auto controller = plat::AnimatorController::loadFile(asset("Common_Gold_Controller.json"));
        EXPECT_TRUE(controller) << controller.error();
        animator->setController(controller.value());
        bomb = &kit.scene().createRoot("Bomb");
        skeleton = &bomb->addComponent<plat::SkeletonAnimation>();
        auto data = plat::SkeletonData::loadFile(asset("Fx_Bomb.skel.json"));
        EXPECT_TRUE(data) << data.error();
        skeleton->setSkeletonData(data.value());
    }
    // Narrowed to int so that frames can be stored and compared with start + n.
    int frame() { return static_cast<int>(kit.platform().time().frameCount()); }
    bool logged(std::string_view text) { return kit.platform().log().contains(text); }

    // Declared first and so destroyed last. The node and component pointers below point into its
    // scene and own nothing.
    test::AppTestKit kit;
    plat::Node* gold = nullptr;
    plat::Animator* animator = nullptr;
    plat::Node* bomb = nullptr;
    plat::SkeletonAnimation* skeleton = nullptr;
    // Callbacks append their name here, which shows both which of them ran and how many times.
    std::vector<std::string> journal;
};

// The end is noticed one frame after the clip has run out: with 0.1 s steps a 0.333 s clip passes
// its end in frame start + 4 (0.4 s), and the callback comes in start + 5.
TEST_F(AnimationHelperTest, AnAnimatorStateCallsBackOnceTheFrameAfterItRanThrough) {
    std::vector<int> calledAt;
    const int start = frame();
    AnimationHelper::PlayAnimation(gold, "Common_Gold_in_Anim", [&] { calledAt.push_back(frame()); });
    EXPECT_TRUE(animator->currentState().isName("idle"));  // played at the next animation phase
    kit.runner.advance(4, 0.1);                            // 0.4 s > 0.333 s in the fourth frame
    EXPECT_TRUE(calledAt.empty());
    // Runs two frames past the expected call, so that a second call would show up in the list.
    kit.runner.advance(3, 0.1);
    EXPECT_EQ(calledAt, std::vector<int>{start + 5});
    EXPECT_FLOAT_EQ(AnimationHelper::GetAnimationLengthByName(animator, "Common_Gold_in_Anim"), 0.333f);
    // An unknown clip and a null animator both give length 0, so a caller cannot tell them from a
    // clip without length.
    EXPECT_EQ(AnimationHelper::GetAnimationLengthByName(animator, "nope"), 0.0f);
    EXPECT_EQ(AnimationHelper::GetAnimationLengthByName(nullptr, "idle"), 0.0f);
}

// A play asked for after the frame's animation step (as a skeleton's completion asks) enters its
// state a frame later: the wait still runs the clip through and calls back, where it took the
// looping state left behind for the clip and never called back.
TEST_F(AnimationHelperTest, APlayAskedAfterTheAnimationStepStillCallsBackAtItsEnd) {
    std::vector<int> calledAt;
    bool asked = false;
    int start = 0;
    // Only the address of key is used, as the identity the delegate is bound under; its value
    // plays no part.
    const int key = 0;
    kit.platform()
        .loop()
        .callbacks(plat::Phase::LateUpdate)
        .add(plat::Delegate<>::bindUnowned(&key, "late", [&] {
            // LateUpdate comes round every frame, so without this guard the clip would be asked
            // for again each time.
            if (asked) return;
            asked = true;
            start = frame();
            AnimationHelper::PlayAnimation(gold, "Common_Gold_in_Anim", [&] { calledAt.push_back(frame()); });
        }));
    // One frame is enough to reach LateUpdate and place the request; the clip itself runs in the
    // advance that follows.
    kit.runner.advance(1, 0.1);
    ASSERT_TRUE(asked);
    kit.runner.advance(10, 0.1);
    EXPECT_FALSE(logged("Gold的idle是循环动画"));
    ASSERT_EQ(calledAt.size(), 1u);
    // Three steps of 0.1 s cover only 0.3 s of the clip, so a call at start + 3 or earlier would
    // have come before its end.
    EXPECT_GT(calledAt.front(), start + 3);  // after the clip's 0.333 s, not at once
}

// A looping state has no end to wait for, so the helper reports the callback as unusable. The
// report comes after a frame has run, once the state has been entered.
TEST_F(AnimationHelperTest, ALoopingStateWithACallbackLogsTheLoopErrorAndNeverCallsBack) {
    bool called = false;
    AnimationHelper::PlayAnimation(gold, "idle", [&] { called = true; });
    kit.runner.advance(1);
    EXPECT_TRUE(logged("Gold的idle是循环动画，回调无法自动执行。如有回调函数，需要手动执行!"));
    // Many more frames go by, so that a callback that was only late would be caught as well.
    kit.runner.advance(120);
    EXPECT_FALSE(called);
}

// Each switch answers for its own way of ending: onHide for deactivation, onDestroy for
// destruction. Destroying with only onHide set, the last case, does not call back, and neither
// does deactivating with only onDestroy set.
TEST_F(AnimationHelperTest, HideAndDestroySwitchesDecideTheCallback) {
    struct Case {
        bool destroy;  // else deactivate
        bool onHide;
        bool onDestroy;
        bool expectCalled;
    };
    const Case cases[] = {
        {false, false, false, false}, {false, true, false, true}, {false, false, true, false},
        {true, false, false, false},  {true, false, true, true},  {true, true, false, false},
    };
    for (const Case& c : cases) {
        // The trace shows the three switches as digits in field order, so "101" is a destroyed
        // node with onHide off and onDestroy on.
        SCOPED_TRACE(std::to_string(c.destroy) + std::to_string(c.onHide) + std::to_string(c.onDestroy));
        plat::Node& n = kit.scene().createRoot("Case");
        auto& a = n.addComponent<plat::Animator>();
        a.setController(animator->controller());
        bool called = false;
        AnimationHelper::PlayAnimation(
            &a, "Common_Gold_in_Anim", [&] { called = true; }, c.onHide, c.onDestroy, true);
        // At 0.2 s the 0.333 s clip is still running, so the node goes away in the middle of the
        // wait.
        kit.runner.advance(2, 0.1);
        if (c.destroy) {
            n.destroy();
        } else {
            n.setActive(false);
        }
        // A further second would take the clip well past its end, so an uncalled callback was
        // dropped and not merely delayed.
        kit.runner.advance(10, 0.1);
        EXPECT_EQ(called, c.expectCalled);
    }
}

// Each refused call logs its own message and starts no wait. The two calls that pass a callback
// share one flag, checked at the end.
TEST_F(AnimationHelperTest, PreconditionsAreLogged) {
    AnimationHelper::PlayAnimation(static_cast<plat::Node*>(nullptr), "idle");
    EXPECT_TRUE(logged("播放动画失败!obj 为null!"));
    // Bomb carries a skeleton but no Animator, and the message has to name the node.
    AnimationHelper::PlayAnimation(bomb, "idle");
    EXPECT_TRUE(logged("Bomb"));
    AnimationHelper::PlayAnimation(static_cast<plat::Animator*>(nullptr), "idle");
    EXPECT_TRUE(logged("播放动画失败,ani为空!!"));
    bool called = false;
    AnimationHelper::PlayAnimation(animator, "", [&] { called = true; });
    EXPECT_TRUE(logged("播放动画失败!animationName is empty!"));
    // The last argument, false, forbids replaying the state the animator is already in; "idle" is
    // its state from the start, so this request is refused.
    AnimationHelper::PlayAnimation(
        animator, "idle", [&] { called = true; }, false, false, false);
    EXPECT_TRUE(logged("播放动画失败!不播放重复动画!"));
    kit.runner.advance(3);
    EXPECT_FALSE(called);
}

// Starting a play empties the whole Complete list, including subscriptions made by other code.
// Code that needs its own completion handler has to subscribe after PlaySpine, not before.
TEST_F(AnimationHelperTest, PlaySpineClearsCompletionSubscribersAndTheSecondCallbackWins) {
    // Builds the animation state now, because the test subscribes to it before the first
    // PlaySpine.
    skeleton->initialize();
    int others = 0;
    skeleton->state()->Complete.add(plat::Delegate<plat::TrackEntry&>::bind(
        *skeleton, "other code", [&](plat::TrackEntry&) { ++others; }));
    AnimationHelper::PlaySpine(bomb, "explode", false, [&] { journal.push_back("first"); });
    AnimationHelper::PlaySpine(bomb, "explode", false, [&] { journal.push_back("second"); });
    // 0.5 s is enough for "explode" to finish; only the later of the two requests still has its
    // callback.
    kit.runner.advance(5, 0.1);
    EXPECT_THAT(journal, ElementsAre("second"));
    EXPECT_EQ(others, 0);
    kit.runner.advance(5, 0.1);
    EXPECT_EQ(journal.size(), 1u);  // removed itself after its first call
}

// With the last argument true, a request for the animation already running is ignored altogether:
// the first callback stays and the new one is neither added nor swapped in.
TEST_F(AnimationHelperTest, PlaySpineKeepsARunningSameAnimationWhenAsked) {
    AnimationHelper::PlaySpine(skeleton, "explode", false, [&] { journal.push_back("kept"); });
    kit.runner.advance(1, 0.1);
    AnimationHelper::PlaySpine(
        skeleton, "explode", false, [&] { journal.push_back("replacement"); }, true);
    // 0.1 s before the second request and 0.4 s after it make 0.5 s, enough for the original run
    // to finish.
    kit.runner.advance(4, 0.1);
    EXPECT_THAT(journal, ElementsAre("kept"));
}

// Asking for a loop with a completion callback still starts the loop; only the callback is
// dropped, with a log line.
TEST_F(AnimationHelperTest, PlaySpineLoopsWithoutCallbackAndSubscribesEventsOnce) {
    bool called = false;
    AnimationHelper::PlaySpine(skeleton, "idle", true, [&] { called = true; });
    EXPECT_TRUE(logged("Bomb设置idle为loop,Loop不应该有完成回调!"));
    EXPECT_EQ(skeleton->state()->getCurrent(0)->animationName(), "idle");
    kit.runner.advance(30, 0.1);
    EXPECT_FALSE(called);

    int hits = 0;
    AnimationHelper::PlaySpine(skeleton, "explode", false, {}, false, true, "hit", [&] { ++hits; });
    kit.runner.advance(5, 0.1);
    EXPECT_EQ(hits, 1);  // the animation fires two; the subscription removed itself

    // Neither an unknown animation nor an unknown event is passed on to the skeleton; the log line
    // names the node and the name that was not found.
    AnimationHelper::PlaySpine(skeleton, "fly", false);
    EXPECT_TRUE(logged("PlaySpine失败,Bomb没有动画fly!"));
    AnimationHelper::SetSkeletonAnimationEvent(skeleton, "boom", {}, true);
    EXPECT_TRUE(logged("SetSkeletonAnimationEvent error,event boom is not exist in Bomb"));
    AnimationHelper::SetSkeletonAnimationEvent(nullptr, "hit", {}, true);
    EXPECT_TRUE(logged("SetSkeletonAnimationEvent error,skeleton is null!!!"));
}

// The last argument decides the lifetime of the subscription: true removes it after its first
// call, false keeps it.
TEST_F(AnimationHelperTest, StartAndCompleteSubscriptionsRemoveThemselvesWhenAsked) {
    int starts = 0;
    int completes = 0;
    AnimationHelper::SetSkeletonAnimationStart(
        skeleton, [&](plat::TrackEntry&) { ++starts; }, true);
    AnimationHelper::SetSkeletonAnimationComplete(
        skeleton, [&](plat::TrackEntry&) { ++completes; }, false);
    // Setting the animation twice raises Start twice, yet starts stays 1 because the first call
    // ended the subscription. The kept Complete subscription counts both loop ends that fall
    // within the 2 s.
    skeleton->state()->setAnimation(0, "idle", true);
    skeleton->state()->setAnimation(0, "idle", true);
    kit.runner.advance(20, 0.1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 2);
    AnimationHelper::SetSkeletonAnimationComplete(nullptr, {}, false);
    EXPECT_TRUE(logged("SetSkeletonAnimationComplete error,skeleton is null!!!"));
}

// A missing bone leaves the follower exactly as it was, whereas a null skeleton switches it off
// and clears its reference.
TEST_F(AnimationHelperTest, BoneFollowerSetupKeepsItsTargetWhenTheBoneIsMissing) {
    plat::Node& target = kit.scene().createRoot("Follower");
    AnimationHelper::SetBoneFollower(&target, skeleton, "hand", true, false, false, false, false);
    plat::BoneFollower* follower = target.getComponent<plat::BoneFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->boneName, "hand");
    EXPECT_FALSE(follower->followRotation);
    // All flags are true here, so followRotation still being false shows that the bone is checked
    // before any setting is written.
    AnimationHelper::SetBoneFollower(&target, skeleton, "foot", true, true, true, true, true);
    EXPECT_TRUE(logged("Bomb do not have bone foot"));
    EXPECT_EQ(follower->boneName, "hand");
    EXPECT_FALSE(follower->followRotation);
    // The component stays on the node and is only disabled, so the pointer taken earlier remains
    // usable.
    AnimationHelper::SetBoneFollower(&target, nullptr, "hand");
    EXPECT_FALSE(follower->enabled());
    EXPECT_TRUE(follower->skeletonAnimation.isNull());
}

// The default mix is stored in the state's data, which is why the skeleton is initialized first. A
// negative time scale is raised to 0, which stops the animation instead of running it backwards:
// -2 becomes 0, while 1.5 is kept.
TEST_F(AnimationHelperTest, MixSkinAndTimeScale) {
    skeleton->initialize();
    AnimationHelper::SetDefaultMix(skeleton, 0.25f);
    EXPECT_EQ(skeleton->state()->data().defaultMix, 0.25f);
    AnimationHelper::SetSkeletonAnimationSkin(skeleton, "");
    EXPECT_TRUE(logged("SetSkeletonAnimationSkin error,skinName is empty!"));
    AnimationHelper::SetSkeletonAnimationSkin(skeleton, "gold");
    EXPECT_EQ(skeleton->skeleton()->skin(), "gold");
    AnimationHelper::SetSpineTimeScale(skeleton, -2.0f);
    EXPECT_EQ(skeleton->timeScale, 0.0f);
    AnimationHelper::SetSpineTimeScale(skeleton, 1.5f);
    EXPECT_EQ(skeleton->timeScale, 1.5f);
}

// The canvas forms share the world forms' rules; these cover where they differ and that the canvas
// skeleton really plays.
class AnimationHelperGraphicTest : public AnimationHelperTest {
protected:
    // The base constructor has already loaded the Bomb data, so the canvas skeleton can share it
    // without a second load.
    AnimationHelperGraphicTest() {
        panel = &kit.scene().createRoot("Panel");
        graphic = &panel->addComponent<plat::SkeletonGraphic>();
        graphic->setSkeletonData(skeleton->skeletonData());
    }
    // The log level is set through a static call and would outlast the test. Restoring it here
    // also covers a test that leaves early through a failed ASSERT while the level is None.
    ~AnimationHelperGraphicTest() override { LogUtil::SetLogLevelQuiet(E_LogLevel::Info); }

    plat::Node* panel = nullptr;
    plat::SkeletonGraphic* graphic = nullptr;
};

TEST_F(AnimationHelperGraphicTest, PlayGraphicSpinePlaysInTheAnimationPhaseAndTheSecondCallbackWins) {
    int hits = 0;
    AnimationHelper::PlayGraphicSpine(panel, "explode", false, [&] { journal.push_back("first"); });
    AnimationHelper::PlayGraphicSpine(
        panel, "explode", false, [&] { journal.push_back("second"); }, false, false, "hit", [&] { ++hits; });
    ASSERT_TRUE(graphic->valid());
    kit.runner.advance(2, 0.1);
    // Two steps of 0.1 s give 0.2 s, so the track moves by the full step from the first frame on.
    EXPECT_NEAR(graphic->state()->getCurrent(0)->trackTime, 0.2, 1e-6);
    EXPECT_TRUE(logged("OnEventTrigger---hit"));
    kit.runner.advance(3, 0.1);
    EXPECT_THAT(journal, ElementsAre("second"));
    // One hit is counted with false before the event name, the same count the world form gives
    // with true.
    EXPECT_EQ(hits, 1);

    // At half speed two 0.1 s steps move the new track by 2 * 0.1 * 0.5 = 0.1 s.
    AnimationHelper::SetGraphicSpineTimeScale(graphic, 0.5f);
    AnimationHelper::PlayGraphicSpine(graphic, "idle", true);
    kit.runner.advance(2, 0.1);
    EXPECT_NEAR(graphic->state()->getCurrent(0)->trackTime, 0.1, 1e-6);
}

// An inactive node is a refusal and not a delayed start: no track entry is created that could
// begin once the panel is shown.
TEST_F(AnimationHelperGraphicTest, AnInactiveGraphicPlaysNothingAndLogsOnlyAnInfoLine) {
    panel->setActive(false);
    AnimationHelper::PlayGraphicSpine(panel, "explode");
    EXPECT_TRUE(logged("PlayGraphicSpine失败,Panel不可见!!!"));

    // The first call has already logged the same text, so the log is emptied before checking that
    // level None holds it back.
    kit.platform().log().clear();
    LogUtil::SetLogLevelQuiet(E_LogLevel::None);
    AnimationHelper::PlayGraphicSpine(graphic, "explode");
    EXPECT_FALSE(logged("不可见"));
    ASSERT_TRUE(graphic->valid());  // initialized before the check
    EXPECT_EQ(graphic->state()->getCurrent(0), nullptr);

    // Back at Info the same refused call writes its line again, so only the logging depended on
    // the level.
    LogUtil::SetLogLevelQuiet(E_LogLevel::Info);
    AnimationHelper::PlayGraphicSpine(graphic, "explode");
    EXPECT_TRUE(logged("PlayGraphicSpine失败,Panel不可见!!!"));
    EXPECT_EQ(graphic->state()->getCurrent(0), nullptr);
}

// Table of refused calls and the text each must log. The log check looks for contained text, so
// some rows give only the beginning of the message.
TEST_F(AnimationHelperGraphicTest, PreconditionsAreLoggedWithTheGraphicMessages) {
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // A node without a SkeletonGraphic, for the row where the component is missing.
    plat::Node& plain = kit.scene().createRoot("Plain");
    const std::vector<Case> cases = {
        {[] { AnimationHelper::PlayGraphicSpine(static_cast<plat::Node*>(nullptr), "explode"); },
         "PlayGraphicSpine失败,obj为空!!!"},
        {[&] { AnimationHelper::PlayGraphicSpine(&plain, "explode"); }, "PlayGraphicSpine失败,Plain"},
        {[] { AnimationHelper::PlayGraphicSpine(static_cast<plat::SkeletonGraphic*>(nullptr), "x"); },
         "PlayGraphicSpine失败,ani为空!"},
        {[&] { AnimationHelper::PlayGraphicSpine(graphic, "fly"); },
         "PlayGraphicSpine失败,Panel没有动画fly!"},
        {[] { AnimationHelper::SetSkeletonGraphicEvent(nullptr, "hit", {}, true); },
         "SetSkeletonGraphicEvent error,skeleton is null!!!"},
        {[&] { AnimationHelper::SetSkeletonGraphicEvent(graphic, "boom", {}, true); },
         "SetSkeletonGraphicEvent error,event boom is not exist in Panel"},
        {[] { AnimationHelper::SetSkeletonGraphicStart(nullptr, {}, true); },
         "SetSkeletonGraphicStart error,skeleton is null!!!"},
        {[] { AnimationHelper::SetSkeletonGraphicComplete(nullptr, {}, true); },
         "SetSkeletonGraphicComplete error,skeleton is null!!!"},
        {[&] { AnimationHelper::SetSkeletonGraphicSkin(graphic, ""); },
         "SetSkeletonGraphicSkin error,skinName is empty!"},
        {[] { AnimationHelper::SetSkeletonGraphicSkin(nullptr, "gold"); }, "SetSkeletonGraphicSkin error"},
        {[] { AnimationHelper::SetGraphicSpineTimeScale(nullptr, 1.0f); }, "SetGraphicSpineTimeScale error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Without clearing, a message left by an earlier row could satisfy a later one, as several
        // share a prefix.
        kit.platform().log().clear();
        c.call();
        EXPECT_TRUE(logged(c.message));
    }
}

// Repeats the world form's counts on a canvas skeleton: one Start from the self-removing
// subscription, two Completes from the kept one over 2 s of looping.
TEST_F(AnimationHelperGraphicTest, SubscriptionsMixSkinAndTimeScaleActOnTheCanvasSkeleton) {
    int starts = 0;
    int completes = 0;
    AnimationHelper::SetSkeletonGraphicStart(
        graphic, [&](plat::TrackEntry&) { ++starts; }, true);
    AnimationHelper::SetSkeletonGraphicComplete(
        graphic, [&](plat::TrackEntry&) { ++completes; }, false);
    graphic->state()->setAnimation(0, "idle", true);
    graphic->state()->setAnimation(0, "idle", true);
    kit.runner.advance(20, 0.1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 2);

    AnimationHelper::SetDefaultMix(graphic, 0.25f);
    EXPECT_EQ(graphic->state()->data().defaultMix, 0.25f);
    AnimationHelper::SetSkeletonGraphicSkin(graphic, "gold");
    EXPECT_EQ(graphic->skeleton()->skin(), "gold");
    AnimationHelper::SetGraphicSpineTimeScale(graphic, -1.0f);
    EXPECT_EQ(graphic->timeScale, 0.0f);

    // The skin is named before the skeleton is built, as a component coming from a template would
    // have it.
    plat::SkeletonGraphic& skinned = kit.scene().createRoot("Skinned").addComponent<plat::SkeletonGraphic>();
    skinned.skinName = "gold";
    skinned.setSkeletonData(skeleton->skeletonData());
    skinned.initialize();
    EXPECT_EQ(skinned.skeleton()->skin(), "gold");  // a template's skin goes on the built skeleton
}

// The canvas form adds its own follower component and leaves the world one out.
TEST_F(AnimationHelperGraphicTest, AGraphicBoneFollowerFollowsTheCanvasSkeleton) {
    plat::Node& target = kit.scene().createRoot("Follower");
    AnimationHelper::SetBoneFollowerGraphic(&target, graphic, "hand", true, false, false, false, false);
    plat::BoneFollowerGraphic* follower = target.getComponent<plat::BoneFollowerGraphic>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(target.getComponent<plat::BoneFollower>(), nullptr);
    // With the panel at x = 100 the target lands at (120, 35), so the "hand" bone lies 20 to the
    // right of the panel's origin and 35 above it. The follower needs a frame to take the position
    // over.
    panel->transform().setPosition({100.0f, 0.0f, 0.0f});
    kit.runner.advance(1);
    EXPECT_NEAR(target.transform().position().x, 120.0f, 1e-4);
    EXPECT_NEAR(target.transform().position().y, 35.0f, 1e-4);

    // As in the world form, a missing bone keeps the old target and a null skeleton disables the
    // follower.
    AnimationHelper::SetBoneFollowerGraphic(&target, graphic, "foot");
    EXPECT_TRUE(logged("Panel do not have bone foot"));
    EXPECT_EQ(follower->boneName, "hand");
    AnimationHelper::SetBoneFollowerGraphic(&target, nullptr, "hand");
    EXPECT_FALSE(follower->enabled());
    EXPECT_TRUE(follower->skeletonGraphic.isNull());
}

}  // namespace animation_helper_test
}  // namespace m3
