#pragma once

#include "engine/blocks/BlockMemory.h"

#include <cassert>
#include <cstdint>
#include <type_traits>

namespace m3 {

// BlockRef: a checked, non-owning reference to a board object (a piece or an item). The board
// model owns its objects; anything that may outlive one (swaps in progress, chains, cell stacks,
// an item's held piece) keeps a BlockRef, which reads as null once the object is destroyed: it
// keeps the object's life slot and generation, and the generation moves on at destruction.
// Equality is identity: two refs are equal when they name the same live object, or both none.
// A pointer from get() is valid until the next deletion.
template <class T>
class BlockRef {
public:
    BlockRef() = default;
    explicit BlockRef(T* block) {  // null gives an empty ref
        if (block != nullptr) {
            ptr_ = block;
            slot_ = block->lifeSlot_;
            generation_ = block->lifeGeneration_;
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        BlockRef(const BlockRef<U>& other) {  // NOLINT: upcast like a pointer
        if (U* block = other.get()) {
            ptr_ = block;
            slot_ = other.slot_;
            generation_ = other.generation_;
        }
    }

    T* get() const {  // null when none or gone
        return (slot_ != nullptr && slot_->generation == generation_) ? ptr_ : nullptr;
    }
    T* operator->() const {
        T* block = get();
        assert(block && "BlockRef: the object is gone; test the ref first");
        return block;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { *this = BlockRef(); }

    friend bool operator==(const BlockRef& a, const BlockRef& b) { return a.get() == b.get(); }
    friend bool operator==(const BlockRef& a, const T* b) { return a.get() == b; }

private:
    template <class>
    friend class BlockRef;

    T* ptr_ = nullptr;
    const LifeSlot* slot_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace m3
