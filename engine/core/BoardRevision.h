#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <vector>

namespace m3 {

// The board revision: a counter that moves on at every write a cached scan could see (a tracked
// field that changes value, a piece filed or taken off a cell, an item stack changed, a block
// destroyed). A scan that keeps its answer with the stamp of its last run may answer again
// without scanning while the stamp is unchanged.
//
// A write moves on the counter of the engine context installed on the calling thread, which is
// the context that owns the block written; a scan reads its own board's context's counter, so a
// context handed from one thread to another keeps one count. Writes made with no context
// installed (tests that build blocks by hand) go to a process-wide counter that is part of
// every stamp, so no write is missed whichever thread makes it.
struct BoardStamp {
    std::uint64_t context = 0;
    std::uint64_t stray = 0;
    friend bool operator==(const BoardStamp&, const BoardStamp&) = default;
};

class BlockBase;
struct LifeSlot;

// A block whose match state (match, recover, combining) changed while this context was
// installed; the slot and generation tell whether it still lives (see BlockRef.h).
struct WokenBlock {
    BlockBase* block = nullptr;
    const LifeSlot* slot = nullptr;
    std::uint64_t generation = 0;
};

// Two counts: every write moves `all` on; the match states (match, recover, combining) and
// what the cells hold also move `matchStates` on. The at-rest and timer scans read only those,
// so the drop model's writes of positions and drop states leave their answers standing.
// `woken` lists each block once from its first match-state change on, until the timer pass
// finds it idle again: the blocks whose timers may run.
struct BoardCounters {
    std::uint64_t all = 0;
    std::uint64_t matchStates = 0;
    std::vector<WokenBlock> woken;
    // Moved on (with `all`) by every change of a piece's type: a scan that keeps what it read of
    // the types need read them again only when it moved.
    std::uint64_t pieceTypes = 0;
    std::uint64_t controlWakes = 0;  // controls woken from sleep (see BaseControl) while installed
    // Moved on (with `all` and `matchStates`) by every change of which items a cell's stack
    // holds: a scan that keeps what it read of the stacks need read them again only when it moved.
    std::uint64_t itemStacks = 0;
    // Moved on by every piece that enters the combine phase: while it stands, a board found with
    // no piece combining has none still.
    std::uint64_t combineStarts = 0;
};

enum class BoardChannel { MatchStates, Other, PieceTypes };

namespace board_revision {

inline thread_local BoardCounters* t_counters = nullptr;  // set by EngineContext::Scope
inline std::atomic<std::uint64_t> g_stray{0};

// Without a channel: a change of what a cell holds, which every scan sees.
inline void bump(BoardChannel channel = BoardChannel::MatchStates) {
    if (BoardCounters* counters = t_counters) {
        ++counters->all;
        if (channel == BoardChannel::MatchStates) {
            ++counters->matchStates;
        }
        if (channel == BoardChannel::PieceTypes) {
            ++counters->pieceTypes;
        }
    } else {
        g_stray.fetch_add(1, std::memory_order_relaxed);
    }
}

// A control woken from sleep: counted on the installed context like a board write (else on a
// process-wide count), so a list of a context's awake controls sees every wake.
inline std::atomic<std::uint64_t> g_strayControlWakes{0};
inline void noteControlWake() {
    if (BoardCounters* counters = t_counters) {
        ++counters->controlWakes;
    } else {
        g_strayControlWakes.fetch_add(1, std::memory_order_relaxed);
    }
}

// A cell's item stack changed (with the bump that every such change makes). A write made with no
// context moves the process-wide count through that bump, which every stamp holds.
inline void noteItemStackChange() {
    if (BoardCounters* counters = t_counters) {
        ++counters->itemStacks;
    }
}

// A piece entered the combine phase (with the bump of its state change, which moves the
// process-wide count when no context is installed).
inline void noteCombineStart() {
    if (BoardCounters* counters = t_counters) {
        ++counters->combineStarts;
    }
}

// The stamp of the board of the context that owns counter, read from that context whichever
// is installed on the calling thread.
inline BoardStamp stamp(const std::uint64_t& counter) {
    return {counter, g_stray.load(std::memory_order_relaxed)};
}

}  // namespace board_revision

// Tracked: a field whose every change of value moves the board revision on. It reads as its
// value; write it as before (=, ++, --, +=, -=). No non-const reference to the value is handed
// out, so no write can slip past.
template <class T, BoardChannel kChannel = BoardChannel::Other>
class Tracked {
public:
    constexpr Tracked() = default;
    // Explicit, so that a ?: of a field and a plain value has one common type.
    constexpr explicit Tracked(T value) : value_(value) {}
    Tracked(const Tracked&) = default;  // code that takes a field by value gets its value
    Tracked& operator=(const Tracked& other) { return *this = other.value_; }

    constexpr operator T() const { return value_; }  // NOLINT: reads like the plain field
    // Casts to other types (an enumeration to its integer) as the plain field allowed.
    template <class U>
    requires(!std::same_as<U, T>) constexpr explicit operator U() const { return static_cast<U>(value_); }
    T get() const { return value_; }

    Tracked& operator=(T value) {
        if (!(value == value_)) {
            value_ = value;
            board_revision::bump(kChannel);
        }
        return *this;
    }
    Tracked& operator+=(T step) { return *this = static_cast<T>(value_ + step); }
    Tracked& operator-=(T step) { return *this = static_cast<T>(value_ - step); }
    Tracked& operator++() { return *this = static_cast<T>(value_ + 1); }
    Tracked& operator--() { return *this = static_cast<T>(value_ - 1); }
    T operator++(int) {
        const T old = value_;
        ++*this;
        return old;
    }
    T operator--(int) {
        const T old = value_;
        --*this;
        return old;
    }

private:
    T value_{};
};

}  // namespace m3
