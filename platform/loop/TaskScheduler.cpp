/*
 * Drives coroutines from the frame loop. Launching a task ties its frame to a shared TaskState and
 * runs it to its first suspension; there each awaitable's await_suspend writes into that state
 * what the task waits for. The task phase and the end-of-frame pass walk the list and resume what
 * is due, and a task that finishes resumes its awaiters directly. A frame is destroyed only while
 * suspended, so a stop during its own step just marks the state and the step cleans up afterwards.
 */
#include "platform/loop/TaskScheduler.h"

#include "platform/base/BlockPool.h"
#include "platform/base/Log.h"
#include "platform/loop/TaskState.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

#include <utility>

namespace m3::plat {

namespace {

// Sums of frame deltas carry rounding; a wait this close to due is due.
constexpr double kTaskDueSlack = 1e-9;

// Valid only for a started task: the promise's state pointer is null until launch() sets it.
TaskState& stateOf(Task::Frame frame) {
    return *frame.promise().state;
}

// Rethrowing is the standard way to look inside an exception_ptr; a type not derived from
// std::exception yields the fixed text.
std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string label(const TaskState& s) {
    return s.name.empty() ? std::string("(unnamed)") : s.name;
}

}  // namespace

// ---- Task and TaskHandle ----

void* Task::promise_type::operator new(std::size_t size) {
    return BlockPool::allocate(size);
}

void Task::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    BlockPool::release(frame, size);
}

Task& Task::operator=(Task&& other) noexcept {
    // Without this test a self-move would destroy the frame and keep a handle to it.
    if (this != &other) {
        if (frame_) frame_.destroy();
        frame_ = std::exchange(other.frame_, {});
    }
    return *this;
}

Task::~Task() {
    if (frame_) frame_.destroy();
}

TaskStatus TaskHandle::status() const {
    return state_ ? state_->status : TaskStatus::Cancelled;
}

const std::string& TaskHandle::name() const {
    static const std::string kNone;
    return state_ ? state_->name : kNone;
}

void TaskHandle::stop() const {
    if (state_ && state_->scheduler) state_->scheduler->stopState(*state_);
}

// ---- Awaitables ----

void NextFrame::await_suspend(Task::Frame frame) const {
    TaskState& s = stateOf(frame);
    s.wait = TaskWait::Frame;
    // isDue() asks for a strictly greater count: a wait begun in frame 10 ends in frame 11, even
    // if frame 10's task phase is still to come.
    s.waitFrame = s.scheduler->time_.frameCount();
}

void WaitSeconds::await_suspend(Task::Frame frame) const {
    TaskState& s = stateOf(frame);
    s.wait = TaskWait::Seconds;
    s.waitBase = base;
    // A wait of 2 s begun at 10 is due at 12. Zero or less is due at the next task phase, which
    // may still be in this frame.
    s.due = s.scheduler->time_.now(base) + seconds;
}

void WaitUntil::await_suspend(Task::Frame frame) {
    TaskState& s = stateOf(frame);
    // await_resume() receives no frame, so the state is remembered here for fetching the
    // condition's error.
    state = &s;
    s.wait = TaskWait::Until;
    s.condition = std::move(condition);
    s.conditionError = nullptr;
}

void WaitUntil::await_resume() const {
    if (state && state->conditionError) std::rethrow_exception(std::exchange(state->conditionError, nullptr));
}

void EndOfFrame::await_suspend(Task::Frame frame) const {
    TaskState& s = stateOf(frame);
    s.wait = TaskWait::EndOfFrame;
    // Stores the number of the latest pass; only a higher one resumes the task. Awaited after pass
    // 7, it goes on in pass 8; awaited again inside pass 8, it waits for pass 9.
    s.endOfFramePass = s.scheduler->endOfFramePass_;
}

bool TaskAwaiter::await_ready() const noexcept {
    return false;  // even an ended target is decided in await_suspend, which sees the awaiting task
}

bool TaskAwaiter::await_suspend(Task::Frame frame) const {
    TaskState& s = stateOf(frame);
    if (s.status != TaskStatus::Running) return true;  // stopped meanwhile: run no more of it
    if (!target || target->status != TaskStatus::Running) return false;  // ended: go on at once
    // Only its own end could wake such a task, so suspending would leave it waiting forever.
    if (target.get() == &s) {
        s.scheduler->log_.error("task '" + label(s) + "' awaits itself; it goes on at once");
        return false;
    }
    s.wait = TaskWait::Task;
    // The waiting task holds its target strongly, while the target lists its awaiters weakly, so
    // the two do not keep each other alive.
    s.awaited = target;
    target->awaiters.push_back(s.self);
    return true;
}

