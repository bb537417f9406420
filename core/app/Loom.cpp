/*
 * Passes actions between the main thread and a fixed pool through one Shared block. submit takes a
 * slot, waiting if none is free, and posts a job; a worker runs it, queues the follow-up for the
 * main thread and gives the slot back. update then takes the whole main-thread queue and runs it.
 * Shared is held by shared pointer, so jobs and stop tests can use it without touching the
 * component.
 */
#include "core/app/Loom.h"

#include "core/app/AppPlatform.h"
#include "core/log/LogUtil.h"

#include "platform/Platform.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace m3 {

namespace {

// Atomic because worker threads read the pointer while the main thread may replace it; the release
// stores pair with the acquire loads, so a reader that sees the pointer also sees the constructed
// object.
std::atomic<Loom*>& currentLoom() {
    static std::atomic<Loom*> loom{nullptr};
    return loom;
}

// Runs an action and logs its failure; true when it ran to its end.
bool runLogged(const Loom::Action& action, const char* prefix) {
    // Nothing may escape from here: an exception leaving a thread's function ends the program, and
    // one leaving update would cut off the rest of the batch.
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string(prefix) + e.what());
    } catch (...) {
        LogUtil::LogError(std::string(prefix) + "an exception that is not a std::exception");
    }
    return false;
}

}  // namespace

// What the worker items share with the component: the main-thread queue, the slot count and
// the worker threads themselves.
struct Loom::Shared {
    // Three separate locks guard the main-thread queue, the slot count and the job list. No method
    // here holds two of them at once, which rules out a lock order problem; keep it so when adding
    // code.
    mutable std::mutex queueMutex;
    std::vector<Action> queue;  // for the main thread

    mutable std::mutex slotMutex;
    std::condition_variable slotFreed;
    int running = 0;  // worker items queued or running
    bool waiting = false;

    std::mutex poolMutex;
    std::condition_variable poolWake;
    std::deque<Action> jobs;
    std::vector<std::thread> threads;
    bool stopping = false;
    std::atomic<bool> stopRequested{false};  // what long work polls

    void enqueueMain(Action action) {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(action));
    }

    void releaseSlot() {
        {
            std::lock_guard lock(slotMutex);
            --running;
        }
        slotFreed.notify_all();
    }

    void work() {
        while (true) {
            Action job;
            {
                std::unique_lock lock(poolMutex);
                poolWake.wait(lock, [&] { return stopping || !jobs.empty(); });
                // An empty list after the wait can only mean stopping, so jobs already posted are
                // still run before the thread ends.
                if (jobs.empty()) return;  // stopping, and everything handed in has run
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs with poolMutex released, so other workers can fetch jobs meanwhile. The job is
            // local to the loop pass, so its captures are freed before the next wait.
            job();
        }
    }

    void post(Action job) {
        {
            std::lock_guard lock(poolMutex);
            // The pool is as large as the slot count, so a job never waits for a thread long.
            if (threads.empty()) {
                for (int i = 0; i < MAX_THREADS; ++i) threads.emplace_back([this] { work(); });
            }
            jobs.push_back(std::move(job));
        }
        poolWake.notify_one();
    }

    // stopRequested is raised first so that long items can give up before the joins wait for them.
    // stopping changes under poolMutex, otherwise a worker between its test and its sleep could
    // miss the wake-up and the join would never return.
    void stop() {
        stopRequested.store(true, std::memory_order_release);
        {
            std::lock_guard lock(poolMutex);
            stopping = true;
        }
        poolWake.notify_all();
        for (std::thread& t : threads) t.join();
        threads.clear();
    }
};

Loom::Loom() : shared_(std::make_shared<Shared>()) {}

Loom::~Loom() {
    // The threads must be joined before Shared can go, since destroying a joinable std::thread
    // ends the program.
    shared_->stop();
    Loom* self = this;
    // Clears the pointer only if it still names this object, so a Loom that has taken over as the
    // instance stays registered.
    currentLoom().compare_exchange_strong(self, nullptr);
}

Loom* Loom::Instance() {
    plat::Services* platform = AppPlatform::Current();
    if (!platform) return nullptr;
    Loom* loom = currentLoom().load(std::memory_order_acquire);
    if (!platform->isMainThread()) return loom;
    if (loom && !loom->isDestroying()) return loom;
    plat::Node& node = platform->scenes().activeScene().createRoot("Loom");
    Loom& made = node.addComponent<Loom>();
    currentLoom().store(&made, std::memory_order_release);
    platform->scenes().dontDestroyOnLoad(node);
    return &made;
}

