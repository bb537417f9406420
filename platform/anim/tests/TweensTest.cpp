/*
 * Pins down the behaviour of the tween engine: end values, timing within the frame, loops,
 * sequences, delays, kills and errors in callbacks. The tests create tweens through the engine
 * belonging to a platform, step the runner with fixed frame lengths and compare the values, or a
 * journal of callbacks, with the expected ones. Value tweens read and write a small component
 * through a getter and a setter, and that component is also their owner, so destroying it ends
 * them. Tests that go through a table of cases use a new local runner for each case, which keeps
 * the clock and leftover tweens apart.
 */
#include "platform/anim/Tweens.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace m3::plat {
namespace tweens_test {

using ::testing::ElementsAre;

class Holder : public Component {
public:
    float value = 0.0f;
    int count = 0;
};

class TweensTest : public ::testing::Test {
protected:
    Platform& platform() { return runner.platform(); }
    // Looks up the platform's one engine on each call, so repeated use reaches the same tweens.
    Tweens& tweens() { return Tweens::of(platform()); }
    Node& node(const char* name = "Target") { return platform().scenes().activeScene().createRoot(name); }
    Holder& holder() { return node("Holder").addComponent<Holder>(); }
    // Makes a property over the holder's value. The lambdas keep a raw pointer, which is sound
    // only because the holder is also given as the target: once it dies, the tween is killed and
    // the pointer is not used again.
    TweenProperty<float> valueOf(Holder& h) {
        Holder* p = &h;
        // The namespace has to be written out, because inside this class the member of the same
        // name hides the free function.
        return plat::valueOf<float>(
            h, [p] { return p->value; }, [p](const float& v) { p->value = v; });
    }

