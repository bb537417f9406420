#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace m3 {

// BlockRef: a checked, non-owning reference to a board object (a piece or an item). The board
// model owns its objects through unique_ptr; anything that may outlive one (swaps in progress,
// chains, cell stacks, an item's held piece) keeps a BlockRef, which reads as null once the
// object is destroyed. Equality is identity: two refs are equal when they name the same live
// object, or both name none.
// Single-threaded, like the engine: a pointer from get() is valid until the next deletion.
template <class T>
class BlockRef {
public:
    BlockRef() = default;
    explicit BlockRef(T* block) {  // null gives an empty ref
        if (block != nullptr) {
            ptr_ = block;
            token_ = block->lifeToken_;
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        BlockRef(const BlockRef<U>& other) {  // NOLINT: upcast like a pointer
        if (U* block = other.get()) {
            ptr_ = block;
            token_ = other.token_;
        }
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }  // null when none or gone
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
    std::weak_ptr<const void> token_;
};

}  // namespace m3