TaskStatus TaskAwaiter::await_resume() const {
    if (!target) return TaskStatus::Cancelled;
    // The error stays in the target, so several awaiters, or one that comes late, all get it.
    if (target->status == TaskStatus::Failed) std::rethrow_exception(target->error);
    return target->status;
}

bool ChildTaskAwaiter::await_suspend(Task::Frame frame) {
    TaskState& parent = stateOf(frame);
    TaskScheduler& scheduler = *parent.scheduler;
    if (parent.status != TaskStatus::Running) return true;  // stopped meanwhile: never start the child
    // The child takes the parent's owner and name, so stopping by either reaches both. Its first
    // step runs inside this call and may stop the parent; as the parent is on the stack, its
    // frame, which holds this awaiter, survives that.
    target = scheduler.launch(parent.owner, std::move(child), parent.name);
    // The child has already ended or was refused: the parent goes on without suspending, unless it
    // was stopped meanwhile.
    if (target->status != TaskStatus::Running) return parent.status != TaskStatus::Running;
    return TaskAwaiter{target}.await_suspend(frame);
}

TaskStatus ChildTaskAwaiter::await_resume() const {
    return TaskAwaiter{target}.await_resume();
}

// ---- Scheduler ----

TaskScheduler::TaskScheduler(Time& time, Log& log) : time_(time), log_(log) {}

TaskScheduler::~TaskScheduler() {
    shutdown();
}

TaskHandle TaskScheduler::start(Ref<Component> owner, Task task, std::string name) {
    return TaskHandle(launch(std::move(owner), std::move(task), std::move(name)));
}

std::shared_ptr<TaskState> TaskScheduler::launch(Ref<Component> owner, Task task, std::string name) {
    auto state = std::allocate_shared<TaskState>(PoolAllocator<TaskState>());
    state->scheduler = this;
    state->self = state;
    state->name = std::move(name);
    state->owner = owner;
    Component* c = owner.get();
    if (!task.valid()) {
        log_.error("task '" + label(*state) + "' not started: it holds no routine");
        state->status = TaskStatus::Cancelled;
        return state;
    }
    // The order matters: the node is asked for only after the owner is known to exist and to have
    // one.
    if (!c || !c->hasNode() || c->isDestroying() || !c->node().activeInHierarchy()) {
        log_.error("task '" + label(*state) + "' not started: its owner is gone, destroyed or inactive");
        state->status = TaskStatus::Cancelled;
        return state;  // the routine is dropped with `task`, unrun
    }
    // Ownership of the frame moves to the state here; otherwise the destructor of `task` would
    // destroy it too.
    state->frame = task.release();
    // Has to precede the first step, because the awaitables reach the state through the promise.
    state->frame.promise().state = state.get();
    state->counted = true;
    ++c->ownedTasks_;
    // Listed before the first step, so a stopAll() made by that step finds the task.
    tasks_.push_back(state);
    step(state);
    return state;
}

void TaskScheduler::step(const std::shared_ptr<TaskState>& state) {
    TaskState& s = *state;
    s.onStack = true;
    // Keeps runTaskPhase() from stepping the task a second time in the same pass.
    s.lastPass = pass_;
    s.wait = TaskWait::None;
    s.frame.resume();
    s.onStack = false;
    // Tested before done(): a task that stops itself and then returns ends as Cancelled, not
    // Finished.
    if (s.status != TaskStatus::Running) {
        release(s);  // stopped while its code ran: the frame goes now that it is suspended
    } else if (s.frame.done()) {
        finish(state);
    }
}

void TaskScheduler::finish(const std::shared_ptr<TaskState>& state) {
    TaskState& s = *state;
    // Copied out first, since release() destroys the promise that holds it.
    s.error = s.frame.promise().error;
    s.status = s.error ? TaskStatus::Failed : TaskStatus::Finished;
    release(s);
    // Collected before any is resumed, with strong references, because their code can start, stop
    // or end other tasks.
    std::vector<std::shared_ptr<TaskState>> waiting;
    for (const auto& weak : s.awaiters) {
        auto awaiter = weak.lock();
        if (awaiter && awaiter->status == TaskStatus::Running && awaiter->wait == TaskWait::Task &&
            awaiter->awaited == state) {
            waiting.push_back(std::move(awaiter));
        }
    }
    s.awaiters.clear();
    if (s.status == TaskStatus::Failed && waiting.empty()) {
        log_.error("task '" + label(s) + "' failed: " + describe(s.error));
    }
    // Awaiters go on right where the awaited task finished.
    for (const auto& awaiter : waiting) {
        // Checked again because an earlier awaiter's step may have stopped this one or moved it to
        // another wait.
        if (awaiter->status == TaskStatus::Running && !awaiter->onStack && awaiter->wait == TaskWait::Task)
            step(awaiter);
    }
}

