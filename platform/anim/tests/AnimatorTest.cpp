/*
 * Drives the Animator and Animation components through frames of a HeadlessRunner and checks their
 * states, their timing and the events they send. An Animator play is only a request until the next
 * animation phase, so a test has to advance the runner before it can see the new state. Events
 * reach receiver components on the same node, which append to vectors owned by the test, and those
 * vectors are then compared. Heap use is the difference between two counter readings, so setup has
 * to stay outside that pair. Checks of refused controller data need no runner.
 */
#include "platform/anim/Animator.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/scene/Node.h"
#include "platform/testkit/HeapCount.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3::plat {
namespace animator_test {

using ::testing::ElementsAre;

// Records each event as name@frame, so one comparison covers the name, the order and the frame of
// arrival. It claims every event except "Unclaimed", which lets a test provoke the case where no
// receiver takes one. The vector is borrowed, not owned.
class EventLog : public Component, public AnimationEventReceiver {
public:
    explicit EventLog(std::vector<std::string>& out, Platform& p) : out_(&out), platform_(&p) {}
    bool receiveAnimationEvent(std::string_view fn) override {
        out_->push_back(std::string(fn) + "@" + std::to_string(platform_->time().frameCount()));
        return fn != "Unclaimed";
    }

private:
    std::vector<std::string>* out_;
    Platform* platform_;
};

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot be used in a
// function that returns one. A failed load is reported here and answers null.
std::shared_ptr<const AnimatorController> goldController() {
    auto read =
        AnimatorController::loadFile(std::string(M3_SOURCE_DIR) + "/assets/anim/Common_Gold_Controller.json");
    EXPECT_TRUE(read) << read.error();
    return read ? read.value() : nullptr;
}

// Gives each test a fresh runner, with frames counted from the start, and one node whose EventLog
// hears the Animator beside it. No frame has run when a test body begins, so the first advance is
// frame 1.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        node = &runner.platform().scenes().activeScene().createRoot("Gold");
        node->addComponent<EventLog>(events, runner.platform());
        animator = &node->addComponent<Animator>();
        animator->setController(goldController());
    }

    HeadlessRunner runner;
    std::vector<std::string> events;
    Node* node = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ControllerDataGivesClipLengthsAndTheDefaultState) {
    const auto clips = animator->clips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1].name, "Common_Gold_in_Anim");
    EXPECT_FLOAT_EQ(clips[1].length, 0.333f);
    EXPECT_TRUE(animator->currentState().isName("idle"));
    EXPECT_TRUE(animator->currentState().loop);
}

TEST_F(AnimatorTest, PlayIsAppliedAtTheNextAnimationPhaseAndEventsFireAtTheirTimes) {
    animator->play("Common_Gold_in_Anim");
    EXPECT_TRUE(animator->currentState().isName("idle"));  // not yet applied
    runner.advance(1, 0.1);
    AnimatorStateInfo info = animator->currentState();
    EXPECT_TRUE(info.isName("Common_Gold_in_Anim"));
    EXPECT_NEAR(info.normalizedTime, 0.1f / 0.333f, 1e-5);  // applied, then advanced by the delta
    EXPECT_FALSE(info.loop);
    runner.advance(1, 0.1);
    EXPECT_TRUE(events.empty());
    runner.advance(1, 0.1);  // 0.3: the event's time
    EXPECT_THAT(events, ElementsAre("OnTargetHitAniEnd@3"));
    // The clip has now run 0.5 s of its 0.333 s, a normalized time of about 1.5. Time goes on past
    // the end of a one-shot, but its event does not fire again.
    runner.advance(2, 0.1);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.5f / 0.333f, 1e-5);  // unclamped, past 1
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AnimatorTest, EventsAtTheStartAndEndOfAClipAndEachPassOfALoop) {
    animator->play("Common_Gold_out_Anim");
    // The clip is 0.5 s long: its start event fires in the frame that applies the play, and its
    // end event in the fifth, when 5 * 0.1 reaches the length.
    runner.advance(5, 0.1);
    EXPECT_THAT(events, ElementsAre("OnOutBegin@1", "OnOutEnd@5"));
    events.clear();
    animator->play("idle", 0, 0.0f);
    // Frame numbers carry on from 5. The event at 0.25 s is first passed at 0.3 s, the third step,
    // hence frame 8; each later pass of the 1 s loop adds ten frames.
    runner.advance(25, 0.1);  // 2.5 passes: events at 0.25, 1.25 and 2.25
    EXPECT_THAT(events, ElementsAre("OnIdleBeat@8", "OnIdleBeat@18", "OnIdleBeat@28"));
    EXPECT_NEAR(animator->currentState().normalizedTime, 2.5f, 1e-4);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleSlowItDown) {
    ASSERT_TRUE(runner.platform().time().setTimeScale(0.5));
    animator->setSpeed(2.0f);
    animator->play("Common_Gold_out_Anim");
    // Each step counts 0.1 * 0.5 * 2 = 0.1 s, so two steps cover 0.2 s of the 0.5 s clip, or 0.4.
    // In unscaled time the next step drops the 0.5 but keeps the speed: 0.2 s more, or 0.8.
    runner.advance(2, 0.1);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.4f, 1e-5);
    animator->setUpdateMode(TimeBase::Unscaled);
    runner.advance(1, 0.1);
    EXPECT_NEAR(animator->currentState().normalizedTime, 0.8f, 1e-5);
}

