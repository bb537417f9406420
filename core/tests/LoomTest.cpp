/*
 * Checks how Loom moves work between worker threads and the main thread, using a headless runner
 * whose frames advance only on request. Work runs on real threads, and its follow-up is queued
 * until a later frame runs it. Tests therefore wait for the workers first and advance frames
 * second; the other way round the outcome would depend on timing. Latches and atomics hold workers
 * at known points, so limits, failures and shutdown can be checked without sleeping.
 */
#include "core/app/Loom.h"

#include "core/app/AppPlatform.h"
#include "core/tests/LogCapture.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace m3 {
namespace loom_test {

using ::testing::ElementsAre;

class LoomTest : public ::testing::Test {
protected:
    // playing must be initialised before loom: Instance() returns null while no game runs, and the
    // result is dereferenced here. The declaration order of the members guarantees this.
    LoomTest() : playing(runner.platform()), loom(*Loom::Instance()) {}

    // Waits, without sleeping, until every worker item handed in so far has ended.
    void waitForWorkers() const {
        while (loom.RunningCount() > 0) std::this_thread::yield();
    }

    test::LogCapture log;
    plat::HeadlessRunner runner;
    AppPlatform::Scope playing;
    Loom& loom;
    std::vector<std::string> ran;  // main thread only
};

TEST_F(LoomTest, InstanceIsMadeOnceOnItsOwnKeptObject) {
    EXPECT_EQ(Loom::Instance(), &loom);
    EXPECT_EQ(loom.node().name(), "Loom");
    EXPECT_EQ(&loom.node().scene(), &runner.platform().scenes().keptScene());
    EXPECT_EQ(runner.platform().scenes().keptScene().rootCount(), 1u);
}

TEST(LoomNotPlayingTest, InstanceIsNoneAndNothingIsMadeWhileNoGameRuns) {
    // Built without an AppPlatform::Scope, and therefore without the fixture, which would open one
    // and create the Loom.
    plat::HeadlessRunner runner;
    EXPECT_EQ(Loom::Instance(), nullptr);
    EXPECT_EQ(runner.platform().scenes().activeScene().rootCount(), 0u);
    EXPECT_EQ(runner.platform().scenes().keptScene().rootCount(), 0u);
}

TEST_F(LoomTest, QueuedActionsRunNextFrameInOrderAndOnesQueuedDuringTheRunWaitAFrame) {
    loom.QueueOnMainThread([&] { ran.push_back("A"); });
    loom.QueueOnMainThread(nullptr);  // skipped at its turn
    loom.QueueOnMainThread([&] {
        ran.push_back("B");
        loom.QueueOnMainThread([&] { ran.push_back("queued by B"); });
    });
    EXPECT_TRUE(ran.empty());  // nothing runs inside the call
    runner.advance(1);
    EXPECT_THAT(ran, ElementsAre("A", "B"));
    runner.advance(1);
    EXPECT_THAT(ran, ElementsAre("A", "B", "queued by B"));
}

TEST_F(LoomTest, ActionQueuedFromAnotherThreadRunsInTheNextFrameOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = false;
    std::thread([&] {
        loom.QueueOnMainThread([&] { onMain = std::this_thread::get_id() == mainThread; });
    }).join();
    // The join above has finished the queuing thread, so the count is exact and the action is
    // certain to be pending for the next frame.
    EXPECT_EQ(loom.QueuedCount(), 1u);
    runner.advance(1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(loom.QueuedCount(), 0u);
}

TEST_F(LoomTest, WorkThenMainRunsTheWorkOnAWorkerAndTheFollowUpOnTheMainThread) {
    std::atomic<bool> workOnWorker{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    loom.RunWorkThreadThenMainThread([&] { workOnWorker = std::this_thread::get_id() != mainThread; },
                                     [&] { ran.push_back("main"); });
    waitForWorkers();
    EXPECT_TRUE(workOnWorker);
    EXPECT_TRUE(ran.empty());
    runner.advance(1);
    EXPECT_THAT(ran, ElementsAre("main"));
}

struct OwnerPage : plat::Component {};

TEST_F(LoomTest, ActionsOfADestroyedOwnerAreSkipped) {
    plat::Node& node = runner.platform().scenes().activeScene().createRoot("Page");
    OwnerPage& page = node.addComponent<OwnerPage>();
    int ran = 0;
    std::atomic<bool> worked{false};
    loom.QueueOnMainThread(page, [&] { ++ran; });
    loom.RunWorkThreadThenMainThread(
        page, [&] { worked = true; }, [&] { ++ran; });
    // Waiting here makes sure that the follow-up is already queued when the owner is destroyed.
    // Both pending actions are then skipped at their turn, while the work itself has run, because
    // its owner was still alive.
    waitForWorkers();
    node.destroy();
    runner.advance(3);  // the owner is freed during these frames; its actions must not run
    EXPECT_TRUE(worked);
    EXPECT_EQ(ran, 0);

    OwnerPage& kept = runner.platform().scenes().activeScene().createRoot("Kept").addComponent<OwnerPage>();
    loom.QueueOnMainThread(kept, [&] { ++ran; });
    runner.advance(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(LoomTest, NinthWorkerItemWaitsUntilOneOfTheEightHasFinished) {
    constexpr int kBusy = Loom::MAX_THREADS;
    std::latch started(kBusy);
    std::latch releaseFirst(1);
    std::latch releaseRest(1);
    std::atomic<int> finished[kBusy] = {};
    // Item 0 waits on its own latch so that exactly one slot can be freed later. i is captured by
    // value because the loop changes it while the workers run.
    for (int i = 0; i < kBusy; ++i) {
        loom.RunWorkThread([&, i] {
            started.count_down();
            (i == 0 ? releaseFirst : releaseRest).wait();
            finished[i] = 1;
        });
    }
    started.wait();
    EXPECT_EQ(loom.RunningCount(), kBusy);

    // Frees one slot only once the ninth call is seen waiting for it (or has wrongly returned).
    std::atomic<bool> ninthReturned{false};
    // The ninth call blocks the main thread, so another thread has to free the slot. Checking
    // ninthReturned as well keeps this loop from spinning forever if the call comes back without
    // waiting.
    std::thread releaser([&] {
        while (!loom.IsWaitingForWorker() && !ninthReturned) std::this_thread::yield();
        releaseFirst.count_down();
    });
    std::latch ninthDone(1);
    loom.RunWorkThread([&] { ninthDone.count_down(); });  // blocks until a slot is free
    ninthReturned = true;
    EXPECT_EQ(finished[0].load(), 1);
    for (int i = 1; i < kBusy; ++i) EXPECT_EQ(finished[i].load(), 0) << i;
    // Not an equality, because the ninth item may already have ended by now, leaving 7 running
    // instead of 8.
    EXPECT_LE(loom.RunningCount(), kBusy);

    releaseRest.count_down();
    releaser.join();
    ninthDone.wait();
    waitForWorkers();
    EXPECT_EQ(loom.RunningCount(), 0);
}

TEST_F(LoomTest, FailingWorkIsLoggedFreesItsSlotAndSkipsItsMainThreadStep) {
    // The follow-up is dropped when the work throws, so ran stays empty even after two frames, one
    // more than a queued action needs.
    loom.RunWorkThreadThenMainThread([] { throw std::runtime_error("disk full"); },
                                     [&] { ran.push_back("main"); });
    loom.RunWorkThread([] { throw std::runtime_error("bad record"); });
    waitForWorkers();
    runner.advance(2);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(loom.RunningCount(), 0);
    EXPECT_TRUE(log.contains("RunAction error,e = disk full"));
    EXPECT_TRUE(log.contains("RunAction error,e = bad record"));
}

TEST_F(LoomTest, FailingMainThreadActionIsLoggedAndTheRestOfTheBatchRuns) {
    loom.QueueOnMainThread([] { throw std::runtime_error("no page"); });
    loom.QueueOnMainThread([&] { ran.push_back("after"); });
    runner.advance(1);
    EXPECT_THAT(ran, ElementsAre("after"));
    EXPECT_TRUE(log.contains("Loom: a main-thread action failed: no page"));
}

// A task that awaits the task form and notes the frame it goes on in.
class Waiter : public plat::Component {
public:
    int resumedInFrame = -1;

    plat::Task await(Loom& loom, Loom::Action work) {
        // The co_await returns normally even if the work threw, so the frame is noted in both
        // cases and the task ends as Finished.
        co_await loom.RunWorkThreadThenMainThread(std::move(work));
        resumedInFrame = static_cast<int>(platform().time().frameCount());
    }
};

TEST_F(LoomTest, TaskFormFinishesTheFrameAfterTheWorkEndsAndAlsoWhenItFails) {
    struct Case {
        const char* name;
        bool fails;
    };
    for (const Case c : {Case{"work done", false}, Case{"work failed", true}}) {
        SCOPED_TRACE(c.name);
        Waiter& waiter = runner.platform().scenes().activeScene().createRoot("Waiter").addComponent<Waiter>();
        std::latch release(1);
        const bool fails = c.fails;
        const plat::TaskHandle task = waiter.startTask(waiter.await(loom, [&release, fails] {
            release.wait();
            if (fails) throw std::runtime_error("broken");
        }));
        runner.advance(3);
        EXPECT_TRUE(task.isRunning());  // the work is still blocked
        release.count_down();
        waitForWorkers();
        // Frames stand still while the test waits for the workers, so this is the frame in which
        // the work ended. One advance must then resume the task, in frame frameOfEnd + 1.
        const int frameOfEnd = static_cast<int>(runner.platform().time().frameCount());
        runner.advance(1);
        EXPECT_EQ(task.status(), plat::TaskStatus::Finished);
        EXPECT_EQ(waiter.resumedInFrame, frameOfEnd + 1);
    }
}

// Long work polls the stop test, so destroying the Loom (the game quitting) ends it instead of
// waiting for it; the test outlives the Loom.
TEST_F(LoomTest, DestroyingTheLoomAsksRunningWorkToStop) {
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    // A copy of the stop test, which the worker copies again. It has to stay callable after the
    // Loom is gone, as the last check does, whereas the fixture's loom reference must not be used
    // after destroyImmediate().
    const std::function<bool()> stop = loom.StopRequested();
    EXPECT_FALSE(stop());
    loom.RunWorkThread([&started, &stopped, stop] {
        started = true;
        while (!stop()) std::this_thread::yield();  // only the stop test ends it
        stopped = true;
    });
    while (!started) std::this_thread::yield();
    loom.destroyImmediate();  // waits for the worker, which now stops
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(stop());
}

}  // namespace loom_test
}  // namespace m3
