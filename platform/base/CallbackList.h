#pragma once

// CallbackList<A...>: an ordered list of owner-checked callbacks, behind every event, bus name and
// per-frame hook list. The rules, once for every list:
//   - callbacks run in the order they were added; one added twice runs twice;
//   - remove() takes the most recently added equal entry; removing a missing one does nothing;
//   - a run works on the list as it stood when the run began: a callback added during a run is
//     first called in the next run; one removed during a run and not yet called is still called;
//   - callbacks whose owner is gone are skipped, and dropped after the run unless the list was
//     made with GoneEntries::Keep (then they stay until removed, and count);
//   - run() does not catch: a callback that throws ends that run, and the exception reaches the
//     caller; runGuarded() catches each failure, hands its text to the caller's sink and goes on
//     with the rest of the run (the per-frame and application hook lists use it); runEach()
//     hands each callback of the run to the caller's own wrapper.

#include "platform/base/BlockPool.h"
#include "platform/base/Delegate.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::plat {

enum class GoneEntries : uint8_t { Drop, Keep };

template <class... A>
class CallbackList {
public:
    CallbackList() = default;
    explicit CallbackList(GoneEntries gone) : gone_(gone) {}
    ~CallbackList() { releaseBlocks(); }

    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    CallbackList(CallbackList&& other) noexcept { take(other); }
    CallbackList& operator=(CallbackList&& other) noexcept {
        if (this != &other) {
            releaseBlocks();
            entries_.clear();
            take(other);
        }
        return *this;
    }

    // Room for at least n entries in all, taken now rather than at a later add.
    void reserve(std::size_t n) {
        while (made_ < n) grow();
    }

    void add(Delegate<A...> delegate) {
        if (spare_ == nullptr) grow();
        Entry* entry = spare_;
        spare_ = entry->nextSpare;
        entry->nextSpare = nullptr;
        entry->delegate = std::move(delegate);
        entry->removedAt = 0;
        entries_.push_back(entry);
    }

    bool remove(const Delegate<A...>& delegate) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            Entry& e = *entries_[i];
            if (e.removedAt != 0 || !(e.delegate == delegate)) continue;
            if (depth_ == 0) {
                Entry* removed = entries_[i];
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                recycle(removed);
            } else {
                e.removedAt = serial_;
            }
            return true;
        }
        return false;
    }

    bool contains(const Delegate<A...>& delegate) const {
        for (const auto& e : entries_) {
            if (e->removedAt == 0 && e->delegate == delegate) return true;
        }
        return false;
    }

    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e->removedAt == 0 ? 1 : 0;
        return n;
    }

    void clear() {
        if (depth_ == 0) {
            for (Entry* e : entries_) recycle(e);
            entries_.clear();
            return;
        }
        for (auto& e : entries_) {
            if (e->removedAt == 0) e->removedAt = serial_;
        }
    }

    void run(A... args) {
        runEach([](const Delegate<A...>& d, A... a) { d.call(a...); }, args...);
    }

    // onFailure(std::string_view what) gets each failure; the callbacks after it still run.
    template <class OnFailure>
    void runGuarded(OnFailure&& onFailure, A... args) {
        runEach(
            [&onFailure](const Delegate<A...>& d, A... a) {
                try {
                    d.call(a...);
                } catch (const std::exception& e) {
                    onFailure(std::string_view(e.what()));
                } catch (...) {
                    onFailure(std::string_view("an exception that is not a std::exception"));
                }
            },
            args...);
    }

    // call(const Delegate<A...>&, A...) gets each callback of the run, in order; it decides how to
    // call it (Delegate::call skips one that is gone) and what to do with a failure.
    template <class Call>
    void runEach(Call&& call, A... args) {
        const uint64_t serial = ++serial_;
        const std::size_t n = entries_.size();
        RunScope scope(*this);
        for (std::size_t i = 0; i < n; ++i) {
            const Entry& e = *entries_[i];
            if (e.removedAt != 0 && e.removedAt < serial) continue;  // removed before this run began
            call(e.delegate, args...);
        }
    }