void TaskScheduler::stopState(TaskState& s) {
    if (s.status != TaskStatus::Running) return;
    // Set before the release: destructors run by it may call stop again, which then returns at the
    // test above.
    s.status = TaskStatus::Cancelled;
    if (!s.onStack) release(s);
    // Awaiters notice in the next task phase and resume with Cancelled.
}

void TaskScheduler::release(TaskState& s) {
    if (s.counted) {
        // Pairs with the increment in launch(), so releasing twice lowers the owner's count once.
        s.counted = false;
        if (Component* c = s.owner.unfreed()) --c->ownedTasks_;  // a destroyed owner too
    }
    s.condition = nullptr;
    s.awaited.reset();
    // The handle is emptied before the destroy, so a nested release() from a local's destructor
    // finds no frame.
    if (s.frame) std::exchange(s.frame, {}).destroy();
}

void TaskScheduler::stopAll(const Component& owner) {
    if (owner.ownedTasks_ == 0) return;
    // An index and a copied pointer, because destroying a frame runs destructors that may add
    // tasks and move the vector.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        const std::shared_ptr<TaskState> s = tasks_[i];
        if (s->status == TaskStatus::Running && s->owner.handle() == owner.handle()) stopState(*s);
    }
}

void TaskScheduler::stopNamed(const Component& owner, std::string_view name) {
    if (owner.ownedTasks_ == 0) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        const std::shared_ptr<TaskState> s = tasks_[i];
        if (s->status == TaskStatus::Running && s->owner.handle() == owner.handle() && s->name == name) {
            stopState(*s);
        }
    }
}

std::size_t TaskScheduler::runningCount() const {
    std::size_t n = 0;
    // Ended tasks stay listed until compact(), so the list's size would count too many.
    for (const auto& s : tasks_) n += s->status == TaskStatus::Running ? 1 : 0;
    return n;
}

bool TaskScheduler::isDue(TaskState& s) {
    switch (s.wait) {
        case TaskWait::Frame: return time_.frameCount() > s.waitFrame;
        // Ten deltas of 0.1 add up to 0.9999999999999999; the slack lets them meet a due time of
        // 1.0.
        case TaskWait::Seconds: return time_.now(s.waitBase) + kTaskDueSlack >= s.due;
        case TaskWait::Until: return conditionHolds(s);
        // Catches targets that were stopped, since only finish() resumes awaiters directly.
        case TaskWait::Task: return !s.awaited || s.awaited->status != TaskStatus::Running;
        case TaskWait::EndOfFrame:
        case TaskWait::None: return false;
    }
    return false;
}

bool TaskScheduler::conditionHolds(TaskState& s) {
    if (!s.condition) return true;
    // Starts true so that a throwing condition also ends the wait, and the task resumes to receive
    // the error.
    bool holds = true;
    s.onStack = true;  // a stop from inside the condition must not free it while it runs
    try {
        holds = s.condition();
    } catch (...) {
        s.conditionError = std::current_exception();  // rethrown inside the task
    }
    s.onStack = false;
    if (s.status != TaskStatus::Running) {
        release(s);  // stopped by its own condition: condition and frame go together now
        return false;
    }
    // The wait is over: what the condition owns is freed now, not kept until the next wait.
    if (holds) s.condition = nullptr;
    return holds;
}

void TaskScheduler::runTaskPhase() {
    ++pass_;
    // While above zero, compact() leaves the list alone, so a nested walk cannot shift the indices
    // of an outer one.
    ++depth_;
    // Tasks started during this walk sit past n; their first step already ran.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<TaskState> s = tasks_[i];
        // The pass test covers an awaiter already resumed by finish() in this walk: if it then
        // awaited seconds(0), it would be due again at once.
        if (s->status != TaskStatus::Running || s->onStack || s->lastPass == pass_) continue;
        if (isDue(*s)) step(s);
    }
    --depth_;
    compact();
}

void TaskScheduler::runEndOfFrame() {
    const uint64_t pass = ++endOfFramePass_;
    ++pass_;
    ++depth_;
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<TaskState> s = tasks_[i];
        if (s->status == TaskStatus::Running && !s->onStack && s->wait == TaskWait::EndOfFrame &&
            s->endOfFramePass < pass) {
            step(s);
        }
    }
    --depth_;
    compact();
}

void TaskScheduler::compact() {
    if (depth_ > 0) return;
    std::erase_if(tasks_, [](const auto& s) { return s->status != TaskStatus::Running; });
}

void TaskScheduler::shutdown() {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        const std::shared_ptr<TaskState> s = tasks_[i];
        if (s->status == TaskStatus::Running) {
            s->status = TaskStatus::Cancelled;
            release(*s);
        }
    }
    // Handles can still hold these states; with the pointer null, their stop() does nothing.
    for (const auto& s : tasks_) s->scheduler = nullptr;
    tasks_.clear();
}

}  // namespace m3::plat