void Loom::awake() {
    // A Loom placed by hand becomes the instance when there is no live one.
    Loom* loom = currentLoom().load(std::memory_order_acquire);
    if (!loom || loom->isDestroying()) currentLoom().store(this, std::memory_order_release);
}

void Loom::QueueOnMainThread(Action action) {
    shared_->enqueueMain(std::move(action));
}

// A null action is returned unwrapped so that later null tests still recognise it. An owner that
// is not registered cannot be tracked, so its action runs unconditionally. The test for a live
// owner happens when the action runs, not when it is queued.
Loom::Action Loom::ownedBy(const plat::Object& owner, Action action) {
    if (!action || !owner.isRegistered()) return action;
    return [ref = plat::Ref<plat::Object>(const_cast<plat::Object&>(owner)), action = std::move(action)] {
        if (ref.alive()) action();
    };
}

void Loom::QueueOnMainThread(const plat::Object& owner, Action action) {
    QueueOnMainThread(ownedBy(owner, std::move(action)));
}

void Loom::RunWorkThreadThenMainThread(const plat::Object& owner, Action workThreadAction,
                                       Action mainThreadAction) {
    RunWorkThreadThenMainThread(std::move(workThreadAction), ownedBy(owner, std::move(mainThreadAction)));
}

void Loom::RunWorkThread(Action action) {
    if (!action) return;
    submit(std::move(action), nullptr, false);
}

void Loom::RunWorkThreadThenMainThread(Action workThreadAction, Action mainThreadAction) {
    submit(std::move(workThreadAction), std::move(mainThreadAction), false);
}

plat::Task Loom::RunWorkThreadThenMainThread(Action workThreadAction) {
    // Set by an action in update and read by this coroutine, both on the main thread, so a plain
    // bool is enough. Sharing it keeps it valid for whichever of the two lives longer.
    auto done = std::make_shared<bool>(false);
    // The completion is queued after a failed work too, so an awaiting start-up never hangs.
    submit(
        std::move(workThreadAction), [done] { *done = true; }, true);
    while (!*done) co_await plat::nextFrame();
}

// The slot is counted before the job is posted, so queued jobs count too: with 8 running, a ninth
// call sleeps until a release brings the count to 7, then raises it to 8 again. A null work action
// counts as done, so its follow-up is still queued.
void Loom::submit(Action work, Action main, bool mainAfterFailure) {
    {
        std::unique_lock lock(shared_->slotMutex);
        if (shared_->running >= MAX_THREADS) {
            shared_->waiting = true;
            shared_->slotFreed.wait(lock, [&] { return shared_->running < MAX_THREADS; });
            shared_->waiting = false;
        }
        ++shared_->running;
    }
    shared_->post([shared = shared_, work = std::move(work), main = std::move(main), mainAfterFailure] {
        const bool done = !work || runLogged(work, "RunAction error,e = ");
        // Queued before the slot is released, so once RunningCount has dropped for this item its
        // follow-up is already in the queue.
        if (main && (done || mainAfterFailure)) shared->enqueueMain(main);
        shared->releaseSlot();
    });
}

void Loom::update() {
    batch_.clear();
    {
        std::lock_guard lock(shared_->queueMutex);
        // The swap keeps the lock short and leaves the queue empty, so actions can queue more
        // without deadlock and without changing the batch being walked.
        std::swap(batch_, shared_->queue);
    }
    for (const Action& action : batch_) {
        if (action) runLogged(action, "Loom: a main-thread action failed: ");
    }
    // Frees what the actions captured now instead of holding it until the next frame.
    batch_.clear();
}

std::function<bool()> Loom::StopRequested() const {
    // Captures the shared block and not this, which is what keeps the test usable after the
    // component is destroyed.
    return [shared = shared_] { return shared->stopRequested.load(std::memory_order_acquire); };
}

int Loom::RunningCount() const {
    std::lock_guard lock(shared_->slotMutex);
    return shared_->running;
}

bool Loom::IsWaitingForWorker() const {
    std::lock_guard lock(shared_->slotMutex);
    return shared_->waiting;
}

std::size_t Loom::QueuedCount() const {
    std::lock_guard lock(shared_->queueMutex);
    return shared_->queue.size();
}

}  // namespace m3
