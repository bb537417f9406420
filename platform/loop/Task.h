#pragma once

// Task: a frame-stepped routine written as a C++20 coroutine. A function returning Task may
// co_await:
//
//   co_await nextFrame();          the task phase of the next frame
//   co_await seconds(s);           s seconds of game time (scaled by timeScale)
//   co_await realSeconds(s);       s real seconds (ignores timeScale and the per-frame cap)
//   co_await until(condition);     the first task phase in which condition() is true; the
//                                  scheduler drops the condition once the wait is over
//   co_await endOfFrame();         the end-of-frame phase of this frame (or the next, if past it)
//   co_await otherTaskHandle;      at once if it has ended, else right where it finishes
//   co_await someTaskFunction();   starts it (its first step runs now) and awaits it
//
// Awaiting a task gives its TaskStatus: Finished, or Cancelled when it was stopped. An exception
// escaping a task ends it; whoever awaits it gets the exception at the co_await; when nobody does,
// it is logged. Start tasks with TaskScheduler::start or Component::startTask: the first step runs
// inside that call. Parameters are copied into the coroutine; a capturing lambda coroutine is not
// (its captures die with the lambda), so pass what the task needs as parameters.
// g++ 12 destroys a lambda or aggregate temporary written inside a co_await expression twice: a
// lambda that owns something (a shared_ptr, a string) is named first and passed by name, to
// until() and to an awaited task function alike.

#include "platform/time/Time.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace m3::plat {

enum class TaskStatus : uint8_t { Running = 0, Finished = 1, Cancelled = 2, Failed = 3 };

struct TaskState;
struct TaskAwaiter;

class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskState* state = nullptr;  // set when the task is started
        std::exception_ptr error;

        Task get_return_object() noexcept { return Task(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from the block pool: an animation played each time a piece lands starts one.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Frame = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Task& operator=(Task&& other) noexcept;
    ~Task();  // a task that was never started is dropped without running any of it

    bool valid() const { return static_cast<bool>(frame_); }

private:
    friend class TaskScheduler;

    explicit Task(Frame frame) : frame_(frame) {}
    Frame release() { return std::exchange(frame_, {}); }

    Frame frame_;
};

// A started task, held weakly by whoever wants to stop, query or await it.
class TaskHandle {
public:
    TaskHandle() = default;

    TaskStatus status() const;  // an empty handle answers Cancelled
    bool isRunning() const { return status() == TaskStatus::Running; }
    const std::string& name() const;
    void stop() const;  // runs no more of it; awaiters resume with Cancelled. No-op once ended

private:
    friend class TaskScheduler;
    friend TaskAwaiter operator co_await(const TaskHandle& task);

    explicit TaskHandle(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}

    std::shared_ptr<TaskState> state_;
};

// ---- Awaitables (inside a Task only) ----

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Frame frame) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds = 0.0;
    TimeBase base = TimeBase::Scaled;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Frame frame) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    TaskState* state = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Frame frame);
    void await_resume() const;  // rethrows what the condition threw
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Frame frame) const;
    void await_resume() const noexcept {}
};

struct TaskAwaiter {
    std::shared_ptr<TaskState> target;

    bool await_ready() const noexcept;
    bool await_suspend(Task::Frame frame) const;
    TaskStatus await_resume() const;
};

struct ChildTaskAwaiter {
    Task child;
    std::shared_ptr<TaskState> target;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Frame frame);
    TaskStatus await_resume() const;
};

inline NextFrame nextFrame() {
    return {};
}
inline WaitSeconds seconds(double s) {
    return {s, TimeBase::Scaled};
}
inline WaitSeconds realSeconds(double s) {
    return {s, TimeBase::Realtime};
}
// A condition given as a temporary must own nothing (it may hold pointers, references, `this`):
// g++ 12 destroys a temporary inside a co_await expression twice, which frees what it owns too
// early. A condition that owns something is named first and passed by name.
template <class Condition>
requires std::is_invocable_r_v<bool, Condition&> &&
    (std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<Condition>)WaitUntil
    until(Condition&& condition) {
    return {std::function<bool()>(std::forward<Condition>(condition)), nullptr};
}
inline EndOfFrame endOfFrame() {
    return {};
}
inline TaskAwaiter operator co_await(const TaskHandle& task) {
    return {task.state_};
}
inline ChildTaskAwaiter operator co_await(Task&& task) {
    return {std::move(task), nullptr};
}

}  // namespace m3::plat
