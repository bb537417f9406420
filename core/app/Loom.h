#pragma once

// Loom: moves work between the main thread and a pool of worker threads. Any thread may queue an
// action for the main thread; the queue is handed over whole, once per frame, and its actions run
// in queue order during that frame's update. An action queued while they run (also by one of
// them) waits for the next frame. Main-thread code may run an action on a worker, optionally
// followed by an action back on the main thread.
//
// Rules:
//   - at most MAX_THREADS (8) worker items are queued or running at once; RunWorkThread waits for
//     a free slot while 8 are busy (it blocks its caller, so keep worker items short);
//   - a worker action that fails is logged ("RunAction error,e = ...") and its main-thread
//     follow-up is not queued; the slot is freed in every case;
//   - a main-thread action that fails is logged and the rest of that frame's batch still runs.
//
// Loom lives on its own scene object "Loom", kept across scene changes, with a static instance of
// its own. Destroying it asks running worker items to stop (StopRequested) and waits for them;
// actions still queued are dropped.
// Threads that are not the Loom's own must stop using it before the application is torn down.

#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace m3 {

class Loom : public plat::Component {
public:
    using Action = std::function<void()>;

    static constexpr int MAX_THREADS = 8;

    Loom();
    ~Loom() override;

    // Main thread: the instance, made on first use. Other threads: the instance or null, never
    // made there. Null, making nothing, while no game runs (AppPlatform).
    static Loom* Instance();
    void Init() {}  // call Instance()->Init() early on the main thread so it is made there

    void QueueOnMainThread(Action action);  // any thread; a null action is dropped at its turn
    // Held weakly: skipped at its turn when owner has been destroyed meanwhile. Any thread, while
    // owner is alive at the call.
    void QueueOnMainThread(const plat::Object& owner, Action action);
    void RunWorkThread(Action action);  // main thread; a null action does nothing
    void RunWorkThreadThenMainThread(Action workThreadAction, Action mainThreadAction);  // main thread
    // The main-thread step is skipped when owner has been destroyed by then.
    void RunWorkThreadThenMainThread(const plat::Object& owner, Action workThreadAction,
                                     Action mainThreadAction);
    // A task that finishes on its first step after the main thread has seen the work end (at the
    // earliest one frame later); it finishes also when the work fails, which is logged.
    plat::Task RunWorkThreadThenMainThread(Action workThreadAction);

    // A test for long worker items: true once the Loom is being destroyed (the game quits), when
    // such work gives up early, since the destructor waits for running items. Any thread; the test
    // stays valid after the Loom is gone.
    std::function<bool()> StopRequested() const;

    int RunningCount() const;         // any thread: worker items queued or running
    bool IsWaitingForWorker() const;  // any thread: a RunWorkThread call waits for a free slot
    std::size_t QueuedCount() const;  // any thread: actions waiting for the main thread

protected:
    void awake() override;
    void update() override;  // the hand-over and the run of this frame's batch

private:
    struct Shared;

    void submit(Action work, Action main, bool mainAfterFailure);
    static Action ownedBy(const plat::Object& owner, Action action);

    std::shared_ptr<Shared> shared_;  // shared with the worker items, which may outlive a frame
    std::vector<Action> batch_;       // this frame's actions; main thread only
};

}  // namespace m3
