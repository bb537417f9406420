/*
 * Steps a headless platform frame by frame and checks when coroutine tasks start, resume, stop and
 * fail. Small coroutines write notes such as "t ends@2" into a journal, Host components own them,
 * and the tests compare the journal with the expected order. A task runs up to its first wait
 * inside startTask, waits on nextFrame resume in the task phase after update, and endOfFrame waits
 * resume after late update. Journals, flags and counters are handed to tasks as raw pointers, so
 * they must outlive the tasks that use them.
 */
#include "platform/loop/TaskScheduler.h"

#include "platform/HeadlessRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3::plat {
namespace task_scheduler_test {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// A task owner whose update and late update run whatever the test gives them.
class Host : public Component {
public:
    std::function<void(Host&)> onUpdate;
    std::function<void(Host&)> onLateUpdate;

protected:
    void update() override { run(onUpdate); }
    void lateUpdate() override { run(onLateUpdate); }

private:
    // Tests make work run once by setting onUpdate to null from inside it. Without the copy, that
    // would destroy the closure, with its captures, while it is still running.
    void run(const std::function<void(Host&)>& work) {
        if (!work) return;
        const auto copy = work;  // the work may replace itself
        copy(*this);
    }
};

// The frame count is 0 until the first advance, so a note made during setup ends in "@0".
std::string at(const std::string& what, const Time& time) {
    return what + "@" + std::to_string(time.frameCount());
}

// The label is taken by value because it must survive in the coroutine after the caller's
// temporary is gone. With frames at 0 the loop is skipped and the task finishes without ever
// suspending.
Task framesThenNote(Journal* journal, const Time* time, int frames, std::string label) {
    journal->push_back(at(label + " begins", *time));
    for (int i = 0; i < frames; ++i) co_await nextFrame();
    journal->push_back(at(label + " ends", *time));
}

// Awaiting a handle gives back the target's final status. Anything but Finished is noted as
// cancelled.
Task awaitHandle(Journal* journal, const Time* time, TaskHandle target) {
    const TaskStatus status = co_await target;
    journal->push_back(at(status == TaskStatus::Finished ? "awaited finished" : "awaited cancelled", *time));
}

Task awaitChild(Journal* journal, const Time* time, int childFrames) {
    journal->push_back(at("parent begins", *time));
    // Awaits the Task itself, not a handle: the child has no startTask call of its own and runs as
    // part of its parent.
    co_await framesThenNote(journal, time, childFrames, "child");
    journal->push_back(at("parent ends", *time));
}

Task waitFor(int* doneAtFrame, const Time* time, WaitSeconds wait) {
    co_await wait;
    *doneAtFrame = static_cast<int>(time->frameCount());
}

// Counts before it waits, so the count is 1 as soon as startTask returns and n + 1 after n frames.
Task ticker(int* ticks) {
    while (true) {
        ++*ticks;
        co_await nextFrame();
    }
}

Task untilFlag(Journal* journal, const Time* time, const bool* flag) {
    // The lambda holds a bare pointer and owns nothing, so it may be passed as a temporary.
    co_await until([flag] { return *flag; });
    journal->push_back(at("flag seen", *time));
}

// A condition that owns something is taken by name only (see until()).
template <class Condition>
concept Waitable = requires(Condition&& condition) {
    // Forwarding keeps the value category: a plain type in the concept stands for a temporary, and
    // a type with & stands for a named object.
    until(std::forward<Condition>(condition));
};
struct OwningCondition {
    std::shared_ptr<int> owned;
    bool operator()() const { return true; }
};
// These checks run at compile time. Temporaries that own something, or may own something as
// std::function can, must be rejected, while the same condition by name and a plain function
// pointer must be accepted.
static_assert(!Waitable<OwningCondition>);
static_assert(!Waitable<std::function<bool()>>);
static_assert(Waitable<OwningCondition&>);
static_assert(Waitable<bool (*)()>);

// Waits for *flag through a condition that owns `token` (named first: see until()), then a frame.
Task untilOwning(std::shared_ptr<int> token, const bool* flag, Journal* journal) {
    // The condition takes its own share of the token, and the reset below gives up the parameter's
    // share. That leaves exactly one share held by the task itself, which the test relies on when
    // it counts.
    auto ready = [token, flag] { return *flag; };
    token.reset();
    co_await until(ready);
    journal->push_back("flag seen");
    // This extra frame keeps the coroutine and its named condition alive after the wait has ended,
    // so the test can look at the count in between.
    co_await nextFrame();
    journal->push_back("ends");
}

// Its condition destroys the task's own owner, then still reads what it owns.
Task untilOwnerGone(Host* owner, std::shared_ptr<int> token, Journal* journal) {
    // The captures are copies, so the token can still be read after the owner is destroyed,
    // provided the condition object outlives its own call.
    auto destroysOwner = [owner, token, journal] {
        owner->node().destroy();
        journal->push_back("condition read " + std::to_string(*token));
        return true;
    };
    token.reset();
    co_await until(destroysOwner);
    journal->push_back("ran on");
}

Task endOfFrameNote(Journal* journal, const Time* time) {
    journal->push_back(at("task begins", *time));
    co_await endOfFrame();
    journal->push_back(at("end of frame", *time));
}

// The message is a by-value parameter, so it is still there after the wait. Throwing after a frame
// makes the failure happen while the scheduler resumes the task, not inside startTask.
Task failsAfterAFrame(std::string message) {
    co_await nextFrame();
    throw std::runtime_error(message);
}

Task catchesChild(Journal* journal) {
    // A failure in an awaited child comes out of the co_await expression, so an ordinary try block
    // can handle it.
    try {
        co_await failsAfterAFrame("child broke");
    } catch (const std::exception& e) {
        journal->push_back(std::string("caught ") + e.what());
    }
}

Task destroysItsOwner(Journal* journal, Component* owner) {
    journal->push_back("before");
    owner->node().destroy();
    journal->push_back("same step");  // the step that destroys its owner finishes
    co_await nextFrame();
    journal->push_back("never");
}

// Picks what a task awaits after it has been stopped. A finished task and a zero-frame child could
// both go on at once, and only the next frame truly has to wait.
enum class NextAwait { FinishedTask, TaskFunction, NextFrame };

// Deactivates its owner (which stops it), then awaits something that may be ready at once.
Task stopsItselfThenAwaits(Journal* journal, const Time* time, Component* owner, NextAwait next,
                           TaskHandle finished) {
    journal->push_back("before");
    owner->node().setActive(false);
    switch (next) {
        case NextAwait::FinishedTask: co_await finished; break;
        // With 0 frames this child would write its notes without suspending, so a "child begins"
        // in the journal would show that it had been started.
        case NextAwait::TaskFunction: co_await framesThenNote(journal, time, 0, "child"); break;
        case NextAwait::NextFrame: co_await nextFrame(); break;
    }
    journal->push_back("after the await");
}

class TaskSchedulerTest : public ::testing::Test {
protected:
    // Each call makes a new root object, so a test may call this more than once and get separate
    // owners.
    Host& host(const std::string& name = "Host") {
        return runner.platform().scenes().activeScene().createRoot(name).addComponent<Host>();
    }
    const Time& time() { return runner.platform().time(); }