    HeadlessRunner runner;
    std::vector<std::string> journal;
};

TEST_F(TweensTest, EachKindReachesItsEndAtItsDurationUnderSeveralFrameTimes) {
    struct Kind {
        const char* name;
        std::function<TweenHandle(Tweens&, Node&)> make;
        std::function<Vec3(Node&)> read;
        Vec3 end;
    };
    const std::vector<Kind> kinds = {
        {"move",
         [](Tweens& t, Node& n) {
             return t.move(n, {3, 4, 5}, 1.0f);
         },
         [](Node& n) { return n.transform().position(); },
         {3, 4, 5}},
        {"local move x",
         [](Tweens& t, Node& n) { return t.localMoveAxis(n, 0, 7.0f, 1.0f); },
         [](Node& n) { return n.transform().localPosition(); },
         {7, 0, 0}},
        {"scale",
         [](Tweens& t, Node& n) { return t.scale(n, 2.0f, 1.0f); },
         [](Node& n) { return n.transform().localScale(); },
         {2, 2, 2}},
        {"rotate",
         [](Tweens& t, Node& n) {
             return t.localRotate(n, {0, 0, 90}, 1.0f);
         },
         [](Node& n) { return eulerAngles(n.transform().localRotation()); },
         {0, 0, 90}},
        {"jump",
         [](Tweens& t, Node& n) {
             return t.jump(n, {2, 0, 0}, 1.5f, 2, 1.0f);
         },
         [](Node& n) { return n.transform().position(); },
         {2, 0, 0}},
    };
    const double frameTimes[] = {1.0 / 60.0, 1.0 / 30.0, 0.1, 0.3};
    for (const Kind& kind : kinds) {
        for (double dt : frameTimes) {
            SCOPED_TRACE(std::string(kind.name) + " dt " + std::to_string(dt));
            HeadlessRunner local;
            Node& n = local.platform().scenes().activeScene().createRoot("N");
            bool done = false;
            kind.make(Tweens::of(local.platform()), n).onComplete([&] { done = true; });
            // At 60 frames a second this is 60 and at 0.3 it is 4. The tween must still be running
            // one frame earlier and done exactly in this one; the 1e-6 absorbs rounding in the
            // division.
            const int framesToEnd = static_cast<int>(std::ceil(1.0 / dt - 1e-6));
            local.advance(framesToEnd - 1, dt);
            EXPECT_FALSE(done);
            local.advance(1, dt);
            EXPECT_TRUE(done);
            const Vec3 v = kind.read(n);
            EXPECT_NEAR(v.x, kind.end.x, 1e-4);
            EXPECT_NEAR(v.y, kind.end.y, 1e-4);
            EXPECT_NEAR(v.z, kind.end.z, 1e-4);
        }
    }
}

TEST_F(TweensTest, ValueTweenFollowsItsEaseAndDefaultsToOutQuad) {
    Holder& h = holder();
    tweens().to(valueOf(h), 10.0f, 1.0);
    // OutQuad is 1 - (1 - t)^2, which at half time is 0.75, so the value is 7.5. The literal in
    // the second check keeps the test meaningful even if evaluateEase() itself were to change.
    runner.advance(5, 0.1);  // half-way
    EXPECT_NEAR(h.value, 10.0f * evaluateEase(Ease::OutQuad, 0.5f), 1e-4);
    EXPECT_NEAR(h.value, 7.5f, 1e-4);
}

TEST_F(TweensTest, TimingFollowsTheTweenPhase) {
    Holder& h = holder();
    // Made before the tween phase: advanced by this frame's delta in this frame.
    tweens().to(valueOf(h), 1.0f, 1.0).setEase(Ease::Linear);
    runner.advance(1, 0.25);
    EXPECT_NEAR(h.value, 0.25f, 1e-6);

    // Made inside the tween phase (by a callback): first advanced next frame.
    Holder& other = node("Other").addComponent<Holder>();
    // This tween has no duration, so it completes in the coming tween phase and its callback
    // creates the next one in the middle of that phase. The new tween must not receive the delta
    // of the running frame, so the other value stays 0 for one frame and reaches 0.25 in the next.
    tweens().to(valueOf(h), 2.0f, 0.0).onComplete([&] {
        tweens().to(valueOf(other), 1.0f, 1.0).setEase(Ease::Linear);
    });
    runner.advance(1, 0.25);
    EXPECT_EQ(other.value, 0.0f);
    runner.advance(1, 0.25);
    EXPECT_NEAR(other.value, 0.25f, 1e-6);
}

TEST_F(TweensTest, APathGoesEvenlyByLength) {
    Node& n = node();
    tweens().path(n, {{3, 0, 0}, {3, 4, 0}}, 1.0).setEase(Ease::Linear);  // legs of 3 and 4
    // Half the time covers half of the total length of 7, which is 3.5: the whole first leg of 3
    // and 0.5 of the second. If each leg took equal time, the node would stand at the corner
    // instead.
    runner.advance(5, 0.1);
    EXPECT_NEAR(n.transform().position().x, 3.0f, 1e-4);
    EXPECT_NEAR(n.transform().position().y, 0.5f, 1e-4);
}

TEST_F(TweensTest, PauseHoldsAndRestartGoesBackToTheStart) {
    Holder& h = holder();
    TweenHandle t = tweens().to(valueOf(h), 1.0f, 1.0).setEase(Ease::Linear);
    runner.advance(3, 0.1);
    // The three frames that pass during the pause are not made up later: the value waits at 0.3,
    // and two more frames after play() bring it to 0.5.
    t.pause();
    runner.advance(3, 0.1);
    EXPECT_NEAR(h.value, 0.3f, 1e-5);
    EXPECT_FALSE(t.isPlaying());
    t.play();
    runner.advance(2, 0.1);
    EXPECT_NEAR(h.value, 0.5f, 1e-5);
    // Restarting writes the start value inside the call, without waiting for a frame. The full
    // second is then needed again, after which the tween is finished and its handle inactive.
    t.restart();
    EXPECT_EQ(h.value, 0.0f);
    runner.advance(10, 0.1);
    EXPECT_NEAR(h.value, 1.0f, 1e-6);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweensTest, ZeroDurationCompletesAtItsFirstAdvance) {
    Holder& h = holder();
    int completed = 0;
    tweens().to(valueOf(h), 5.0f, 0.0).onComplete([&] { ++completed; });
    // Creating the tween changes nothing yet, even without a duration. The end value and the
    // single completion come with the first advance, and later frames do not repeat them.
    EXPECT_EQ(h.value, 0.0f);
    runner.advance(1);
    EXPECT_EQ(h.value, 5.0f);
    runner.advance(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, LoopsRestartYoyoAndIncrementalWithCallbacksInOrder) {
    struct Case {
        LoopType type;
        std::vector<float> valuesAtPlayEnds;  // after each of the three plays
    };
    // With Restart the value read at the end of the first two plays is already back at 0, and only
    // the last play leaves 10 standing. Yoyo runs every second play backwards, and Incremental
    // adds 10 with each play.
    const Case cases[] = {
        {LoopType::Restart, {0.0f, 0.0f, 10.0f}},  // a new play starts over at once
        {LoopType::Yoyo, {10.0f, 0.0f, 10.0f}},
        {LoopType::Incremental, {10.0f, 20.0f, 30.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        HeadlessRunner local;
        Holder& h = local.platform().scenes().activeScene().createRoot("H").addComponent<Holder>();
        std::vector<std::string> log;
        std::vector<float> values;
        Tweens::of(local.platform())
            .to(valueOf(h), 10.0f, 0.5f)
            .setEase(Ease::Linear)
            .setLoops(3, c.type)
            .onStart([&] { log.push_back("start"); })
            .onStepComplete([&] { log.push_back("step"); })
            .onComplete([&] { log.push_back("complete"); })
            .onKill([&] { log.push_back("kill"); });
        // Five frames of 0.1 fill one play of 0.5 exactly, so each reading falls on a boundary
        // between plays.
        for (int play = 0; play < 3; ++play) {
            local.advance(5, 0.1);
            values.push_back(h.value);
        }
        EXPECT_EQ(values.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(values[i], c.valuesAtPlayEnds[i], 1e-4) << i;
        // Start is sent once for the whole tween, not once per play. The last play sends its step
        // before complete, and kill closes the list.
        EXPECT_THAT(log, ElementsAre("start", "step", "step", "step", "complete", "kill"));
    }
}

TEST_F(TweensTest, UpdateRunsBeforeStepAndCompleteWithinOneAdvance) {
    Holder& h = holder();
    tweens()
        .to(valueOf(h), 1.0f, 0.1f)
        .onUpdate([&] { journal.push_back("update"); })
        .onStepComplete([&] { journal.push_back("step"); })
        .onComplete([&] { journal.push_back("complete"); });
    // The frame is twice as long as the tween, so everything falls into one advance. The value is
    // updated once, before either of the other two callbacks.
    runner.advance(1, 0.2);
    EXPECT_THAT(journal, ElementsAre("update", "step", "complete"));
}

TEST_F(TweensTest, KillWithAndWithoutCompletion) {
    Holder& h = holder();
    // Takes a handle by value and returns it; copies refer to the same tween, so the callbacks
    // also apply to the caller's. The label is copied into a string that the callbacks own.
    auto record = [&](TweenHandle t, const char* label) {
        const std::string l(label);
        t.onComplete([this, l] { journal.push_back(l + ".complete"); })
            .onKill([this, l] { journal.push_back(l + ".kill"); })
            .onUpdate([this, l] { journal.push_back(l + ".update"); });
        return t;
    };
    TweenHandle plain = record(tweens().to(valueOf(h), 10.0f, 1.0), "plain");
    runner.advance(1, 0.1);
    journal.clear();
    const float before = h.value;
    // A plain kill leaves the value where it is and sends nothing, not even the kill callback. The
    // two frames after it confirm that the tween no longer writes.
    plain.kill();
    EXPECT_FALSE(plain.isActive());
    EXPECT_TRUE(journal.empty());
    runner.advance(2, 0.1);
    EXPECT_EQ(h.value, before);
    EXPECT_TRUE(journal.empty());

    TweenHandle completed = record(tweens().to(valueOf(h), 10.0f, 1.0), "done");
    runner.advance(1, 0.1);
    journal.clear();
    // A kill with completion jumps to the end value and then sends complete and kill, without an
    // update, all within the call.
    completed.kill(true);
    EXPECT_EQ(h.value, 10.0f);
    EXPECT_THAT(journal, ElementsAre("done.complete", "done.kill"));
    EXPECT_FALSE(completed.isActive());
    completed.kill(true);  // a second kill does nothing
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TweensTest, KillTargetKillsOnlyThatTargetsTweens) {
    Node& a = node("A");
    Node& b = node("B");
    int aCompleted = 0;
    tweens().move(a, {1, 0, 0}, 1.0f).onComplete([&] { ++aCompleted; });
    tweens().scale(a, 2.0f, 1.0f).onComplete([&] { ++aCompleted; });
    TweenHandle other = tweens().move(b, {1, 0, 0}, 1.0f);
    runner.advance(1, 0.1);
    // The return value counts the tweens that were killed, here the move and the scale on the
    // first node. Passing true completes them, so the end position is in place at once, while the
    // tween on the other node keeps running.
    EXPECT_EQ(tweens().killTarget(a, true), 2u);
    EXPECT_EQ(aCompleted, 2);
    EXPECT_EQ(a.transform().position(), (Vec3{1, 0, 0}));
    EXPECT_FALSE(tweens().isTweening(a));
    EXPECT_TRUE(other.isActive());
    EXPECT_EQ(tweens().killTarget(b), 1u);
    EXPECT_FALSE(other.isActive());
}

TEST_F(TweensTest, ADeadTargetKillsItsTweenSilently) {
    Node& n = node("Doomed");
    Holder& h = n.addComponent<Holder>();
    TweenHandle moveTween =
        tweens().move(n, {5, 0, 0}, 1.0f).onComplete([&] { journal.push_back("complete"); });
    TweenHandle valueTween = tweens().to(valueOf(h), 3.0f, 1.0).onKill([&] { journal.push_back("kill"); });
    runner.advance(1, 0.1);
    // The value tween's target is a component of this node, so it dies together with the move
    // tween, whose target is the node. Neither sends a callback, and its own kill callback is left
    // out too.
    n.destroy();
    EXPECT_FALSE(moveTween.isActive());
    EXPECT_FALSE(valueTween.isActive());
    moveTween.kill(true);  // nothing to complete any more
    runner.advance(20, 0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweensTest, DestroyInsideACallbackStopsTheRestSilently) {
    Node& n = node("Doomed");
    // The tween lasts one frame, so its complete would follow directly after this update. By
    // destroying the target in between, the test shows that the engine looks at the target again
    // before each further callback.
    tweens().move(n, {5, 0, 0}, 0.1f).onUpdate([&] { n.destroy(); }).onComplete([&] {
        journal.push_back("complete");
    });
    runner.advance(2, 0.1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweensTest, ScaledAndUnscaledTimeUnderATimeScale) {
    struct Case {
        double timeScale;
        TimeBase base;
        float tweenScale;
        float expected;  // after 0.5 s of frames, linear 0 -> 1 over 1 s
    };
    // The frames add up to 0.5 seconds. Scaled tweens multiply that by the global scale, and the
    // tween's own scale is applied on top: 0.5 * 0.5 * 2 = 0.5. Unscaled tweens ignore the global
    // scale and go on even when it is 0.
    const Case cases[] = {
        {0.5, TimeBase::Scaled, 1.0f, 0.25f}, {0.5, TimeBase::Unscaled, 1.0f, 0.5f},
        {0.0, TimeBase::Scaled, 1.0f, 0.0f},  {0.0, TimeBase::Unscaled, 1.0f, 0.5f},
        {0.5, TimeBase::Scaled, 2.0f, 0.5f},  {1.0, TimeBase::Realtime, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + " base " + std::to_string(static_cast<int>(c.base)));
        HeadlessRunner local;
        ASSERT_TRUE(local.platform().time().setTimeScale(c.timeScale));
        Holder& h = local.platform().scenes().activeScene().createRoot("H").addComponent<Holder>();
        Tweens::of(local.platform())
            .to(valueOf(h), 1.0f, 1.0f)
            .setEase(Ease::Linear)
            .setUpdate(c.base)
            .setTimeScale(c.tweenScale);
        local.advance(5, 0.1);
        EXPECT_NEAR(h.value, c.expected, 1e-5);
    }
}

TEST_F(TweensTest, DelayedCallsRunOnTheirClockAndDieWithTheirOwner) {
    // With the global scale at 0, only calls on an unscaled clock can come due. The first call
    // names no time base and still fires, so unscaled is the default for delayed calls.
    ASSERT_TRUE(platform().time().setTimeScale(0.0));
    Holder& h = holder();
    Holder& doomed = node("Doomed").addComponent<Holder>();
    tweens().delayedCall(h, 0.3f, [&] { journal.push_back("unscaled"); });
    tweens().delayedCall(
        h, 0.3f, [&] { journal.push_back("scaled"); }, TimeBase::Scaled);
    tweens().delayedCall(doomed, 0.3f, [&] { journal.push_back("doomed"); });
    TweenHandle killed = tweens().delayedCall(h, 0.3f, [&] { journal.push_back("killed"); });
    // A delayed call dies with its owner just as it does with a kill of its handle. Both are done
    // before any call is due, and neither name may show up in the journal.
    doomed.node().destroy();
    killed.kill();
    runner.advance(2, 0.1);
    EXPECT_TRUE(journal.empty());
    runner.advance(1, 0.1);
    EXPECT_THAT(journal, ElementsAre("unscaled"));
    ASSERT_TRUE(platform().time().setTimeScale(1.0));
    // The scaled call gathered no time while the scale was 0, so it needs the full 0.3 seconds
    // from here.
    runner.advance(3, 0.1);
    EXPECT_THAT(journal, ElementsAre("unscaled", "scaled"));
}

TEST_F(TweensTest, DelayPostponesStartAndFrom) {
    Holder& h = holder();
    h.value = 4.0f;
    // A from tween takes the current 4 as its end and jumps to the given 0 straight away, without
    // waiting for the delay. The start callback, by contrast, waits until the delay is over.
    tweens().from(valueOf(h), 0.0f, 1.0f).setEase(Ease::Linear).setDelay(0.5f).onStart([&] {
        journal.push_back("start");
    });
    EXPECT_EQ(h.value, 0.0f);  // set to the from value at once
    runner.advance(4, 0.1);
    EXPECT_TRUE(journal.empty());
    // One second has passed, of which 0.5 was delay, so the linear tween is half-way from 0 to 4.
    runner.advance(6, 0.1);
    EXPECT_THAT(journal, ElementsAre("start"));
    EXPECT_NEAR(h.value, 2.0f, 1e-4);
    runner.advance(5, 0.1);
    EXPECT_NEAR(h.value, 4.0f, 1e-5);
}

TEST_F(TweensTest, SequenceTimingWithInsertsAtFloatTimes) {
    Holder& h = holder();
    Holder& other = node("Other").addComponent<Holder>();
    std::vector<std::pair<std::string, int>> fired;
    auto frame = [&] { return static_cast<int>(platform().time().frameCount()); };
    // The computed time is a little above 0.3, yet the callback has to come in frame 3 along with
    // the time it stands for, not one frame later.
    const double insertAt = 0.1 * 3;  // 0.30000000000000004, as computed
    SequenceHandle s = tweens().sequence();
    // The timeline: the appended tween runs from 0 to 0.5, the joined one starts with it and ends
    // at 0.2, and the interval reaches 0.7, where the appended callback sits. The inserts take an
    // absolute time and run from 0.3 to 0.4, inside the existing length, so the total stays 0.7.
    s.append(tweens().to(valueOf(h), 1.0f, 0.5).setEase(Ease::Linear))
        .join(tweens().to(valueOf(other), 2.0f, 0.2).setEase(Ease::Linear))
        .appendInterval(0.2)
        .appendCallback([&] { fired.emplace_back("after interval", frame()); })
        .insertCallback(insertAt, [&] { fired.emplace_back("inserted", frame()); })
        .insert(insertAt, tweens().to(valueOf(other), 5.0f, 0.1).setEase(Ease::Linear).onComplete([&] {
            fired.emplace_back("insert done", frame());
        }));
    s.onComplete([&] { fired.emplace_back("sequence done", frame()); });
    EXPECT_NEAR(s.length(), 0.7, 1e-9);
    runner.advance(2, 0.1);
    EXPECT_NEAR(other.value, 2.0f, 1e-5);  // joined tween ends at 0.2
    EXPECT_NEAR(h.value, 0.4f, 1e-5);
    runner.advance(5, 0.1);
    EXPECT_NEAR(h.value, 1.0f, 1e-6);
    EXPECT_NEAR(other.value, 5.0f, 1e-6);
    // Frame 7 holds two entries: the callback at the very end of the timeline is sent before the
    // sequence reports its own completion.
    const std::vector<std::pair<std::string, int>> expected = {
        {"inserted", 3}, {"insert done", 4}, {"after interval", 7}, {"sequence done", 7}};
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweensTest, SequencePrependAndRestartLoops) {
    Holder& h = holder();
    int steps = 0;
    SequenceHandle s = tweens().sequence();
    // The prepended tween pushes the first one back by 0.2. Both drive the same value, so it goes
    // from 0 to -1 and then from -1 to 1.
    s.append(tweens().to(valueOf(h), 1.0f, 0.2).setEase(Ease::Linear))
        .prepend(tweens().to(valueOf(h), -1.0f, 0.2).setEase(Ease::Linear));
    s.setLoops(2).onStepComplete([&] { ++steps; });
    EXPECT_NEAR(s.length(), 0.4, 1e-9);
    runner.advance(2, 0.1);
    EXPECT_NEAR(h.value, -1.0f, 1e-5);  // the prepended tween plays first
    // At 0.4 the first play is over and the second begins at once, which puts the value back to 0,
    // where the whole sequence started.
    runner.advance(2, 0.1);
    EXPECT_NEAR(h.value, 0.0f, 1e-5);  // the second play begins at the first child's start
    EXPECT_EQ(steps, 1);
    runner.advance(1, 0.1);  // second play: the first child starts over from its start value
    EXPECT_NEAR(h.value, -0.5f, 1e-5);
    runner.advance(3, 0.1);
    EXPECT_NEAR(h.value, 1.0f, 1e-5);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweensTest, ATweenJoinsOneSequenceOnly) {
    Holder& h = holder();
    TweenHandle t = tweens().to(valueOf(h), 1.0f, 0.2);
    SequenceHandle first = tweens().sequence();
    SequenceHandle second = tweens().sequence();
    first.append(t);
    // The tween already belongs to the first sequence, so this append is ignored and the second
    // sequence keeps a length of 0.
    second.append(t);
    EXPECT_NEAR(first.length(), 0.2, 1e-9);
    EXPECT_EQ(second.length(), 0.0);
    EXPECT_EQ(tweens().killTarget(h), 0u);  // children belong to their sequence
}

TEST_F(TweensTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    Holder& h = holder();
    bool completed = false;
    tweens().to(valueOf(h), 1.0f, 0.1f).onUpdate([] { throw std::runtime_error("boom"); }).onComplete([&] {
        completed = true;
    });
    // The update throws in the same frame in which the tween ends. The error goes to the log, and
    // complete is still sent.
    runner.advance(1, 0.1);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(platform().log().contains("boom"));
}

TEST_F(TweensTest, AThrowingSetterKillsOnlyItsTween) {
    Holder& h = holder();
    TweenHandle bad =
        tweens().to(plat::valueOf<float>(
                        h, [] { return 0.0f; }, [](const float&) { throw std::runtime_error("no"); }),
                    1.0f, 1.0);
    TweenHandle good = tweens().to(valueOf(h), 1.0f, 1.0);
    // Both tweens are advanced in the same frame. The error in the first one's setter ends that
    // tween and is logged, but it must not keep the engine from reaching the second.
    runner.advance(1, 0.1);
    EXPECT_FALSE(bad.isActive());
    EXPECT_TRUE(good.isActive());
    EXPECT_GT(h.value, 0.0f);
    EXPECT_TRUE(platform().log().contains("failed and was killed"));
}

TEST_F(TweensTest, EndlessLoopsWithZeroDurationStepOncePerFrame) {
    Holder& h = holder();
    int steps = 0;
    // A loop count of -1 means no end. Without a duration an unlimited number of plays would fit
    // into one frame, so the engine takes one step per frame: three frames, three steps, and the
    // tween is still active.
    TweenHandle t = tweens().to(valueOf(h), 1.0f, 0.0).setLoops(-1).onStepComplete([&] { ++steps; });
    runner.advance(3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(t.isActive());
}

}  // namespace tweens_test
}  // namespace m3::plat

namespace m3::plat {
namespace tweens_test {

class Values : public Component {
public:
    int count = 0;
    Vec2 at;
};

TEST(TweenValuesTest, IntAndVectorValuesAndASequenceTarget) {
    HeadlessRunner runner;
    Node& n = runner.platform().scenes().activeScene().createRoot("N");
    Values& v = n.addComponent<Values>();
    Values* p = &v;
    Tweens& tweens = Tweens::of(runner.platform());
    tweens
        .to(valueOf<int>(
                v, [p] { return p->count; }, [p](const int& x) { p->count = x; }),
            10, 1.0)
        .setEase(Ease::Linear);
    tweens
        .to(valueOf<Vec2>(
                v, [p] { return p->at; }, [p](const Vec2& x) { p->at = x; }),
            Vec2{4, -2}, 1.0)
        .setEase(Ease::Linear);
    // Three tenths of the way: 3 of 10 for the integer, and (4, -2) * 0.3 = (1.2, -0.6) for the
    // vector, whose components move independently.
    runner.advance(3, 0.1);
    EXPECT_EQ(v.count, 3);
    EXPECT_NEAR(v.at.x, 1.2f, 1e-5);
    EXPECT_NEAR(v.at.y, -0.6f, 1e-5);

    bool called = false;
    SequenceHandle s = tweens.sequence();
    // This sequence has no child tween from which a target could follow, so setTarget() ties it to
    // the component. The callback is due after 0.5 seconds, but destroying the node ends the
    // sequence first, and one more second brings no call.
    s.appendInterval(0.5).appendCallback([&] { called = true; }).setTarget(v);
    EXPECT_TRUE(tweens.isTweening(v));
    n.destroy();
    runner.advance(10, 0.1);
    EXPECT_FALSE(called);
    EXPECT_FALSE(s.isActive());
}

// Has no content of its own; it serves as the owner that a delegate and a delayed call need.
class PhaseProbe : public Component {};

TEST(TweenPhaseTest, TweensRunInTheTweenPhaseBeforeItsCallbackListAndOnlyOnce) {
    HeadlessRunner runner;
    Node& n = runner.platform().scenes().activeScene().createRoot("N");
    auto& probe = n.addComponent<PhaseProbe>();
    std::vector<std::string> order;
    Tweens& tweens = Tweens::of(runner.platform());
    EXPECT_EQ(&Tweens::of(runner.platform()), &tweens);
    // The phase already has its engine, so installing a second one is refused. Otherwise tweens
    // could be advanced twice in a frame.
    EXPECT_FALSE(runner.platform().loop().install(
        Phase::Tweens, std::make_unique<Tweens>(runner.platform().time(), runner.platform().log())));
    // The list callback is registered before the delayed call is made, yet it runs after it. The
    // order comes from the phase, which advances its tweens first and then goes through its
    // callbacks, and not from the order of registration.
    runner.platform().loop().callbacks(Phase::Tweens).add(Delegate<>::bind(probe, "probe", [&] {
        order.push_back(std::string("list in ") +
                        std::string(phaseName(runner.platform().loop().currentPhase())));
    }));
    tweens.delayedCall(probe, 0.0, [&] {
        order.push_back(std::string("tween in ") +
                        std::string(phaseName(runner.platform().loop().currentPhase())));
    });
    runner.advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"tween in tweens", "list in tweens"}));
}

}  // namespace tweens_test
}  // namespace m3::plat
