#pragma once

#include "engine/core/BoardRevision.h"

#include <cstdint>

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
    // 4. Every frame of the matching state; dTime in seconds. The base one does nothing and
    // puts the control to sleep until it is woken.
    virtual void update(float dTime);
    // 5. Every frame of the matching state, after all updates: true when this control is at rest.
    virtual bool handleComplete() { return true; }
    // 6. Once the whole list is at rest: true when the control started something new.
    virtual bool afterHandleComplete() { return false; }
    // 7. Once per level, after the starting pieces are placed and the element items bound.
    virtual void readyAfterInitChessBoard() {}
    // 8. Once per level, after the board's game-start step, before the starting pieces.
    virtual void readyBeforeInitChessBoard() {}

    // ---- Skipping idle updates ----
    // A control whose update would change nothing may fall asleep at the end of its update; the
    // director then skips its update while it sleeps. It sleeps until it is woken (by its own
    // writers of the state update reads, and by the director when a level is loaded) or an
    // element is filed in the board's registry (the count the control fell asleep with moves on).
    // The count only grows while a level is loaded (a load wakes every control).
    bool sleepsThrough(std::uint64_t elementsRecorded) const { return sleepKey_ > elementsRecorded; }
    void wake() {
        if (sleepKey_ != 0) board_revision::noteControlWake();
        sleepKey_ = 0;
    }
    // True when update would change nothing now, from the state update reads; a control that
    // sleeps answers it (the debug build checks every skipped update with it). A control that
    // keeps the base update has nothing to do ever.
    virtual bool isUpdateIdle() const { return sleepKey_ == kSleepsForGood; }
    // A wake from sleep (by wake or sleepIfIdle; not an element filed) is counted on the
    // installed context (EngineContext::controlWakes), so a list of the awake controls knows
    // when it may be stale.

    // ---- Asking for completion out of list order ----
    // A control whose handleComplete only reads (it writes nothing that a hook or another
    // answer reads) says so here. The controls at the head of the list that all say so give
    // the same answer together in any order, so the director asks their costly ones last and
    // a busy cheap one spares the scans. Every other control is asked in list order.
    enum class CompleteTest : std::uint8_t { HasEffects, ReadOnly, ReadOnlyCostly };
    virtual CompleteTest completeTest() const { return CompleteTest::HasEffects; }
    // For a costly one: true only where handleComplete would now answer false, told without the
    // costly part (false: not known so). The director asks it first of one that refused last.
    virtual bool refusesCompleteAtOnce() { return false; }

protected:
    BaseControl() = default;  // abstract: only derived controls are made

    // At the end of update: asleep when nothing is left to do; elementsRecorded is the board's
    // count now (MatchDataPool::elementsRecorded).
    void sleepIfIdle(std::uint64_t elementsRecorded) {
        const std::uint64_t key = isUpdateIdle() ? elementsRecorded + 1 : 0;
        if (key == 0 && sleepKey_ != 0) board_revision::noteControlWake();
        sleepKey_ = key;
    }

private:
    static constexpr std::uint64_t kSleepsForGood = UINT64_MAX;  // the base update: no element wakes it
    // 0 awake; asleep, the registry's count then plus one (kSleepsForGood: the base update ran)
    std::uint64_t sleepKey_ = 0;
};

}  // namespace m3
