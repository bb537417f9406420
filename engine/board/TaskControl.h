#pragma once

#include "engine/board/ChessBoardStateEnum.h"
#include "engine/core/BaseControl.h"

#include <cstdint>
#include <vector>

namespace m3 {

class MatchDataPool;

// ChangeStateTask: one delayed change of a cell's state counter.
struct ChangeStateTask {
    float delay = 0.0f;  // seconds left until the change
    std::int32_t column = 0;
    std::int32_t row = 0;
    ChessBoardStateEnum stateType = ChessBoardStateEnum::ChessBoardState_None;
    bool decrease = false;  // true: lower the counter by 1; false: raise it by 1
};

// TaskControl: changes cell state counters after a delay (a strike lowers again, once it is
// over, the counters it raised). The turn cannot end while a change is pending.
class TaskControl : public BaseControl {
public:
    explicit TaskControl(MatchDataPool& level);

    // Appends a task; it is applied by the first update that brings its delay to 0 or below
    // (a delay of 0 waits for the next update). The cell is not checked: give a board cell.
    void addTaskChangeState(float delay, std::int32_t column, std::int32_t row, ChessBoardStateEnum stateType,
                            bool decrease);

    void update(float dTime) override;  // applies every task due, in the order they were added
    bool handleComplete() override;     // true when no task is pending
    CompleteTest completeTest() const override { return CompleteTest::ReadOnly; }
    bool isUpdateIdle() const override;  // no task pending

    const std::vector<ChangeStateTask>& getChangeStateTaskList() const { return changeStateTaskList; }

private:
    MatchDataPool& level;
    std::vector<ChangeStateTask> changeStateTaskList;  // in the order they were added
};

}  // namespace m3
