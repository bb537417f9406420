#pragma once

// TaskScheduler: runs the frame-stepped tasks. Every task has an owner component and stops, running
// no more of its code, when the owner is destroyed or its object deactivated. Tasks resume in start
// order in the task phase (or in the end-of-frame phase for endOfFrame()); one started or suspended
// during a phase is not resumed again in that phase.

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace m3::plat {

class Component;
class Log;
class Time;
struct TaskState;

class TaskScheduler {
public:
    TaskScheduler(Time& time, Log& log);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the first step inside the call. An owner that is gone, destroying or inactive gets
    // an error log and a handle that is already Cancelled.
    TaskHandle start(Ref<Component> owner, Task task, std::string name = {});
    void stop(const TaskHandle& task) { task.stop(); }
    void stopAll(const Component& owner);
    void stopNamed(const Component& owner, std::string_view name);
    std::size_t runningCount() const;

    // ---- Frame loop only ----
    void runTaskPhase();   // resumes tasks whose wait is over
    void runEndOfFrame();  // resumes tasks waiting for the end of the frame
    void shutdown();       // stops everything (platform teardown)

private:
    friend struct NextFrame;
    friend struct WaitSeconds;
    friend struct WaitUntil;
    friend struct EndOfFrame;
    friend struct TaskAwaiter;
    friend struct ChildTaskAwaiter;
    friend class TaskHandle;

    std::shared_ptr<TaskState> launch(Ref<Component> owner, Task task, std::string name);
    void step(const std::shared_ptr<TaskState>& state);
    void finish(const std::shared_ptr<TaskState>& state);
    void stopState(TaskState& state);
    void release(TaskState& state);
    bool isDue(TaskState& state);
    bool conditionHolds(TaskState& state);
    void compact();

    Time& time_;
    Log& log_;
    std::vector<std::shared_ptr<TaskState>> tasks_;  // start order
    uint64_t pass_ = 0;
    uint64_t endOfFramePass_ = 0;
    int depth_ = 0;  // phase walks in progress
};

}  // namespace m3::plat
