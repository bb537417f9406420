/*
 * Counts down delayed changes of cell state counters and applies each to the board model once its
 * time is up. Adding a task wakes the control, update works through the list, and an empty list
 * both lets the control sleep and reports it complete.
 */
#include "engine/board/TaskControl.h"

#include "engine/board/MatchDataPool.h"

namespace m3 {

namespace {
constexpr std::size_t kReservedTasks = 32;  // a strike adds a handful; growth past this is rare
}

TaskControl::TaskControl(MatchDataPool& level) : level(level) {
    changeStateTaskList.reserve(kReservedTasks);
}

void TaskControl::addTaskChangeState(float delay, std::int32_t column, std::int32_t row,
                                     ChessBoardStateEnum stateType, bool decrease) {
    changeStateTaskList.push_back(ChangeStateTask{delay, column, row, stateType, decrease});
    // An empty list may have put the control to sleep; without this wake its update could be
    // skipped and the delay would not run down.
    wake();
}

void TaskControl::update(float dTime) {
    std::size_t index = 0;
    while (index < changeStateTaskList.size()) {
        ChangeStateTask& task = changeStateTaskList[index];
        task.delay -= dTime;
        // With steps of 0.02, a delay of 0.05 goes to 0.03, 0.01, then below 0, so the third
        // update applies it.
        if (task.delay > 0.0f) {
            ++index;
            continue;
        }
        if (task.decrease) {
            level.decreaseStateAtColumnRow(task.column, task.row, task.stateType, 1);
        } else {
            level.increaseStateAtColumnRow(task.column, task.row, task.stateType, 1);
        }
        // The next task moves into this index; order is kept.
        changeStateTaskList.erase(changeStateTaskList.begin() + static_cast<std::ptrdiff_t>(index));
    }
    sleepIfIdle(level.elementsRecorded());
}

bool TaskControl::isUpdateIdle() const {
    return changeStateTaskList.empty();
}

bool TaskControl::handleComplete() {
    return changeStateTaskList.empty();
}

}  // namespace m3
