/*
 * Schedules delayed and repeating calls and checks the exact frame in which they run, the clock
 * they follow and what ends them. A call is known by its owner component and a key, which is how
 * it is queried and cancelled. Callbacks write frame numbers or markers into a vector while the
 * runner advances, and the tests compare that list. A call made from inside a running call or a
 * task step waits for the next frame, even with no delay.
 */
#include "platform/loop/CallScheduler.h"

#include "platform/HeadlessRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3::plat {
namespace call_scheduler_test {

using ::testing::ElementsAre;

// Adds nothing to Component; calls and tasks just need a component to belong to.
class Owner : public Component {};

// The arguments live in the coroutine frame, because the step after co_await runs long after the
// caller has returned. The callback is therefore taken by value, and the scheduler and owner
// behind the pointers must still exist then.
Task invokesOnItsSecondStep(CallScheduler* calls, Component* owner, std::function<void()> call) {
    co_await nextFrame();
    calls->invoke(*owner, "from a task", 0.0, std::move(call));
}

class CallSchedulerTest : public ::testing::Test {
protected:
    Owner& owner() {
        return runner.platform().scenes().activeScene().createRoot("Owner").addComponent<Owner>();
    }
    CallScheduler& calls() { return runner.platform().calls(); }
    // Counts from 1 for the first advanced frame, so the numbers in firedAt are those of the
    // advance calls.
    int frame() { return static_cast<int>(runner.platform().time().frameCount()); }

