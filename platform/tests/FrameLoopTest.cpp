/*
 * Checks the order of work inside one frame, the frame counter, and what a throwing callback does
 * to the rest of the frame. A component's hooks, a task and a callback per phase all append to one
 * journal, which gives their relative order as a single list. The headless runner steps frames by
 * hand, so nothing happens between advances and the counts are exact.
 */
#include "platform/loop/FrameLoop.h"

#include "platform/HeadlessRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace m3::plat {
namespace frame_loop_test {

using ::testing::ElementsAre;

// Notes the frame loop's phases as it sees them: its own hooks, a task and a callback per phase.
class PhaseWatcher : public Component {
public:
    // Must be set before the first frame, because the hooks use it unchecked. Setting it after
    // addComponent is early enough, since start waits for the frame.
    std::vector<std::string>* journal = nullptr;

protected:
    void start() override { journal->push_back("start hook"); }
    void update() override {
        journal->push_back("update hook " + std::to_string(platform().time().frameCount()));
    }
    void lateUpdate() override { journal->push_back("late update hook"); }
};

Task noteEachFrame(std::vector<std::string>* journal) {
    while (true) {
        // Waiting comes before the first note, so starting the task journals nothing. The loop has
        // no end of its own, and the journal must outlive every resume.
        co_await nextFrame();
        journal->push_back("task");
        co_await endOfFrame();
        journal->push_back("end-of-frame task");
    }
}

TEST(FrameLoopTest, PhasesRunInTheirDocumentedOrder) {
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    std::vector<std::string> journal;
    Node& node = platform.scenes().activeScene().createRoot("Watcher");
    PhaseWatcher& watcher = node.addComponent<PhaseWatcher>();
    watcher.journal = &journal;
    watcher.startTask(noteEachFrame(&journal));
    // The phase with value 0 is left out; the cast relies on the others being numbered without
    // gaps up to kPhaseCount.
    for (std::size_t i = 1; i < kPhaseCount; ++i) {
        const Phase phase = static_cast<Phase>(i);
        platform.loop().callbacks(phase).add(Delegate<>::bind(watcher, "note", [&journal, phase, &platform] {
            EXPECT_EQ(platform.loop().currentPhase(), phase);
            journal.push_back(std::string(phaseName(phase)));
        }));
    }
    runner.advance(1, 0.02);  // exactly one fixed step
    EXPECT_FALSE(platform.loop().inFrame());
    // Hooks and tasks come before the callbacks of their own phase: "start hook" before "start",
    // "task" before "tasks", "end-of-frame task" before "end of frame".
    EXPECT_THAT(journal, ElementsAre("time", "pump", "network", "fixed step", "event system", "start hook",
                                     "start", "update hook 1", "update", "task", "tasks", "tweens",
                                     "animation", "late update hook", "late update", "destroy", "canvas",
                                     "render", "end-of-frame task", "end of frame", "flush"));
}

TEST(FrameLoopTest, FrameCountIsZeroBeforeTheFirstFrameAndOneInsideIt) {
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    EXPECT_EQ(platform.time().frameCount(), 0);
    std::vector<std::string> journal;
    platform.scenes().activeScene().createRoot("Watcher").addComponent<PhaseWatcher>().journal = &journal;
    runner.advance(1);
    // Entry 0 is the start hook, which runs in the same frame, so the first update is entry 1.
    EXPECT_EQ(journal[1], "update hook 1");
}

TEST(FrameLoopTest, FailingPhaseCallbackIsLoggedAndTheFrameGoesOn) {
    HeadlessRunner runner;
    Platform& platform = runner.platform();
    Node& node = platform.scenes().activeScene().createRoot("Owner");
    int lateRuns = 0;
    platform.loop().callbacks(Phase::Update).add(Delegate<>::bind(node, "fails", [] {
        throw std::runtime_error("no");
    }));
    int updateRuns = 0;
    platform.loop().callbacks(Phase::Update).add(Delegate<>::bind(node, "after", [&] { ++updateRuns; }));
    platform.loop().callbacks(Phase::LateUpdate).add(Delegate<>::bind(node, "counts", [&] { ++lateRuns; }));
    // Two frames show that a throw stops neither the current frame nor the next one.
    runner.advance(2);
    EXPECT_EQ(updateRuns, 2);  // the rest of the failing callback's own list still runs
    EXPECT_EQ(lateRuns, 2);
    EXPECT_TRUE(platform.log().contains("frame phase 'update': a callback failed: no"));
}

}  // namespace frame_loop_test
}  // namespace m3::plat
