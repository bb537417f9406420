#pragma once

// Private to the task scheduler and its awaitables: the state of one started task.

#include "platform/base/Ref.h"
#include "platform/loop/Task.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::plat {

class TaskScheduler;

enum class TaskWait : uint8_t { None, Frame, Seconds, Until, EndOfFrame, Task };

struct TaskState {
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    ~TaskState() {
        if (frame) frame.destroy();  // only a task dropped without the scheduler's release
    }

    TaskScheduler* scheduler = nullptr;  // null once the scheduler is gone
    std::weak_ptr<TaskState> self;
    std::string name;
    Ref<Component> owner;
    Task::Frame frame;
    TaskStatus status = TaskStatus::Running;
    bool onStack = false;   // its code is running now; a stop waits until it suspends
    bool counted = false;   // counted in its owner's task count
    uint64_t lastPass = 0;  // the task-phase pass that last resumed it

    TaskWait wait = TaskWait::None;
    int64_t waitFrame = 0;                 // Frame: resume once frameCount is past it
    TimeBase waitBase = TimeBase::Scaled;  // Seconds
    double due = 0.0;                      // Seconds
    std::function<bool()> condition;       // Until
    std::exception_ptr conditionError;     // Until: what the condition threw
    uint64_t endOfFramePass = 0;           // EndOfFrame: resume in a later end-of-frame pass
    std::shared_ptr<TaskState> awaited;    // Task

    std::exception_ptr error;                        // why it failed
    std::vector<std::weak_ptr<TaskState>> awaiters;  // tasks waiting for it to end
};

}  // namespace m3::plat