    HeadlessRunner runner;
    std::vector<int> firedAt;
};

TEST_F(CallSchedulerTest, DelayedCallRunsOnceOnItsClock) {
    struct Case {
        TimeBase base;
        double timeScale;
        int expectedFrame;
    };
    // With frames of 0.1 s, a delay of 0.5 s takes 5 frames. At scale 0.5 a scaled frame adds only
    // 0.05 s, so it takes 10, while the unscaled clock still needs 5. The realtime clock runs even
    // at scale 0.
    const Case cases[] = {
        {TimeBase::Scaled, 1.0, 5},
        {TimeBase::Scaled, 0.5, 10},
        {TimeBase::Unscaled, 0.5, 5},
        {TimeBase::Realtime, 0.0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedFrame);
        // A runner for each case starts the frame count again and carries no time scale over.
        HeadlessRunner local;
        ASSERT_TRUE(local.platform().time().setTimeScale(c.timeScale));
        Owner& o = local.platform().scenes().activeScene().createRoot("Owner").addComponent<Owner>();
        std::vector<int> fired;
        local.platform().calls().invoke(
            o, "later", 0.5, [&] { fired.push_back(int(local.platform().time().frameCount())); }, c.base);
        EXPECT_TRUE(local.platform().calls().isInvoking(o, "later"));
        // Runs well past the latest expected frame, 10, so a second firing would show in the list.
        local.advance(20, 0.1);
        EXPECT_EQ(fired, std::vector<int>{c.expectedFrame});
        EXPECT_FALSE(local.platform().calls().isInvoking(o, "later"));
    }
}

TEST_F(CallSchedulerTest, RepeatingCallRunsAtMostOncePerFrame) {
    Owner& o = owner();
    calls().invokeRepeating(o, "tick", 0.0, 0.25, [&] { firedAt.push_back(frame()); });
    runner.advance(6, 0.1);  // due at 0, 0.25, 0.5 -> frames 1, 3, 5
    runner.advance(1, 1.0);  // a long frame (capped to 1/3 s) runs it once, not again for each missed period
    // Six frames reach 0.6 s and the capped one about 0.93 s, past the call due at 0.75. The next
    // due time stays on the grid at 1.0 s, so this frame, at about 1.03 s, runs it again.
    runner.advance(1, 0.1);
    EXPECT_THAT(firedAt, ElementsAre(1, 3, 5, 7, 8));
}

TEST_F(CallSchedulerTest, CallsStopWithTheirOwnerButNotWhenItIsDeactivated) {
    Owner& o = owner();
    // Due in the fourth frame, but the owner is destroyed after the second; a -1 in the list would
    // mean the call outlived its owner.
    calls().invoke(o, "once", 0.35, [&] { firedAt.push_back(-1); });
    calls().invokeRepeating(o, "tick", 0.0, 0.1, [&] { firedAt.push_back(frame()); });
    runner.advance(1, 0.1);
    o.node().setActive(false);  // deactivating does not stop scheduled calls
    runner.advance(1, 0.1);
    EXPECT_THAT(firedAt, ElementsAre(1, 2));
    o.node().destroy();
    // Without a key this asks about any call of the owner, and the answer is already no before
    // another frame runs.
    EXPECT_FALSE(calls().isInvoking(o));
    runner.advance(5, 0.1);
    EXPECT_THAT(firedAt, ElementsAre(1, 2));
    EXPECT_EQ(calls().pendingCount(), 0u);
}

TEST_F(CallSchedulerTest, CancelInvokeByKeyLeavesTheOthers) {
    Owner& o = owner();
    calls().invoke(o, "a", 0.1, [&] { firedAt.push_back(1); });
    calls().invoke(o, "b", 0.1, [&] { firedAt.push_back(2); });
    // Both calls have the same owner and delay, so the key alone decides which one goes.
    calls().cancelInvoke(o, "a");
    EXPECT_FALSE(calls().isInvoking(o, "a"));
    EXPECT_TRUE(calls().isInvoking(o, "b"));
    runner.advance(3, 0.1);
    EXPECT_THAT(firedAt, ElementsAre(2));
}

TEST_F(CallSchedulerTest, CallScheduledFromACallWaitsForTheNextFrame) {
    Owner& o = owner();
    // Both delays are zero. If the inner call could run in the same frame, a call that schedules
    // itself again would never let the frame end.
    calls().invoke(o, "first", 0.0, [&] {
        firedAt.push_back(frame());
        calls().invoke(o, "second", 0.0, [&] { firedAt.push_back(frame()); });
    });
    runner.advance(2);
    EXPECT_THAT(firedAt, ElementsAre(1, 2));
}

// A failing call is named by its own key, though what it scheduled first moved the list.
TEST_F(CallSchedulerTest, AFailingCallIsNamedAfterItsOwnKeyWhenItGrewTheList) {
    Owner& o = owner();
    calls().invokeRepeating(o, "a repeating call with a long key", 0.0, 1.0, [&] {
        // The 5 s delay keeps these calls waiting during the one frame advanced, so the throwing
        // call is the only one that runs.
        for (int i = 0; i < 64; ++i) calls().invoke(o, "later call number " + std::to_string(i), 5.0, [] {});
        throw std::runtime_error("broken");
    });
    runner.advance(1);
    std::vector<std::string> errors;
    // Keeps only the scheduler's failure lines; ElementsAre then demands exactly one, whatever
    // else was logged.
    for (const LogLine& line : runner.platform().log().lines())
        if (line.text.starts_with("invoke ")) errors.push_back(line.text);
    EXPECT_THAT(errors, ElementsAre("invoke 'a repeating call with a long key' failed: broken"));
}

TEST_F(CallSchedulerTest, CallScheduledInTheTaskPhaseWaitsForTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(CallScheduler&, Owner&, std::function<void()>)> schedule;  // runs in frame 1
    };
    const Case cases[] = {
        {"from a task step",
         [](CallScheduler& calls, Owner& o, std::function<void()> call) {
             o.startTask(invokesOnItsSecondStep(&calls, &o, std::move(call)));
         }},
        {"from a call",
         [](CallScheduler& calls, Owner& o, std::function<void()> call) {
             // The inner lambda copies the callback, since the parameter is gone by the time the
             // outer call runs.
             calls.invoke(o, "outer", 0.0, [&calls, &o, call] { calls.invoke(o, "inner", 0.0, call); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRunner local;
        Owner& o = local.platform().scenes().activeScene().createRoot("Owner").addComponent<Owner>();
        std::vector<int> fired;
        c.schedule(local.platform().calls(), o,
                   [&] { fired.push_back(int(local.platform().time().frameCount())); });
        // One frame more than expected, so a late or repeated run would show.
        local.advance(3);
        EXPECT_EQ(fired, std::vector<int>{2});  // made in frame 1's task phase, run in frame 2's
    }
}

TEST_F(CallSchedulerTest, NonPositivePeriodIsRefused) {
    Owner& o = owner();
    // The refusal covers the whole request: even the first run, due at once, does not happen.
    calls().invokeRepeating(o, "spin", 0.0, 0.0, [&] { firedAt.push_back(frame()); });
    runner.advance(2);
    EXPECT_TRUE(firedAt.empty());
    EXPECT_TRUE(runner.platform().log().contains("the period must be above 0 seconds"));
}

}  // namespace call_scheduler_test
}  // namespace m3::plat