TEST_F(AnimatorTest, ReEnablingRestartsAtTheDefaultState) {
    animator->play("Common_Gold_out_Anim");
    runner.advance(1);
    // No frame runs between these calls and the checks, so the return to the default state has to
    // happen in the calls themselves, not in a later phase.
    animator->setEnabled(false);
    animator->setEnabled(true);
    EXPECT_TRUE(animator->currentState().isName("idle"));
    EXPECT_EQ(animator->currentState().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, AnUnknownStateIsAnErrorAndAZeroLengthOneShot) {
    animator->play("NoSuchState");
    runner.advance(1);
    const AnimatorStateInfo info = animator->currentState();
    EXPECT_TRUE(info.isName("NoSuchState"));
    EXPECT_EQ(info.length, 0.0f);
    EXPECT_FALSE(info.loop);
    EXPECT_GE(info.normalizedTime, 1.0f);  // a waiter on its end does not hang
    EXPECT_EQ(runner.platform().log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(runner.platform().log().contains("NoSuchState"));
}

// A known state is named by the controller's data: a play of one with a long name takes no string
// storage (plays come with every landing piece, on pooled views that have not played before).
TEST_F(AnimatorTest, PlayingAKnownStateTakesNothingFromTheHeap) {
    if (!test::HeapCount::available()) GTEST_SKIP() << "counts through the AddressSanitizer allocator";
    // Only the play call sits between the two readings; the frame that applies it comes afterwards
    // and is not measured. The name has 19 characters, too long for the inline buffer of many
    // std::string implementations, so a copy of it would show in the count.
    const std::int64_t before = test::HeapCount::now();
    animator->play("Common_Gold_in_Anim");
    EXPECT_EQ(test::HeapCount::now() - before, 0);
    runner.advance(1);
    EXPECT_TRUE(animator->currentState().isName("Common_Gold_in_Anim"));
    EXPECT_FALSE(animator->currentState().loop);
}

// Stands for a receiver that takes nothing from the heap: writes its id into kept room.
class Tally : public Component, public AnimationEventReceiver {
public:
    Tally(std::vector<int>& out, int id) : out_(&out), id_(id) {}
    bool receiveAnimationEvent(std::string_view) override {
        out_->push_back(id_);
        return true;
    }

private:
    std::vector<int>* out_;
    int id_;
};

class Bystander : public Component {};

// Every receiver of the node hears each event once, in component order, however many there are;
// while they are few, firing takes nothing from the heap.
TEST(AnimatorEventsTest, EachReceiverHearsAnEventInOrderAndFewTakeNothingFromTheHeap) {
    auto controller = AnimatorController::fromJson(
        R"({"name":"c","default":"a","states":[{"name":"a","length":0.1,"loop":true,"events":[{"t":0.05,"fn":"Tick"}]}]})");
    ASSERT_TRUE(controller) << controller.error();
    // 8 and 9 stand on either side of the count up to which firing must take nothing from the
    // heap. Order and completeness are checked for all four counts.
    for (const int receivers : {1, 8, 9, 13}) {
        SCOPED_TRACE(std::to_string(receivers) + " receivers");
        HeadlessRunner runner;
        Node& n = runner.platform().scenes().activeScene().createRoot("N");
        std::vector<int> heard;
        // Room is set aside first because a push_back that grew the vector would be counted as
        // heap use of the firing. The most it holds is 13 * 3 = 39 entries, and clear() keeps the
        // capacity.
        heard.reserve(256);
        std::vector<int> expected;
        for (int id = 0; id < receivers; ++id) {
            n.addComponent<Tally>(heard, id);
            if (id == receivers / 2) n.addComponent<Bystander>();  // not a receiver: passed by
        }
        n.addComponent<Animator>().setController(controller.value());
        // Two frames run unmeasured, so whatever the first frames allocate stays out of the count.
        // After that each 0.1 s step is exactly one pass of the 0.1 s loop, giving one Tick per
        // frame and three in the measured part.
        runner.advance(2, 0.1);
        heard.clear();
        const std::int64_t before = test::HeapCount::now();
        runner.advance(3, 0.1);
        const std::int64_t taken = test::HeapCount::now() - before;
        // Filled only after the second reading, since this vector grows on the heap.
        for (int pass = 0; pass < 3; ++pass)
            for (int id = 0; id < receivers; ++id) expected.push_back(id);
        EXPECT_EQ(heard, expected);
        if (test::HeapCount::available() && receivers <= 8) {
            EXPECT_EQ(taken, 0);
        }
    }
}

// A receiver that destroys another of the same node, at once or at the frame's end: the one it
// destroyed hears nothing more (at once, its memory is already gone), the rest still hear it.
class Remover : public Component, public AnimationEventReceiver {
public:
    Remover(std::vector<int>& out, bool immediate) : out_(&out), immediate_(immediate) {}
    bool receiveAnimationEvent(std::string_view) override {
        out_->push_back(0);
        if (Component* c = victim.get()) immediate_ ? c->destroyImmediate() : c->destroy();
        return true;
    }
    Ref<Component> victim;

private:
    std::vector<int>* out_;
    bool immediate_;
};

TEST(AnimatorEventsTest, AReceiverDestroyedByAnEarlierOneHearsNothingAndTheRestStillHear) {
    auto controller = AnimatorController::fromJson(
        R"({"name":"c","default":"a","states":[{"name":"a","length":0.1,"loop":false,"events":[{"t":0.05,"fn":"Tick"}]}]})");
    ASSERT_TRUE(controller) << controller.error();
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the frame's end");
        HeadlessRunner runner;
        Node& n = runner.platform().scenes().activeScene().createRoot("N");
        std::vector<int> heard;
        auto& remover = n.addComponent<Remover>(heard, immediate);
        // The victim is added after the remover and before the last Tally. Component order is
        // firing order, so it is destroyed before its turn comes, and id 2 proves that the firing
        // goes on past the gap.
        remover.victim = Ref<Component>(n.addComponent<Tally>(heard, 1));
        n.addComponent<Tally>(heard, 2);
        n.addComponent<Animator>().setController(controller.value());
        // The steps add up to 0.15 s, beyond the 0.1 s clip, but it does not loop, so Tick fires
        // once and one round is recorded.
        runner.advance(3, 0.05);
        EXPECT_EQ(heard, (std::vector<int>{0, 2}));
    }
}

TEST_F(AnimatorTest, AnEventNobodyTakesIsAWarning) {
    auto controller = AnimatorController::fromJson(
        R"({"name":"c","default":"a","states":[{"name":"a","length":1,"events":[{"t":0.05,"fn":"Unclaimed"}]}]})");
    ASSERT_TRUE(controller) << controller.error();
    animator->setController(controller.value());
    // One step of 0.1 passes the event at 0.05. EventLog hears it but answers false, and no other
    // receiver on the node claims it.
    runner.advance(1, 0.1);
    EXPECT_EQ(runner.platform().log().count(LogLevel::Warning), 1u);
}

TEST(AnimatorControllerTest, BadDataIsRefusedWithItsReason) {
    // In order: cut-off JSON, a default that names no state, a negative length, an event at 2 in a
    // clip of length 1, a loop that is not a boolean, and states given as an object instead of an
    // array.
    const char* bad[] = {
        "{",
        R"({"name":"c","default":"x","states":[]})",
        R"({"name":"c","default":"a","states":[{"name":"a","length":-1}]})",
        R"({"name":"c","default":"a","states":[{"name":"a","length":1,"events":[{"t":2,"fn":"f"}]}]})",
        R"({"name":"c","default":"a","states":[{"name":"a","length":1,"loop":"yes"}]})",
        R"({"name":"c","default":"a","states":{"name":"a"}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        auto read = AnimatorController::fromJson(text);
        EXPECT_FALSE(read);
        if (!read) {
            EXPECT_FALSE(read.error().empty());
        }
    }
    EXPECT_FALSE(AnimatorController::loadFile(std::string(M3_SOURCE_DIR) + "/assets/anim"));  // a folder
}

TEST(LegacyAnimationTest, PlaysOneClipAtATimeAndCanLoseIt) {
    HeadlessRunner runner;
    Node& n = runner.platform().scenes().activeScene().createRoot("N");
    std::vector<std::string> events;
    n.addComponent<EventLog>(events, runner.platform());
    Animation& anim = n.addComponent<Animation>();
    ASSERT_TRUE(anim.loadClips(R"({"clips":[{"name":"pop","length":0.3,"events":[{"t":0.3,"fn":"Popped"}]},
                                            {"name":"spin","length":0.2,"loop":true}]})"));
    EXPECT_TRUE(anim.play("pop"));
    EXPECT_TRUE(anim.isPlaying("pop"));
    runner.advance(3, 0.1);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_NEAR(anim.time(), 0.3, 1e-6);  // holds its last frame
    EXPECT_THAT(events, ElementsAre("Popped@3"));
    EXPECT_TRUE(anim.play("spin"));
    // One second is five passes of the 0.2 s clip, so it is still playing when it is removed.
    // Removal stops it, and a later play by that name answers false.
    runner.advance(10, 0.1);
    EXPECT_TRUE(anim.isPlaying("spin"));
    EXPECT_TRUE(anim.removeClip("spin"));
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.play("spin"));
    EXPECT_EQ(anim.clipCount(), 1u);
}

}  // namespace animator_test
}  // namespace m3::plat

namespace m3::plat {
namespace animator_test {

TEST(LegacyAnimationTest, ALongRunningLoopKeepsFiringItsEvents) {
    HeadlessRunner runner;
    Node& n = runner.platform().scenes().activeScene().createRoot("N");
    std::vector<std::string> events;
    n.addComponent<EventLog>(events, runner.platform());
    Animation& anim = n.addComponent<Animation>();
    ASSERT_TRUE(anim.loadClips(
        R"({"clips":[{"name":"tick","length":0.01,"loop":true,"events":[{"t":0.005,"fn":"Tick"}]}]})"));
    EXPECT_TRUE(anim.play("tick"));
    // Each 0.25 s frame spans 25 passes of the 0.01 s clip, so many events fire within one frame.
    // The event sits in the middle of a pass, which keeps small rounding errors at the end of the
    // run from changing the count.
    runner.advance(60, 0.25);  // 15 s: 1500 passes, more than one frame's bound in all
    EXPECT_EQ(events.size(), 1500u);
}

}  // namespace animator_test
}  // namespace m3::plat