    Journal journal;  // before the runner: destroy hooks at shutdown still write to it
    HeadlessRunner runner;
};

TEST_F(TaskSchedulerTest, FirstStepRunsInsideStartAndEachNextFrameWaitsOneFrame) {
    Host& owner = host();
    // Two waits started at frame 0 resume at frames 1 and 2, so the task is still running after
    // the first advance and ends at frame 2.
    const TaskHandle task = owner.startTask(framesThenNote(&journal, &time(), 2, "t"), "walk");
    EXPECT_THAT(journal, ElementsAre("t begins@0"));
    EXPECT_TRUE(task.isRunning());
    EXPECT_EQ(task.name(), "walk");
    runner.advance(1);
    EXPECT_TRUE(task.isRunning());
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("t begins@0", "t ends@2"));
    EXPECT_EQ(task.status(), TaskStatus::Finished);
    EXPECT_EQ(runner.platform().tasks().runningCount(), 0u);
}

TEST_F(TaskSchedulerTest, TaskStartedDuringUpdateWaitsForTheNextFramesTaskPhase) {
    Host& owner = host();
    runner.advance(1);
    owner.onUpdate = [&](Host& self) {
        self.onUpdate = nullptr;
        // Update comes before the task phase, so this task is already waiting when the phase of
        // frame 2 is reached. It must still sit out until frame 3, or one nextFrame would last no
        // frame at all.
        self.startTask(framesThenNote(&journal, &time(), 1, "t"));
    };
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("t begins@2"));  // not resumed in the same frame's task phase
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("t begins@2", "t ends@3"));
}

