#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace m3 {

// Liveness of board objects. Every live block holds one slot; destroying the block bumps the
// slot's generation, so each BlockRef taken before reads null from then on. Slots are recycled
// but never freed, so a ref that outlives its object, its board and its thread still reads a
// valid slot.
struct LifeSlot {
    std::uint64_t generation = 0;
    LifeSlot* nextFree = nullptr;
};

LifeSlot* acquireLifeSlot();
void releaseLifeSlot(LifeSlot* slot);  // bumps the generation; null does nothing

// Storage of board objects: size-classed free lists per thread, so a level's pieces and items
// reuse the memory of the ones freed before them and steady play does not reach the heap.
// Memory goes back to a shared list when a thread ends. Under AddressSanitizer every block
// comes from the heap instead, so use after free is still caught.
void* allocateBlockMemory(std::size_t size);
void freeBlockMemory(void* memory, std::size_t size);

// The pooled path itself, whatever the build; the tests reach it here under AddressSanitizer.
void* pooledBlockMemory(std::size_t size);
void releasePooledBlockMemory(void* memory, std::size_t size);

// An allocator on block memory, for the lists of objects that come and go every swap.
template <class T>
struct BlockAllocator {
    static_assert(alignof(T) <= 16, "block memory is aligned to 16 bytes");
    using value_type = T;
    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateBlockMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freeBlockMemory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

}  // namespace m3
