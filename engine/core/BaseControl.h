#pragma once

namespace m3 {

// BaseControl: the base of every per-turn control. The director keeps its controls in one
// ordered list and calls each hook on all of them in list order; a control overrides the
// hooks it needs and keeps the defaults below for the rest. A control holds its own
// reference to the board model (given to its constructor), which outlives every control.
//
// Per level the hooks run: initData -> (board game-start step) -> readyBeforeInitChessBoard
// -> (starting pieces placed, element items bound) -> readyAfterInitChessBoard; then per
// frame of the matching state update on all, handleComplete until the first false, and at
// rest afterHandleComplete on all; happenConsumeStep on all whenever a step is consumed;
// deleteData once at level exit. A control created during play receives only the per-frame
// and per-step hooks from then on.
//
// The hooks below are declared in slot order; derived classes add further virtual operations
// after them.
class BaseControl {
public:
    virtual ~BaseControl();
    BaseControl(const BaseControl&) = delete;
    BaseControl& operator=(const BaseControl&) = delete;

    // 1. Once per level, after the level file is read and the element controls exist.
    virtual void initData() {}
    // 2. Once at level exit, before the control is dropped.
    virtual void deleteData() {}
    // 3. Each time a step is consumed, right after the board model counted it.
    virtual void happenConsumeStep() {}
    // 4. Every frame of the matching state; dTime in seconds.
    virtual void update(float dTime);
    // 5. Every frame of the matching state, after all updates: true when this control is at rest.
    virtual bool handleComplete() { return true; }
    // 6. Once the whole list is at rest: true when the control started something new.
    virtual bool afterHandleComplete() { return false; }
    // 7. Once per level, after the starting pieces are placed and the element items bound.
    virtual void readyAfterInitChessBoard() {}
    // 8. Once per level, after the board's game-start step, before the starting pieces.
    virtual void readyBeforeInitChessBoard() {}

protected:
    BaseControl() = default;  // abstract: only derived controls are made
};

}  // namespace m3