TEST_F(TaskSchedulerTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Host& owner = host();
    runner.advance(1);
    owner.onUpdate = [&](Host& self) {
        self.onUpdate = nullptr;
        journal.push_back(at("update", time()));
        self.startTask(endOfFrameNote(&journal, &time()));
    };
    owner.onLateUpdate = [&](Host&) { journal.push_back(at("late update", time())); };
    runner.advance(1);
    // Cleared so that the second frame adds no late update note to the expected list.
    owner.onLateUpdate = nullptr;
    // Started between frames: the end of the next frame.
    owner.startTask(endOfFrameNote(&journal, &time()));
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("update@2", "task begins@2", "late update@2", "end of frame@2",
                                     "task begins@2", "end of frame@3"));
}

TEST_F(TaskSchedulerTest, AwaitingATaskResumesWhereItFinishes) {
    Host& owner = host();
    const TaskHandle child = owner.startTask(framesThenNote(&journal, &time(), 2, "child"));
    // The child ends at frame 2 and its awaiter goes on in that same frame, with no extra frame
    // lost to the hand-over.
    owner.startTask(awaitHandle(&journal, &time(), child));
    runner.advance(3);
    owner.startTask(awaitHandle(&journal, &time(), child));  // already finished: goes on at once
    EXPECT_THAT(journal,
                ElementsAre("child begins@0", "child ends@2", "awaited finished@2", "awaited finished@3"));
}