private:
    struct Entry {
        Delegate<A...> delegate;
        uint64_t removedAt = 0;      // the newest run serial when it was removed during a run
        Entry* nextSpare = nullptr;  // while spare: the next spare entry
    };

    // A block of entries, from BlockPool: a list made for a pooled view takes the blocks that
    // lists of views gone before gave back, not the heap.
    struct Block {
        Block* next;
        std::size_t count;
    };
    static constexpr std::size_t kBlockHeader =
        (sizeof(Block) + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry);
    static_assert(alignof(Entry) <= alignof(std::max_align_t), "entries come from BlockPool");

    static std::size_t blockBytes(std::size_t count) { return kBlockHeader + count * sizeof(Entry); }
    static Entry* entriesOf(Block* block) {
        return reinterpret_cast<Entry*>(reinterpret_cast<unsigned char*>(block) + kBlockHeader);
    }

    // Counts nested runs and tidies the list once the outermost one ends, even by an exception.
    class RunScope {
    public:
        explicit RunScope(CallbackList& list) : list_(list) { ++list_.depth_; }
        ~RunScope() {
            if (--list_.depth_ == 0) list_.compact();
        }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        CallbackList& list_;
    };

    void compact() {
        const bool dropGone = gone_ == GoneEntries::Drop;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->removedAt != 0 || (dropGone && entries_[i]->delegate.isGone())) {
                recycle(entries_[i]);
            } else {
                if (kept != i) entries_[kept] = entries_[i];
                ++kept;
            }
        }
        entries_.resize(kept);
    }

    // A removed entry is kept for the next add (lists of pooled views' hooks churn every frame);
    // its callback goes now, with whatever it holds.
    void recycle(Entry* entry) {
        entry->delegate = Delegate<A...>();
        entry->nextSpare = spare_;
        spare_ = entry;
    }

    // Entries come in blocks, each as large as all before it together: a list that reaches a new
    // size now and then (a busy frame's particles) asks the heap ever more rarely.
    void grow() {
        const std::size_t count = made_ < 4 ? 4 : made_;
        entries_.reserve(made_ + count);
        void* memory = BlockPool::allocate(blockBytes(count));
        auto* block = ::new (memory) Block{blocks_, count};
        Entry* first = entriesOf(block);
        for (std::size_t i = count; i-- > 0;) {
            Entry* entry = ::new (static_cast<void*>(first + i)) Entry();
            entry->nextSpare = spare_;
            spare_ = entry;
        }
        blocks_ = block;
        made_ += count;
    }

    void releaseBlocks() noexcept {
        while (blocks_ != nullptr) {
            Block* block = blocks_;
            blocks_ = block->next;
            Entry* first = entriesOf(block);
            for (std::size_t i = 0; i < block->count; ++i) first[i].~Entry();
            const std::size_t bytes = blockBytes(block->count);
            block->~Block();
            BlockPool::release(block, bytes);
        }
        spare_ = nullptr;
        made_ = 0;
    }

    void take(CallbackList& other) noexcept {
        entries_ = std::move(other.entries_);
        other.entries_.clear();
        spare_ = std::exchange(other.spare_, nullptr);
        blocks_ = std::exchange(other.blocks_, nullptr);
        made_ = std::exchange(other.made_, 0);
        serial_ = other.serial_;
        depth_ = other.depth_;
        gone_ = other.gone_;
    }

    // Entries are held by address, so one added during a run cannot move the one running.
    std::vector<Entry*, PoolAllocator<Entry*>> entries_;
    Entry* spare_ = nullptr;  // removed or not yet used entries, taken by add()
    Block* blocks_ = nullptr;
    std::size_t made_ = 0;
    uint64_t serial_ = 0;
    int depth_ = 0;
    GoneEntries gone_ = GoneEntries::Drop;
};

}  // namespace m3::plat
