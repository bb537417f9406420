#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace m3