TEST_F(TaskSchedulerTest, AwaitingATaskFunctionStartsItInsideTheCall) {
    struct Case {
        int childFrames;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {"parent begins@0", "child begins@0", "child ends@0", "parent ends@0"}},  // never suspends
        {1, {"parent begins@0", "child begins@0", "child ends@1", "parent ends@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.childFrames);
        // A runner of its own starts each case at frame 0, so the expected notes can use fixed
        // frame numbers.
        HeadlessRunner local;
        Journal j;
        Host& owner = local.platform().scenes().activeScene().createRoot("Host").addComponent<Host>();
        owner.startTask(awaitChild(&j, &local.platform().time(), c.childFrames));
        local.advance(2);
        EXPECT_EQ(j, c.expected);
    }
}

TEST_F(TaskSchedulerTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    struct Case {
        double timeScale;
        int gameDoneAt;  // -1: not within 40 frames
        int realDoneAt;
    };
    // A frame is 0.1 real seconds, so one real second takes 10 frames at any scale. Game time
    // advances 0.1 times the scale: at 0.5 that is 0.05 a frame and 20 frames, at 2.0 it is 0.2
    // and 5 frames, and at 0 it never gets there.
    const Case cases[] = {{1.0, 10, 10}, {0.5, 20, 10}, {2.0, 5, 10}, {0.0, -1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        HeadlessRunner local;
        ASSERT_TRUE(local.platform().time().setTimeScale(c.timeScale));
        Host& owner = local.platform().scenes().activeScene().createRoot("Host").addComponent<Host>();
        int gameDone = -1;
        int realDone = -1;
        owner.startTask(waitFor(&gameDone, &local.platform().time(), seconds(1.0)));
        owner.startTask(waitFor(&realDone, &local.platform().time(), realSeconds(1.0)));
        for (int frame = 1; frame <= 40; ++frame) local.advance(1, 0.1);
        EXPECT_EQ(gameDone, c.gameDoneAt);
        EXPECT_EQ(realDone, c.realDoneAt);
    }
}

TEST_F(TaskSchedulerTest, TaskStopsWithItsOwnerAndAwaitersSeeCancelled) {
    struct Case {
        const char* what;
        std::function<void(Host&)> end;
        bool stops;
    };
    // Four of these stop the task. Disabling the component does not: a task depends on its owner
    // being alive and its object being active, not on the enabled flag.
    const Case cases[] = {
        {"destroyed", [](Host& h) { h.node().destroy(); }, true},
        {"object deactivated", [](Host& h) { h.node().setActive(false); }, true},
        {"parent deactivated", [](Host& h) { h.node().parent()->setActive(false); }, true},
        {"component destroyed", [](Host& h) { h.destroy(); }, true},
        {"component disabled", [](Host& h) { h.setEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRunner local;
        Scene& scene = local.platform().scenes().activeScene();
        Host& owner = scene.createRoot("Parent").createChild("Owner").addComponent<Host>();
        // The awaiter belongs to a separate root, so ending the first owner can't stop it as well.
        Host& other = scene.createRoot("Other").addComponent<Host>();
        Journal j;
        int ticks = 0;
        const TaskHandle task = owner.startTask(ticker(&ticks));
        other.startTask(awaitHandle(&j, &local.platform().time(), task));
        local.advance(2);
        // One tick inside startTask plus one for each of the two frames. Three more frames bring
        // the count to 6 if the task lives on.
        ASSERT_EQ(ticks, 3);
        c.end(owner);
        local.advance(3);
        EXPECT_EQ(ticks, c.stops ? 3 : 6);
        EXPECT_EQ(task.status(), c.stops ? TaskStatus::Cancelled : TaskStatus::Running);
        // The owner ends after frame 2, so the awaiter hears of it in frame 3. Where the task
        // keeps running, the awaiter is still waiting and has written nothing.
        EXPECT_EQ(j, c.stops ? Journal{"awaited cancelled@3"} : Journal{});
    }
}

TEST_F(TaskSchedulerTest, TaskThatDestroysItsOwnerRunsNoFurtherStep) {
    Host& owner = host();
    const TaskHandle task = owner.startTask(destroysItsOwner(&journal, &owner));
    // The first step runs inside startTask and destroys the owner there, so the returned handle
    // already reads Cancelled.
    EXPECT_EQ(task.status(), TaskStatus::Cancelled);
    runner.advance(2);
    EXPECT_THAT(journal, ElementsAre("before", "same step"));
}

TEST_F(TaskSchedulerTest, StoppedTaskRunsNothingPastItsNextAwaitEvenOneReadyAtOnce) {
    const struct {
        const char* what;
        NextAwait next;
    } cases[] = {
        {"a finished task", NextAwait::FinishedTask},
        {"a task function", NextAwait::TaskFunction},
        {"the next frame", NextAwait::NextFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRunner local;
        Journal j;
        Scene& scene = local.platform().scenes().activeScene();
        Host& owner = scene.createRoot("Owner").addComponent<Host>();
        Host& other = scene.createRoot("Other").addComponent<Host>();
        const TaskHandle finished = other.startTask(framesThenNote(&j, &local.platform().time(), 0, "done"));
        ASSERT_EQ(finished.status(), TaskStatus::Finished);
        // Drops the notes of the helper task, leaving only what the task under test writes.
        j.clear();
        const TaskHandle task =
            owner.startTask(stopsItselfThenAwaits(&j, &local.platform().time(), &owner, c.next, finished));
        local.advance(2);
        EXPECT_EQ(task.status(), TaskStatus::Cancelled);
        // Neither "child begins" nor "after the await" may appear: stopping takes effect at the
        // await itself, before a ready result can carry the task on.
        EXPECT_EQ(j, Journal{"before"});
    }
}

TEST_F(TaskSchedulerTest, StartingOnAnInactiveOwnerLogsAndGivesAStoppedTask) {
    Host& owner = host();
    owner.node().setActive(false);
    const TaskHandle task = owner.startTask(framesThenNote(&journal, &time(), 1, "t"));
    EXPECT_EQ(task.status(), TaskStatus::Cancelled);
    // The start is refused before the coroutine's first step, so even the note at its very top is
    // missing.
    EXPECT_TRUE(journal.empty());  // not one line of it ran
    EXPECT_TRUE(runner.platform().log().contains("not started: its owner is gone, destroyed or inactive"));
}

TEST_F(TaskSchedulerTest, UntilIsCheckedOncePerFrameInTheTaskPhase) {
    Host& owner = host();
    bool flag = true;
    owner.startTask(untilFlag(&journal, &time(), &flag));
    EXPECT_TRUE(journal.empty());  // even a true condition waits for the task phase
    // The flag was true only between frames, before the condition was first checked, so the wait
    // must not have noticed it.
    flag = false;
    runner.advance(3);
    EXPECT_TRUE(journal.empty());
    flag = true;
    runner.advance(1);
    EXPECT_THAT(journal, ElementsAre("flag seen@4"));
}

// What a condition owns lives exactly as long as the wait: the scheduler keeps no share of it
// once the wait is over, and frees it with the task when the task stops mid-wait.
TEST_F(TaskSchedulerTest, AConditionIsDroppedWhenItsWaitEndsOrItsTaskStops) {
    struct Case {
        const char* name;
        bool stopMidWait;
    };
    for (const Case& c : {Case{"wait ends", false}, Case{"owner destroyed", true}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Host& owner = host();
        auto token = std::make_shared<int>(7);
        // A weak pointer watches the token without adding to the count, and the test's own share
        // is moved into the task below.
        const std::weak_ptr<int> watch = token;
        bool flag = false;
        const TaskHandle task = owner.startTask(untilOwning(std::move(token), &flag, &journal));
        runner.advance(2);
        EXPECT_EQ(watch.use_count(), 2);  // the named condition and the scheduler's copy
        if (c.stopMidWait) {
            owner.node().destroy();
            // Destroying the owner frees the waiting task and both copies of its condition at
            // once, with no frame needed in between.
            EXPECT_TRUE(watch.expired());
            runner.advance(2);
            EXPECT_TRUE(journal.empty());
            continue;
        }
        flag = true;
        runner.advance(1);
        EXPECT_THAT(journal, ElementsAre("flag seen"));
        // The wait is over but the task is still in its last nextFrame, so the scheduler's copy
        // must be gone while the named one remains.
        EXPECT_EQ(watch.use_count(), 1);  // only the task's own, named one
        runner.advance(1);
        EXPECT_EQ(task.status(), TaskStatus::Finished);
        EXPECT_TRUE(watch.expired());
    }
}

TEST_F(TaskSchedulerTest, AConditionThatStopsItsOwnTaskRunsToItsEndAndTheTaskNoFurther) {
    Host& owner = host();
    auto token = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = token;
    const TaskHandle task = owner.startTask(untilOwnerGone(&owner, std::move(token), &journal));
    runner.advance(2);
    // The condition is called in the first frame and finishes, including its read of the token.
    // Its true result must not resume the task, so "ran on" is absent, and the second frame
    // doesn't call it again.
    EXPECT_THAT(journal, ElementsAre("condition read 7"));
    EXPECT_EQ(task.status(), TaskStatus::Cancelled);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskSchedulerTest, FailureIsLoggedOrRethrownToTheAwaiter) {
    Host& owner = host();
    const TaskHandle alone = owner.startTask(failsAfterAFrame("bad input"), "loader");
    // This child fails in the same frame as the first task, but its parent catches the exception
    // and so ends as Finished, not Failed.
    const TaskHandle parent = owner.startTask(catchesChild(&journal), "pipeline");
    runner.advance(1);
    EXPECT_EQ(alone.status(), TaskStatus::Failed);
    EXPECT_TRUE(runner.platform().log().contains("task 'loader' failed: bad input"));
    EXPECT_THAT(journal, ElementsAre("caught child broke"));
    EXPECT_EQ(parent.status(), TaskStatus::Finished);
    EXPECT_FALSE(runner.platform().log().contains("child broke"));  // handled, so not logged
}

TEST_F(TaskSchedulerTest, StopByNameOrHandle) {
    Host& owner = host();
    int a = 0;
    int b = 0;
    int c = 0;
    const TaskHandle ta = owner.startTask(ticker(&a), "blink");
    const TaskHandle tb = owner.startTask(ticker(&b), "blink");
    const TaskHandle tc = owner.startTask(ticker(&c), "spin");
    // A name may be shared, and stopping by name ends both tasks called "blink" while leaving
    // "spin" alone.
    owner.stopTasks("blink");
    runner.advance(1);
    EXPECT_EQ(ta.status(), TaskStatus::Cancelled);
    EXPECT_EQ(tb.status(), TaskStatus::Cancelled);
    EXPECT_EQ(c, 2);
    tc.stop();
    runner.advance(1);
    // The first two stopped at 1 tick each. The third had 2 when its handle was stopped, so the
    // sum stays 1 + 1 + 2 = 4.
    EXPECT_EQ(a + b + c, 4);
    EXPECT_EQ(runner.platform().tasks().runningCount(), 0u);
}

}  // namespace task_scheduler_test
}  // namespace m3::plat
