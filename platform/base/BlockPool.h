#pragma once

// BlockPool: recycled memory for the small objects a frame makes and drops again (task frames
// and states, tweens, sequences). A freed block goes onto its size class's list and the next
// request of that class takes it back, so steady play stops asking the heap once the lists hold
// what a busy frame needs. Each thread has its own lists; blocks over kLargest bytes come from the
// heap as usual. The memory is handed back when the thread ends.
//
// PoolAllocator<T> is the standard allocator over it, for std::allocate_shared.

#include <cstddef>
#include <new>

namespace m3::plat {

class BlockPool {
public:
    static constexpr std::size_t kGrain = 32;      // size classes step by this many bytes
    static constexpr std::size_t kLargest = 4096;  // larger blocks are not pooled

    static void* allocate(std::size_t size);
    static void release(void* block, std::size_t size) noexcept;  // size as allocated
};

template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not pooled");
        return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }

    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace m3::plat
